// The kit's settings document: its compressed form byte for byte, reading it
// back, and the damaged, truncated and oversized files it refuses.

#include "MemIniFileEx.h"
#include "testfiles.h"
#include "testseams.h"

#include <QtTest>

#include <zlib.h>

namespace {

// zlib's own one-call compression at the default level: the reference for
// the bytes of the compressed form.
QByteArray referenceCompress(const QByteArray &plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
            reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()),
            Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return QByteArray();
    out.resize(qsizetype(size));
    return out;
}

const QString sample = QStringLiteral("[Main_XY]\r\nLeft=10\r\nnázev=žluťoučký kůň\r\n\r\n"
                                      "[Main.Edit1]\r\nText=a_#9_b\r\n\r\n");

} // namespace

class TestSettingsDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compressedFormIsOneZlibStreamOfTheTextForm_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("empty document") << QString();
        QTest::newRow("sections") << sample;
    }

    void compressedFormIsOneZlibStreamOfTheTextForm()
    {
        QFETCH(QString, content);
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        TMemIniFileEx ini(path);
        ini.SetContentAsString(content);
        ini.UseCompress = true;
        QVERIFY(ini.UpdateFile());
        // The text form in the system encoding (UTF-8 here), no mark.
        QCOMPARE(readTestFile(path), referenceCompress(content.toUtf8()));
        QVERIFY(!readTestFile(path).isEmpty());

        TMemIniFileEx again(path);
        QVERIFY(again.SetCompress(true, true));
        QCOMPARE(again.GetContentAsString(), content);
        QVERIFY(seams.boxes.isEmpty());
    }

    void contentStringParsesLikeTheFile()
    {
        TMemIniFileEx ini;
        ini.SetContentAsString(QStringLiteral("junk\n[ Main ]\n Left = 10 \r\n;c\r[main]\nx=1"));
        QCOMPARE(ini.GetContentAsString(), QStringLiteral("[Main]\r\nLeft=10\r\n\r\n"));
        QCOMPARE(ini.ReadInteger("MAIN", "left", 0), 10);
    }

    void compressOffOnlySwitchesTheWriting()
    {
        TestSeams seams;
        const QString path = seams.folder() + "s.ini";
        writeTestFile(path, "[a]\r\nk=1\r\n");
        TMemIniFileEx ini(path);
        QVERIFY(ini.SetCompress(false, true));
        QVERIFY(!ini.UseCompress);
        QCOMPARE(ini.ReadString("a", "k", "d"), QStringLiteral("1"));
        QVERIFY(ini.UpdateFile());
        QCOMPARE(readTestFile(path), QByteArray("[a]\r\nk=1\r\n\r\n"));
    }

    // Whatever is wrong with the compressed file, it is reported, the document
    // keeps what the plain reading gave, and the file is not written over.
    void unreadableCompressedFileIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = referenceCompress(sample.toUtf8());
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QTest::newRow("bytes after the stream") << good + QByteArray("\x78");
        QTest::newRow("a second stream after it") << good + referenceCompress("[b]\r\n");
        QTest::newRow("gzip wrapper")
            << QByteArray::fromHex("1f8b0800000000000003030000000000000000");
        QByteArray latin(200, '\xe9'); // not UTF-8 once inflated
        QTest::newRow("not text") << referenceCompress(latin);
        // 65 MiB of zeros pack into about 64 KiB.
        QTest::newRow("bomb") << referenceCompress(QByteArray(65 << 20, '\0'));
    }

    void unreadableCompressedFileIsReportedAndKept()
    {
        QFETCH(QByteArray, bytes);
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        writeTestFile(path, bytes);
        TMemIniFileEx ini(path);
        const QString plain = ini.GetContentAsString();
        QVERIFY(!ini.SetCompress(true, true));
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(seams.boxes[0].text, QStringLiteral("Soubor \"%1\" nelze otevřít.").arg(path));
        QCOMPARE(seams.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(ini.GetContentAsString(), plain);
        QVERIFY(ini.UseCompress);

        ini.WriteString("a", "k", "new");
        QVERIFY(!ini.UpdateFile());
        QCOMPARE(readTestFile(path), bytes);
        // Under another name the document is written as usual.
        ini.Rename(seams.folder() + "other.ini.compress", false);
        QVERIFY(ini.UpdateFile());
    }

    // A file that does not inflate leaves the document as it stands: what
    // the plain reading gave, with what was written since. Its text gives
    // settings, so it is written over.
    void plainTextIsKeptWhenItDoesNotInflate_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("content");
        QTest::newRow("plain settings") << QByteArray("[a]\r\nk=plain\r\n") << false
                                        << QStringLiteral("[a]\r\nk=plain\r\n\r\n");
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xef\xbb\xbf[a]\nk=\xc5\xbe\n") << false
                                             << QStringLiteral("[a]\r\nk=ž\r\n\r\n");
        QTest::newRow("a key written since")
            << QByteArray("[a]\r\nk=plain\r\n") << true
            << QStringLiteral("[a]\r\nk=plain\r\n\r\n[keep]\r\nk=v\r\n\r\n");
    }

    void plainTextIsKeptWhenItDoesNotInflate()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, written);
        QFETCH(QString, content);
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        writeTestFile(path, bytes);
        TMemIniFileEx ini(path);
        if (written)
            ini.WriteString("keep", "k", "v");
        QVERIFY(!ini.SetCompress(true, true));
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(ini.GetContentAsString(), content);
        QVERIFY(!ini.FileUnreadable());
        QVERIFY(ini.UpdateFile());
        QCOMPARE(readTestFile(path), referenceCompress(content.toUtf8()));
    }

    // Text that holds no section gives no settings, nor does a file of no
    // bytes: the document keeps what it held, and the file is not written over.
    void textWithoutSettingsKeepsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no bytes") << QByteArray();
        QTest::newRow("a number") << QByteArray("8");
        QTest::newRow("lines before any section") << QByteArray("k=v\r\njust words\r\n");
        QTest::newRow("a comment") << QByteArray(";[a]\n");
    }

    void textWithoutSettingsKeepsTheDocument()
    {
        QFETCH(QByteArray, bytes);
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        writeTestFile(path, bytes);
        TMemIniFileEx ini;
        ini.SetContentAsString(sample);
        ini.Rename(path, false);
        QVERIFY(!ini.SetCompress(true, true));
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(ini.GetContentAsString(), sample);
        QVERIFY(!ini.UpdateFile());
        QCOMPARE(readTestFile(path), bytes);
    }

    void silentReadingShowsNothing()
    {
        TestSeams seams;
        const QString path = seams.folder() + "s.ini.compress";
        writeTestFile(path, "garbage");
        TMemIniFileEx ini(path);
        QVERIFY(!ini.SetCompress(true, false));
        QVERIFY(seams.boxes.isEmpty());
    }

    void missingCompressedFileGivesEmptyDocument()
    {
        TestSeams seams;
        TMemIniFileEx ini(seams.folder() + "none.ini.compress");
        QVERIFY(ini.SetCompress(true, true));
        QCOMPARE(ini.GetContentAsString(), QString());
        QVERIFY(seams.boxes.isEmpty());
        TMemIniFileEx unnamed;
        unnamed.UseCompress = true;
        QVERIFY(unnamed.UpdateFile()); // nothing to write, no error
    }
};

QTEST_MAIN(TestSettingsDocument)
#include "tst_settingsdocument.moc"
