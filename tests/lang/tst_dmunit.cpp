/*
 * Checks the data module Tdm: the settings its language engine starts with, the design-language
 * texts of its lexicon, and whether the English language file shipped with the program translates
 * every design text and every listed window control. Each test builds its own Tdm. Tests that read
 * languages first create a TestSeams and may copy shipped files into its lng/ folder before the
 * module is built, because the engine lists the languages it finds there. The last test compares
 * the build's copy of the language folder beside the test binary with the shipped folder, byte for
 * byte.
 */
#include "designedlexicon.h"
#include "dmunit.h"
#include "langfile.h"
#include "langmanengine.h"
#include "testseams.h"

#include <QtTest>

namespace {

// Folder of the shipped language files, taken from the build's APP_LNG_DIR; the trailing slash
// lets file names be appended directly.
const QString shippedFolder = QStringLiteral(APP_LNG_DIR "/");

// Returns the whole file, or an empty array when it cannot be opened, so in comparisons an
// unreadable file looks the same as an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Every control text of the main window and of the picture window, keyed as the windows
// name their controls. The main window's caption is the web address and stays as it is.
const QStringList windowKeys = {
    "testts.Caption",
    "cfilel.Caption",
    "filescb.Hint",
    "upravitslovnk1.Caption",
    "vyrazl.Caption",
    "startb.Caption",
    "prekladle_EditLabel.Caption",
    "pozicel.Caption",
    "pocetchyb.Caption",
    "celkeml.Caption",
    "hodnocenil.Caption",
    "nstavenits.Caption",
    "prohoditchb.Caption",
    "nahodnechb.Caption",
    "testzchybchb.Caption",
    "chybynakonecchb.Caption",
    "poznavackachb.Caption",
    "langl.Caption",
    "onlinetestyts.Caption",
    "instalovatmi.Caption",
    "oprogramuts.Caption",
    "Label1.Caption",
    "Label2.Caption",
    "Label4.Caption",
    "aktualizovatb.Caption",
};

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Reads each engine setting by name through the Qt property system, so every check also proves
    // the property is declared. The empty flag must be a 16x16 image of 32-bit depth, and the
    // lexicon must be tied to this same engine.
    void engineSettings()
    {
        Tdm module;
        TLangManEngine *engine = module.LangManEngine1;
        QCOMPARE(engine->property("DesignLangISOCode").toString(), QStringLiteral("cs - Czech"));
        QCOMPARE(engine->property("DesignLanguageName").toString(), QStringLiteral("Czech"));
        QCOMPARE(engine->property("DefaultLanguage").toString(), QStringLiteral("Czech"));
        QCOMPARE(engine->property("LangSubdirectory").toString(), QStringLiteral("lng"));
        QCOMPARE(engine->property("LangFileExtension").toString(), QStringLiteral(".lng"));
        QCOMPARE(engine->property("LangFileSignature").toString(), QStringLiteral("LANGUAGE_FILE"));
        QCOMPARE(engine->property("TranslateLangMan").toBool(), true);
        const QImage flag = engine->property("EmptyFlag").value<QImage>();
        QCOMPARE(flag.size(), QSize(16, 16));
        QCOMPARE(flag.depth(), 32);
        QCOMPARE(module.lexicon->engine(), engine);
    }

    // Each row pairs a lexicon index with its expected design text. Indexes 5 and 33 are empty
    // entries, while 34 and -1 lie outside the 34 items and must also give an empty string rather
    // than fail. Rows 7 and 14 check that a trailing blank survives.
    void designTexts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("chyba");
        QTest::newRow("2") << 2 << QStringLiteral("otázka");
        QTest::newRow("3, an update not completed")
            << 3
            << QStringLiteral("Aktualizace nebyla dokončena: novou verzi programu se "
                              "nepodařilo stáhnout a ověřit.");
        QTest::newRow("4, a failed version check")
            << 4 << QStringLiteral("nepodařilo se zjistit, zda existují aktualizace");
        QTest::newRow("5 unused") << 5 << QString();
        QTest::newRow("6, settings file left alone")
            << 6 << QStringLiteral("Soubor nastavení zůstává, jak je; nastavení tohoto spuštění se neuloží.");
        QTest::newRow("7 keeps its blank")
            << 7
            << QStringLiteral("Pro textové soubory není v systému nastaven žádný program, slovník "
                              "nelze otevřít: ");
        QTest::newRow("11") << 11 << QStringLiteral("co je na obrázku?");
        QTest::newRow("14 keeps its blank")
            << 14 << QStringLiteral("Vybraný slovník nebyl nalezen v umístění: ");
        QTest::newRow("15") << 15 << QStringLiteral("Uložit test z chyb ?");
        QTest::newRow("16") << 16 << QStringLiteral("start");
        QTest::newRow("17") << 17 << QStringLiteral("stop");
        QTest::newRow("18") << 18 << QStringLiteral("zadáno:");
        QTest::newRow("32")
            << 32
            << QStringLiteral("Kliknutím na test je možné test vybrat a pravým tlačítkem "
                              "nainstalovat, existující test je možné přeinstalovat. V takovém "
                              "případě bude původní test přepsán.");
        QTest::newRow("33 empty") << 33 << QString();
        QTest::newRow("34 beyond") << 34 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    void designTexts()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        // Seams come first, so the module is built against the test's own folder rather than the
        // program's.
        TestSeams seams;
        Tdm module;
        // The count pins 33 as the last index, which makes row 34 the first one past the end.
        QCOMPARE(module.lexicon->count(), 34);
        QCOMPARE(module.lexicon->item(n), text);
    }

    // Copies the shipped English file and its flag into the test folder. It then checks that the
    // engine lists English after the built-in Czech with a real 16x11 flag, and that Czech's drawn
    // flag has the expected colours at three sample pixels.
    void shippedEnglishTranslatesEveryText()
    {
        TestSeams seams;
        QDir().mkpath(seams.folder() + "lng");
        for (const QString &name : { QStringLiteral("English.lng"), QStringLiteral("English.png") })
            QVERIFY(QFile::copy(shippedFolder + name, seams.folder() + "lng/" + name));
        Tdm module;
        TLangManEngine *engine = module.LangManEngine1;
        const QList<TLanguageInfo> languages = engine->languages();
        QCOMPARE(languages.size(), 2);
        QCOMPARE(languages.at(1).name, QStringLiteral("English"));
        QVERIFY(languages.at(1).flag != engine->emptyFlag());
        QCOMPARE(languages.at(1).flag.size(), QSize(16, 11));
        // The built-in Czech has a drawn flag of the same size, not the empty frame.
        const QImage czech = languages.at(0).flag;
        QCOMPARE(languages.at(0).name, QStringLiteral("Czech"));
        QCOMPARE(czech.size(), QSize(16, 11));
        QCOMPARE(QColor(czech.pixel(1, 5)), QColor(17, 69, 126)); // the wedge at the hoist
        QCOMPARE(QColor(czech.pixel(14, 1)), QColor(Qt::white));
        QCOMPARE(QColor(czech.pixel(14, 9)), QColor(215, 20, 26));

        // The shipped file is also parsed directly, so the expected translations come from the
        // file itself and not from the engine under test.
        QString error;
        const auto file = platform::parseLangFile(
            readAll(shippedFolder + "English.lng"), engine->langFileSignature(), &error);
        QVERIFY2(file, qPrintable(error));
        const auto lexicon = file->texts.value("Lexicon:lexicon");
        QVERIFY(engine->setCurrentLanguage(QStringLiteral("English")));
        // An empty design text must stay empty whatever the file says, and a non-empty one must
        // have a translation; the index serves as the failure message. Keys are the decimal index,
        // so item 14 is looked up as "14".
        for (int n = 0; n < module.lexicon->count(); ++n) {
            const QString design = module.lexicon->items().at(n);
            const QString translated = lexicon.value(QString::number(n));
            QVERIFY2(design.isEmpty() || !translated.isEmpty(), qPrintable(QString::number(n)));
            QCOMPARE(module.lexicon->item(n), design.isEmpty() ? QString() : translated);
        }
        // Item 14 is pinned literally to show that its trailing blank survives translation.
        QCOMPARE(
            module.lexicon->item(14), QStringLiteral("The chosen dictionary was not found at: "));

        const auto form = file->texts.value("Form:Form1");
        // Every window control in windowKeys needs a non-empty text in the Form1 section, so a
        // control left out of the file fails here with its key named.
        for (const QString &key : windowKeys)
            QVERIFY2(!form.value(key).isEmpty(), qPrintable(key));
        // formText takes the form name, the key and the design text; with English current it must
        // return the file's text.
        QCOMPARE(
            engine->formText("Form1", "prekladle_EditLabel.Caption", QStringLiteral("překlad:")),
            QStringLiteral("translation:"));
        // The picture window's caption is the same in every language.
        QVERIFY(!file->texts.contains("Form:imagef"));
    }

    // Compares each file of the shipped folder with the copy in lng/ beside the test binary. A
    // file missing from the copy reads as empty and fails unless the shipped one is empty too.
    void buildCopiesTheLanguageFolder()
    {
        const QString copied = QCoreApplication::applicationDirPath() + "/lng/";
        for (const QString &name : QDir(shippedFolder).entryList(QDir::Files))
            QVERIFY2(readAll(copied + name) == readAll(shippedFolder + name), qPrintable(name));
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_dmunit.moc"
