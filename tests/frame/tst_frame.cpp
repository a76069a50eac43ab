// The main window's start-up work, the settings file and the dictionary
// combo box, on the real window in a temporary program folder.

#include "langflagscombo.h"
#include "makerserver.h"
#include "permissionsbind.h"
#include "stylemanager.h"
#include "trainer.h"

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QtTest>


class TestFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartWithoutSettings()
    {
        Trainer t;
        writeFile(t.folder() + "slovnik.txt", "a=b\n");
        t.start();
        QVERIFY(!t.form->prohoditchb->isChecked());
        QVERIFY(!t.form->nahodnechb->isChecked());
        QVERIFY(!t.form->testzchybchb->isChecked());
        QVERIFY(!t.form->chybynakonecchb->isChecked());
        QVERIFY(t.form->poznavackachb->isChecked());
        QCOMPARE(glob.cdir, t.folder());
        QCOMPARE(glob.o, 0);
        QCOMPARE(glob.p, 1);
        QCOMPARE(t.form->filescb->count(), 1);
        QCOMPARE(t.form->filescb->currentIndex(), -1);
        QCOMPARE(t.form->filescb->currentText(), QString());
        QCOMPARE(t.form->pc1->currentWidget(), t.form->testts);
        QCOMPARE(t.form->sd1.InitialDir, t.folder());

        t.close();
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
        QTest::newRow("all set") << QByteArray("prohoditchb=1\nnahodnechb=1\ntestzchybchb=1\nchybynakonecchb=1\npoznavackachb=1\n")
                                 << QList<bool>{true, true, true, true, true};
        QTest::newRow("hexadecimal and garbage")
            << QByteArray("nahodnechb=0x1F\npoznavackachb=abc\ntestzchybchb=0x0\nprohoditchb=yes\n")
            << QList<bool>{false, true, false, false, true};
        QTest::newRow("zero and other integers") << QByteArray("poznavackachb=0\nchybynakonecchb=-3\n")
                                                 << QList<bool>{false, false, false, true, false};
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
        const QList<bool> actual{t.form->prohoditchb->isChecked(), t.form->nahodnechb->isChecked(),
                                 t.form->testzchybchb->isChecked(), t.form->chybynakonecchb->isChecked(),
                                 t.form->poznavackachb->isChecked()};
        QCOMPARE(actual, boxes);
        QCOMPARE(glob.o, boxes.at(0) ? 1 : 0);
        QCOMPARE(glob.p, boxes.at(0) ? 0 : 1);
    }

    void storedNameInOtherCaseIsSelected()
    {
        Trainer t;
        writeFile(t.folder() + "Zvirata.txt", "pes=dog\n");
        writeFile(t.folder() + "barvy.txt", "modra=blue\n");
        writeFile(t.ini(), "[setup]\ncfile=zVIRATA.TXT\n");
        t.start();
        QCOMPARE(t.form->filescb->currentText(), QString("Zvirata.txt"));
        QCOMPARE(glob.cfile, QString("zVIRATA.TXT"));
    }

    void storedNameThatIsGoneLeavesTheBoxEmpty()
    {
        Trainer t;
        writeFile(t.folder() + "barvy.txt", "modra=blue\n");
        writeFile(t.ini(), "[setup]\ncfile=smazany.txt\n");
        t.start();
        QCOMPARE(t.form->filescb->currentText(), QString());
        t.close();
        QVERIFY(readFile(t.ini()).contains("\r\ncfile=\r\n"));
    }

    void storedFolderThatIsNoFolder()
    {
        Trainer t;
        writeFile(t.folder() + "doma.txt", "a=b\n");
        const QString gone = t.folder() + "zmizela/";
        writeFile(t.ini(), "[setup]\ncdir=" + gone.toUtf8() + "\n");
        t.start();
        QCOMPARE(glob.cdir, t.folder());
        QCOMPARE(t.form->filescb->itemText(0), QString("doma.txt"));
        QCOMPARE(t.form->sd1.InitialDir, gone);
        t.close();
        QVERIFY(readFile(t.ini()).contains("cdir=" + t.folder().toUtf8() + "\r\n"));
    }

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
        QTabBar *tabs = t.form->pc1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
            tabs->tabRect(t.form->pc1->indexOf(t.form->nstavenits)).center());
        QTest::mouseClick(t.form->nahodnechb, Qt::LeftButton);
        QVERIFY(t.form->nahodnechb->isChecked());

        const QString folder = t.folder();
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        {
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
        QVERIFY(readFile(t.ini()).contains("\r\nnahodnechb=1\r\n"));
    }

    void unreadableSettingsAreReportedAndLeftAlone()
    {
        Trainer t;
        const QByteArray broken("[setup]\nnahodnechb=1\ncfile=\xff\xfe\xfd\x80.txt\n");
        writeFile(t.ini(), broken);
        t.start();
        QCOMPARE(t.seams.boxes.size(), 1);
        QVERIFY(t.seams.boxes.at(0).text.contains("mopik.ini"));
        QVERIFY(t.form->poznavackachb->isChecked()); // the defaults
        QVERIFY(!t.form->nahodnechb->isChecked());
        t.close();
        QCOMPARE(readFile(t.ini()), broken);
    }

    void typedNameIsTakenOnLeaving()
    {
        Trainer t;
        t.start();
        t.form->filescb->setEditText("neexistuje.txt");
        t.form->filescbExit();
        QCOMPARE(glob.cfile, QString("neexistuje.txt"));
    }

    void enteringTheBoxRelistsAndKeepsTheText()
    {
        Trainer t;
        writeFile(t.folder() + "a.txt", "a=b\n");
        t.start();
        t.form->filescb->setEditText("psano.txt");
        writeFile(t.folder() + "b.txt", "a=b\n");
        t.form->filescbEnter();
        QCOMPARE(t.form->filescb->count(), 2);
        QCOMPARE(t.form->filescb->currentText(), QString("psano.txt"));
    }

    void editingOpensTheDictionaryAndRelists()
    {
        Trainer t;
        writeFile(t.folder() + "slova.txt", "a=b\n");
        t.start();
        t.form->filescb->setCurrentIndex(0);
        writeFile(t.folder() + "nova.txt", "a=b\n");
        t.form->upravitslovnk1Click();
        QCOMPARE(t.seams.opened, QStringList{t.folder() + "/slova.txt"});
        QCOMPARE(t.form->filescb->count(), 2);
        QCOMPARE(t.form->filescb->currentText(), QString("slova.txt"));

        t.form->filescb->setEditText("chybi.txt");
        t.form->upravitslovnk1Click();
        QCOMPARE(t.seams.opened.size(), 1);
        QCOMPARE(t.form->filescb->currentText(), QString());
    }

    void editingInAVanishedFolderShowsTheError()
    {
        Trainer t;
        const QString sub = t.folder() + "slovniky/";
        writeFile(sub + "a.txt", "a=b\n");
        writeFile(t.ini(), "[setup]\ncdir=" + sub.toUtf8() + "\n");
        t.start();
        QCOMPARE(t.form->filescb->count(), 1);
        QDir(sub).removeRecursively();
        t.form->upravitslovnk1Click();
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.form->filescb->count(), 1); // the list stays as it was
    }

    void linkLabelOpensThePage()
    {
        Trainer t;
        t.start();
        QTest::mouseClick(t.form->webl, Qt::RightButton);
        QCOMPARE(t.seams.opened, QStringList{TForm1::webAdresa});
    }

    void styleFromTheResourcesKeepsTheGoldTexts()
    {
        Trainer t;
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite")));
        t.start();
        const QColor gold(0xe8, 0xb9, 0x23);
        for (QWidget *w : {static_cast<QWidget *>(t.form->originall), static_cast<QWidget *>(t.form->webl)}) {
            w->ensurePolished();
            QCOMPARE(w->palette().color(QPalette::WindowText), gold);
        }
        t.form->zdrojememo->ensurePolished();
        QCOMPARE(t.form->zdrojememo->palette().color(QPalette::Text), gold);
        QVERIFY(t.seams.boxes.isEmpty());
        qApp->setStyleSheet(QString());
    }

    void missingStyleIsReported()
    {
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
        QFile::copy(MOPIK_SOURCE_DIR "/app/lng/English.lng", t.folder() + "lng/English.lng");
        t.start();
        QCOMPARE(t.form->pc1->tabText(1), QStringLiteral("nastavení"));
        QCOMPARE(lexikon(13), QStringLiteral("Vybraný slovník nemá správný formát."));
        const int english = t.form->LangFlagsCombo1->findText("English");
        QVERIFY(english > 0);
        t.form->LangFlagsCombo1->setCurrentIndex(english);
        QVERIFY(imagef->windowTitle() != QStringLiteral("obrázek"));
        QVERIFY(t.form->pc1->tabText(1) != QStringLiteral("nastavení"));
        QVERIFY(t.form->cfilel->text() != QStringLiteral("soubor slovníku:"));
        QVERIFY(lexikon(13) != QStringLiteral("Vybraný slovník nemá správný formát."));
        QVERIFY(!lexikon(13).isEmpty());
        t.form->LangFlagsCombo1->setCurrentIndex(0);
        QCOMPARE(imagef->windowTitle(), QStringLiteral("obrázek"));
        QCOMPARE(t.form->pc1->tabText(1), QStringLiteral("nastavení"));
        QCOMPARE(lexikon(14), QStringLiteral("Vybraný slovník nebyl nalezen v umístění: "));
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
