// Choosing a dictionary in the box of the test tab, by the learner's own
// mouse clicks and keys on the shown window; the start button then shows
// which dictionary the test runs.

#include "stylemanager.h"
#include "trainer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QtTest>

namespace {

// The program's window style, for one test; the plain look again after it.
struct WindowStyle
{
    explicit WindowStyle(bool on)
        : on(on)
    {
        if (on)
            QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite")));
    }
    ~WindowStyle()
    {
        if (!on)
            return;
        qApp->setStyleSheet(QString());
        QApplication::setPalette(palette);
        QApplication::setStyle(style);
    }
    const bool on;
    const QPalette palette = QApplication::palette();
    const QString style = QApplication::style()->name();
};

struct Box : Trainer
{
    // Two dictionaries, the first one stored as chosen.
    explicit Box(const QByteArray &setup = "cfile=a.txt\n", bool styled = false)
        : style(styled)
    {
        writeFile(folder() + "a.txt", "auto=car\n");
        writeFile(folder() + "b.txt", "pes=dog\n");
        writeFile(ini(), "[setup]\npoznavackachb=0\n" + setup);
        start();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    WindowStyle style;
    QComboBox *combo() const { return form->filescb(); }
    QLineEdit *edit() const { return form->filescb()->lineEdit(); }

    void clickInto(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // The question the start button brings up: the first line of the
    // dictionary the test runs on, or nothing when it did not start.
    QString startAndAsk()
    {
        clickInto(form->startb());
        return form->originall()->text();
    }

    // Opens the drop-down list with a click on the box's arrow.
    QAbstractItemView *openList() { return ::openList(combo()); }

    // Under the window style the opened list keeps the look it has always had
    // there: the rows of a menu without a scroll bar, in the box's font,
    // framed in the box's colours, as the line edit is.
    void checkListUnderTheWindowStyle(QAbstractItemView *view) const
    {
        QCOMPARE(view->itemDelegate()->metaObject()->className(), "QComboMenuDelegate");
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view->window()->font(), combo()->font());
        QCOMPARE(QFontInfo(view->font()).pixelSize(), 13);
        for (const QPalette &palette : { view->window()->palette(), edit()->palette() })
            for (const QPalette::ColorRole role :
                { QPalette::Window, QPalette::Base, QPalette::Text })
                QCOMPARE(palette.color(role), combo()->palette().color(role));
    }
};

} // namespace

class TestDictionaryBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosingFromTheListTakesEffect_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<bool>("styled");
        QTest::newRow("click on the item") << true << false;
        QTest::newRow("arrow key and Enter") << false << false;
        QTest::newRow("click on the item, window style") << true << true;
        QTest::newRow("arrow key and Enter, window style") << false << true;
    }
    void choosingFromTheListTakesEffect()
    {
        QFETCH(bool, byMouse);
        QFETCH(bool, styled);
        Box t("cfile=a.txt\n", styled);
        QCOMPARE(t.combo()->currentText(), QString("a.txt"));
        // The list and its window are made when the list first opens, also
        // when the box got its font from the window style before that.
        QVERIFY(t.combo()->findChildren<QAbstractItemView *>().isEmpty());
        QAbstractItemView *view = t.openList();
        QVERIFY(view);
        QCOMPARE(QFontInfo(view->font()).pixelSize(), 13);
        if (styled) {
            t.checkListUnderTheWindowStyle(view);
            QVERIFY(!QTest::currentTestFailed());
        }
        if (byMouse) {
            const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
            // A release right after the list opened belongs to the opening click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseMove(view->viewport(), at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Return);
        }
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(t.combo()->currentText(), QString("b.txt"));
        // The choice counts as soon as the list closes, before the focus
        // leaves the box.
        QTRY_COMPARE(glob.cfile, QString("b.txt"));
        QCOMPARE(t.startAndAsk(), QString("pes"));
    }

    // Opened from the keyboard, the list under the window style is the one a
    // click opens.
    void listOpenedByKeyUnderTheWindowStyle_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void listOpenedByKeyUnderTheWindowStyle()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Box t("cfile=a.txt\n", true);
        t.clickInto(t.edit());
        QVERIFY(t.combo()->findChildren<QAbstractItemView *>().isEmpty());
        QTest::keyClick(t.edit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QAbstractItemView *view = t.combo()->view();
        QTRY_VERIFY(view->isVisible());
        t.checkListUnderTheWindowStyle(view);
        QVERIFY(!QTest::currentTestFailed());
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(t.combo()->currentText(), QString("b.txt"));
    }

    void typedNameTakesEffectOnLeaving()
    {
        Box t;
        t.clickInto(t.edit());
        QTest::keyClick(t.edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.edit(), "b.txt");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!t.combo()->hasFocus());
        QCOMPARE(t.startAndAsk(), QString("pes"));
    }

    void typedNameOfNoFileIsReportedWithItsPath()
    {
        Box t;
        t.clickInto(t.edit());
        QTest::keyClick(t.edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.edit(), "chybi.txt");
        QCOMPARE(t.startAndAsk(), QString());
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).text,
            QStringLiteral("Vybraný slovník nebyl nalezen v umístění: ") + t.folder()
                + "chybi.txt");
    }

    void enteringTheBoxListsTheFolderAgain()
    {
        Box t;
        QCOMPARE(t.combo()->count(), 2);
        writeFile(t.folder() + "c.txt", "kocka=cat\n");
        t.clickInto(t.edit());
        QCOMPARE(t.combo()->count(), 3);
        QCOMPARE(t.combo()->itemText(2), QString("c.txt"));
        // The text stays as it was.
        QCOMPARE(t.combo()->currentText(), QString("a.txt"));
    }

    void storedNameThatIsGoneChoosesNothing()
    {
        Box t("cfile=smazany.txt\n");
        QCOMPARE(t.combo()->currentText(), QString());
        QCOMPARE(t.startAndAsk(), QString());
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).text,
            QStringLiteral("Vybraný slovník nebyl nalezen v umístění: ") + t.folder());
    }

    void storedNameInOtherCaseRunsTheListedFile()
    {
        Box t("cfile=B.TXT\n");
        QCOMPARE(t.combo()->currentText(), QString("b.txt"));
        QCOMPARE(t.startAndAsk(), QString("pes"));
    }

    void pastedLinesStayOneLine_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::newRow("settings lines") << "b.txt\n[server]\nurl=http://127.0.0.1:1\r\n"
                                        << "b.txt[server]url=http://127.0.0.1:1";
        QTest::newRow("name with a line end") << "b.txt\r\n"
                                              << "b.txt";
        QTest::newRow("other line breaks") << QStringLiteral("b\u2028.t\u0085xt\u2029") << "b.txt";
    }
    void pastedLinesStayOneLine()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        Box t;
        QApplication::clipboard()->setText(clipboard);
        t.clickInto(t.edit());
        QTest::keyClick(t.edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(t.edit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t.combo()->currentText(), text);
        t.close();
        // The stored name is one line of the settings file, and no section
        // came in with it.
        const QByteArray settings = readFile(t.ini());
        QVERIFY(settings.contains("\r\ncfile=" + text.toUtf8() + "\r\n"));
        QVERIFY(!settings.contains("\n[server]"));
        QVERIFY(!settings.contains("\nurl="));
    }

    void storedFolderWithOrWithoutItsSlash_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("with a slash") << "/";
        QTest::newRow("edited by hand without one") << "";
    }
    void storedFolderWithOrWithoutItsSlash()
    {
        QFETCH(QString, ending);
        Trainer t;
        const QString folder = t.folder() + "slovniky";
        writeFile(folder + "/zvirata.txt", "pes=dog=pes.png\n");
        QDir().mkpath(folder + "/zvirata");
        QVERIFY(QImage(40, 20, QImage::Format_RGB32).save(folder + "/zvirata/pes.png"));
        writeFile(t.ini(), "[setup]\ncfile=zvirata.txt\ncdir=" + (folder + ending).toUtf8() + "\n");
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QTest::mouseClick(t.form->startb(), Qt::LeftButton);
        // The dictionary and its picture are found, with no warning.
        QVERIFY(t.seams.boxes.isEmpty());
        QVERIFY(imagef->isVisible());
        QCOMPARE(t.form->originall()->text(), QStringLiteral("co je na obrázku?"));
    }

    void doubleClickOpensTheDictionaryAndListsAgain()
    {
        Box t;
        writeFile(t.folder() + "c.txt", "kocka=cat\n");
        QTest::mouseDClick(t.edit(), Qt::LeftButton, {}, t.edit()->rect().center());
        QCOMPARE(t.seams.opened, QStringList { t.folder() + "a.txt" });
        QCOMPARE(t.combo()->count(), 3);
        QCOMPARE(t.combo()->currentText(), QString("a.txt"));
        QVERIFY(t.seams.boxes.isEmpty());
    }

    // A desktop without a program for text files: the learner is told so.
    void noEditorForTextFilesIsReported()
    {
        Box t;
        platform::seams().shellOpen = [](const QString &, const QString &) { return false; };
        QTest::mouseDClick(t.edit(), Qt::LeftButton, {}, t.edit()->rect().center());
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).icon, QMessageBox::Critical);
        QCOMPARE(t.seams.boxes.at(0).title, QStringLiteral("chyba"));
        QCOMPARE(t.seams.boxes.at(0).text,
            QStringLiteral("Pro textové soubory není v systému nastaven žádný program, "
                           "slovník nelze otevřít: ")
                + t.folder() + "a.txt");
        QCOMPARE(t.combo()->currentText(), QString("a.txt"));
    }
};

QTEST_MAIN(TestDictionaryBox)
#include "tst_dictionarybox.moc"
