// The window's texts in each language: every label and check box shows its
// whole text after a switch, and Qt's own texts (dialog buttons) speak the
// interface language.

#include "hostileserver.h"
#include "langflagscombo.h"
#include "langmanengine.h"
#include "owntexts.h"
#include "qttexts.h"
#include "trainer.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QtTest>

namespace {

struct Languages : Trainer
{
    Languages()
    {
        shipLanguages();
        start();
        // Waiting until the window is active means the clicks and size hints in the tests act on a
        // window that is shown and laid out, not on one still being created.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
};

// The window's own labels and check boxes with a text.
QList<QWidget *> textControls(QWidget *form)
{
    // Searches all descendants, not only direct children. Unnamed widgets and those whose name
    // starts with "qt_" are skipped, because Qt gives that prefix to the helper widgets it creates
    // inside its own widgets. A label counts only while it has text, but every named check box
    // counts whatever its text.
    QList<QWidget *> controls;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty())
            controls.append(w);
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            controls.append(box);
    }
    // Hidden controls are in the list too. The caller gathers it once and skips controls that are
    // invisible on the tab being looked at.
    return controls;
}

// Points the trainer back at its default server when the test is over.
struct ServerUrlGuard
{
    // The guard is a local, so this runs on every way out of the test, including the early return
    // of a failed QVERIFY.
    ~ServerUrlGuard() { setMakerBaseUrl(QString()); }
};

// The texts the program's sources hand to QCoreApplication::translate, with
// their contexts.
QList<QPair<QByteArray, QByteArray>> translatedTexts(const QString &folder)
{
    // Group 1 is the context literal and group 2 the text literal, where a backslash escape such
    // as \" does not end the text. Only calls with exactly two string literals match, so a call
    // with a third argument or a text built at run time is not collected. The expression is
    // static, so it is compiled once for all files.
    static const QRegularExpression call(QStringLiteral(
        R"re(QCoreApplication::translate\(\s*"([^"]+)",\s*"((?:[^"\\]|\\.)*)"\s*\))re"));
    QList<QPair<QByteArray, QByteArray>> texts;
    // Walks every .cpp and .h file under the folder and its subfolders. A file that cannot be
    // opened is skipped rather than failing the scan.
    QDirIterator it(folder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        // Each match becomes a (context, text) pair in UTF-8, with \" turned back into a plain
        // quote as the compiler reads it, so the pair can be handed to translate exactly as the
        // program hands it.
        for (const QRegularExpressionMatch &m : call.globalMatch(source))
            texts.append({ m.captured(1).toUtf8(), m.captured(2).replace("\\\"", "\"").toUtf8() });
    }
    return texts;
}

} // namespace

// Each slot builds its own Trainer. A slot with a _data companion runs once for each row that
// companion adds.
class TestWindowTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsFitTheirControls_data()
    {
        QTest::addColumn<QStringList>("switches");
        // An empty list switches nothing, so the window keeps its start language. The last row
        // checks that the texts fit again after a second switch, not only after the first one.
        QTest::newRow("Czech at start") << QStringList {};
        QTest::newRow("English") << QStringList { "English" };
        QTest::newRow("back to Czech") << QStringList { "English", "Czech" };
    }
    void textsFitTheirControls()
    {
        QFETCH(QStringList, switches);
        Languages t;
        for (const QString &language : switches)
            t.chooseLanguage(language);
        // The value labels hold numbers during a test.
        t.form->zobrazhodnoceni(100, 100, 1000, -100);

        // Gathered once for the whole window. The visibility check in the loop decides which
        // controls belong to the tab on show.
        const QList<QWidget *> controls = textControls(t.form.get());
        // These two controls must survive the filter. Without this check, a filter that dropped
        // everything would leave the loop nothing to verify, and the test would still pass.
        QVERIFY(controls.contains(t.form->celkeml()));
        QVERIFY(controls.contains(t.form->chybynakonecchb()));
        // Each tab as the learner looks at it.
        QTabBar *tabs = t.form->pc1()->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Clicks the centre of the tab's rectangle, so the page is shown the way the learner's
            // click shows it. The comparison then confirms that the click really chose that tab.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QCOMPARE(t.form->pc1()->currentIndex(), tab);
            for (QWidget *w : controls) {
                if (!w->isVisible())
                    continue;
                const QString name = w->objectName();
                const QSize hint = w->sizeHint();
                // sizeHint reflects the control's current text and font, so a control smaller than
                // its hint cuts the text off. For example, a label 80 px wide whose English text
                // needs 95 fails with "… is 80 x 20, its text needs 95 x 20".
                QVERIFY2(w->width() >= hint.width() && w->height() >= hint.height(),
                    qPrintable(QStringLiteral("%1 is %2 x %3, its text needs %4 x %5")
                                   .arg(name)
                                   .arg(w->width())
                                   .arg(w->height())
                                   .arg(hint.width())
                                   .arg(hint.height())));
                QWidget *parent = w->parentWidget();
                // geometry() is in the parent's coordinates and rect() starts at 0,0, so
                // containment means no part of the control is clipped by its parent.
                QVERIFY2(parent->rect().contains(w->geometry()),
                    qPrintable(name + " reaches out of " + parent->objectName()));
                // No other control of the same parent lies over the text.
                for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    // The control itself is skipped, and so are hidden siblings, siblings of empty
                    // size (which cover nothing) and Qt's own helper children.
                    if (other == w || other->isHidden() || other->size().isEmpty()
                        || other->objectName().startsWith("qt_"))
                        continue;
                    // QRect::intersects is true only when the two rectangles share at least one
                    // pixel, so controls that merely sit side by side pass.
                    QVERIFY2(!w->geometry().intersects(other->geometry()),
                        qPrintable(name + " overlaps " + other->objectName()));
                }
            }
        }
        QVERIFY(t.waitForChecks());
    }

    // The tabs the first window does not show follow the language like the
    // rest, whether it changes before the window's first paint or after.
    void hiddenTabsFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("switchFirst");
        QTest::addRow("switched before the first paint") << true;
        QTest::addRow("switched after") << false;
    }
    void hiddenTabsFollowTheLanguage()
    {
        QFETCH(bool, switchFirst);
        Trainer t;
        t.shipLanguages();
        // Started without the active-window wait that Languages does, so the "switched before" row
        // can change the language before the window is first exposed.
        t.start(false);
        if (switchFirst)
            dm->LangManEngine1->setCurrentLanguage(QStringLiteral("English"));
        QVERIFY(QTest::qWaitForWindowExposed(t.form.get()));
        QVERIFY(t.waitForChecks());
        if (!switchFirst)
            t.chooseLanguage(QStringLiteral("English"));

        // These tabs are not the first page shown, so their texts prove that controls on pages not
        // yet painted are translated as well.
        t.showTab(t.form->nstavenits());
        QCOMPARE(t.form->prohoditchb()->text(), QStringLiteral("expression <-> translation"));
        QCOMPARE(t.form->poznavackachb()->text(), QStringLiteral("picture quiz"));
        t.showTab(t.form->oprogramuts());
        QCOMPARE(t.form->Label1()->text(), QStringLiteral("Current version:"));
        QCOMPARE(t.form->aktualizovatb()->text(), QStringLiteral("update"));
        QCOMPARE(t.form->instalovatmi()->text(), QStringLiteral("install"));
        // The value labels keep what the check wrote.
        QVERIFY(t.form->verzel()->text() != QStringLiteral("xxx"));

        // Switching back checks that the hidden pages follow a second change too, not only the
        // first.
        t.chooseLanguage(QStringLiteral("Czech"));
        QCOMPARE(t.form->prohoditchb()->text(), QStringLiteral("výraz <-> překlad"));
        QCOMPARE(t.form->Label1()->text(), QStringLiteral("Aktuální verze:"));
        QCOMPARE(t.form->aktualizovatb()->text(), QStringLiteral("aktualizovat"));
        QCOMPARE(t.form->instalovatmi()->text(), QStringLiteral("instalovat"));
    }

    void languageCodeOfAnIsoText_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("code");
        // The rows spell out the rules. ASCII blanks may come first, then two or three letters,
        // then optionally a dash or underscore and two letters, and the code must end at a word
        // boundary; the dash comes back as an underscore. "pt-BRA" gives "pt" because "-" ends a
        // word after "pt". "pt_BRA" gives nothing, because "_" is a word character, so "pt" is not
        // followed by a boundary.
        QTest::newRow("design language") << "cs - Czech"
                                         << "cs";
        QTest::newRow("language file") << "en - English"
                                       << "en";
        QTest::newRow("with a region") << "pt-BR - Portuguese"
                                       << "pt_BR";
        QTest::newRow("three letters") << "fil - Filipino"
                                       << "fil";
        QTest::newRow("a name only") << "English" << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks before") << " \t en - English" << "en";
        QTest::newRow("three letters with a region") << "fil_PH" << "fil_PH";
        QTest::newRow("region runs on after a dash") << "pt-BRA" << "pt";
        QTest::newRow("region runs on after an underscore") << "pt_BRA" << QString();
        QTest::newRow("region followed by a digit") << "pt-BR1" << "pt";
        QTest::newRow("letters run on") << "engl" << QString();
        QTest::newRow("digit after the letters") << "cs1" << QString();
        // These two rows show that an accented letter counts as the end of the word, and that a
        // no-break space is not a blank that may be skipped.
        QTest::newRow("accented letter ends the code") << "csé" << "cs";
        QTest::newRow("no-break space before") << "\u00a0cs" << QString();
    }
    void languageCodeOfAnIsoText()
    {
        QFETCH(QString, iso);
        QFETCH(QString, code);
        QCOMPARE(TQtTexts::languageCode(iso), code);
    }

    // Every text of up to six characters from the ones that matter reads
    // as the pattern "two or three ASCII letters, then optionally "_" or
    // "-" and two letters, as a word of its own, after ASCII blanks" reads
    // it.
    void languageCodeAsThePatternReadsIt()
    {
        // This expression is the reference that languageCode is held against. The alphabet below
        // includes an accented letter and a no-break space, so the reference and the function must
        // read non-ASCII the same way.
        static const QRegularExpression pattern(
            QStringLiteral("^\\s*([A-Za-z]{2,3}(?:[_-][A-Za-z]{2})?)\\b"));
        // The nine characters cover each class the rules tell apart: a lower and an upper letter,
        // both separators, space and tab, a digit, an accented letter and a no-break space.
        const QString alphabet = QStringLiteral("aZ_- \t1\u00e9\u00a0");
        const int n = int(alphabet.size());
        // Tries every text of length 0 to 6 over the nine characters, which is 1 + 9 + 81 + 729 +
        // 6561 + 59049 + 531441 = 597871 texts in all.
        for (int length = 0; length <= 6; ++length) {
            int total = 1;
            for (int i = 0; i < length; ++i)
                total *= n;
            for (int number = 0; number < total; ++number) {
                QString text;
                // Reads number as base-9 digits, lowest first. With length 2, number 11 gives 11 %
                // 9 = 2, which is "_", and then 1, which is "Z", so the text is "_Z". Leading zero
                // digits become "a", so each length gets its own complete set of texts.
                for (int i = 0, rest = number; i < length; ++i, rest /= n)
                    text += alphabet.at(rest % n);
                const QRegularExpressionMatch match = pattern.match(text);
                // The dash becomes an underscore, as languageCode returns "pt_BR" for "pt-BR". A
                // text the expression does not match must give an empty code.
                const QString expected = match.hasMatch()
                    ? match.captured(1).replace(QLatin1Char('-'), QLatin1Char('_'))
                    : QString();
                // The failing text is printed between quotes, so leading blanks and tabs can be
                // seen in the message.
                QVERIFY2(TQtTexts::languageCode(text) == expected,
                    qPrintable(QStringLiteral("\"%1\"").arg(text)));
            }
        }
    }

    void qtTextsAndLocaleFollowTheInterfaceLanguage()
    {
        Languages t;
        auto yesText = [] {
            // A Yes/No box with no title or text. Only its standard Yes button is read, whose text
            // comes from Qt's own translations, so "&Ano" proves those translations are loaded for
            // the interface language.
            QMessageBox box(
                QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
            return box.button(QMessageBox::Yes)->text();
        };
        // Dates, numbers and sizes follow the language as well.
        QCOMPARE(yesText(), QStringLiteral("&Ano"));
        // QLocale() is the application's default locale. Its language following each switch shows
        // that the program sets the default locale together with the interface language.
        QCOMPARE(QLocale().language(), QLocale::Czech);
        t.chooseLanguage("English");
        QCOMPARE(yesText(), QStringLiteral("&Yes"));
        QCOMPARE(QLocale().language(), QLocale::English);
        t.chooseLanguage("Czech");
        QCOMPARE(yesText(), QStringLiteral("&Ano"));
        QCOMPARE(QLocale().language(), QLocale::Czech);
        // The expected text is the Czech short format: day first, dots between the parts, and a
        // two-digit year.
        QCOMPARE(QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat),
            QStringLiteral("13.12.26"));
    }

    // The program's own messages (the version check's answer, the settings
    // file) speak the interface language, as the window's texts do.
    void ownMessagesFollowTheInterfaceLanguage_data()
    {
        QTest::addColumn<QStringList>("switches");
        // The answer is the body the version check receives. The message is what must show in the
        // memo. The settings value is a piece of the message box raised on close when the settings
        // file cannot be written.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("settings");
        const QByteArray nested = "<verze><popis><b>nový</b></popis></verze>";
        const QByteArray broken = "<verze><popis>nový";
        QTest::newRow("Czech at start, nested answer")
            << QStringList {} << nested << "Prvek \"popis\" obsahuje víc než text."
            << "\" nelze vytvořit. ";
        QTest::newRow("Czech at start, broken answer")
            << QStringList {} << broken << "Předčasný konec dokumentu. (řádek 1, sloupec 18)"
            << "\" nelze vytvořit. ";
        QTest::newRow("English, nested answer")
            << QStringList { "English" } << nested << "The element \"popis\" holds more than text."
            << "Cannot create file \"";
        QTest::newRow("English, broken answer") << QStringList { "English" } << broken
                                                << "Premature end of document. (line 1, column 18)"
                                                << "Cannot create file \"";
        QTest::newRow("back to Czech") << QStringList { "English", "Czech" } << nested
                                       << "Prvek \"popis\" obsahuje víc než text."
                                       << "\" nelze vytvořit. ";
    }
    void ownMessagesFollowTheInterfaceLanguage()
    {
        QFETCH(QStringList, switches);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(QString, settings);
        // Every request is answered the same way, whatever its path: the row's body, sent whole,
        // with status 200.
        HostileServer server([answer](const QByteArray &, const QByteArray &) {
            return HostileServer::Answer { answer, HostileServer::Mode::Whole, 200, {} };
        });
        QVERIFY(server.listen());
        // The guard is declared before the URL is changed and before t. Locals are destroyed in
        // reverse order, so the trainer goes first and only then is the default URL restored, even
        // after a failed QVERIFY.
        ServerUrlGuard guard;
        setMakerBaseUrl(server.baseUrl());
        Languages t;
        for (const QString &language : switches)
            t.chooseLanguage(language);
        // Showing the about tab checks for a new version again.
        t.showTab(t.form->oprogramuts());
        QVERIFY(t.waitForChecks());
        const QString memo = t.form->popism()->toPlainText();
        QVERIFY2(memo.contains(message), qPrintable(memo));
        // A folder where the settings file goes: closing reports it.
        QDir().mkpath(t.ini());
        t.close();
        // Closing must raise exactly one message box, and that box must name the settings file in
        // the interface language.
        QCOMPARE(t.seams.boxes.size(), 1);
        const QString box = t.seams.boxes.at(0).text;
        QVERIFY2(box.contains(settings) && box.contains("mopik.ini"), qPrintable(box));
    }

    // Every message the sources translate has its Czech text: without it the
    // message would stay English in the Czech interface.
    void everyOwnMessageHasItsCzechText()
    {
        // Only the program's own Czech texts are installed. A message that has no entry there
        // comes back from translate unchanged, in English.
        TOwnTexts czech;
        QVERIFY(QCoreApplication::installTranslator(&czech));
        QStringList missing;
        int found = 0;
        // The folders are taken under MOPIK_SOURCE_DIR, a path the build supplies.
        for (const char *folder : { "/app", "/platform" }) {
            for (const auto &[context, english] :
                translatedTexts(QStringLiteral(MOPIK_SOURCE_DIR) + QLatin1String(folder))) {
                ++found;
                // translate returns the source text when no translator has an entry for it, so an
                // unchanged text counts as missing. A Czech text spelled exactly like its English
                // source would be reported as missing too.
                if (QCoreApplication::translate(context.constData(), english.constData())
                    == QString::fromUtf8(english))
                    missing.append(QString::fromUtf8(context + ": " + english));
            }
        }
        // The translator is removed before the checks that follow. The last comparison needs the
        // untranslated text, and czech must not stay installed once this local is destroyed.
        QCoreApplication::removeTranslator(&czech);
        // Without this floor, an expression or folder that matched nothing would leave missing
        // empty, and the test would pass without checking anything.
        QVERIFY(found > 10); // the scan finds the calls
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
        // Without the translation (English) the texts stay as written.
        QCOMPARE(QCoreApplication::translate("httpclient", "Timeout: no answer within %1 ms"),
            QStringLiteral("Timeout: no answer within %1 ms"));
    }
};

// QTEST_MAIN gives these tests a full QApplication, since they show windows and click on them.
QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
