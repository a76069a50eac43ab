/*
 * Tests the language engine TLangManEngine together with its lexicon, form client and flag combo.
 * init() gives each test a fresh TestSeams folder holding English.lng and flag.png under lng/,
 * then builds an engine and a lexicon named "lexicon" with four design items. cleanup() tears them
 * down in the reverse order. Tests add files, switch languages through the engine or a
 * TLangFlagsCombo, and check listing order, flag handling, lexicon lookups with fallback, and how
 * a TLangManClient retranslates a FixtureForm while leaving texts the program set alone.
 */
#include "designedlexicon.h"
#include "langflagscombo.h"
#include "langmanclient.h"
#include "langmanengine.h"
#include "testfiles.h"
#include "testseams.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// English texts for FixtureForm. Keys name controls by object name, with Caption for texts and
// Hint for the tool tip; there is no entry for druhats or jinyl. Lexicon item 3 has a translation
// although its design text is empty, and item 2 has none.
const QByteArray englishFile = "[Header]\n"
                               "Signature=LANGUAGE_FILE\n"
                               "Language=English\n"
                               "ISOCode=en - English\n"
                               "Flag=flag.png\n"
                               "[Form:Form1]\n"
                               "Form1.Caption=window\n"
                               "popisl.Caption=description:\n"
                               "volbachb.Caption=option\n"
                               "prvnits.Caption=first\n"
                               "akce1.Caption=action\n"
                               "polele.Hint=a hint\n"
                               "tlacitkob.Caption=begin\n"
                               "hodnotal.Caption=value\n"
                               "[Lexicon:lexicon]\n"
                               "0=error\n"
                               "1=\"found at: \"\n"
                               "3=never shown\n";

// Translates only lexicon item 0, so every other item falls back to its design text.
const QByteArray germanFile = "[Header]\nSignature=LANGUAGE_FILE\nLanguage=Deutsch\n"
                              "[Lexicon:lexicon]\n0=Fehler\n";

// Creates the parent folder first. A failed check here returns from this helper only, though
// QtTest still records the failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A solid 16x11 ARGB image saved as the English flag; the flag tests compare what is shown against
// it.
QImage sampleFlag()
{
    QImage image(16, 11, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    return image;
}

// A small window with one control of each translated kind, plus controls whose texts the
// program sets itself.
struct FixtureForm
{
    // Builds Form1 with a design text for each translated kind: window title, label, check box,
    // tool tip, button, tab titles and a menu action. hodnotal starts empty, and jinyl has no
    // entry in englishFile. The menu is parented to the form so it is one of its children without
    // being in the layout.
    FixtureForm()
    {
        form.setObjectName("Form1");
        form.setWindowTitle(QStringLiteral("okno"));
        auto *layout = new QVBoxLayout(&form);
        label = new QLabel(QStringLiteral("popis:"));
        label->setObjectName("popisl");
        check = new QCheckBox(QStringLiteral("volba"));
        check->setObjectName("volbachb");
        edit = new QLineEdit;
        edit->setObjectName("polele");
        edit->setToolTip(QStringLiteral("nápověda"));
        button = new QPushButton(QStringLiteral("start"));
        button->setObjectName("tlacitkob");
        value = new QLabel;
        value->setObjectName("hodnotal");
        untranslated = new QLabel(QStringLiteral("beze změny"));
        untranslated->setObjectName("jinyl");
        tabs = new QTabWidget;
        tabs->setObjectName("pc1");
        auto *first = new QWidget;
        first->setObjectName("prvnits");
        auto *second = new QWidget;
        second->setObjectName("druhats");
        tabs->addTab(first, QStringLiteral("první"));
        tabs->addTab(second, QStringLiteral("druhá"));
        // The layout reparents these controls to form, so they are freed with it.
        for (QWidget *w : { static_cast<QWidget *>(label), static_cast<QWidget *>(check),
                 static_cast<QWidget *>(edit), static_cast<QWidget *>(button),
                 static_cast<QWidget *>(value), static_cast<QWidget *>(untranslated),
                 static_cast<QWidget *>(tabs) })
            layout->addWidget(w);
        menu = new QMenu(&form);
        menu->setObjectName("popup");
        action = menu->addAction(QStringLiteral("akce"));
        action->setObjectName("akce1");
    }

    // Owns every control below, and all the pointers are set in the constructor.
    QWidget form;
    QLabel *label, *value, *untranslated;
    QCheckBox *check;
    QLineEdit *edit;
    QPushButton *button;
    QTabWidget *tabs;
    QMenu *menu;
    QAction *action;
};

} // namespace

class TestLangMan : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<TLangManEngine> m_engine;
    std::unique_ptr<TDesignedLexicon> m_lexicon;

    // Path of a file inside this test's language folder; an empty name gives the folder itself.
    QString lng(const QString &name) const { return m_seams->folder() + "lng/" + name; }

private Q_SLOTS:
    // TestSeams comes first so the files written next, and the engine built after them, use its
    // folder.
    void init()
    {
        m_seams = std::make_unique<TestSeams>();
        writeFile(lng("English.lng"), englishFile);
        QVERIFY(sampleFlag().save(lng("flag.png")));
        m_engine = std::make_unique<TLangManEngine>();
        m_lexicon = std::make_unique<TDesignedLexicon>(m_engine.get());
        m_lexicon->setObjectName("lexicon");
        m_lexicon->setItems(
            { QStringLiteral("chyba"), QStringLiteral("nalezeno v: "), QString(), QString() });
    }
    // Lexicon before engine and engine before seams: the reverse of construction, so the lexicon
    // never outlives the engine it was given.
    void cleanup()
    {
        m_lexicon.reset();
        m_engine.reset();
        m_seams.reset();
    }

    // Czech, the design language without a file, comes first, and files follow by name, so Deutsch
    // precedes English. Deutsch.lng is written after the engine was built and still appears.
    void designLanguageComesFirstThenFilesByName()
    {
        writeFile(lng("Deutsch.lng"), germanFile);
        const QList<TLanguageInfo> list = m_engine->languages();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).name, QStringLiteral("Czech"));
        QCOMPARE(list.at(0).isoCode, QStringLiteral("cs - Czech"));
        QVERIFY(list.at(0).isDesign);
        QVERIFY(list.at(0).fileName.isEmpty());
        QCOMPARE(list.at(1).name, QStringLiteral("Deutsch"));
        QCOMPARE(list.at(2).name, QStringLiteral("English"));
        QCOMPARE(list.at(2).isoCode, QStringLiteral("en - English"));
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("Czech"));
    }

    // Each row adds one file that the list must skip: bad or non-text content, another extension,
    // or a language already present. Names are compared without regard to case, so czech clashes
    // with the design Czech and ENGLISH with English.lng.
    void unusableFilesAreNotListed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no signature") << "Bad.lng" << QByteArray("[Header]\nLanguage=Bad\n");
        QTest::newRow("broken content")
            << "Bad.lng" << QByteArray("[Header]\nSignature=LANGUAGE_FILE\nLanguage=Bad\nwhat\n");
        QTest::newRow("not text") << "Bad.lng" << QByteArray("\xFF\xFE\0\0garbage", 11);
        QTest::newRow("other extension")
            << "Bad.txt" << QByteArray("[Header]\nSignature=LANGUAGE_FILE\nLanguage=Bad\n");
        QTest::newRow("design language again")
            << "Cestina.lng" << QByteArray("[Header]\nSignature=LANGUAGE_FILE\nLanguage=czech\n");
        QTest::newRow("language listed already")
            << "Zweite.lng" << QByteArray("[Header]\nSignature=LANGUAGE_FILE\nLanguage=ENGLISH\n");
    }
    void unusableFilesAreNotListed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        writeFile(lng(name), bytes);
        // A folder, a FIFO and a link to one with the extension are no files
        // either; they are not even opened.
        QDir().mkpath(lng("Folder.lng"));
        makePipeAndLink(lng("Pipe.lng"), lng("Link.lng"));
        const QList<TLanguageInfo> list = m_engine->languages();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).name, QStringLiteral("English"));
        // A skipped file cannot be selected either.
        QVERIFY(!m_engine->setCurrentLanguage(QStringLiteral("Bad")));
    }

    void missingLanguageFolderListsDesignLanguageOnly()
    {
        // With no lng folder at all, only the design language is listed and the lexicon gives
        // design texts.
        QVERIFY(QDir(lng("")).removeRecursively());
        QCOMPARE(m_engine->languages().size(), 1);
        QCOMPARE(m_lexicon->item(0), QStringLiteral("chyba"));
    }

    // The flags are shown at their own size whatever small icons the style
    // draws.
    void flagSizeUnderStyles_data()
    {
        QTest::addColumn<int>("smallIcon");
        QTest::addRow("style draws 16") << 16;
        QTest::addRow("style draws 24") << 24;
        QTest::addRow("style draws 12") << 12;
    }
    void flagSizeUnderStyles()
    {
        QFETCH(int, smallIcon);
        // A proxy style whose reported small-icon size comes from the row, while every other
        // metric comes from the wrapped style.
        struct SmallIcons : QProxyStyle
        {
            using QProxyStyle::QProxyStyle;
            int size = 16;
            int pixelMetric(PixelMetric metric, const QStyleOption *option,
                const QWidget *widget) const override
            {
                return metric == PM_SmallIconSize
                    ? size
                    : QProxyStyle::pixelMetric(metric, option, widget);
            }
        };
        // QApplication takes ownership of the new style. The scope guard sets the earlier style
        // back by name even when a check fails, so later tests run under the usual style.
        const QString previous = QApplication::style()->name();
        auto *style = new SmallIcons(QStyleFactory::create(previous));
        style->size = smallIcon;
        QApplication::setStyle(style);
        const auto restore = qScopeGuard([&previous] { QApplication::setStyle(previous); });
        TLangFlagsCombo combo(m_engine.get());
        QCOMPARE(combo.style()->pixelMetric(QStyle::PM_SmallIconSize), smallIcon);
        // Whatever the style reports, the combo's icons stay 16x16.
        QCOMPARE(combo.iconSize(), QSize(16, 16));
    }

    void flags_data()
    {
        // Each row writes English.lng with or without a Flag line. A flag that is missing, not an
        // image, a FIFO, a link to one, or a folder must give the empty flag.
        QTest::addColumn<QByteArray>("flagLine");
        QTest::addColumn<bool>("ownFlag");
        QTest::newRow("own flag") << QByteArray("Flag=flag.png\n") << true;
        QTest::newRow("no flag") << QByteArray() << false;
        QTest::newRow("missing flag file") << QByteArray("Flag=none.png\n") << false;
        QTest::newRow("flag not a picture") << QByteArray("Flag=English.lng\n") << false;
        QTest::newRow("flag is a FIFO") << QByteArray("Flag=pipe.png\n") << false;
        QTest::newRow("flag links to a FIFO") << QByteArray("Flag=link.png\n") << false;
        QTest::newRow("flag is a folder") << QByteArray("Flag=folder.png\n") << false;
        // Read by its content when its name says another format, or none.
        QTest::newRow("flag named as another format") << QByteArray("Flag=flag.gif\n") << true;
        QTest::newRow("flag without extension") << QByteArray("Flag=flag\n") << true;
    }
    void flags()
    {
        QFETCH(QByteArray, flagLine);
        QFETCH(bool, ownFlag);
        writeFile(
            lng("English.lng"), "[Header]\nSignature=LANGUAGE_FILE\nLanguage=English\n" + flagLine);
        makePipeAndLink(lng("pipe.png"), lng("link.png"));
        QVERIFY(QDir().mkpath(lng("folder.png")));
        QVERIFY(QFile::copy(lng("flag.png"), lng("flag.gif")));
        QVERIFY(QFile::copy(lng("flag.png"), lng("flag")));
        const QImage empty = m_engine->emptyFlag();
        QCOMPARE(empty.size(), QSize(16, 16));
        QCOMPARE(empty.depth(), 32);

        // The combo shows both languages with 16x16 icons even though the English flag is 16x11.
        TLangFlagsCombo combo(m_engine.get());
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(0), QStringLiteral("Czech"));
        QCOMPARE(combo.itemText(1), QStringLiteral("English"));
        QCOMPARE(combo.iconSize(), QSize(16, 16));
        const QImage expected = ownFlag ? sampleFlag() : empty;
        // Both sides are converted to ARGB32 because a loaded image may come back in another
        // format, and QImage equality fails on a format difference.
        QCOMPARE(m_engine->languages().at(1).flag.convertToFormat(QImage::Format_ARGB32),
            expected.convertToFormat(QImage::Format_ARGB32));
        // The icon is rendered at the flag's own size so it can be compared pixel for pixel.
        const QImage shown = combo.itemIcon(1).pixmap(expected.size()).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
            expected.convertToFormat(QImage::Format_ARGB32));
        // The design language has no file and so no flag of its own.
        QCOMPARE(combo.itemIcon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
            empty);
    }

    // The start reads the languages' texts; their flags are read when the
    // list of languages is first asked for (the language box).
    void flagsAreReadWhenTheListIsAskedFor()
    {
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("Czech"));
        QCOMPARE(m_engine->isoCode(QStringLiteral("English")), QStringLiteral("en - English"));
        QCOMPARE(m_engine->isoCode(QStringLiteral("Czech")), QStringLiteral("cs - Czech"));
        // isoCode matches names exactly, so lower-case english gives an empty code.
        QCOMPARE(m_engine->isoCode(QStringLiteral("english")), QString());
        QImage later(16, 11, QImage::Format_ARGB32);
        later.fill(Qt::blue);
        QVERIFY(later.save(lng("flag.png")));
        // The first call to languages() reads the flag file, so the picture saved after the engine
        // was built is the one listed.
        QCOMPARE(m_engine->languages().at(1).flag, later);
        // Read once: the list keeps it.
        QVERIFY(sampleFlag().save(lng("flag.png")));
        QCOMPARE(m_engine->languages().at(1).flag, later);
    }

    // A 64x32 flag is scaled to 16 wide keeping its 2:1 ratio, giving 16x8.
    void largeFlagIsShrunkToIconSize()
    {
        QImage big(64, 32, QImage::Format_ARGB32);
        big.fill(Qt::red);
        QVERIFY(big.save(lng("flag.png")));
        QCOMPARE(m_engine->languages().at(1).flag.size(), QSize(16, 8));
    }

    void lexiconItems_data()
    {
        // Rows cover design lookups inside and beyond the four items and negative indexes. They
        // also cover translations that keep a trailing blank, item 3 staying empty though English
        // translates it, and Deutsch falling back to the design text for item 1.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("design") << "Czech" << 0 << QStringLiteral("chyba");
        QTest::newRow("design trailing blank") << "Czech" << 1 << QStringLiteral("nalezeno v: ");
        QTest::newRow("design empty item") << "Czech" << 2 << QString();
        QTest::newRow("beyond the items") << "Czech" << 4 << QString();
        QTest::newRow("far beyond") << "Czech" << 1000 << QString();
        QTest::newRow("negative") << "Czech" << -1 << QString();
        QTest::newRow("translated") << "English" << 0 << QStringLiteral("error");
        QTest::newRow("translated trailing blank")
            << "English" << 1 << QStringLiteral("found at: ");
        QTest::newRow("empty design stays empty") << "English" << 3 << QString();
        QTest::newRow("untranslated falls back")
            << "Deutsch" << 1 << QStringLiteral("nalezeno v: ");
        QTest::newRow("other language") << "Deutsch" << 0 << QStringLiteral("Fehler");
        QTest::newRow("negative translated") << "English" << -1 << QString();
    }
    void lexiconItems()
    {
        QFETCH(QString, language);
        QFETCH(int, n);
        QFETCH(QString, text);
        writeFile(lng("Deutsch.lng"), germanFile);
        QVERIFY(m_engine->setCurrentLanguage(language));
        QCOMPARE(m_lexicon->item(n), text);
    }

    // Setting the default language switches to it at once and updates the lexicon; an unknown
    // default brings back the design language.
    void defaultLanguageIsTheStartingLanguage()
    {
        m_engine->setDefaultLanguage(QStringLiteral("English"));
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("English"));
        QCOMPARE(m_lexicon->item(0), QStringLiteral("error"));
        m_engine->setDefaultLanguage(QStringLiteral("Klingon"));
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("Czech"));
    }

    // Choosing English in the combo must switch the engine exactly once and retranslate the form.
    // Texts without a translation (second tab, jinyl) and texts the program set (hodnotal's 42)
    // keep what they show. Choosing index 0 restores the design texts.
    void switchThroughComboTranslatesFormAndLexicon()
    {
        FixtureForm f;
        // The client is parented to the form and freed with it.
        auto *client = new TLangManClient(m_engine.get(), &f.form);
        client->Initialize();
        TLangFlagsCombo combo(m_engine.get(), &f.form);
        combo.setObjectName("LangFlagsCombo1");
        QCOMPARE(f.form.windowTitle(), QStringLiteral("okno"));
        QCOMPARE(combo.currentText(), QStringLiteral("Czech"));
        f.value->setText(QStringLiteral("42")); // set by the program while it runs

        QSignalSpy changed(m_engine.get(), &TLangManEngine::languageChanged);
        combo.setCurrentIndex(combo.findText(QStringLiteral("English")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("English"));
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("English"));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("window"));
        QCOMPARE(f.label->text(), QStringLiteral("description:"));
        QCOMPARE(f.check->text(), QStringLiteral("option"));
        QCOMPARE(f.button->text(), QStringLiteral("begin"));
        QCOMPARE(f.tabs->tabText(0), QStringLiteral("first"));
        QCOMPARE(f.tabs->tabText(1), QStringLiteral("druhá")); // no translation: design text
        QCOMPARE(f.action->text(), QStringLiteral("action"));
        QCOMPARE(f.edit->toolTip(), QStringLiteral("a hint"));
        QCOMPARE(f.untranslated->text(), QStringLiteral("beze změny"));
        QCOMPARE(f.value->text(), QStringLiteral("42"));
        QCOMPARE(m_lexicon->item(0), QStringLiteral("error"));

        combo.setCurrentIndex(0);
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("Czech"));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("okno"));
        QCOMPARE(f.label->text(), QStringLiteral("popis:"));
        QCOMPARE(f.check->text(), QStringLiteral("volba"));
        QCOMPARE(f.button->text(), QStringLiteral("start"));
        QCOMPARE(f.tabs->tabText(0), QStringLiteral("první"));
        QCOMPARE(f.action->text(), QStringLiteral("akce"));
        QCOMPARE(f.edit->toolTip(), QStringLiteral("nápověda"));
        QCOMPARE(f.value->text(), QStringLiteral("42"));
        QCOMPARE(m_lexicon->item(0), QStringLiteral("chyba"));
    }

    // A client created after the switch changes nothing until Initialize(), which then applies
    // English.
    void initializeAppliesTheCurrentLanguage()
    {
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("English")));
        FixtureForm f;
        auto *client = new TLangManClient(m_engine.get(), &f.form);
        QCOMPARE(f.label->text(), QStringLiteral("popis:"));
        client->Initialize();
        QCOMPARE(f.label->text(), QStringLiteral("description:"));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("window"));
        // Back in the design language the texts recorded before translating return.
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("Czech")));
        QCOMPARE(f.label->text(), QStringLiteral("popis:"));
    }

    // The button text set after Initialize() survives the switch, while untouched controls are
    // still translated.
    void textsTheProgramReplacedAreLeftAlone()
    {
        FixtureForm f;
        auto *client = new TLangManClient(m_engine.get(), &f.form);
        client->Initialize();
        f.button->setText(QStringLiteral("stop")); // a running test relabels its button
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("English")));
        QCOMPARE(f.button->text(), QStringLiteral("stop"));
        QCOMPARE(f.label->text(), QStringLiteral("description:"));
        // An empty design text is never recorded, whatever the file offers for it.
        f.value->setText(QString());
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("Czech")));
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("English")));
        QCOMPARE(f.value->text(), QString());
    }

    // setCurrentLanguage matches names without regard to case, and the combo shows the listed
    // spelling. The combo's own update emits no second languageChanged, and a refused name changes
    // nothing.
    void comboFollowsTheEngine()
    {
        writeFile(lng("Deutsch.lng"), germanFile);
        TLangFlagsCombo combo(m_engine.get());
        QSignalSpy changed(m_engine.get(), &TLangManEngine::languageChanged);
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("deutsch")));
        QCOMPARE(combo.currentText(), QStringLiteral("Deutsch"));
        QCOMPARE(changed.size(), 1); // following the engine does not switch it again
        QVERIFY(!m_engine->setCurrentLanguage(QStringLiteral("Klingon")));
        QCOMPARE(combo.currentText(), QStringLiteral("Deutsch"));
        QCOMPARE(changed.size(), 1);
    }

    // A combo built later selects the current language without switching. Refreshing the list adds
    // Deutsch but keeps English and emits nothing.
    void comboMadeLaterShowsTheCurrentLanguage()
    {
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("English")));
        QSignalSpy changed(m_engine.get(), &TLangManEngine::languageChanged);
        TLangFlagsCombo combo(m_engine.get());
        QCOMPARE(combo.currentText(), QStringLiteral("English"));
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("English"));
        // Refilling the list after a new look at the folder keeps the language too.
        writeFile(lng("Deutsch.lng"), germanFile);
        m_engine->refreshLanguages();
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.currentText(), QStringLiteral("English"));
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("English"));
        QCOMPARE(changed.size(), 0);
    }

    // Once the current language's file is gone, refreshLanguages falls back to Czech and emits
    // languageChanged once. The combo then shrinks to the design language alone.
    void refreshDropsALanguageWhoseFileWentAway()
    {
        TLangFlagsCombo combo(m_engine.get());
        QVERIFY(m_engine->setCurrentLanguage(QStringLiteral("English")));
        QVERIFY(QFile::remove(lng("English.lng")));
        QSignalSpy changed(m_engine.get(), &TLangManEngine::languageChanged);
        m_engine->refreshLanguages();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_engine->currentLanguage(), QStringLiteral("Czech"));
        QCOMPARE(combo.count(), 1);
        QCOMPARE(combo.currentText(), QStringLiteral("Czech"));
    }
};

QTEST_MAIN(TestLangMan)
#include "tst_langman.moc"
