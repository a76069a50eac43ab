// The main window's start-up work, the settings file and the dictionary
// combo box, on the real window in a temporary program folder.

#include "langflagscombo.h"
#include "permissionsbind.h"
#include "serverurl.h"
#include "stylemanager.h"
#include "trainer.h"

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>


namespace {

// A maker's server on loopback that counts the requests for each path and
// answers every one with "not found".
class RequestCounter : public QObject
{
public:
    // Listens on port 0 so the system picks a free loopback port, then points the maker base URL
    // at that port, so any request the program makes during the test lands here. Listening has to
    // come first because the URL is built from serverPort().
    RequestCounter()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        setMakerBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
        // One newConnection signal can stand for several queued sockets, so the loop takes pending
        // connections until nextPendingConnection() returns null.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The handler's context object is the socket itself, so the connection goes away
                // when the socket is deleted.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Until a whole request line has arrived, the bytes stay buffered and a later
                    // readyRead tries again.
                    if (!socket->canReadLine())
                        return;
                    // A request line such as "GET /dir/onlinetests.txt HTTP/1.1" splits into three
                    // parts on spaces. value(1) gives the path, or an empty array when the line
                    // has fewer parts.
                    const QList<QByteArray> request = socket->readLine().split(' ');
                    const QByteArray path = request.value(1);
                    // Counts under the last path segment. For "/dir/onlinetests.txt",
                    // lastIndexOf('/') is 4, so mid(5) gives "onlinetests.txt". A path with no
                    // slash gives -1 + 1 = 0 and is counted whole.
                    ++m_counts[QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1))];
                    // An empty body with Content-Length 0 and Connection: close makes the answer
                    // complete, so the client gets a finished 404 rather than waiting for more.
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                  "Connection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                // Each socket deletes itself once the client is gone, so sockets from earlier
                // requests do not pile up over a test.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Clears the URL the constructor set, because the server it named dies with this object.
    ~RequestCounter() override { setMakerBaseUrl(QString()); }

    // QHash::value returns 0 for a name that was never requested, so a count taken before any
    // request is 0.
    int count(const QString &name) const { return m_counts.value(name); }

private:
    QTcpServer m_server;
    // Request counts keyed by the last path segment, filled only by the readyRead handler above.
    QHash<QString, int> m_counts;
};

// Clicks the centre of the page's tab in the tab bar, as a learner would, so the tab change goes
// through real mouse input instead of setCurrentIndex. A failed QCOMPARE here returns only from
// this helper, and the calling test carries on.
void clickTab(TForm1 *form, QWidget *page)
{
    QTabBar *tabs = form->pc1()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form->pc1()->indexOf(page)).center());
    QCOMPARE(form->pc1()->currentWidget(), page);
}

} // namespace

// Each slot builds its own Trainer. It writes the dictionaries into t.folder() and the settings
// into t.ini() before t.start(), then checks the form's widgets, glob and what t.seams recorded.
class TestFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no settings file, only poznavackachb starts checked, and the one dictionary in the
    // folder is listed but not chosen.
    void firstStartWithoutSettings()
    {
        Trainer t;
        writeFile(t.folder() + "slovnik.txt", "a=b\n");
        t.start();
        QVERIFY(!t.form->prohoditchb()->isChecked());
        QVERIFY(!t.form->nahodnechb()->isChecked());
        QVERIFY(!t.form->testzchybchb()->isChecked());
        QVERIFY(!t.form->chybynakonecchb()->isChecked());
        QVERIFY(t.form->poznavackachb()->isChecked());
        QCOMPARE(glob.cdir, t.folder());
        QCOMPARE(glob.o, 0);
        QCOMPARE(glob.p, 1);
        QCOMPARE(t.form->filescb()->count(), 1);
        QCOMPARE(t.form->filescb()->currentIndex(), -1);
        QCOMPARE(t.form->filescb()->currentText(), QString());
        QCOMPARE(t.form->pc1()->currentWidget(), t.form->testts());
        QCOMPARE(t.form->sd1().InitialDir, t.folder());

        t.close();
        // On close the whole settings file is written with CRLF line ends. The keys come in a
        // fixed order after the section line, and a blank line ends the file.
        const QByteArray expected = "[setup]\r\ncdir=" + t.folder().toUtf8()
                                    + "\r\ncfile=\r\nprohoditchb=0\r\nnahodnechb=0\r\n"
                                      "testzchybchb=0\r\nchybynakonecchb=0\r\npoznavackachb=1\r\n\r\n";
        QCOMPARE(readFile(t.ini()), expected);
        QVERIFY(t.seams.boxes.isEmpty());
    }

    void storedValues_data()
    {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<QList<bool>>("boxes");
        // Box order in every row: prohoditchb, nahodnechb, testzchybchb, chybynakonecchb,
        // poznavackachb.
        QTest::newRow("all set") << QByteArray("prohoditchb=1\nnahodnechb=1\ntestzchybchb=1\nchybynakonecchb=1\npoznavackachb=1\n")
                                 << QList<bool>{true, true, true, true, true};
        // 0x1F is read as nonzero and checks nahodnechb, and 0x0 unchecks testzchybchb. "yes"
        // leaves prohoditchb unchecked, while "abc" leaves poznavackachb checked, as it is by
        // default.
        QTest::newRow("hexadecimal and garbage")
            << QByteArray("nahodnechb=0x1F\npoznavackachb=abc\ntestzchybchb=0x0\nprohoditchb=yes\n")
            << QList<bool>{false, true, false, false, true};
        // Any nonzero integer checks a box, so -3 checks chybynakonecchb. An explicit 0 unchecks
        // poznavackachb even though it is checked by default.
        QTest::newRow("zero and other integers") << QByteArray("poznavackachb=0\nchybynakonecchb=-3\n")
                                                 << QList<bool>{false, false, false, true, false};
        // Keys are matched without regard to letter case: PROHODITCHB=1 checks the first box and
        // PoznavackaChb=0 unchecks the last.
        QTest::newRow("keys in other letter case") << QByteArray("PROHODITCHB=1\nPoznavackaChb=0\n")
                                                   << QList<bool>{true, false, false, false, false};
    }
    void storedValues()
    {
        QFETCH(QByteArray, setup);
        QFETCH(QList<bool>, boxes);
        Trainer t;
        writeFile(t.ini(), "[setup]\n" + setup);
        t.start();
        const QList<bool> actual { t.form->prohoditchb()->isChecked(),
            t.form->nahodnechb()->isChecked(), t.form->testzchybchb()->isChecked(),
            t.form->chybynakonecchb()->isChecked(), t.form->poznavackachb()->isChecked() };
        QCOMPARE(actual, boxes);
        // The test expects glob.o and glob.p to be 1 and 0 when the first box is checked, and 0
        // and 1 otherwise.
        QCOMPARE(glob.o, boxes.at(0) ? 1 : 0);
        QCOMPARE(glob.p, boxes.at(0) ? 0 : 1);
    }

    // The program makes the whole window and the hidden picture window
    // before its event loop runs: each tab holds its controls, the settings
    // are in their boxes, and a window closed before its first paint writes
    // back what it read.
    void everyTabAndThePictureWindowExistBeforeTheFirstPaint()
    {
        Trainer t;
        writeFile(t.ini(), "[setup]\nprohoditchb=1\nchybynakonecchb=1\npoznavackachb=0\n");
        t.start(false);
        QVERIFY(t.form->kontrolacekanavykresleni()); // not painted yet
        // The page's objectName is the failure message, so an empty page is named in the test
        // output.
        for (QWidget *page : { t.form->testts(), t.form->nstavenits(), t.form->onlinetestyts(),
                 t.form->oprogramuts() })
            QVERIFY2(!page->findChildren<QWidget *>().isEmpty(), qPrintable(page->objectName()));
        const QList<bool> boxes { t.form->prohoditchb()->isChecked(),
            t.form->nahodnechb()->isChecked(), t.form->testzchybchb()->isChecked(),
            t.form->chybynakonecchb()->isChecked(), t.form->poznavackachb()->isChecked() };
        QCOMPARE(boxes, (QList<bool> { true, false, false, true, false }));
        // The cast gives all three elements the type QStatusBar *, which the braced list needs to
        // deduce one element type.
        for (const QStatusBar *bar :
            { t.form->sb1(), t.form->sb2(), static_cast<QStatusBar *>(t.form->zdrojesb()) }) {
            QCOMPARE(bar->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(bar->font().pixelSize(), 11);
        }
        QVERIFY(imagef && imagef->jvi && imagef->isHidden());

        t.close();
        // Keys read from the file keep their place and values, and the keys it lacked are appended
        // after them. Here that means cdir, cfile, nahodnechb and testzchybchb follow the three
        // stored lines.
        QCOMPARE(readFile(t.ini()),
            "[setup]\r\nprohoditchb=1\r\nchybynakonecchb=1\r\npoznavackachb=0\r\ncdir="
                + t.folder().toUtf8() + "\r\ncfile=\r\nnahodnechb=0\r\ntestzchybchb=0\r\n\r\n");
    }

    // "zVIRATA.TXT" matches the listed "Zvirata.txt" without regard to case, and both the box and
    // glob.cfile take the spelling found in the folder.
    void storedNameInOtherCaseIsSelected()
    {
        Trainer t;
        writeFile(t.folder() + "Zvirata.txt", "pes=dog\n");
        writeFile(t.folder() + "barvy.txt", "modra=blue\n");
        writeFile(t.ini(), "[setup]\ncfile=zVIRATA.TXT\n");
        t.start();
        QCOMPARE(t.form->filescb()->currentText(), QString("Zvirata.txt"));
        QCOMPARE(glob.cfile, QString("Zvirata.txt"));
    }

    // A stored name with no file behind it is not kept: the box is empty, and on close cfile is
    // written with no value.
    void storedNameThatIsGoneLeavesTheBoxEmpty()
    {
        Trainer t;
        writeFile(t.folder() + "barvy.txt", "modra=blue\n");
        writeFile(t.ini(), "[setup]\ncfile=smazany.txt\n");
        t.start();
        QCOMPARE(t.form->filescb()->currentText(), QString());
        t.close();
        QVERIFY(readFile(t.ini()).contains("\r\ncfile=\r\n"));
    }

    // A cdir that names no folder makes glob.cdir fall back to t.folder(), and the list is read
    // from there. The dialog's InitialDir still keeps the stored path, while the fallback is what
    // gets written back.
    void storedFolderThatIsNoFolder()
    {
        Trainer t;
        writeFile(t.folder() + "doma.txt", "a=b\n");
        const QString gone = t.folder() + "zmizela/";
        writeFile(t.ini(), "[setup]\ncdir=" + gone.toUtf8() + "\n");
        t.start();
        QCOMPARE(glob.cdir, t.folder());
        QCOMPARE(t.form->filescb()->itemText(0), QString("doma.txt"));
        QCOMPARE(t.form->sd1().InitialDir, gone);
        t.close();
        QVERIFY(readFile(t.ini()).contains("cdir=" + t.folder().toUtf8() + "\r\n"));
    }

    // The [server] section and the unknown key "extra" come back byte for byte in their place.
    // Only the missing setup keys are appended.
    void otherSectionsAndKeysSurviveTheClose()
    {
        Trainer t;
        writeFile(t.ini(), "[server]\nurl=http://127.0.0.1:1\n\n[setup]\nextra=keep me\nnahodnechb=1\n");
        t.start();
        t.close();
        QCOMPARE(readFile(t.ini()),
                 QByteArray("[server]\r\nurl=http://127.0.0.1:1\r\n\r\n[setup]\r\nextra=keep me\r\n"
                            "nahodnechb=1\r\ncdir=")
                     + t.folder().toUtf8()
                     + "\r\ncfile=\r\nprohoditchb=0\r\ntestzchybchb=0\r\nchybynakonecchb=0\r\n"
                       "poznavackachb=1\r\n\r\n");
    }

    // The trailing slash is dropped from makerBaseUrl(), yet the file keeps the url line exactly
    // as it was written.
    void settingsNameTheServer()
    {
        Trainer t;
        writeFile(t.ini(), "[server]\nurl=http://127.0.0.1:1/\n");
        t.start();
        QCOMPARE(makerBaseUrl(), QString("http://127.0.0.1:1"));
        t.close();
        QVERIFY(readFile(t.ini()).startsWith("[server]\r\nurl=http://127.0.0.1:1/\r\n"));
    }

    void unwritableSettingsAreReportedAndTheWindowCloses()
    {
        Trainer t;
        t.start();
        // A folder at the settings path makes writing the file on close fail. The test expects one
        // critical box naming mopik.ini, and the window still closes.
        QDir().mkpath(t.ini()); // a folder where the file should go
        t.close();
        QVERIFY(!t.form->isVisible());
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).icon, QMessageBox::Critical);
        QVERIFY(t.seams.boxes.at(0).text.contains("mopik.ini"));
    }

    // A program folder the user may not write into, with a "mopik.ini" he
    // may write: the settings of the session are kept all the same.
    void readOnlyProgramFolderKeepsTheSettings()
    {
        Trainer t;
        writeFile(t.ini(), "[setup]\nnahodnechb=0\n");
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QTabBar *tabs = t.form->pc1()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
            tabs->tabRect(t.form->pc1()->indexOf(t.form->nstavenits())).center());
        // The option is changed by a real click on the settings tab, so the close has a new value
        // to store.
        QTest::mouseClick(t.form->nahodnechb(), Qt::LeftButton);
        QVERIFY(t.form->nahodnechb()->isChecked());

        const QString folder = t.folder();
        // Owner read and execute only: no new files can be made in the folder, but the existing
        // mopik.ini stays writable.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The guard gives back write permission on every exit from the test, including QSKIP and
        // failed checks.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        {
            // The probe tries to create a file while bind is alive. If that succeeds, the
            // permission bits do not hold for this process and the test is skipped. The close runs
            // inside the same block, under the same conditions.
            PermissionsBind bind;
            QFile probe(folder + "probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("permission bits do not bind this process, not even without its "
                      "capabilities");
            }
            t.close();
        }
        QVERIFY(t.seams.boxes.isEmpty());
        // The folder refuses new files, so this holds only if the existing file is written in
        // place.
        QVERIFY(readFile(t.ini()).contains("\r\nnahodnechb=1\r\n"));
    }

    void unreadableSettingsAreReportedAndLeftAlone()
    {
        Trainer t;
        // The cfile value is bytes that the settings reader is expected to reject as text.
        const QByteArray broken("[setup]\nnahodnechb=1\ncfile=\xff\xfe\xfd\x80.txt\n");
        writeFile(t.ini(), broken);
        t.start();
        QCOMPARE(t.seams.boxes.size(), 1);
        QVERIFY(t.seams.boxes.at(0).text.contains("mopik.ini"));
        // The program's own words and the caption in the interface language.
        QVERIFY2(t.seams.boxes.at(0).text.contains(QStringLiteral(
                     "\" nelze otevřít. Jeho obsah není platný text v kódování systému.\n")),
            qPrintable(t.seams.boxes.at(0).text));
        QCOMPARE(t.seams.boxes.at(0).title, QStringLiteral("chyba"));
        QVERIFY(t.seams.boxes.at(0).text.endsWith(QStringLiteral(
            "\nSoubor nastavení zůstává, jak je; nastavení tohoto spuštění se neuloží.")));
        QVERIFY(t.form->poznavackachb()->isChecked()); // the defaults
        QVERIFY(!t.form->nahodnechb()->isChecked());
        t.close();
        // The file is left byte for byte as it was, so the settings of this run are lost rather
        // than written over it.
        QCOMPARE(readFile(t.ini()), broken);
    }

    void editingFromThePopupMenu()
    {
        Trainer t;
        writeFile(t.folder() + "slova.txt", "a=b\n");
        writeFile(t.ini(), "[setup]\ncfile=chybi.txt\n");
        // The stored name has no file, so the box starts empty, and typing "chybi.txt" does not
        // make it a listed file.
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QLineEdit *edit = t.form->filescb()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClicks(edit, "chybi.txt");
        // Written after the start, so it can only show up if the menu action reads the folder
        // again. The expected count of 2 is slova.txt plus nova.txt.
        writeFile(t.folder() + "nova.txt", "a=b\n");
        // A right click opens the box's menu; its one item edits the dictionary.
        QTest::mouseClick(t.form->windowHandle(), Qt::RightButton, {},
            edit->mapTo(t.form.get(), edit->rect().center()));
        QTRY_VERIFY(t.form->slovnikpopup()->isVisible());
        QTest::mouseClick(t.form->slovnikpopup(), Qt::LeftButton, {},
            t.form->slovnikpopup()->actionGeometry(t.form->upravitslovnk1()).center());
        // A name that is no file opens nothing; the list is read again and
        // shows nothing chosen.
        QVERIFY(t.seams.opened.isEmpty());
        QCOMPARE(t.form->filescb()->count(), 2);
        QCOMPARE(t.form->filescb()->currentText(), QString());
    }

    // The folder is listed once at start, then deleted. Both reads of the folder that the double
    // click triggers must report the failure with the folder's name, and the old list and text
    // stay.
    void listingAVanishedFolderShowsTheError()
    {
        Trainer t;
        const QString sub = t.folder() + "slovniky/";
        writeFile(sub + "a.txt", "a=b\n");
        writeFile(t.ini(), "[setup]\ncdir=" + sub.toUtf8() + "\ncfile=a.txt\n");
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QCOMPARE(t.form->filescb()->count(), 1);
        QDir(sub).removeRecursively();
        // Entering the box lists the folder again, and so does the editing
        // that the double click asks for.
        QLineEdit *edit = t.form->filescb()->lineEdit();
        QTest::mouseDClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QVERIFY(!t.seams.boxes.isEmpty());
        for (const RecordedBox &box : t.seams.boxes) {
            QCOMPARE(box.icon, QMessageBox::Critical);
            QVERIFY(box.text.contains("slovniky"));
        }
        QVERIFY(t.seams.opened.isEmpty());
        // The list and the text stay as they were.
        QCOMPARE(t.form->filescb()->count(), 1);
        QCOMPARE(t.form->filescb()->currentText(), QString("a.txt"));
    }

    void tabWorkRunsWhenTheLearnerSwitchesTabs()
    {
        // Declared before the Trainer, so the URL is set before start() and the server is
        // destroyed after the window.
        RequestCounter server;
        Trainer t;
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        // The answer field has the focus from the start.
        QCOMPARE(QApplication::focusWidget(), t.form->prekladle());
        QCOMPARE(server.count("onlinetests.txt"), 0);
        // The check request may already have run at start, so later counts are compared with this
        // baseline rather than with 0.
        const int checks = server.count("mopik.php");

        clickTab(t.form.get(), t.form->onlinetestyts());
        QCOMPARE(server.count("onlinetests.txt"), 1);
        clickTab(t.form.get(), t.form->oprogramuts());
        QVERIFY(t.waitForChecks());
        QCOMPARE(server.count("mopik.php"), checks + 1);
        // Clearing the focus first shows that going back to the test tab puts the focus on the
        // answer field again, and that the return sends no request.
        t.form->prekladle()->clearFocus();
        clickTab(t.form.get(), t.form->testts());
        QCOMPARE(QApplication::focusWidget(), t.form->prekladle());
        QCOMPARE(server.count("onlinetests.txt"), 1);
        QCOMPARE(server.count("mopik.php"), checks + 1);
    }

    // Tab leaves a memo for the next control and types nothing into it.
    void tabLeavesTheMemos_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::newRow("online tab") << "zdrojememo";
        QTest::newRow("about tab") << "popism";
    }
    void tabLeavesTheMemos()
    {
        QFETCH(QString, memo);
        Trainer t;
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        auto *edit = t.form->findChild<QPlainTextEdit *>(memo);
        QVERIFY(edit);
        // The memo's parent widget is taken as the tab page, which clickTab then checks is the
        // page shown.
        clickTab(t.form.get(), edit->parentWidget());
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), edit);
        const QString text = edit->toPlainText();
        // Tab is sent to whatever has the focus. The test then expects the focus to move on and
        // the memo's text to be unchanged, with no tab character typed in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != edit);
        QCOMPARE(edit->toPlainText(), text);
    }

    void restoringTheMinimisedWindowRunsNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("online tab") << "onlinetestyts";
        QTest::newRow("about tab") << "oprogramuts";
    }
    void restoringTheMinimisedWindowRunsNothing()
    {
        QFETCH(QString, page);
        RequestCounter server;
        Trainer t;
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        // The page is looked up by its objectName from the data row.
        clickTab(t.form.get(), t.form->findChild<QWidget *>(page));
        QVERIFY(t.waitForChecks());
        const int catalogues = server.count("onlinetests.txt");
        const int checks = server.count("mopik.php");
        // Compared as a pointer later, so a rebuilt tree with the same contents would still fail.
        QTreeWidgetItem *shown = t.form->tv1()->topLevelItem(0);
        for (int i = 0; i < 2; ++i) {
            t.form->showMinimized();
            // The short wait lets the minimise be handled before the window is restored.
            QTest::qWait(50);
            t.form->showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(t.form.get()));
        }
        QVERIFY(t.waitForChecks());
        QCOMPARE(server.count("onlinetests.txt"), catalogues);
        QCOMPARE(server.count("mopik.php"), checks);
        QCOMPARE(t.form->tv1()->topLevelItem(0), shown);
    }

    void linkLabelOpensThePage()
    {
        Trainer t;
        t.start();
        QTest::mouseClick(t.form->webl(), Qt::RightButton);
        // A right click on the link label is enough to open the address; the test reads it back
        // from what seams recorded as opened.
        QCOMPARE(t.seams.opened, QStringList{TForm1::webAdresa});
    }

    void styleFromTheResourcesKeepsTheGoldTexts()
    {
        Trainer t;
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite")));
        t.start();
        const QColor gold(0xe8, 0xb9, 0x23);
        for (QWidget *w : { static_cast<QWidget *>(t.form->originall()),
                 static_cast<QWidget *>(t.form->webl()) }) {
            // ensurePolished applies the style sheet before the palette is read, so the check sees
            // the styled colours.
            w->ensurePolished();
            QCOMPARE(w->palette().color(QPalette::WindowText), gold);
        }
        t.form->zdrojememo()->ensurePolished();
        QCOMPARE(t.form->zdrojememo()->palette().color(QPalette::Text), gold);
        QVERIFY(t.seams.boxes.isEmpty());
        // The style sheet set by this test is removed so the tests after it start with the plain
        // look.
        qApp->setStyleSheet(QString());
    }

    // The window writes in Tahoma 13 pixels, and its controls follow its
    // font unless they are given one of their own, with or without the
    // window style.
    void controlsWriteInTheWindowsFont_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::newRow("plain") << false;
        QTest::newRow("Golden Graphite") << true;
    }

    void controlsWriteInTheWindowsFont()
    {
        QFETCH(bool, styled);
        Trainer t;
        if (styled)
            QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite")));
        writeFile(t.folder() + "a.txt", "auto=car\n");
        writeFile(t.folder() + "b.txt", "pes=dog\n");
        t.start();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        // Both tabs are shown before the fonts are read, so the controls on each page have been
        // shown once.
        t.showTab(t.form->nstavenits());
        t.showTab(t.form->testts());
        const QFontInfo window(t.form->font());
        QCOMPARE(window.pixelSize(), 13);
        const QList<QWidget *> controls { t.form->cfilel(), t.form->vyrazl(),
            t.form->prekladle_EditLabel(), t.form->pozicel(), t.form->pocetchyb(),
            t.form->celkeml(), t.form->hodnocenil(), t.form->pozicehl(), t.form->celkemhl(),
            t.form->startb(), t.form->filescb(), t.form->filescb()->lineEdit(),
            t.form->prekladle(), t.form->langl(), t.form->LangFlagsCombo1(), t.form->tv1() };
        for (QWidget *w : controls) {
            w->ensurePolished();
            const QFontInfo font(w->font());
            // On failure the message names the control, its font family and its pixel size.
            QVERIFY2(font.family() == window.family() && font.pixelSize() == 13,
                qPrintable(QStringLiteral("%1: %2 %3 px")
                               .arg(w->objectName(), font.family())
                               .arg(font.pixelSize())));
        }
        // The status bars write in the smaller status font.
        t.showTab(t.form->onlinetestyts());
        for (QStatusBar *bar : { t.form->sb1(), t.form->sb2(), static_cast<QStatusBar *>(t.form->zdrojesb()) }) {
            QCOMPARE(QFontInfo(bar->font()).pixelSize(), 11);
            for (QLabel *text : bar->findChildren<QLabel *>())
                QCOMPARE(QFontInfo(text->font()).pixelSize(), 11);
        }
        // The lists of the dictionary box and the language box, opened by a
        // click on their arrows.
        for (QComboBox *box : { t.form->filescb(), static_cast<QComboBox *>(t.form->LangFlagsCombo1()) }) {
            // Each box is opened on its own tab, because the click on its arrow needs the box to
            // be visible.
            t.showTab(box == t.form->filescb() ? t.form->testts() : t.form->nstavenits());
            QAbstractItemView *list = openList(box);
            QVERIFY(list);
            QCOMPARE(QFontInfo(list->font()).pixelSize(), 13);
            // The list is closed before the next box is opened.
            box->hidePopup();
        }
        if (styled)
            qApp->setStyleSheet(QString());
    }

    void missingStyleIsReported()
    {
        // TestSeams on its own, without a Trainer, is enough to record the box the style manager
        // shows.
        TestSeams seams;
        QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Nowhere")));
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(seams.boxes.at(0).text, QStringLiteral("Style 'Nowhere' not found"));
        QCOMPARE(seams.boxes.at(0).icon, QMessageBox::Critical);
    }

    void languageSwitchChangesCaptionsAndLexicon()
    {
        Trainer t;
        QDir().mkpath(t.folder() + "lng");
        // The English file is copied from the source tree into the program's lng folder before
        // start, so it is offered in the language box.
        QFile::copy(MOPIK_SOURCE_DIR "/app/lng/English.lng", t.folder() + "lng/English.lng");
        t.start();
        QCOMPARE(t.form->pc1()->tabText(1), QStringLiteral("nastavení"));
        QCOMPARE(lexikon(13), QStringLiteral("Vybraný slovník nemá správný formát."));
        const int english = t.form->LangFlagsCombo1()->findText("English");
        // Index 0 stays the Czech interface, which the test returns to at the end, so English must
        // come after it.
        QVERIFY(english > 0);
        t.form->LangFlagsCombo1()->setCurrentIndex(english);
        // The picture window keeps its caption in every language.
        QCOMPARE(imagef->windowTitle(), QStringLiteral("obrázek"));
        QVERIFY(t.form->pc1()->tabText(1) != QStringLiteral("nastavení"));
        QVERIFY(t.form->cfilel()->text() != QStringLiteral("soubor slovníku:"));
        QVERIFY(lexikon(13) != QStringLiteral("Vybraný slovník nemá správný formát."));
        QVERIFY(!lexikon(13).isEmpty());
        // Switching back to index 0 restores the Czech captions and texts. lexikon(14) is checked
        // against the same text the dictionary box tests expect.
        t.form->LangFlagsCombo1()->setCurrentIndex(0);
        QCOMPARE(imagef->windowTitle(), QStringLiteral("obrázek"));
        QCOMPARE(t.form->pc1()->tabText(1), QStringLiteral("nastavení"));
        QCOMPARE(lexikon(14), QStringLiteral("Vybraný slovník nebyl nalezen v umístění: "));
    }
};

// QTEST_MAIN supplies main(), which makes the application object and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
