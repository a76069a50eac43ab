/*
 * Checks the kit's string table: that each text id is unique, lies in 64080–64255 and loads to a
 * non-empty text, that given ids load given texts, that FormatKitStr fills %s placeholders, and
 * that the colour-name table is built from these texts. The colour table is set up by
 * InitColorNameTable before it is read and released by FreeColorNameTable afterwards.
 */
#include "vpictool.h"
#include "vstring.h"

#include <QSet>
#include <QtTest>

class TestVString : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyIdIsUniqueAndInTheKitsRange()
    {
        QSet<int> ids;
        int first = 0;
        for (const vstring::TKitText &t : vstring::KitTexts) {
            QVERIFY2(t.Id >= 64080 && t.Id <= 64255, qPrintable(QString::number(t.Id)));
            QVERIFY2(!ids.contains(t.Id), qPrintable(QString::number(t.Id)));
            ids.insert(t.Id);
            QVERIFY(!LoadKitStr(t.Id).isEmpty());
            // Ids up to 64175 make up the first block of 96 ids, 64080–64175.
            if (t.Id <= 64175)
                ++first;
        }
        // The first 96 ids hold the kit's 77 first texts, with the ids between
        // them left free; texts added later lie above them.
        QCOMPARE(first, 77);
        // The 77 texts, the 11 free ids 64085–64095 and the 8 free ids 64160–64167 add up to
        // exactly the 96 ids of that block.
        for (int id = 64085; id <= 64095; ++id)
            QVERIFY2(!ids.contains(id), qPrintable(QString::number(id)));
        for (int id = 64160; id <= 64167; ++id)
            QVERIFY2(!ids.contains(id), qPrintable(QString::number(id)));
        // The colour names are texts of the table too.
        for (const vstring::TColorNameIds &c : vstring::ColorNameIds) {
            // Both name ids of every colour must be among the table's ids.
            QVERIFY(ids.contains(c.English));
            QVERIFY(ids.contains(c.Czech));
        }
    }

    void textsByTheirIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addRow("format error") << 64145 << QStringLiteral("Chybný formát čísla.");
        QTest::addRow("error caption") << 64151 << QStringLiteral("Chyba");
        QTest::addRow("cancel") << 64155 << QStringLiteral("&Storno");
        QTest::addRow("load, below the first block")
            << 64128 << QStringLiteral("Načíst ze souboru...");
        QTest::addRow("percent prompt")
            << 64133 << QStringLiteral("Požadovaná velikost v procentech (1% - 500%):");
        QTest::addRow("file placeholder")
            << 64168 << QStringLiteral("Soubor \"%s\" nelze otevřít.");
        QTest::addRow("filter with png")
            << 64174
            << QStringLiteral(
                   "Grafické formáty (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png");
        QTest::addRow("error description") << 64175 << QStringLiteral("Popis chyby:");
        QTest::addRow("czech green, out of order") << 64112 << QStringLiteral("Zelená");
        QTest::addRow("lowest id") << 64080 << QStringLiteral("Krémová");
        // Ids without a text, such as the free 64160, and 0 load as an empty string.
        QTest::addRow("no such id") << 64160 << QString();
        QTest::addRow("zero") << 0 << QString();
    }

    void textsByTheirIds()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(LoadKitStr(id), text);
    }

    void formatFillsThePlaceholders_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::addRow("file name")
            << vstring::sErrorSavingFile << QStringList { "/tmp/a b.ini" }
            << QStringLiteral("Chyba při ukládání souboru \"/tmp/a b.ini\".");
        // The argument is inserted once and not scanned again, so its own %s stays literal.
        QTest::addRow("a placeholder in the argument stays")
            << vstring::sCannotOpenFile << QStringList { "%s%s" }
            << QStringLiteral("Soubor \"%s%s\" nelze otevřít.");
        QTest::addRow("missing argument is empty") << vstring::sCannotOpenFile << QStringList {}
                                                   << QStringLiteral("Soubor \"\" nelze otevřít.");
        // The prompt has no %s, so the extra argument is dropped, and the percent signs followed
        // by other characters stay as they are.
        QTest::addRow("a percent sign that is no placeholder")
            << vstring::sResizePrompt << QStringList { "x" }
            << QStringLiteral("Požadovaná velikost v procentech (1% - 500%):");
    }

    void formatFillsThePlaceholders()
    {
        QFETCH(int, id);
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QCOMPARE(FormatKitStr(id, args), text);
    }

    void colourTableTakesItsNamesFromTheTexts()
    {
        // Index 2 pairs the English and Czech names for green; 18 and 20 take further Czech texts,
        // 18 from the lowest id, 64080.
        InitColorNameTable();
        QCOMPARE(ColorNameTable[2].NameEN, QStringLiteral("Green"));
        QCOMPARE(ColorNameTable[2].NameCZ, QStringLiteral("Zelená"));
        QCOMPARE(ColorNameTable[18].NameCZ, QStringLiteral("Krémová"));
        QCOMPARE(ColorNameTable[20].NameCZ, QStringLiteral("Uživatelská..."));
        FreeColorNameTable();
    }
};

// Loading and formatting texts need no GUI, so the GUI-less main is used.
QTEST_GUILESS_MAIN(TestVString)
#include "tst_vstring.moc"
