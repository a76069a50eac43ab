// The rules of the version check and the self-update, the signatures and the
// maker's signing tool, and the update the build prepares for the demo server.

#include "aktualizace.h"
#include "fce_import_mo.h"
#include "hostileserver.h"
#include "httpclient.h"
#include "memini.h"
#include "novaverze.h"
#include "signature.h"
#include "signing.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The three texts handed to zobrazeniverze. The display tests expect the first at the start of sb1
// when an update is announced on the test tab, the second in popism when the program is up to
// date, and the third alone in sb1 when the check failed.
const Textyverze texty { QStringLiteral("existují"), QStringLiteral("aktuální"),
    QStringLiteral("selhala") };

} // namespace

// Each private slot is one QtTest test; a slot ending in _data fills the rows for the slot of the
// same name without the suffix, which then runs once per row. runTool is the only helper and
// drives the signing tool.
class TestUpdateRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- the answer of "mopik.php"

    void readsTheAnswer_data()
    {
        // These column names must match the names given to QTEST in readsTheAnswer, because QTEST
        // finds each expected value by its column name.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("verzemopik");
        QTest::addColumn<QString>("soubory");
        QTest::addColumn<QString>("popis");
        // Each row holds the raw answer followed by the expected verzemopik, soubory and popis of
        // the Tnovaverze that ctinovaverzi returns.
        QTest::addRow("all three") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><mopik><verzemopik>2.00.00.03"
            "</verzemopik><popis>Nové testy</popis><soubory>a.lng;b.gif</soubory>"
            "</mopik>") << "2.00.00.03"
                                   << "a.lng;b.gif" << QStringLiteral("Nové testy");
        // The root's name and attributes are not checked, the fields may come in any order,
        // unknown elements are skipped, and a missing popis reads as an empty string.
        QTest::addRow("any root, any order, other elements ignored") << QByteArray(
            "<x a=\"1\"><soubory>s</soubory><jine>j</jine><verzemopik>v</verzemopik>"
            "</x>") << "v"
                                                                     << "s"
                                                                     << "";
        QTest::addRow("no popis") << QByteArray("<r><verzemopik>3</verzemopik></r>") << "3"
                                  << ""
                                  << "";
        // The declared encoding decides how the bytes are decoded, so these two single bytes must
        // come out as the two characters given, not as UTF-8.
        QTest::addRow("encoding from the declaration") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><r><popis>\xe8\xe1"
            "</popis></r>") << ""
                                                       << "" << QStringLiteral("čá");
        // The same kind of answer, written as raw UTF-16 code units in memory order.
        const QString text = QStringLiteral("<r><popis>č</popis></r>");
        // The machine's own byte order behind its byte-order mark.
        QByteArray utf16 = QByteArray(reinterpret_cast<const char *>(u"\uFEFF"), 2)
            + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QTest::addRow("UTF-16 with its mark") << utf16 << ""
                                              << "" << QStringLiteral("č");
        QTest::addRow("empty root") << QByteArray("<r/>") << ""
                                    << ""
                                    << "";
        // popis fails here, so the verzemopik read before it stays, and soubory, which comes after
        // it, is expected empty even though it holds plain text.
        QTest::addRow("an element holding elements ends the reading")
            << QByteArray("<r><verzemopik>2</verzemopik><popis>a<b>c</b></popis>"
                          "<soubory>s</soubory></r>")
            << "2"
            << ""
            << QStringLiteral("The element \"popis\" holds more than text.");
        // The popis read first is expected to be overwritten by the failure message for soubory,
        // and soubory itself stays empty.
        QTest::addRow("its message replaces a description read before")
            << QByteArray("<r><popis>p</popis><soubory><f>a</f></soubory>"
                          "<verzemopik>2</verzemopik></r>")
            << "2"
            << ""
            << QStringLiteral("The element \"soubory\" holds more than text.");
        // When verzemopik is the element that fails, every field is expected empty except popis,
        // which holds the message.
        QTest::addRow("a version holding elements leaves every field empty")
            << QByteArray("<r><verzemopik><v/>2</verzemopik><popis>p</popis>"
                          "<soubory>s</soubory></r>")
            << ""
            << ""
            << QStringLiteral("The element \"verzemopik\" holds more than text.");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, xml);
        const Tnovaverze nova = ctinovaverzi(xml);
        QTEST(nova.verzemopik, "verzemopik");
        QTEST(nova.soubory, "soubory");
        QTEST(nova.popis, "popis");
        // Only an element holding elements makes a well-formed answer fail.
        QCOMPARE(nova.selhalo, nova.popis.contains(QStringLiteral("holds more than text")));
    }

    // Answers that are not well-formed XML: empty input, an unclosed root, HTML with an unclosed
    // tag, and plain text.
    void brokenAnswerGivesTheReadersMessage_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("not closed") << QByteArray("<r><verzemopik>2</verzemopik>");
        QTest::addRow("html") << QByteArray("<html><body><p>Chyba<br></body></html>");
        QTest::addRow("text") << QByteArray("verzemopik: 2");
    }
    void brokenAnswerGivesTheReadersMessage()
    {
        QFETCH(QByteArray, xml);
        const Tnovaverze nova = ctinovaverzi(xml);
        QVERIFY(nova.verzemopik.isEmpty());
        QVERIFY(nova.soubory.isEmpty());
        // The reader's own error message lands in popis; the test checks only that it contains
        // "line", so the rest of its wording may change freely.
        QVERIFY(nova.popis.contains(QStringLiteral("line")));
        QVERIFY(nova.selhalo);
    }

    // ---- what the about tab shows

    void comparesVersionsAsText_data()
    {
        // jinaverze takes the running version first and the offered one second, and returns
        // whether they differ.
        QTest::addColumn<QString>("bezici");
        QTest::addColumn<QString>("nabizena");
        QTest::addColumn<bool>("jina");
        QTest::addRow("same") << "2.00.00.02"
                              << "2.00.00.02" << false;
        // The rows pin down plain text inequality: an older version, other letter case, or a
        // shorter spelling of the same number all count as different.
        QTest::addRow("older counts as an update") << "2.00.00.02"
                                                   << "2.00.00.01" << true;
        QTest::addRow("newer") << "2.00.00.02"
                               << "2.00.00.03" << true;
        QTest::addRow("other letter case") << "1.00.00.0a"
                                           << "1.00.00.0A" << true;
        QTest::addRow("same number, other text") << "2.00.00.02"
                                                 << "2.0.0.2" << true;
        // The comparison alone would offer an update when the offered version is empty; only two
        // empty strings count as the same. failedCheckOffersNoUpdate expects zobrazeniverze to
        // suppress the offer once selhalo is set.
        QTest::addRow("failed request offers nothing") << "2.00.00.02"
                                                       << "" << true;
        QTest::addRow("no version anywhere") << ""
                                             << "" << false;
    }
    void comparesVersionsAsText()
    {
        QFETCH(QString, bezici);
        QFETCH(QString, nabizena);
        QTEST(jinaverze(bezici, nabizena), "jina");
    }

    // The expected columns map to Zobrazeniverze fields: dostupnaverzel, popism, aktualizovatb,
    // stavovelisty and sb1. sb2 is derived in the test body.
    void displayRules_data()
    {
        QTest::addColumn<QString>("nabizena");
        QTest::addColumn<QString>("popis");
        QTest::addColumn<bool>("testAktivni");
        QTest::addColumn<QString>("dostupna");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("tlacitko");
        QTest::addColumn<bool>("listy");
        QTest::addColumn<QString>("sb1");
        // When up to date, the description "text" is not shown; popism gets the second of the
        // three texts and the button stays off.
        QTest::addRow("up to date") << "2.00.00.02"
                                    << "text" << true << "2.00.00.02"
                                    << "aktuální" << false << false << "";
        // sb1 is built as the first text, a comma, the running version, " --> " and the offered
        // version. The status bars appear only because the test tab is active.
        QTest::addRow("update, test tab active")
            << "2.00.00.03"
            << "Opravy" << true << "2.00.00.03"
            << "Opravy" << true << true << "existují, 2.00.00.02 --> 2.00.00.03";
        QTest::addRow("update, other tab") << "2.00.00.03"
                                           << "Opravy" << false << "2.00.00.03"
                                           << "Opravy" << true << false << "";
        // An older offered version with an empty description still enables the button, because any
        // difference counts as an update.
        QTest::addRow("update without description") << "1.00.00.01"
                                                    << "" << false << "1.00.00.01"
                                                    << "" << true << false << "";
    }
    void displayRules()
    {
        QFETCH(QString, nabizena);
        QFETCH(QString, popis);
        QFETCH(bool, testAktivni);
        // The running version is fixed at 2.00.00.02. The braces fill Tnovaverze in the order
        // verzemopik, soubory, popis, selhalo, and selhalo is false here.
        const Zobrazeniverze z = zobrazeniverze(QStringLiteral("2.00.00.02"),
            { nabizena, QStringLiteral("a;b"), popis, false }, testAktivni, texty);
        QCOMPARE(z.verzel, QStringLiteral("2.00.00.02"));
        QTEST(z.dostupnaverzel, "dostupna");
        QTEST(z.popism, "memo");
        QTEST(z.aktualizovatb, "tlacitko");
        QTEST(z.stavovelisty, "listy");
        QTEST(z.sb1, "sb1");
        // sb2 carries the description exactly when the status bars are shown, and is empty
        // otherwise.
        QCOMPARE(z.sb2, z.stavovelisty ? popis : QString());
    }

    // A check that failed offers nothing, whatever it read before failing.
    void failedCheckOffersNoUpdate_data()
    {
        QTest::addColumn<QString>("nabizena");
        QTest::addColumn<bool>("testAktivni");
        QTest::addRow("unreachable, test tab") << "" << true;
        QTest::addRow("unreachable, about tab") << "" << false;
        // Even a version already read is not offered once selhalo is set: dostupnaverzel is
        // expected empty and the button off.
        QTest::addRow("version read before the failure") << "2.00.00.03" << true;
    }
    void failedCheckOffersNoUpdate()
    {
        QFETCH(QString, nabizena);
        QFETCH(bool, testAktivni);
        // The failure text sits in popis, the place where ctinovaverzi puts its own error
        // messages, and selhalo is true.
        const Tnovaverze nova { nabizena, QStringLiteral("a"), QStringLiteral("Connection refused"),
            true };
        const Zobrazeniverze z
            = zobrazeniverze(QStringLiteral("2.00.00.02"), nova, testAktivni, texty);
        QCOMPARE(z.verzel, QStringLiteral("2.00.00.02"));
        QCOMPARE(z.dostupnaverzel, QString());
        QCOMPARE(z.popism, QStringLiteral("Connection refused"));
        QVERIFY(!z.aktualizovatb);
        QCOMPARE(z.stavovelisty, testAktivni);
        // The test tab says that the check failed, and announces no update.
        QCOMPARE(z.sb1, testAktivni ? QStringLiteral("selhala") : QString());
        QCOMPARE(z.sb2, testAktivni ? QStringLiteral("Connection refused") : QString());
    }

    // ---- the update's files

    void splitsTheFileList_data()
    {
        // seznamsouboru splits the soubory field of the answer at each ';'.
        QTest::addColumn<QString>("soubory");
        QTest::addColumn<QStringList>("kusy");
        QTest::addRow("empty") << "" << QStringList();
        QTest::addRow("one") << "a.lng" << QStringList { "a.lng" };
        QTest::addRow("two") << "a.lng;lng/b.png" << QStringList { "a.lng", "lng/b.png" };
        // Empty pieces are kept, so "a;;b;" gives four entries, two of them empty, while an empty
        // string gives no entries at all. The empty names that result are refused by cilsouboru.
        QTest::addRow("doubled and trailing") << "a;;b;" << QStringList { "a", "", "b", "" };
    }
    void splitsTheFileList()
    {
        QFETCH(QString, soubory);
        QTEST(aktualizace::seznamsouboru(soubory), "kusy");
    }

    // cilsouboru joins the program folder with a name from the list; an empty result means the
    // name is refused.
    void placesFilesOnlyInsideTheProgramFolder_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<QString>("cil");
        QTest::addRow("plain") << "a.lng"
                               << "/p/a.lng";
        QTest::addRow("subfolder") << "lng/English.lng"
                                   << "/p/lng/English.lng";
        // A leading "./" part is dropped, so the file still lands directly in the folder.
        QTest::addRow("dot part") << "./a.lng"
                                  << "/p/a.lng";
        QTest::addRow("blank and odd characters") << "a b?#.txt"
                                                  << "/p/a b?#.txt";
        // A backslash is not treated as a separator here, so "..\\a" is a single file name inside
        // the folder.
        QTest::addRow("backslash is a name character") << "..\\a"
                                                       << "/p/..\\a";
        // The program's own name is an accepted target.
        QTest::addRow("the program itself") << "mopik"
                                            << "/p/mopik";
        QTest::addRow("empty") << ""
                               << "";
        QTest::addRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::addRow("parent") << "../a"
                                << "";
        QTest::addRow("parent inside") << "lng/../../a"
                                       << "";
        // Any ".." part is refused, even when the resolved path would stay inside the folder.
        QTest::addRow("parent that stays inside") << "lng/../a"
                                                  << "";
        QTest::addRow("bare parent") << ".."
                                     << "";
        // A name ending in a slash, or "." alone, names a folder rather than a file and is
        // refused.
        QTest::addRow("folder") << "lng/"
                                << "";
        QTest::addRow("the folder itself") << "."
                                           << "";
    }
    void placesFilesOnlyInsideTheProgramFolder()
    {
        QFETCH(QString, nazev);
        // The folder is passed with its trailing slash, and each accepted target is that folder
        // followed by the cleaned name.
        QTEST(aktualizace::cilsouboru(QStringLiteral("/p/"), nazev), "cil");
    }

    // The rows accept the program or copy name, a dot, and exactly six letters or digits. A name
    // with three, five or seven characters, a '-', another base name, or a folder part is refused.
    void leftoversOfAnUpdateAreRecognised_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<bool>("zbytek");
        QTest::addRow("program's temporary copy") << "mopik.Ab12Cd" << true;
        QTest::addRow("copy's temporary download") << "mopika.x9Y8z7" << true;
        QTest::addRow("settings") << "mopik.ini" << false;
        QTest::addRow("a dictionary") << "mopik.txt" << false;
        QTest::addRow("five characters") << "mopik.Ab12C" << false;
        QTest::addRow("seven characters") << "mopik.Ab12Cde" << false;
        QTest::addRow("other characters") << "mopik.Ab-2Cd" << false;
        QTest::addRow("another file's") << "pes.Ab12Cd" << false;
        QTest::addRow("in a folder") << "lng/mopik.Ab12Cd" << false;
    }
    void leftoversOfAnUpdateAreRecognised()
    {
        QFETCH(QString, nazev);
        QTEST(aktualizace::zbytekaktualizace(nazev), "zbytek");
    }

    // The temporary files the update really makes while it replaces the
    // program and downloads the copy are the ones recognised.
    void temporaryFilesOfTheUpdateAreRecognised()
    {
        // Gathers the names of every file that appears in a fresh folder while a file is copied to
        // the program's name and the copy is downloaded.
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/");
        QStringList seen;
        const auto look = [&] {
            // QDir::Hidden is included so that temporary files whose names start with a dot are
            // listed too.
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                // The source file is skipped, and each name is recorded only once however often
                // look runs.
                if (name != QLatin1String("zdroj") && !seen.contains(name))
                    seen.append(name);
            }
        };
        writeTestFile(folder + QStringLiteral("zdroj"), QByteArray(3 * 8194, 'p'));
        // The zero timer fires on the first pass of the event loop after this line, so it sees the
        // folder during the copy only if kopirujsoubor lets events run.
        QTimer::singleShot(0, look);
        kopirujsoubor(folder + QStringLiteral("zdroj"), folder + aktualizace::program);

        // The server ignores both request arguments and answers every request with the same 2 MiB
        // body of 'c' and status 200.
        HostileServer server([](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { QByteArray(2 * 1024 * 1024, 'c'),
                HostileServer::Mode::Whole, 200, {} };
        });
        QVERIFY(server.listen());
        // The progress callback ignores both counts and lists the folder on each report, catching
        // whatever file the download writes into meanwhile.
        platform::HttpClient client;
        QVERIFY(client.getToFile(QUrl(server.baseUrl() + QStringLiteral("/mopika.exe")),
            folder + aktualizace::kopie, [&](qint64, qint64) { look(); }));

        // The final names are removed, so only the temporary names seen along the way remain.
        seen.removeAll(aktualizace::program);
        seen.removeAll(aktualizace::kopie);
        // The copy's temporary file is seen; the download's is seen only on a
        // disk where it cannot be made without a name.
        QVERIFY(!seen.isEmpty());
        // Every remaining name must be one zbytekaktualizace recognises, and a failure prints the
        // name.
        for (const QString &name : std::as_const(seen))
            QVERIFY2(aktualizace::zbytekaktualizace(name), qPrintable(name));
    }

    // jekopie is expected to match only the exact, case-sensitive file name of the copy, with no
    // extension; a folder with that name does not count.
    void recognisesTheUpdaterCopy_data()
    {
        QTest::addColumn<QString>("spusteny");
        QTest::addColumn<bool>("kopie");
        QTest::addRow("copy") << "/opt/mopik/mopika" << true;
        QTest::addRow("program") << "/opt/mopik/mopik" << false;
        QTest::addRow("other letter case") << "/opt/mopik/Mopika" << false;
        QTest::addRow("capitals") << "/opt/mopik/MOPIKA" << false;
        QTest::addRow("with the server's extension") << "/opt/mopik/mopika.exe" << false;
        QTest::addRow("copy's folder only") << "/opt/mopika/mopik" << false;
    }
    void recognisesTheUpdaterCopy()
    {
        QFETCH(QString, spusteny);
        QTEST(aktualizace::jekopie(spusteny), "kopie");
    }

    // ---- keys and signatures

    void readsHexadecimalKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // 4 + 60 = 64 hex digits, that is 32 bytes. The leading 00 ff lets the test check that the
        // first bytes decode, including a zero byte.
        const QString key = QStringLiteral("00ff") + QString(60, QLatin1Char('a'));
        QTest::addRow("lower case") << key << true;
        // Blanks and a line end around the digits are ignored, and capital hex digits are
        // accepted.
        QTest::addRow("upper case with blanks") << " " + key.toUpper() + "\n" << true;
        // Exactly 64 digits are required: 62 and 66 are both refused.
        QTest::addRow("too short") << key.left(62) << false;
        QTest::addRow("too long") << key + "00" << false;
        // 63 valid digits followed by one non-hex character.
        QTest::addRow("not hexadecimal") << key.left(63) + "g" << false;
        // The same kind of key in another encoding must be refused; only hex is read.
        QTest::addRow("base64") << QStringLiteral("AP+qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqo=")
                                << false;
        QTest::addRow("empty") << "" << false;
    }
    void readsHexadecimalKeys()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // keyFromHex takes the expected byte length and returns an optional, empty on any refusal.
        const auto key = platform::keyFromHex(text, platform::publicKeyBytes);
        QCOMPARE(key.has_value(), ok);
        if (ok)
            QCOMPARE(key->left(2), QByteArray("\x00\xff", 2));
    }

    // A signature checks out only for the exact message and the matching public key.
    void signaturesCheckOutOnlyForTheSignedContent()
    {
        const signing::KeyPair keys = signing::generateKeyPair();
        const signing::KeyPair other = signing::generateKeyPair();
        const QByteArray message("program bytes");
        const QByteArray signature = signing::sign(message, keys.secretKey);
        QVERIFY(platform::verifySignature(message, signature, keys.publicKey));
        QVERIFY(!platform::verifySignature("program bytez", signature, keys.publicKey));
        QVERIFY(!platform::verifySignature(message, signature, other.publicKey));
        QByteArray flipped = signature;
        // Flipping the lowest bit of one byte is enough to make the check fail.
        flipped[10] = char(flipped[10] ^ 1);
        QVERIFY(!platform::verifySignature(message, flipped, keys.publicKey));
        // A truncated signature, an empty signature and an empty public key are all refused rather
        // than treated as matches.
        QVERIFY(!platform::verifySignature(message, signature.left(63), keys.publicKey));
        QVERIFY(!platform::verifySignature(message, QByteArray(), keys.publicKey));
        QVERIFY(!platform::verifySignature(message, signature, QByteArray()));
        // An empty message can still be signed and checked.
        QVERIFY(platform::verifySignature({}, signing::sign({}, keys.secretKey), keys.publicKey));
    }

    // Each row changes one of the name, version or content against what was signed, and only the
    // unchanged row may check out.
    void updateSignaturesBindNameVersionAndContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addRow("as signed") << "lng/English.lng"
                                   << "2.00.00.03" << QByteArray("text") << true;
        QTest::addRow("another name") << "mopika.exe"
                                      << "2.00.00.03" << QByteArray("text") << false;
        // The folder part of the name is part of what is signed, so the same file under a shorter
        // path fails.
        QTest::addRow("another folder") << "English.lng"
                                        << "2.00.00.03" << QByteArray("text") << false;
        QTest::addRow("another version") << "lng/English.lng"
                                         << "2.00.00.02" << QByteArray("text") << false;
        QTest::addRow("no version") << "lng/English.lng"
                                    << "" << QByteArray("text") << false;
        QTest::addRow("another content") << "lng/English.lng"
                                         << "2.00.00.03" << QByteArray("texT") << false;
    }
    void updateSignaturesBindNameVersionAndContent()
    {
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(QByteArray, content);
        // static makes all rows share one key pair, generated on the first row.
        static const signing::KeyPair keys = signing::generateKeyPair();
        const auto sha = [](const QByteArray &bytes) {
            return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        };
        // The signature always covers the values of the "as signed" row: its name, its version and
        // the SHA-256 of "text".
        const QByteArray signature
            = signing::sign(platform::updateSignedText(QStringLiteral("lng/English.lng"),
                                QStringLiteral("2.00.00.03"), sha("text")),
                keys.secretKey);
        // verifyUpdateSignature gets the row's values and must rebuild the same signed text from
        // them to succeed.
        QTEST(
            platform::verifyUpdateSignature(name, version, sha(content), signature, keys.publicKey),
            "ok");
    }

    void theSettingsMayNameAnotherKey()
    {
        QTemporaryDir dir;
        // 64 hex digits, so 32 bytes of 0xab, which differs from the built-in key.
        const QString other = QStringLiteral("ab").repeated(32);
        // Each call rewrites mopik.ini and reads it back through TMemIniFile, so the calls do not
        // affect each other.
        const auto keyWith = [&](const QByteArray &ini) {
            writeTestFile(dir.path() + QStringLiteral("/mopik.ini"), ini);
            TMemIniFile file(dir.path() + QStringLiteral("/mopik.ini"));
            return aktualizace::verejnyklic(&file);
        };
        // vestavenyklic gives the built-in key as hex text, and it must decode to exactly
        // publicKeyBytes.
        const QByteArray builtIn = QByteArray::fromHex(aktualizace::vestavenyklic().toLatin1());
        QCOMPARE(builtIn.size(), platform::publicKeyBytes);
        // No settings at all, or settings without an [update] section, give the built-in key.
        QCOMPARE(aktualizace::verejnyklic(nullptr), builtIn);
        QCOMPARE(keyWith("[setup]\ncdir=/\n"), builtIn);
        QCOMPARE(keyWith("[update]\npublickey=" + other.toLatin1() + "\n"),
            QByteArray::fromHex(other.toLatin1()));
        // The section and key names are matched regardless of letter case, and capital hex digits
        // are accepted.
        QCOMPARE(keyWith("[UPDATE]\nPublicKey=" + other.toUpper().toLatin1() + "\n"),
            QByteArray::fromHex(other.toLatin1()));
        // A key the user meant to set but mistyped checks nothing out rather
        // than falling back to another key.
        QCOMPARE(keyWith("[update]\npublickey=abc\n"), QByteArray());
        // An empty value also gives an empty key and does not fall back to the built-in one.
        QCOMPARE(keyWith("[update]\npublickey=\n"), QByteArray());
    }

    // ---- the maker's signing tool

    void signingToolMakesKeysAndSignatures()
    {
        // Drives the separate signing tool through runTool and checks its results with the
        // program's own verification functions.
        QTemporaryDir dir;
        const QString secret = dir.path() + QStringLiteral("/maker.key");
        const QString pub = dir.path() + QStringLiteral("/maker.pub");
        QDir(dir.path()).mkpath(QStringLiteral("content/lng"));
        const QString content = dir.path() + QStringLiteral("/content/");
        writeTestFile(content + QStringLiteral("mopika.exe"), "new program");
        writeTestFile(content + QStringLiteral("lng/English.lng"), "texts");
        // keygen takes the paths of the secret and public key files, and exit code 0 means
        // success.
        QCOMPARE(runTool({ QStringLiteral("keygen"), secret, pub }), 0);
        // 0x0077 covers every group and other permission bit, so the secret key file must be
        // readable by its owner alone.
        QCOMPARE(QFileInfo(secret).permissions() & 0x0077, QFileDevice::Permissions());
        // The public key file holds hex text that keyFromHex accepts.
        const auto publicKey = platform::keyFromHex(
            QString::fromLatin1(readTestFile(pub)), platform::publicKeyBytes);
        QVERIFY(publicKey);

        // Run in the content folder, each file is signed under its path there.
        QCOMPARE(runTool({ QStringLiteral("sign"), secret, QStringLiteral("2.00.00.03"),
                             QStringLiteral("mopika.exe"), QStringLiteral("./lng/English.lng") },
                     content),
            0);
        // The signature is expected beside each file with ".sig" appended and with exactly
        // signatureBytes. value_or turns a missing or unreadable file into an empty digest, so
        // such a file fails the check.
        const auto checksOut = [&](const QString &name, const QString &version) {
            const QString file = content + name;
            const QByteArray signature = readTestFile(file + QStringLiteral(".sig"));
            return signature.size() == platform::signatureBytes
                && platform::verifyUpdateSignature(name, version,
                    platform::fileSha256(file).value_or(QByteArray()), signature, *publicKey);
        };
        QVERIFY(checksOut(QStringLiteral("mopika.exe"), QStringLiteral("2.00.00.03")));
        QVERIFY(checksOut(QStringLiteral("lng/English.lng"), QStringLiteral("2.00.00.03")));
        // The same file checked against another version fails, and so does a file changed after
        // signing.
        QVERIFY(!checksOut(QStringLiteral("mopika.exe"), QStringLiteral("2.00.00.04")));
        writeTestFile(content + QStringLiteral("mopika.exe"), "new program, changed");
        QVERIFY(!checksOut(QStringLiteral("mopika.exe"), QStringLiteral("2.00.00.03")));

        // An existing secret key is never replaced: every signature made
        // with it would stop checking out.
        const QByteArray secretBefore = readTestFile(secret);
        // A second keygen onto an existing secret key must exit non-zero and leave that file byte
        // for byte the same.
        QVERIFY(runTool({ QStringLiteral("keygen"), secret, pub }) != 0);
        QCOMPARE(readTestFile(secret), secretBefore);

        // Runs sign with the secret key inside the content folder; true only for exit code 0.
        const auto signs = [&](const QStringList &rest) {
            return runTool(QStringList { QStringLiteral("sign"), secret } + rest, content) == 0;
        };
        // The public key file given in place of the secret one must be refused.
        QVERIFY(!runTool({ QStringLiteral("sign"), pub, QStringLiteral("2"),
                             QStringLiteral("mopika.exe") },
                    content)
            == 0);
        // The tool must refuse a file that does not exist, a missing version, and an empty
        // version.
        QVERIFY(!signs({ QStringLiteral("2"), QStringLiteral("nic") }));
        QVERIFY(!signs({ QStringLiteral("mopika.exe") }));
        QVERIFY(!signs({ QString(), QStringLiteral("mopika.exe") }));
        // A file outside the content folder has no name the trainer asks for.
        QVERIFY(!signs({ QStringLiteral("2"), pub }));
        // A relative path that leaves the folder is refused too, and no signature file is written
        // beside the public key by either refused call.
        QVERIFY(!signs({ QStringLiteral("2"), QStringLiteral("../maker.pub") }));
        QVERIFY(!QFileInfo::exists(pub + QStringLiteral(".sig")));
        // verify with no further arguments must fail.
        QVERIFY(runTool({ QStringLiteral("verify") }) != 0);
    }

    // ---- the update the build prepares for the demo server

    void demoServerOffersASignedUpdate()
    {
        // The macros are set by the build: the folder served by the demo server, the version
        // offered and built, the demo public key file, the configured key and the tool's path.
        const QString served = QStringLiteral(MOPIK_SERVER_CONTENT);
        // verze.txt holds "name: value" lines.
        const QByteArray version = readTestFile(served + QStringLiteral("/verze.txt"));
        // Returns the trimmed text after the first line starting with the name and a colon, or an
        // empty array if no line does.
        const auto field = [&](const QByteArray &name) {
            for (const QByteArray &line : version.split('\n')) {
                if (line.startsWith(name + ":"))
                    return line.mid(name.size() + 1).trimmed();
            }
            return QByteArray();
        };
        // The offered version must equal the build's value and differ from the built version, so
        // the demo server really offers an update.
        QCOMPARE(field("verzemopik"), QByteArray(MOPIK_OFFERED_VERSION));
        QVERIFY(jinaverze(
            QStringLiteral(MOPIK_BUILT_VERSION), QString::fromLatin1(field("verzemopik"))));

        const auto demoKey = platform::keyFromHex(
            QString::fromLatin1(readTestFile(QStringLiteral(MOPIK_DEMO_PUBLIC_KEY))),
            platform::publicKeyBytes);
        QVERIFY(demoKey);
        // A build without the maker's key checks updates with the demo key.
        const QString configured = QStringLiteral(MOPIK_CONFIGURED_KEY);
        // An empty configured key means the built-in key is the demo key; otherwise it is the
        // configured hex.
        QCOMPARE(aktualizace::verejnyklic(nullptr),
            configured.isEmpty() ? *demoKey : QByteArray::fromHex(configured.toLatin1()));

        // The listed files are split at ';' the same way seznamsouboru does, and mopika.exe is
        // checked along with them.
        QStringList files = QString::fromLatin1(field("soubory")).split(QLatin1Char(';'));
        QVERIFY(!files.isEmpty());
        files << QStringLiteral("mopika.exe");
        const QString offered = QString::fromLatin1(field("verzemopik"));
        for (const QString &name : files) {
            const QString path = served + QLatin1Char('/') + name;
            // Each file's ".sig" must check out with the demo key for its name as listed and for
            // the offered version; a failure prints the name.
            QVERIFY2(platform::verifyUpdateSignature(name, offered,
                         platform::fileSha256(path).value_or(QByteArray()),
                         readTestFile(path + QStringLiteral(".sig")), *demoKey),
                qPrintable(name));
        }
        // The served copy must be executable, and the version read from it by verzesouboru must
        // match the offered one.
        QVERIFY(QFileInfo(served + QStringLiteral("/mopika.exe")).isExecutable());
        QCOMPARE(verzesouboru(served + QStringLiteral("/mopika.exe")),
            QString::fromLatin1(field("verzemopik")));
    }

private:
    // Returns the tool's exit code, or -1 when it does not finish within 30 seconds or crashes, so
    // every kind of failure reads as non-zero. An empty folder leaves the tool in the test's own
    // working directory.
    static int runTool(const QStringList &arguments, const QString &folder = QString())
    {
        QProcess tool;
        tool.setWorkingDirectory(folder);
        tool.start(QStringLiteral(MOPIK_SIGN_TOOL), arguments);
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
            return -1;
        return tool.exitCode();
    }
};

// QTEST_GUILESS_MAIN provides the QCoreApplication whose event loop the timer and the HTTP
// download need. The moc include is required because Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUpdateRules)
#include "tst_updaterules.moc"
