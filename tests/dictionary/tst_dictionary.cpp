// The dictionary file rules: line splitting, the format check, the listing
// order and the picture check.

#include "slovnik.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Picture names that are not UTF-8, with the invalid byte in various places
// of their 8-byte words.
QList<QByteArray> invalidNames()
{
    return { "\xFF"
             "bcdefghijkl.png",
        "abcdefg\xFF"
        "ijkl.png",
        "abcdefgh\xFF"
        "jkl.png",
        "abcdefghijkl.pn\xFF", "y\xE9.png" };
}

// A file that first tells a size of its own, as one that has grown or shrunk
// since its size was taken; then its true size.
class FileOfSaidSize : public QFile
{
public:
    FileOfSaidSize(const QString &name, qint64 said)
        : QFile(name)
        , m_said(said)
    {
    }
    qint64 size() const override
    {
        if (m_told)
            return QFile::size();
        m_told = true;
        return m_said;
    }

private:
    qint64 m_said;
    mutable bool m_told = false;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList lines(const slovnik::Radky &radky)
{
    QStringList list;
    for (qsizetype i = 0; i < radky.size(); ++i)
        list.append(radky.at(i));
    return list;
}

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a=b\r\nc=d\r\n") << QStringList{"a=b", "c=d"};
        QTest::newRow("lf, last without end") << QByteArray("a=b\nc=d") << QStringList{"a=b", "c=d"};
        QTest::newRow("cr") << QByteArray("a=b\rc=d\r") << QStringList{"a=b", "c=d"};
        QTest::newRow("empty line kept") << QByteArray("a=b\n\nc=d\n") << QStringList{"a=b", "", "c=d"};
        QTest::newRow("bom skipped") << QByteArray("\xEF\xBB\xBFpes=dog\r\n") << QStringList{"pes=dog"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("utf-8 text") << QByteArray("kůň=horse\n") << QStringList{QStringLiteral("kůň=horse")};
        QTest::newRow("invalid byte replaced")
            << QByteArray("a\xFF=b\r\n") << QStringList { QStringLiteral("a\uFFFD=b") };
        QTest::newRow("lone cr then crlf")
            << QByteArray("a=b\r\r\nc=d") << QStringList { "a=b", "", "c=d" };
    }
    void linesEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        writeFile(dir.filePath("d.txt"), bytes);
        QCOMPARE(::lines(slovnik::nactiradky(dir.filePath("d.txt"))), lines);
    }

    // Texts whose line ends, "=" signs and short lines fall at every place
    // of the 16-byte blocks the text is looked at in, and across them (some
    // texts tens of kilobytes long): the lines and the format check agree
    // with a plain reading, by the vector scan and by the byte loop.
    void linesAcrossBlocks()
    {
        const QByteArray good[] = { "a=b", "\xC5\xBE=x", "slovo=p\xC5\x99\x65klad",
            "ab=", "\xFF\xFE=", "=" + QByteArray(150, 'x'), QByteArray(70, 'y') + "=" };
        const QByteArray bad[]
            = { "a=", "\xC5\xBE=", "\xFF=", "", "abc", QByteArray(150, 'x'), "=" };
        const QByteArray ends[] = { "\n", "\r\n", "\r" };
        std::mt19937 random(22);
        for (int round = 0; round < 3000; ++round) {
            // Well formed lines, and in every other text one that is not.
            QByteArray text = round % 5 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
            const int length = int(random() % (round % 25 < 2 ? 40000 : 1400));
            const int wrong = round % 2 == 0 ? int(random() % std::max(200, length / 7)) : -1;
            for (int line = 0; text.size() < length; ++line) {
                text += line == wrong ? bad[random() % std::size(bad)]
                                      : good[random() % std::size(good)];
                text += ends[random() % std::size(ends)];
            }
            if (round % 3 == 0)
                text.chop(text.endsWith("\r\n") ? 2 : 1); // a last line without an end
            // The plain reading.
            QStringList expected;
            bool wellFormed = true;
            const qsizetype from = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
            for (qsizetype start = from; start < text.size();) {
                qsizetype end = start;
                while (end < text.size() && text[end] != '\n' && text[end] != '\r')
                    ++end;
                const QByteArray line = text.mid(start, end - start);
                expected.append(QString::fromUtf8(line));
                wellFormed
                    = wellFormed && line.contains('=') && QString::fromUtf8(line).size() >= 3;
                start = end + (text.mid(end, 2) == "\r\n" ? 2 : 1);
            }
            const slovnik::Radky radky(text);
            const QByteArray shown = text.toPercentEncoding();
            QVERIFY2(::lines(radky) == expected, shown.constData());
            QVERIFY2(radky.spravnyformat() == wellFormed, shown.constData());
            // The byte loop, which a build without SSE2 takes, finds the same.
            const slovnik::Nalez vector = slovnik::najdiradky(text, from);
            const slovnik::Nalez bytes = slovnik::najdiradkypobajtech(text, from);
            QVERIFY2(bytes.zacatky == vector.zacatky, shown.constData());
            QVERIFY2(bytes.spravny == wellFormed, shown.constData());
        }
    }

    // Files of every size come whole and unchanged, from their start or
    // from where reading stands, also when their size changes as they are
    // read; among them sizes from 4.2 to 8 MiB and past 8 MiB, where a
    // block of the file's size comes from the allocator differently.
    void largeFilesAreReadWhole_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("said"); // the size the file first tells
        const qsizetype mib = 1 << 20;
        QTest::newRow("empty") << qsizetype(0) << qint64(0) << qint64(0);
        QTest::newRow("small") << qsizetype(100) << qint64(0) << qint64(100);
        QTest::newRow("4.4 MiB") << 44 * mib / 10 << qint64(0) << qint64(44 * mib / 10);
        QTest::newRow("just below 8 MiB") << 8 * mib - 1 << qint64(0) << qint64(8 * mib - 1);
        QTest::newRow("past 8 MiB") << 10 * mib + 5 << qint64(0) << qint64(10 * mib + 5);
        QTest::newRow("after a byte-order mark") << 5 * mib << qint64(3) << qint64(5 * mib);
        QTest::newRow("grown since its size was taken")
            << 5 * mib + (3 << 20) << qint64(0) << qint64(5 * mib + 7);
        QTest::newRow("shrunk since its size was taken")
            << 5 * mib + 7 << qint64(0) << qint64(5 * mib + (3 << 20));
    }
    void largeFilesAreReadWhole()
    {
        QFETCH(qsizetype, size);
        QFETCH(qint64, from);
        QFETCH(qint64, said);
        QByteArray bytes(size, Qt::Uninitialized);
        std::mt19937 random(size);
        for (char &byte : bytes)
            byte = char(random());
        QTemporaryDir dir;
        writeFile(dir.filePath("velky.txt"), bytes);
        FileOfSaidSize file(dir.filePath("velky.txt"), said);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.seek(from));
        QVERIFY(slovnik::nactibajty(file) == bytes.mid(from));
        QCOMPARE(file.error(), QFileDevice::NoError);
    }

    void fields()
    {
        QCOMPARE(slovnik::polozky("a=b=c=d"), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(slovnik::polozky("dog = pes"), (QStringList{"dog ", " pes"}));
        QCOMPARE(slovnik::polozky("a=b="), (QStringList{"a", "b", ""}));
    }

    void formatCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("a=b") << QByteArray("a=b\n") << true;
        QTest::newRow("=ab") << QByteArray("=ab\n") << true;
        QTest::newRow("a=") << QByteArray("a=b\na=\n") << false;
        QTest::newRow("ab") << QByteArray("ab\n") << false;
        QTest::newRow("no equals sign") << QByteArray("abc\n") << false;
        QTest::newRow("empty line in the middle") << QByteArray("a=b\n\nc=d\n") << false;
        QTest::newRow("trailing line end only") << QByteArray("a=b\r\n") << true;
        QTest::newRow("no lines") << QByteArray() << true;
        QTest::newRow("three fields") << QByteArray("a=b=c=d") << true;
        // Three code units counted in UTF-16: "ž=" is 2, "ž=x" is 3.
        QTest::newRow("short non-ascii") << QByteArray("\xC5\xBE=") << false;
        QTest::newRow("non-ascii") << QByteArray("\xC5\xBE=x") << true;
        // A character beyond 16 bits is two code units; an invalid byte is
        // read as one replacement character.
        QTest::newRow("two code units and a sign") << QByteArray("\xF0\x9F\x98\x80=") << true;
        QTest::newRow("invalid bytes and a sign") << QByteArray("\xE2\x82=\n") << true;
        QTest::newRow("one invalid byte and a sign") << QByteArray("\xFF=") << false;
    }
    void formatCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, wellFormed);
        QTemporaryDir dir;
        writeFile(dir.filePath("d.txt"), bytes);
        QCOMPARE(slovnik::spravnyformat(dir.filePath("d.txt")), wellFormed);
        QCOMPARE(slovnik::nactiradky(dir.filePath("d.txt")).spravnyformat(), wellFormed);
    }

    void wrongLineAppendedAgainComesLast()
    {
        slovnik::Radky radky(QByteArray("a=b\r\nc=d\ne=f"));
        radky.pridejznovu(1);
        QCOMPARE(::lines(radky), (QStringList { "a=b", "c=d", "e=f", "c=d" }));
        // An appended line answered wrongly again is appended once more.
        radky.pridejznovu(3);
        radky.pridejznovu(2);
        QCOMPARE(::lines(radky), (QStringList { "a=b", "c=d", "e=f", "c=d", "c=d", "e=f" }));
        QVERIFY(radky.spravnyformat());
    }

    void formatCheckOfUnreadableFileThrows()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(Chyba, slovnik::spravnyformat(dir.filePath("missing.txt")));
        QDir(dir.path()).mkdir("folder.txt");
        QVERIFY_THROWS_EXCEPTION(Chyba, slovnik::spravnyformat(dir.filePath("folder.txt")));
        // A FIFO would block the reading until a writer came.
        makePipeAndLink(dir.filePath("pipe.txt"), dir.filePath("link.txt"));
        for (const char *name : { "pipe.txt", "link.txt" }) {
            QVERIFY_THROWS_EXCEPTION(Chyba, slovnik::nactislovnik(dir.filePath(name)));
            QVERIFY_THROWS_EXCEPTION(Chyba, slovnik::spravnyformat(dir.filePath(name)));
        }
    }

    void listingOrder()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.txt", "B.txt", "c.TXT", "10.txt", "9.txt", "x.txt.bak", "notes.md", ".skryty.txt"})
            writeFile(dir.filePath(QString::fromUtf8(name)), "a=b\n");
        writeFile(dir.filePath(QStringLiteral("č.txt")), "a=b\n");
        writeFile(dir.filePath("sub/inner.txt"), "a=b\n");
        QDir(dir.path()).mkdir("folder.txt");
        // Only regular files, or links that lead to one.
        makePipeAndLink(dir.filePath("pipe.txt"), dir.filePath("link.txt"));
        QVERIFY(QFile::link(dir.filePath("a.txt"), dir.filePath("A.txt")));
        QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("broken.txt")));
        QCOMPARE(slovnik::seznamslovniku(dir.path() + '/'),
            (QStringList { ".skryty.txt", "10.txt", "9.txt", "A.txt", "B.txt", "a.txt", "c.TXT",
                QStringLiteral("č.txt") }));
    }

    void listingOfMissingFolderThrows()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(Chyba, slovnik::seznamslovniku(dir.filePath("gone/")));
    }

    void pictureCheck_data()
    {
        QTest::addColumn<QByteArray>("dictionary");
        QTest::addColumn<bool>("valid");
        QTest::newRow("all pictures present") << QByteArray("pes=dog=pes.png\nkocka=cat=sub/kocka.png\n") << true;
        QTest::newRow("lines without pictures are skipped") << QByteArray("pes=dog\n") << true;
        QTest::newRow("a missing picture") << QByteArray("pes=dog=pes.png\nx=y=missing.png\n") << false;
        QTest::newRow("missing in a last line without end")
            << QByteArray("pes=dog=pes.png\r\nx=y=missing.png") << false;
        QTest::newRow("empty picture name names the folder") << QByteArray("a=b=\n") << false;
        QTest::newRow("non-ascii name with bom") << QByteArray("\xEF\xBB\xBFk\xC5\xAF\xC5\x88=horse=k\xC5\xAF\xC5\x88.png\n") << true;
        // The system encoding is UTF-8 here, so a file without a byte-order
        // mark decodes its picture names the same way the test does.
        QTest::newRow("non-ascii name without bom") << QByteArray("k\xC5\xAF\xC5\x88=horse=k\xC5\xAF\xC5\x88.png\n") << true;
        QTest::newRow("utf-16 with bom") << QByteArray("\xFF\xFEp\0e\0s\0=\0d\0=\0p\0e\0s\0.\0p\0n\0g\0\n\0", 30) << true;
        QTest::newRow("fourth field ignored") << QByteArray("pes=dog=pes.png=x\n") << true;
        QTest::newRow("letter case counts") << QByteArray("pes=dog=PES.png\n") << false;
        QTest::newRow("paths through the folder")
            << QByteArray("a=b=./pes.png\nc=d=../zvirata/sub/kocka.png\n") << true;
        QTest::newRow("missing below the folder") << QByteArray("a=b=sub/pes.png\n") << false;
        QTest::newRow("link to a picture") << QByteArray("a=b=odkaz.png\n") << true;
        QTest::newRow("folder in a picture's place") << QByteArray("a=b=sub\n") << false;
        QTest::newRow("FIFO in a picture's place") << QByteArray("a=b=pipe.png\n") << false;
        // Read as text, an invalid byte becomes the replacement character.
        QTest::newRow("invalid byte in a name") << QByteArray("a=b=x\xFF.png\n") << true;
        // A file named by exactly those bytes does not count: the test
        // shows the picture of the name as it reads it. Wherever the byte
        // stands, the name is not taken for one of ASCII alone.
        for (const QByteArray &name : invalidNames())
            QTest::newRow(qPrintable("only a file of the invalid bytes " + name.toHex()))
                << "a=b=" + name + "\n"
                << false;
    }
    void pictureCheck()
    {
        QFETCH(QByteArray, dictionary);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const QString cdir = dir.path() + '/';
        writeFile(cdir + "zvirata.txt", dictionary);
        writeFile(cdir + "zvirata/pes.png", "png");
        writeFile(cdir + "zvirata/sub/kocka.png", "png");
        writeFile(cdir + QStringLiteral("zvirata/kůň.png"), "png");
        writeFile(cdir + QStringLiteral("zvirata/x\uFFFD.png"), "png");
        QVERIFY(QFile::link(cdir + "zvirata/pes.png", cdir + "zvirata/odkaz.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(cdir + "zvirata/pipe.png").constData(), 0600), 0);
        for (const QByteArray &name : invalidNames()) {
            const int file = ::open((QFile::encodeName(cdir + "zvirata/") + name).constData(),
                O_CREAT | O_WRONLY, 0600);
            QVERIFY(file >= 0);
            ::close(file);
        }
        QCOMPARE(slovnik::validnitest(cdir, "zvirata.txt"), valid);
        // The start checks the reading it made for the test.
        QCOMPARE(
            slovnik::validnitest(cdir, "zvirata.txt", slovnik::nactislovnik(cdir + "/zvirata.txt")),
            valid);
    }

    // Many names are looked up several at a time: a missing picture is
    // found wherever it stands among them, and a name listed twice counts.
    void pictureCheckOfManyNames_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("none missing") << -1;
        for (int k : { 0, 1, 15, 16, 18, 30, 31, 33, 48, 64, 150, 198, 199 })
            QTest::newRow(qPrintable(QStringLiteral("missing at %1").arg(k))) << k;
    }
    void pictureCheckOfManyNames()
    {
        QFETCH(int, missing);
        QTemporaryDir dir;
        const QString cdir = dir.path() + '/';
        QByteArray dictionary;
        const char *const ends[] = { "\n", "\r\n", "\r" };
        for (int i = 0; i < 200; ++i) {
            // Every third line names the picture of the line before it
            // again; some lines have a fourth field, some no picture.
            const int picture = i % 3 == 2 ? i - 1 : i;
            dictionary
                += "a" + QByteArray::number(i) + "=b=p" + QByteArray::number(picture) + ".png";
            dictionary += i % 4 == 3 ? "=x" : "";
            dictionary += ends[i % 3];
            dictionary += i % 7 == 5 ? "c=d\r\n" : "";
            if (i != missing && i == picture)
                writeFile(cdir + QStringLiteral("zvirata/p%1.png").arg(i), "png");
        }
        writeFile(cdir + "zvirata.txt", dictionary);
        QCOMPARE(slovnik::validnitest(cdir, "zvirata.txt"), missing < 0);
    }

    // Names are compared whole, as their bytes stand: a name the folder
    // holds only a byte shorter, longer or otherwise, or as no file, is
    // missing; names the folder holds are found however many there are,
    // and however often the lines name them.
    void namesNearThoseOfTheFolder_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("only those of the folder") << QByteArray() << true;
        QTest::newRow("a byte shorter") << QByteArray("obr123.pn") << false;
        QTest::newRow("a byte longer") << QByteArray("obr123.pngx") << false;
        QTest::newRow("first byte changed") << QByteArray("_br123.png") << false;
        QTest::newRow("last byte changed") << QByteArray("obr123.pn_") << false;
        QTest::newRow("a folder") << QByteArray("slozka.png") << false;
        QTest::newRow("a FIFO") << QByteArray("fifo.png") << false;
        QTest::newRow("the longest name") << QByteArray(255, 'q') << true;
        QTest::newRow("the longest name but one byte") << QByteArray(254, 'q') + 'r' << false;
    }
    void namesNearThoseOfTheFolder()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const QString cdir = dir.path() + '/';
        QByteArray dictionary;
        for (int i = 0; i < 3000; ++i) {
            const QByteArray picture = "obr" + QByteArray::number(i) + ".png";
            writeFile(cdir + "t/" + QString::fromLatin1(picture), QByteArray());
            dictionary += "a=b=" + picture + (i % 3 == 0 ? "\r\na=b=" + picture : "") + "\r\n";
        }
        writeFile(cdir + "t/" + QString(255, 'q'), QByteArray());
        QVERIFY(QDir(cdir + "t").mkdir("slozka.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(cdir + "t/fifo.png").constData(), 0600), 0);
        if (!name.isEmpty())
            dictionary.insert(dictionary.indexOf('\n', dictionary.size() / 2) + 1, "c=d=" + name + "\n");
        writeFile(cdir + "t.txt", dictionary);
        QCOMPARE(slovnik::validnitest(cdir, "t.txt"), valid);
    }

    // A line's picture is its third field, wherever its "=" signs and its
    // end fall among the blocks of 64 bytes the check reads at a time: in
    // random texts, the folder holds exactly the names a plain reading
    // finds, all of them or all but one.
    void pictureNamesAcrossBlocks()
    {
        std::mt19937 random(102);
        const QByteArray ends[] = { "\n", "\r\n", "\r" };
        const auto field = [&random] {
            const int length = 1 + int(random() % (random() % 4 == 0 ? 90 : 12));
            QByteArray letters;
            for (int i = 0; i < length; ++i)
                letters += char('a' + random() % 26);
            return letters;
        };
        for (int round = 0; round < 400; ++round) {
            QByteArray text = round % 4 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
            std::vector<QByteArray> names;
            const int lines = 1 + int(random() % 40);
            for (int line = 0; line < lines; ++line) {
                // No field (an empty line) up to five; the first two may be
                // empty.
                const int fields = int(random() % 6);
                for (int f = 0; f < fields; ++f) {
                    const QByteArray value = f < 2 && random() % 5 == 0 ? QByteArray() : field();
                    text += (f > 0 ? "=" : "") + value;
                    if (f == 2)
                        names.push_back(value);
                }
                text += ends[random() % std::size(ends)];
            }
            if (round % 3 == 0)
                text.chop(text.endsWith("\r\n") ? 2 : 1); // a last line without an end
            QTemporaryDir dir;
            const QString cdir = dir.path() + '/';
            writeFile(cdir + "t.txt", text);
            QVERIFY(QDir(cdir).mkdir("t"));
            const bool oneMissing = round % 2 == 1 && !names.empty();
            const QByteArray missing = oneMissing ? names[random() % names.size()] : QByteArray();
            for (const QByteArray &name : names) {
                if (name != missing)
                    writeFile(cdir + "t/" + QString::fromLatin1(name), QByteArray());
            }
            if (slovnik::validnitest(cdir, "t.txt") != !oneMissing)
                QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(
                    QString::fromLatin1(text.toPercentEncoding("=")))));
        }
    }

    // A long dictionary: the check fails exactly when a picture is missing,
    // wherever its line stands.
    void pictureCheckInParts_data()
    {
        QTest::addColumn<int>("missing");
        for (int k : { -1, 0, 6000, 19999 })
            QTest::newRow(qPrintable(QStringLiteral("missing at %1").arg(k))) << k;
    }
    void pictureCheckInParts()
    {
        QFETCH(int, missing);
        constexpr int lines = 20000;
        QTemporaryDir dir;
        const QString cdir = dir.path() + '/';
        QByteArray dictionary;
        for (int i = 0; i < lines; ++i) {
            dictionary += "a=b=p" + QByteArray::number(i) + ".png\r\n";
            if (i != missing)
                writeFile(cdir + QStringLiteral("zvirata/p%1.png").arg(i), QByteArray());
        }
        // Names the listing cannot hold are asked of the file system.
        dictionary += "c=d=sub/kocka.png\r\n";
        writeFile(cdir + "zvirata/sub/kocka.png", "png");
        writeFile(cdir + "zvirata.txt", dictionary);
        QCOMPARE(slovnik::validnitest(cdir, "zvirata.txt"), missing < 0);
    }

    void pictureCheckOfAnotherNameReadsThatFile()
    {
        // The combo box may name another file than the one the test read.
        QTemporaryDir dir;
        const QString cdir = dir.path() + '/';
        writeFile(cdir + "a.txt", "pes=dog=pes.png\n");
        writeFile(cdir + "b.txt", "kocka=cat=kocka.png\n");
        writeFile(cdir + "a/pes.png", "png");
        const slovnik::Slovnik b = slovnik::nactislovnik(cdir + "/b.txt");
        QVERIFY(slovnik::validnitest(cdir, "a.txt", b));
        QVERIFY(!slovnik::validnitest(cdir, "b.txt", slovnik::nactislovnik(cdir + "/a.txt")));
        QVERIFY(!slovnik::validnitest(cdir, "missing.txt", b));
    }

    void pictureCheckWithoutDictionary()
    {
        QTemporaryDir dir;
        QVERIFY(!slovnik::validnitest(dir.path() + '/', "nothing.txt"));
        QVERIFY(!slovnik::validnitest(dir.path() + '/', ""));
    }

    void savedLinesAreUtf8WithBomAndCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("chyby.txt");
        writeFile(path, "old content that must be replaced");
        slovnik::ulozradky(path, {QStringLiteral("kůň=horse"), "b=c"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBFk\xC5\xAF\xC5\x88=horse\r\nb=c\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
