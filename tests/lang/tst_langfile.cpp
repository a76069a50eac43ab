/*
 * Tests the language-file parser parseLangFile and the bounded reader readLangFile. Parsing takes
 * raw bytes and the expected signature. It returns either a file object (language, ISO code, flag
 * file name, and texts keyed by section and then by key) or nothing, and writes a reason into the
 * optional error string. Inputs are built from header(), which yields a minimal valid header,
 * followed by the section under test. StatedFile serves bytes while reporting a chosen size, so
 * readLangFile can be checked against files whose stated size is wrong or absent.
 */
#include "langfile.h"

#include <QtTest>

using platform::parseLangFile;

namespace {

// Must match the Signature line that header() writes.
const QString signature = QStringLiteral("LANGUAGE_FILE");

// A minimal header that parses, with the given language name; any section appended after it is the
// part under test.
QByteArray header(const char *language = "English")
{
    return QByteArray("[Header]\nSignature=LANGUAGE_FILE\nLanguage=") + language + "\n";
}

// Serves its bytes as a file that says it has `stated` bytes (one that has
// grown or shrunk since), or as a stream when `stated` is negative.
class StatedFile : public QIODevice
{
public:
    // Opens itself at once and unbuffered, so every read reaches readData and the stated size is
    // all the reader learns beforehand.
    StatedFile(QByteArray bytes, qint64 stated)
        : m_bytes(std::move(bytes))
        , m_stated(stated)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A negative stated size turns the device into a stream whose size() reports 0.
    bool isSequential() const override { return m_stated < 0; }
    qint64 size() const override { return m_stated < 0 ? 0 : m_stated; }

protected:
    // Hands out the real bytes whatever size is stated, and returns 0 once they are used up, which
    // marks the end of the data.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    // The device is read-only, so every write fails.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_stated;
    // Bytes served so far; also the offset of the next read.
    qint64 m_read = 0;
};

} // namespace

class TestLangFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Comment lines, leading bytes before the first comment, CRLF endings, blanks around keys and
    // values, and blank lines must all be accepted. The lexicon key 014 is stored as "14", quotes
    // are stripped, and only the first = splits key from value, so "1 = a = b" gives "a = b".
    void readsHeaderAndSections()
    {
        const QByteArray bytes = "\xEF\xBB\xBF; comment\r\n"
                                 "# another comment\r\n"
                                 "[Header]\r\n"
                                 "  Signature = LANGUAGE_FILE \r\n"
                                 "Language=English\r\n"
                                 "ISOCode = en - English\r\n"
                                 "Flag = English.png\r\n"
                                 "\r\n"
                                 "[Form:Form1]\r\n"
                                 "Form1.Caption = window\r\n"
                                 "filescb.Hint = chosen dictionary\r\n"
                                 "[Lexicon:lexicon]\r\n"
                                 "014 = \"not found at: \"\r\n"
                                 "0 = error\r\n"
                                 "1 = a = b\r\n";
        QString error;
        const auto file = parseLangFile(bytes, signature, &error);
        QVERIFY2(file, qPrintable(error));
        QCOMPARE(file->language, QStringLiteral("English"));
        QCOMPARE(file->isoCode, QStringLiteral("en - English"));
        QCOMPARE(file->flagFile, QStringLiteral("English.png"));
        QCOMPARE(file->texts.value("Form:Form1").value("Form1.Caption"), QStringLiteral("window"));
        QCOMPARE(file->texts.value("Form:Form1").value("filescb.Hint"),
            QStringLiteral("chosen dictionary"));
        const auto lexicon = file->texts.value("Lexicon:lexicon");
        QCOMPARE(lexicon.value("14"), QStringLiteral("not found at: "));
        QCOMPARE(lexicon.value("0"), QStringLiteral("error"));
        QCOMPARE(lexicon.value("1"), QStringLiteral("a = b"));
    }

    void valueForms_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("word") << QStringLiteral("word");
        QTest::newRow("blanks dropped") << QByteArray(" \t word  ") << QStringLiteral("word");
        QTest::newRow("quotes keep blanks") << QByteArray("\" word \"") << QStringLiteral(" word ");
        QTest::newRow("inner quotes stay")
            << QByteArray("say \"hi\" now") << QStringLiteral("say \"hi\" now");
        QTest::newRow("line break") << QByteArray("one\\ntwo") << QStringLiteral("one\ntwo");
        QTest::newRow("tab") << QByteArray("a\\tb") << QStringLiteral("a\tb");
        QTest::newRow("backslash") << QByteArray("a\\\\n") << QStringLiteral("a\\n");
        QTest::newRow("unknown escape") << QByteArray("a\\x") << QStringLiteral("a\\x");
        QTest::newRow("diacritics") << QByteArray("obr\xC3\xA1zek") << QStringLiteral("obrázek");
        QTest::newRow("empty") << QByteArray("") << QString();
    }
    void valueForms()
    {
        QFETCH(QByteArray, written);
        QFETCH(QString, text);
        const auto file = parseLangFile(header() + "[Lexicon:l]\n5=" + written + "\n", signature);
        QVERIFY(file);
        QCOMPARE(file->texts.value("Lexicon:l").value("5"), text);
    }

    // Every row must be refused with a reason. The rows cover missing or wrong header data, lines
    // without =, empty keys and unclosed or unknown sections. They also cover form keys with no
    // property or with .Text, lexicon keys that are not non-negative numbers, and duplicates (1
    // and 01 are the same item; the same key in two sections of one name also counts). The rest
    // are flag names leading out of the folder, invalid UTF-8 and binary data.
    void brokenFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("no signature") << QByteArray("[Header]\nLanguage=English\n");
        QTest::newRow("other signature")
            << QByteArray("[Header]\nSignature=LANGUAGE\nLanguage=English\n");
        QTest::newRow("no language") << QByteArray("[Header]\nSignature=LANGUAGE_FILE\n");
        QTest::newRow("signature outside the header")
            << QByteArray("Signature=LANGUAGE_FILE\n[Header]\nLanguage=English\n");
        QTest::newRow("line without =") << header() + "[Form:f]\njust words\n";
        QTest::newRow("empty key") << header() + "[Form:f]\n = x\n";
        QTest::newRow("unclosed section") << header() + "[Form:f\n";
        QTest::newRow("unknown section") << header() + "[Other]\n";
        QTest::newRow("form without name") << header() + "[Form:]\n";
        QTest::newRow("unknown header key") << header() + "Colour=red\n";
        QTest::newRow("form key without property") << header() + "[Form:f]\nstartb=start\n";
        QTest::newRow("form key with other property") << header() + "[Form:f]\nstartb.Text=x\n";
        QTest::newRow("item not a number") << header() + "[Lexicon:l]\nx=1\n";
        QTest::newRow("negative item") << header() + "[Lexicon:l]\n-1=x\n";
        QTest::newRow("item given twice") << header() + "[Lexicon:l]\n1=a\n01=b\n";
        QTest::newRow("key given twice")
            << header() + "[Form:f]\na.Caption=1\n[Form:f]\na.Caption=2\n";
        QTest::newRow("flag in another folder") << header() + "Flag=../flag.png\n";
        QTest::newRow("flag with absolute path") << header() + "Flag=/tmp/flag.png\n";
        QTest::newRow("not UTF-8") << header() + "[Lexicon:l]\n0=chyb\xE1\n";
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0", 12);
    }
    void brokenFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!parseLangFile(bytes, signature, &error));
        QVERIFY(!error.isEmpty());
    }

    void errorNamesTheLine()
    {
        QString error;
        QVERIFY(!parseLangFile(header() + "[Form:f]\n\nwrong\n", signature, &error));
        QVERIFY2(error.startsWith(QStringLiteral("line 6:")), qPrintable(error));
    }

    // A language file is read up to one byte past the largest size, however
    // large it says it is, into a buffer that follows its own size: a small
    // file needs no buffer of the largest size at every start.
    void fileIsReadToOnePastTheLimit_data()
    {
        // Stated sizes that match, understate, overstate or are absent; whatever is stated, the
        // expected length is the real one capped at limit + 1.
        const qint64 limit = platform::maxLangFileSize;
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("stated");
        QTest::newRow("small") << qint64(3631) << qint64(3631);
        QTest::newRow("empty") << qint64(0) << qint64(0);
        QTest::newRow("at the limit") << limit << limit;
        QTest::newRow("one past the limit") << limit + 1 << limit + 1;
        QTest::newRow("far past the limit") << limit + 100000 << limit + 100000;
        QTest::newRow("grown since its size was taken") << qint64(70000) << qint64(3000);
        QTest::newRow("grown past the limit") << limit + 10 << qint64(100);
        QTest::newRow("shrunk since") << qint64(2000) << qint64(5000);
        QTest::newRow("a stream") << qint64(70000) << qint64(-1);
    }
    void fileIsReadToOnePastTheLimit()
    {
        QFETCH(qint64, length);
        QFETCH(qint64, stated);
        // Fills the content with a repeating a-to-z pattern, so a wrong offset or a dropped chunk
        // changes the bytes compared.
        QByteArray content(length, Qt::Uninitialized);
        for (qint64 i = 0; i < length; ++i)
            content[i] = char('a' + i % 26);
        StatedFile file(content, stated);
        const QByteArray bytes = platform::readLangFile(file);
        const qint64 expected = std::min(length, platform::maxLangFileSize + 1);
        QCOMPARE(bytes.size(), expected);
        QVERIFY(bytes == content.left(expected));
        // Capacity may be at most four times the bytes read or 64 KiB, whichever is larger. For
        // example, the 3631-byte row allows max(14524, 65536) = 65536, far below a buffer of the
        // largest size.
        QVERIFY2(bytes.capacity() <= std::max<qint64>(4 * expected, 64 * 1024),
            qPrintable(QString::number(bytes.capacity())));
    }

    // A valid header followed by limit bytes of one long comment line is over the limit in total,
    // so the file is refused even though every line in it is legal.
    void oversizedFileIsRefused()
    {
        QByteArray bytes = header();
        bytes += QByteArray(platform::maxLangFileSize, ';');
        QVERIFY(!parseLangFile(bytes, signature));
    }
};

QTEST_MAIN(TestLangFile)
#include "tst_langfile.moc"
