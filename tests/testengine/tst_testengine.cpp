// The test on the real main window: starting, answering, the rating, the
// options, the feedback animations and the saved error test.

#include "heldkeys.h"
#include "hodnoceni.h"
#include "langmanengine.h"
#include "pagefaults.h"
#include "vImageZoom.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include "trainer.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMovie>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeView>
#include <QtTest>

namespace {

// A 1 x 1 GIF picture.
const QByteArray tinyGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

bool savePicture(const QString &path, int width, int height)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QImage(width, height, QImage::Format_RGB32).save(path);
}

QString movieName(const TForm1 *form)
{
    return form->Image1()->movie() ? QFileInfo(form->Image1()->movie()->fileName()).fileName()
                                   : QString();
}

struct Run : Trainer
{
    explicit Run(const QByteArray &dictionary, const QByteArray &setup = QByteArray(),
        bool languages = false, bool waitForStartupCheck = true)
    {
        if (languages)
            shipLanguages();
        writeFile(folder() + "slova.txt", dictionary);
        // The first of two equal keys counts, so the case's own settings go first.
        writeFile(ini(), "[setup]\n" + setup + "cfile=slova.txt\npoznavackachb=0\n");
        for (const char *gif : {"yes.gif", "no.gif", "endyes.gif", "endno.gif"})
            writeFile(folder() + gif, tinyGif);
        start(waitForStartupCheck);
    }
    // The learner's click on the start/stop button.
    void pressStart() { QTest::mouseClick(form->startb(), Qt::LeftButton); }
    void answer(const QString &text)
    {
        form->prekladle()->setText(text);
        QTest::keyClick(form->prekladle(), Qt::Key_Return);
    }
    QStringList values() const
    {
        return { form->pozicehl()->text(), form->pocetchybhl()->text(), form->celkemhl()->text(),
            form->hodnocenihl()->text() };
    }
    // A new start is a fresh test of the dictionary's lines, and stopping it
    // at once offers nothing: no wrong line of an earlier test is left over.
    void verifyFreshStart(int lines)
    {
        const qsizetype boxes = seams.boxes.size();
        pressStart();
        QCOMPARE(values(), (QStringList { "1", "0", QString::number(lines), "100" }));
        pressStart();
        QCOMPARE(seams.boxes.size(), boxes);
    }
};

// A one-line test whose error test is saved through the real save dialog,
// into a folder that holds "stary.txt" already.
struct SavingOverAFile
{
    decltype(platform::Seams::saveFileName) realSaveDialog = platform::seams().saveFileName;
    Run t { "pes=dog\n", "testzchybchb=1\n" };
    QString existing = t.folder() + "stary.txt";

    SavingOverAFile()
    {
        platform::seams().saveFileName = realSaveDialog;
        writeFile(existing, "kun=horse\n");
    }
};

// The modal dialog of type T once it is shown; nullptr when none comes.
template <typename T> T *shownModal()
{
    T *dialog = nullptr;
    const bool shown = QTest::qWaitFor([&dialog] {
        dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        return dialog && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
}

// A key event as the platform delivers it to the focused widget of the
// active window, with its timestamp: X11 reports a held key as release/press
// pairs that share one timestamp, marking only some of them as repeats.
// Offscreen, the application's focus can lag behind a modal dialog: the
// dialog's own focused widget can be named as `target`.
void sendKey(QEvent::Type type, int key, ulong time, bool repeat = false, QWidget *target = nullptr)
{
    QWidget *focused = target ? target : QApplication::focusWidget();
    QVERIFY(focused);
    QString text;
    if (key == Qt::Key_Return)
        text = QStringLiteral("\r");
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(key - Qt::Key_A + 'a');
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    event.setTimestamp(time);
    QApplication::sendEvent(focused, &event);
}

// A key pressed at `time` and released 30 ms later, as a typist strikes it.
void strike(int key, ulong time)
{
    sendKey(QEvent::KeyPress, key, time);
    sendKey(QEvent::KeyRelease, key, time + 30);
}

// Holds `key` from `time`: its press, then `pairs` release/press pairs a
// repeat interval apart, the pairs `marked` says Qt flags as repeats; the key
// stays down. Returns the time of the last pair.
ulong holdKey(int key, ulong time, int pairs, const QString &marked = "none")
{
    sendKey(QEvent::KeyPress, key, time);
    for (int i = 1; i <= pairs; ++i) {
        const bool repeat = marked == "all" || (marked == "some" && i % 4 == 0);
        time += 33;
        sendKey(QEvent::KeyRelease, key, time, repeat);
        sendKey(QEvent::KeyPress, key, time, repeat);
    }
    return time;
}

// Keeps `key`, pressed at `time`, down for `pairs` more release/press pairs
// and then lets it up.
void keepHolding(QWidget *target, int key, ulong time, int pairs)
{
    for (int i = 1; i <= pairs; ++i) {
        time += 33;
        sendKey(QEvent::KeyRelease, key, time, false, target);
        sendKey(QEvent::KeyPress, key, time, false, target);
    }
    sendKey(QEvent::KeyRelease, key, time + 40, false, target);
}

} // namespace

class TestTestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's file dialog keeps its columns and history in the user's settings;
    // the tests keep theirs apart, and each starts from none.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove("FileDialog"); }

    void rating_data()
    {
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rating");
        QTest::newRow("none") << 0 << 5 << 100;
        QTest::newRow("1 of 8 rounds 87.5 to even") << 1 << 8 << 88;
        QTest::newRow("3 of 8 rounds 62.5 to even") << 3 << 8 << 62;
        QTest::newRow("1 of 200 rounds 99.5 to even") << 1 << 200 << 100;
        QTest::newRow("1 of 3") << 1 << 3 << 67;
        QTest::newRow("2 of 3") << 2 << 3 << 33;
        QTest::newRow("1 of 4") << 1 << 4 << 75;
        QTest::newRow("more errors than lines") << 5 << 2 << -150;
        QTest::newRow("extended precision decides") << 213 << 200 << -7;
    }
    void rating()
    {
        QFETCH(int, errors);
        QFETCH(int, lines);
        QFETCH(int, rating);
        QCOMPARE(hodnoceni::hodnoceni(errors, lines), rating);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("exact") << "pes" << "pes" << true;
        QTest::newRow("blanks around the answer") << "pes" << "  pes\t" << true;
        QTest::newRow("letter case counts") << "pes" << "Pes" << false;
        QTest::newRow("expected field keeps its blank") << " pes" << " pes" << false;
        QTest::newRow("inner blanks count") << "dobrý den" << "dobrý  den" << false;
    }
    void answers()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        QCOMPARE(hodnoceni::spravnaodpoved(typed, field), right);
    }

    void rightWrongRightWithErrorTest()
    {
        Run t("pes=dog\nkocka=cat\nkun=horse\n", "testzchybchb=1\n");
        t.seams.saveAnswer = t.folder() + "chyby.txt";
        t.pressStart();
        QVERIFY(t.form->testbezi());
        QCOMPARE(t.form->startb()->text(), QString("stop"));
        QVERIFY(!t.form->filescb()->isEnabled());
        QCOMPARE(t.form->originall()->text(), QString("pes"));
        QCOMPARE(t.values(), (QStringList{"1", "0", "3", "100"}));

        t.answer("dog");
        QCOMPARE(movieName(t.form.get()), QString("yes.gif"));
        QCOMPARE(t.values(), (QStringList{"2", "0", "3", "100"}));
        QCOMPARE(t.form->originall()->text(), QString("kocka"));
        QCOMPARE(t.form->prekladle()->text(), QString());

        t.answer(" mouse ");
        QCOMPARE(t.form->sb1()->currentMessage(), QString("kocka = cat"));
        QCOMPARE(t.form->sb2()->currentMessage(), QStringLiteral("zadáno: mouse"));
        QCOMPARE(movieName(t.form.get()), QString("no.gif"));
        QCOMPARE(t.values(), (QStringList{"3", "1", "3", "67"}));
        QVERIFY(t.seams.boxes.isEmpty());

        t.answer("horse");
        QVERIFY(!t.form->testbezi());
        QCOMPARE(t.form->startb()->text(), QString("start"));
        QVERIFY(t.form->filescb()->isEnabled());
        QCOMPARE(movieName(t.form.get()), QString("endno.gif"));
        QCOMPARE(t.values(), (QStringList{"3", "1", "3", "67"}));
        // The status texts of the wrong answer stay; a right one clears them.
        QCOMPARE(t.form->sb1()->currentMessage(), QString());
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).text, QStringLiteral("Uložit test z chyb ?"));
        QCOMPARE(t.seams.boxes.at(0).title, QStringLiteral("otázka"));
        QCOMPARE(t.seams.boxes.at(0).icon, QMessageBox::Question);
        QCOMPARE(t.seams.saveDialogFolders, QStringList{t.folder()});
        QCOMPARE(readFile(t.folder() + "chyby.txt"), QByteArray("\xEF\xBB\xBFkocka=cat\r\n"));
        t.verifyFreshStart(3);
    }

    void wrongLinesAppendedAtTheEnd()
    {
        Run t("pes=dog\nkocka=cat\nkun=horse\n", "testzchybchb=1\nchybynakonecchb=1\n");
        t.seams.replies.push_back(QMessageBox::No);
        t.pressStart();
        t.answer("dog");
        t.answer("x");
        QCOMPARE(t.form->celkemhl()->text(), QString("4"));
        t.answer("horse");
        QVERIFY(t.form->testbezi());
        QCOMPARE(t.values(), (QStringList{"4", "1", "4", "75"}));
        QCOMPARE(t.form->originall()->text(), QString("kocka"));
        t.answer("cat");
        QVERIFY(!t.form->testbezi());
        QCOMPARE(t.form->hodnocenihl()->text(), QString("75"));
        QCOMPARE(t.seams.boxes.size(), 1); // asked, answered No
        QVERIFY(!QFile::exists(t.folder() + "chyby.txt"));
    }

    // A test started before the window's first paint has the settings and
    // the status bars of the whole window.
    void testStartedBeforeTheFirstPaint()
    {
        Run t("pes=dog\nkocka=cat\n", "prohoditchb=1\nchybynakonecchb=1\n", false, false);
        t.pressStart();
        QVERIFY(t.form->testbezi());
        QCOMPARE(t.form->originall()->text(), QString("dog"));
        t.answer("x");
        QCOMPARE(t.form->sb1()->currentMessage(), QString("pes = dog"));
        for (const QStatusBar *bar : { t.form->sb1(), t.form->sb2() }) {
            QCOMPARE(bar->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(bar->font().pixelSize(), 11);
        }
        // The wrong line comes again at the end.
        QCOMPARE(t.form->celkemhl()->text(), QString("3"));
        QVERIFY(t.form->prohoditchb()->isChecked());
        QVERIFY(t.form->chybynakonecchb()->isChecked());
        QVERIFY(t.waitForChecks());
    }

    void allRightEndsWithTheGoodAnimation()
    {
        Run t("pes=dog\n", "testzchybchb=1\n");
        t.pressStart();
        t.answer("dog");
        QVERIFY(!t.form->testbezi());
        QCOMPARE(movieName(t.form.get()), QString("endyes.gif"));
        QVERIFY(t.seams.boxes.isEmpty());
        QCOMPARE(t.form->hodnocenihl()->text(), QString("100"));
    }

    void lineWithBlanksAroundTheSignNeverMatches()
    {
        Run t("dog = pes\n");
        t.pressStart();
        t.answer("pes");
        QCOMPARE(t.form->pocetchybhl()->text(), QString("1"));
        QCOMPARE(t.form->sb1()->currentMessage(), QString("dog  =  pes"));
    }

    void swappedSides()
    {
        Run t("pes=dog\nkocka=cat\n", "prohoditchb=1\n");
        t.pressStart();
        QCOMPARE(t.form->originall()->text(), QString("dog"));
        t.answer("dog");
        QCOMPARE(t.form->sb1()->currentMessage(), QString("pes = dog"));
        QCOMPARE(t.form->originall()->text(), QString("cat"));
        t.answer("kocka");
        QCOMPARE(t.form->pocetchybhl()->text(), QString("1"));
    }

    void swappingDuringATestShowsTheOtherSide()
    {
        Run t("pes=dog\nkocka=cat\n");
        t.pressStart();
        t.form->pc1()->setCurrentWidget(t.form->nstavenits());
        QTest::mouseClick(t.form->prohoditchb(), Qt::LeftButton);
        QVERIFY(t.form->prohoditchb()->isChecked());
        QCOMPARE(glob.o, 1);
        QCOMPARE(t.form->originall()->text(), QString("dog"));
        t.answer("pes");
        QCOMPARE(t.form->pocetchybhl()->text(), QString("0"));
        // Space toggles the box without the mouse: the sides stay.
        t.form->prohoditchb()->setFocus();
        QTest::keyClick(t.form->prohoditchb(), Qt::Key_Space);
        QVERIFY(!t.form->prohoditchb()->isChecked());
        QCOMPARE(glob.o, 1);
    }

    void randomOrderNeverEndsByItself()
    {
        Run t("pes=dog\nkocka=cat\n", "nahodnechb=1\n");
        t.seams.replies.clear();
        int seeds = 0;
        platform::seams().randomize = [&seeds] { ++seeds; };
        platform::seams().random = [](int bound) { return bound - 1; };
        t.pressStart();
        QCOMPARE(seeds, 1);
        QCOMPARE(t.form->pozicehl()->text(), QString("2"));
        for (int i = 0; i < 5; ++i)
            t.answer("x");
        QVERIFY(t.form->testbezi());
        QCOMPARE(seeds, 1);
        QCOMPARE(t.form->hodnocenihl()->text(), QString("-150"));
        // Clearing the option lets the test run on in order to its end.
        platform::seams().random = [](int) { return 0; };
        t.answer("x");
        QCOMPARE(t.form->pozicehl()->text(), QString("1"));
        t.form->nahodnechb()->setChecked(false);
        t.answer("dog");
        QCOMPARE(t.form->pozicehl()->text(), QString("2"));
        t.answer("cat");
        QVERIFY(!t.form->testbezi());
    }

    void otherKeysAndIdleEnterChangeNothing()
    {
        Run t("pes=dog\nkocka=cat\n");
        t.answer("dog");
        QCOMPARE(t.form->pozicehl()->text(), QString());
        t.pressStart();
        t.form->prekladle()->setText("dog");
        QTest::keyRelease(t.form->prekladle(), Qt::Key_Tab);
        QTest::keyRelease(t.form->prekladle(), Qt::Key_A);
        QCOMPARE(t.form->pozicehl()->text(), QString("1"));
        QTest::keyClick(t.form->prekladle(), Qt::Key_Enter);
        QCOMPARE(t.form->pozicehl()->text(), QString("2"));
    }

    void heldEnterGivesOneAnswer_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QString>("marked");
        QTest::addRow("0.9 s, no pair marked") << 27 << "none";
        QTest::addRow("2 s, every fourth pair marked") << 60 << "some";
        QTest::addRow("1 s, every pair marked") << 30 << "all";
        QTest::addRow("pressed and released") << 0 << "none";
    }
    void heldEnterGivesOneAnswer()
    {
        QFETCH(int, pairs);
        QFETCH(QString, marked);
        Run t("pes=dog\nkocka=cat\nkun=horse\n", "testzchybchb=1\n");
        t.pressStart();
        QCOMPARE(QApplication::focusWidget(), t.form->prekladle());
        t.form->prekladle()->setText("x");
        const ulong last = holdKey(Qt::Key_Return, 1000, pairs, marked);
        // The press answered; the key still down answers nothing more.
        QCOMPARE(t.values(), (QStringList { "2", "1", "3", "67" }));
        QCOMPARE(t.form->sb2()->currentMessage(), QStringLiteral("zadáno: x"));
        sendKey(QEvent::KeyRelease, Qt::Key_Return, last + 40);
        QCOMPARE(t.values(), (QStringList { "2", "1", "3", "67" }));
        QCOMPARE(t.form->prekladle()->text(), QString());
        QVERIFY(t.seams.boxes.isEmpty());
    }

    // Held over the last question, Enter ends the test at its press and asks
    // about the error test once, however long it stays down.
    void heldEnterEndsTheTestOnceAndAsksOnce()
    {
        Run t("pes=dog\n", "testzchybchb=1\n");
        t.seams.replies = { QMessageBox::No };
        t.pressStart();
        t.form->prekladle()->setText("x");
        const ulong last = holdKey(Qt::Key_Return, 5000, 30, "none");
        QVERIFY(!t.form->testbezi());
        sendKey(QEvent::KeyRelease, Qt::Key_Return, last + 40);
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).text, QStringLiteral("Uložit test z chyb ?"));
        QCOMPARE(t.values(), (QStringList { "1", "1", "1", "0" }));
    }

    // Letters struck after Enter belong to the next question however soon
    // they follow it, and the answer is what was typed before it.
    void lettersAfterEnterBelongToTheNextQuestion_data()
    {
        QTest::addColumn<int>("pause");
        QTest::addRow("at once") << 0;
        QTest::addRow("10 ms") << 10;
        QTest::addRow("50 ms") << 50;
        QTest::addRow("150 ms") << 150;
    }
    void lettersAfterEnterBelongToTheNextQuestion()
    {
        QFETCH(int, pause);
        Run t("a=b\nc=d\ne=f\ng=h\n");
        t.pressStart();
        ulong time = 1000;
        strike(Qt::Key_B, time);
        strike(Qt::Key_Return, time += 40);
        QTest::qWait(pause);
        strike(Qt::Key_X, time += 40 + pause);
        QCOMPARE(t.values(), (QStringList { "2", "0", "4", "100" }));
        QCOMPARE(t.form->originall()->text(), QStringLiteral("c"));
        QCOMPARE(t.form->prekladle()->text(), QStringLiteral("x"));
        QCOMPARE(t.form->sb2()->currentMessage(), QString());
        // The letter typed after the answer is the next answer.
        strike(Qt::Key_Return, time += 40);
        QCOMPARE(t.values(), (QStringList { "3", "1", "4", "75" }));
        QCOMPARE(t.form->sb2()->currentMessage(), QStringLiteral("zadáno: x"));
    }

    // A fluent typist: three answers struck one after another, 20 ms apart.
    void threeAnswersTypedInOneGo()
    {
        Run t("a=b\nc=d\ne=f\ng=h\n");
        t.pressStart();
        ulong time = 1000;
        for (int key : { Qt::Key_B, Qt::Key_Return, Qt::Key_D, Qt::Key_Return, Qt::Key_F,
                 Qt::Key_Return })
            strike(key, time += 20);
        QCOMPARE(t.values(), (QStringList { "4", "0", "4", "100" }));
        QCOMPARE(t.form->originall()->text(), QStringLiteral("g"));
        QCOMPARE(t.form->prekladle()->text(), QString());
        QCOMPARE(t.form->sb2()->currentMessage(), QString());
    }

    // Two quick presses are two answers.
    void quickSecondPressIsAnAnswerOfItsOwn()
    {
        Run t("pes=dog\nkocka=cat\nkun=horse\n");
        t.pressStart();
        for (ulong time : { 1000, 1080 })
            strike(Qt::Key_Return, time);
        QCOMPARE(t.values(), (QStringList { "3", "2", "3", "33" }));
    }

    // Enter presses the focused start button; held on, it neither answers
    // the first question nor presses again.
    void enterOnTheFocusedStartButton()
    {
        Run t("pes=dog\nkocka=cat\n");
        QTest::mouseClick(t.form->startb(), Qt::LeftButton);
        QTest::mouseClick(t.form->startb(), Qt::LeftButton);
        t.form->startb()->setFocus();
        QCOMPARE(QApplication::focusWidget(), t.form->startb());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(t.form->testbezi());
        QCOMPARE(QApplication::focusWidget(), t.form->prekladle());
        QTest::mouseClick(t.form->startb(), Qt::LeftButton);
        QVERIFY(!t.form->testbezi());

        t.form->startb()->setFocus();
        // The press starts the test and the focus moves to the answer field,
        // which gets the held key's pairs and its release.
        const ulong last = holdKey(Qt::Key_Return, 3000, 20, "none");
        sendKey(QEvent::KeyRelease, Qt::Key_Return, last + 40);
        QVERIFY(t.form->testbezi());
        QCOMPARE(t.values(), (QStringList { "1", "0", "2", "100" }));
    }

    void enterHeldOnTheStartButtonPressesItOnce()
    {
        Run t("pes=dog\n");
        QFile::remove(t.folder() + "slova.txt");
        t.form->startb()->setFocus();
        const ulong last = holdKey(Qt::Key_Return, 3000, 20, "some");
        sendKey(QEvent::KeyRelease, Qt::Key_Return, last + 40);
        QCOMPARE(t.seams.boxes.size(), 1);
        QVERIFY(t.seams.boxes.at(0).text.startsWith("Vybraný slovník nebyl nalezen"));
    }

    void enterThatClosedAMessageBoxIsNoAnswer()
    {
        Run t("pes=dog=chybi.png\nkocka=cat\n", "poznavackachb=1\n");
        t.pressStart();
        QCOMPARE(t.seams.boxes.size(), 1); // the missing picture's warning
        // Enter pressed in the box closed it; its release reaches the answer field.
        QTest::keyRelease(t.form->prekladle(), Qt::Key_Return);
        QCOMPARE(t.values(), (QStringList{"1", "0", "2", "100"}));
        t.answer("dog");
        QCOMPARE(t.values(), (QStringList{"2", "0", "2", "100"}));
    }

    void stopWithErrorsOffersToSave()
    {
        Run t("pes=dog\nkocka=cat\nkun=horse\n", "testzchybchb=1\nchybynakonecchb=1\n");
        t.seams.saveAnswer = t.folder() + "znovu.txt";
        t.pressStart();
        t.answer("a");
        t.answer("b");
        t.pressStart();
        QVERIFY(!t.form->testbezi());
        QCOMPARE(t.values(), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(t.form->startb()->text(), QString("start"));
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(readFile(t.folder() + "znovu.txt"), QByteArray("\xEF\xBB\xBFpes=dog\r\nkocka=cat\r\n"));
        t.verifyFreshStart(3);
    }

    void cancelledSaveDialogWritesNothing()
    {
        Run t("pes=dog\n", "testzchybchb=1\n");
        t.seams.saveAnswer.clear();
        t.pressStart();
        t.answer("x");
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.saveDialogFolders.size(), 1);
        t.verifyFreshStart(1);
    }

    void unwritableErrorTestStillEndsTheTest_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("test ends") << false;
        QTest::newRow("test stopped") << true;
    }
    void unwritableErrorTestStillEndsTheTest()
    {
        QFETCH(bool, stopped);
        Run t("pes=dog\nkocka=cat\n", "testzchybchb=1\n");
        QDir().mkpath(t.folder() + "slozka.txt");
        t.seams.saveAnswer = t.folder() + "slozka.txt"; // a folder: cannot be written
        t.pressStart();
        t.answer("x");
        if (stopped)
            t.pressStart();
        else
            t.answer("x");
        QCOMPARE(t.seams.boxes.size(), 2);
        QCOMPARE(t.seams.boxes.at(1).icon, QMessageBox::Critical);
        QVERIFY(t.seams.boxes.at(1).text.contains("slozka.txt"));
        QVERIFY(!t.form->testbezi());
        QCOMPARE(t.form->startb()->text(), QString("start"));
        QVERIFY(t.form->filescb()->isEnabled());
        QCOMPARE(t.values(), stopped ? (QStringList{"0", "0", "0", "0"})
                                     : (QStringList{"2", "2", "2", "0"}));
        t.verifyFreshStart(2);
    }

    // The save dialog lists sizes, dates and folders, and names its columns,
    // in the interface language, whatever the system's locale; its columns
    // show their captions and entries whole.
    void saveDialogSpeaksTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("header");
        QTest::newRow("Czech") << "Czech" << QLocale(QLocale::Czech) << "4 bajty"
                               << "Složka"
                               << "Velikost";
        QTest::newRow("English") << "English" << QLocale(QLocale::English) << "4 bytes"
                                 << "Folder"
                                 << "Size";
    }
    void saveDialogSpeaksTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QLocale, locale);
        QFETCH(QString, size);
        QFETCH(QString, folder);
        QFETCH(QString, header);
        const auto realSaveDialog = platform::seams().saveFileName;
        Run t("pes=dog\n", "testzchybchb=1\n", true);
        platform::seams().saveFileName = realSaveDialog;
        const QString existing = t.folder() + "stary.txt";
        writeFile(existing, "a=b\n");
        QDir(t.folder()).mkdir("slozka");
        const QDateTime changed(QDate(2026, 12, 13), QTime(9, 5, 3));
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::ReadWrite)
                && file.setFileTime(changed, QFileDevice::FileModificationTime));
        }
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        t.chooseLanguage(language);
        t.showTab(t.form->testts());

        QStringList shown;
        QStringList columnsCut;
        QTimer::singleShot(0, [&] {
            QFileDialog *dialog = shownModal<QFileDialog>();
            QVERIFY(dialog);
            auto *view = dialog->findChild<QTreeView *>("treeView");
            auto *files = dialog->findChild<QFileSystemModel *>();
            QVERIFY(view && files);
            // The folder is listed in the background.
            QModelIndex row;
            QVERIFY(QTest::qWaitFor([&] {
                const QModelIndex source = files->index(existing);
                row = view->model()->index(source.row(), 0, view->rootIndex());
                return source.isValid() && row.isValid()
                    && row.data().toString() == QStringLiteral("stary.txt");
            }));
            const QModelIndex folder = view->model()->index(
                files->index(t.folder() + "slozka").row(), 2, view->rootIndex());
            shown = QStringList { row.siblingAtColumn(1).data().toString(),
                row.siblingAtColumn(3).data().toString(), folder.data().toString(),
                view->model()->headerData(1, Qt::Horizontal).toString() };
            // Every column is as wide as its caption and its entries need.
            QHeaderView *header = view->header();
            const auto cutShort = [&] {
                QStringList cut;
                for (int column = 0; column < header->count(); ++column) {
                    const int needed = std::max(header->sectionSizeHint(column),
                        column == 0 ? 0 : static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column));
                    if (header->sectionSize(column) < needed)
                        cut << QStringLiteral("%1: %2 < %3")
                                   .arg(view->model()->headerData(column, Qt::Horizontal)
                                           .toString())
                                   .arg(header->sectionSize(column))
                                   .arg(needed);
                }
                return cut;
            };
            // The columns settle after the dialog shows; what is cut then stays cut.
            if (!QTest::qWaitFor([&] { return cutShort().isEmpty(); }, 2000))
                columnsCut = cutShort();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        t.pressStart();
        t.answer("x");
        QCOMPARE(shown,
            QStringList({ size, locale.toString(changed, QLocale::ShortFormat), folder, header }));
        QCOMPARE(columnsCut, QStringList());
    }

    // Saving the error test over an existing dictionary asks first (the save
    // dialog's own question): No keeps the file and the dialog open, Yes
    // replaces the file.
    void savingOverAFileAsksFirst_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addRow("No keeps the file") << false;
        QTest::addRow("Yes replaces it") << true;
    }
    void savingOverAFileAsksFirst()
    {
        QFETCH(bool, replace);
        SavingOverAFile scene;
        Run &t = scene.t;
        const QString &existing = scene.existing;

        QString question;
        bool dialogStayed = false;
        // The question box and the save dialog, answered as the learner does.
        QTimer::singleShot(0, [&] {
            QFileDialog *dialog = shownModal<QFileDialog>();
            QVERIFY(dialog);
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(name);
            QTimer::singleShot(0, [&] {
                QMessageBox *box = shownModal<QMessageBox>();
                QVERIFY(box);
                question = box->text();
                QTest::mouseClick(
                    box->button(replace ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
            });
            name->setFocus();
            QTest::keyClicks(name, "stary.txt");
            QTest::keyClick(name, Qt::Key_Return);
            dialogStayed = dialog->isVisible();
            if (dialogStayed)
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        t.pressStart();
        t.answer("x");
        QVERIFY2(question.contains("stary.txt"), qPrintable(question));
        QCOMPARE(dialogStayed, !replace);
        QCOMPARE(readFile(existing),
            replace ? QByteArray("\xEF\xBB\xBFpes=dog\r\n") : QByteArray("kun=horse\n"));
        QVERIFY(!t.form->testbezi());
    }

    // Enter held in the save dialog over an existing file: the dialog asks
    // once whether to replace it, and the held key answers nothing. Held on
    // the question itself, the key answers it once ("No", its default) and
    // does not save again behind it.
    void heldEnterAsksOnceAndSavesOnce_data()
    {
        QTest::addColumn<bool>("onTheQuestion");
        QTest::addRow("held from the file name") << false;
        QTest::addRow("held on the question") << true;
    }
    void heldEnterAsksOnceAndSavesOnce()
    {
        QFETCH(bool, onTheQuestion);
        SavingOverAFile scene;
        Run &t = scene.t;
        const QString &existing = scene.existing;

        // Each question the dialog asks is counted; any after the first is
        // closed at once, so a failing case ends.
        struct Questions : QObject
        {
            int shown = 0;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *box = qobject_cast<QMessageBox *>(watched);
                // A box is told more than once that it shows.
                if (!box || event->type() != QEvent::Show || box->property("counted").toBool())
                    return false;
                box->setProperty("counted", true);
                if (++shown > 1)
                    QTimer::singleShot(0, box, &QDialog::reject);
                return false;
            }
        } questions;
        qApp->installEventFilter(&questions);

        bool openAfterHold = false;
        bool dialogOpenAfterHold = false;
        QTimer::singleShot(0, [&] {
            QFileDialog *dialog = shownModal<QFileDialog>();
            QVERIFY(dialog);
            // A dialog that is never closed ends the case rather than the run.
            QTimer::singleShot(20000, dialog, &QDialog::reject);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(name);
            name->setFocus();
            QTest::keyClicks(name, "stary.txt");
            QTimer::singleShot(0, [&] {
                QMessageBox *box = shownModal<QMessageBox>();
                QVERIFY(box);
                QVERIFY(QTest::qWaitForWindowActive(box));
                // Offscreen, the box keeps the focus itself until a button takes it.
                QWidget *focused = box->focusWidget() ? box->focusWidget() : box;
                if (onTheQuestion) {
                    // A press of its own on the question: "No".
                    sendKey(QEvent::KeyPress, Qt::Key_Return, 3000, false, focused);
                    return;
                }
                // The key pressed in the file name stays down over the question.
                keepHolding(focused, Qt::Key_Return, 1000, 20);
                openAfterHold = box->isVisible();
                if (openAfterHold)
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            });
            sendKey(QEvent::KeyPress, Qt::Key_Return, 1000, false, name);
            if (!onTheQuestion)
                return;
            // Back in the dialog, the key pressed on the question stays down.
            keepHolding(dialog->focusWidget(), Qt::Key_Return, 3000, 20);
            dialogOpenAfterHold = dialog->isVisible();
            if (dialogOpenAfterHold)
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        t.pressStart();
        t.answer("x");
        qApp->removeEventFilter(&questions);
        QCOMPARE(questions.shown, 1);
        QVERIFY(!t.form->testbezi());
        if (onTheQuestion) {
            QVERIFY(dialogOpenAfterHold);
            QCOMPARE(readFile(existing), QByteArray("kun=horse\n"));
        } else {
            QVERIFY(openAfterHold);
            QCOMPARE(readFile(existing), QByteArray("\xEF\xBB\xBFpes=dog\r\n"));
        }
    }

    void refusedStarts_data()
    {
        QTest::addColumn<QByteArray>("dictionary");
        QTest::addColumn<QString>("dictionaryName");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray("a=b\n") << "jiny.txt"
                                 << QStringLiteral("Vybraný slovník nebyl nalezen v umístění: %1jiny.txt");
        QTest::newRow("badly formed") << QByteArray("a=b\nab\n") << "slova.txt"
                                      << QStringLiteral("%1slova.txt- Vybraný slovník nemá správný formát.");
        QTest::newRow("without lines") << QByteArray() << "slova.txt"
                                       << QStringLiteral("%1slova.txt- Vybraný slovník nemá správný formát.");
    }
    void refusedStarts()
    {
        QFETCH(QByteArray, dictionary);
        QFETCH(QString, dictionaryName);
        QFETCH(QString, message);
        Run t(dictionary);
        glob.cfile = dictionaryName;
        t.form->sb1()->showMessage("old");
        t.pressStart();
        QVERIFY(!t.form->testbezi());
        QCOMPARE(t.form->sb1()->currentMessage(), QString());
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).text, message.arg(t.folder()));
        QCOMPARE(t.seams.boxes.at(0).title, QStringLiteral("chyba"));
        QCOMPARE(t.seams.boxes.at(0).icon, QMessageBox::Critical);
        QCOMPARE(t.form->startb()->text(), QString("start"));
    }

    void missingFeedbackFileKeepsThePicture()
    {
        Run t("pes=dog\nkocka=cat\nkun=horse\n");
        QFile::remove(t.folder() + "no.gif");
        writeFile(t.folder() + "endno.gif", "not a picture");
        t.pressStart();
        t.answer("dog");
        QCOMPARE(movieName(t.form.get()), QString("yes.gif"));
        t.answer("x");
        QCOMPARE(movieName(t.form.get()), QString("yes.gif"));
        t.answer("horse");
        QVERIFY(!t.form->testbezi());
        QCOMPARE(movieName(t.form.get()), QString("yes.gif"));
    }

    void languageSwitchDuringATestKeepsTheStopCaption()
    {
        Run t("pes=dog\nkocka=cat\n");
        QDir().mkpath(t.folder() + "lng");
        QVERIFY(QFile::copy(MOPIK_SOURCE_DIR "/app/lng/English.lng", t.folder() + "lng/English.lng"));
        dm->LangManEngine1->refreshLanguages();
        t.pressStart();
        QVERIFY(dm->LangManEngine1->setCurrentLanguage("English"));
        QCOMPARE(t.form->startb()->text(), lexikon(17));
        t.pressStart();
        QCOMPARE(t.form->startb()->text(), lexikon(16));
        QVERIFY(dm->LangManEngine1->setCurrentLanguage("Czech"));
        QCOMPARE(t.form->startb()->text(), QStringLiteral("start"));
    }

    void pictureQuiz()
    {
        Run t("pes=dog=pes.png\nkocka=cat=chybi.png\nkun=horse\nmys=mouse=mys.png\n",
              "poznavackachb=1\n");
        QVERIFY(savePicture(t.folder() + "slova/pes.png", 40, 20));
        QVERIFY(savePicture(t.folder() + "slova/mys.png", 10, 30));
        t.pressStart();
        // One picture is missing: a warning, then the test runs.
        QCOMPARE(t.seams.boxes.size(), 1);
        QCOMPARE(t.seams.boxes.at(0).text, QStringLiteral("Je zapnutá poznávačka ale některé soubory chybí, zkuste test opravit nebo přeinstalovat."));
        QVERIFY(t.form->testbezi());
        QVERIFY(imagef->isVisible());
        QCOMPARE(imagef->jvi->Picture().Width(), 40);
        QCOMPARE(t.form->originall()->text(), QStringLiteral("co je na obrázku?"));

        // The picture window sits right of the main window, which moves to the left edge.
        const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
        QCOMPARE(t.form->frameGeometry().left(), 0);
        // Outer bounds, frame included.
        QCOMPARE(imagef->frameGeometry().left(), t.form->frameGeometry().width() + 1);
        QCOMPARE(imagef->frameGeometry().top(), 0);
        QCOMPARE(imagef->frameGeometry().width(), screen.width() - t.form->frameGeometry().width() - 1);
        QCOMPARE(imagef->frameGeometry().height(), screen.height() - 30);

        t.answer("dog");
        // The next picture is missing: question and picture stay as they were.
        QCOMPARE(t.form->originall()->text(), QStringLiteral("co je na obrázku?"));
        QCOMPARE(imagef->jvi->Picture().Width(), 40);
        t.answer("cat");
        // A line without a picture field asks its text; the window keeps its picture.
        QCOMPARE(t.form->originall()->text(), QString("kun"));
        QVERIFY(imagef->isVisible());
        t.answer("horse");
        QCOMPARE(imagef->jvi->Picture().Width(), 10);
        t.answer("mouse");
        QVERIFY(!t.form->testbezi());
        QVERIFY(!imagef->isVisible());
    }

    void stopHidesThePictureWindow()
    {
        Run t("pes=dog=pes.png\n", "poznavackachb=1\n");
        QVERIFY(savePicture(t.folder() + "slova/pes.png", 40, 20));
        t.pressStart();
        QVERIFY(imagef->isVisible());
        t.pressStart();
        QVERIFY(!imagef->isVisible());
        QVERIFY(t.seams.boxes.isEmpty());
    }

    void swappingKeepsThePictureQuestion()
    {
        Run t("pes=dog=pes.png\nkocka=cat\n", "poznavackachb=1\n");
        QVERIFY(savePicture(t.folder() + "slova/pes.png", 40, 20));
        t.pressStart();
        t.form->pc1()->setCurrentWidget(t.form->nstavenits());
        QTest::mouseClick(t.form->prohoditchb(), Qt::LeftButton);
        QVERIFY(t.form->prohoditchb()->isChecked());
        QCOMPARE(t.form->originall()->text(), QStringLiteral("co je na obrázku?"));
        t.answer("pes");
        QCOMPARE(t.form->pocetchybhl()->text(), QString("0"));
        QCOMPARE(t.form->originall()->text(), QString("cat"));
    }

    // A quiz started again takes the memory the last start gave back, rather
    // than new pages from the system, each of which is faulted in.
    void restartedQuizReusesItsMemory()
    {
        if (!pageFaultsShowOurMemory)
            QSKIP("the address sanitizer's allocator takes fresh pages for what is freed and "
                  "allocated again");
        constexpr int lines = 30000;
        QByteArray dictionary;
        for (int i = 0; i < lines; ++i)
            dictionary += "slovo" + QByteArray::number(i) + "=word=obr" + QByteArray::number(i)
                + ".png\r\n";
        Run t(dictionary, "poznavackachb=1\n");
        QVERIFY(savePicture(t.folder() + "slova/obr0.png", 8, 8));
        for (int i = 1; i < lines; ++i)
            writeFile(t.folder() + QStringLiteral("slova/obr%1.png").arg(i), QByteArray());
        long before = 0;
        for (int start = 0; start < 3; ++start) {
            before = minorPageFaults();
            t.pressStart();
            QVERIFY(t.form->testbezi());
            QVERIFY(t.seams.boxes.isEmpty());
            if (start < 2)
                t.pressStart();
        }
        // About 1 MB (300 pages) and more is taken at each start.
        QCOMPARE_LT(minorPageFaults() - before, 100);
    }

    void brokenQuizPictureIsReported()
    {
        Run t("pes=dog=pes.png\nkocka=cat=kocka.png\nkun=horse=kun.png\n", "poznavackachb=1\n");
        writeFile(t.folder() + "slova/pes.png", "not a picture");
        QVERIFY(savePicture(t.folder() + "slova/kocka.png", 40, 20));
        writeFile(t.folder() + "slova/kun.png", "not a picture");
        QTest::mouseClick(t.form->startb(), Qt::LeftButton);
        QCOMPARE(t.seams.boxes.size(), 1);
        QVERIFY(t.form->testbezi());
        QCOMPARE(t.form->originall()->text(), QString());
        t.answer("dog");
        QCOMPARE(t.form->originall()->text(), QStringLiteral("co je na obrázku?"));
        // The next picture is broken: reported, and the answer's step is done
        // whole, as for a missing picture.
        t.answer("x");
        QCOMPARE(t.seams.boxes.size(), 2);
        QCOMPARE(t.form->originall()->text(), QStringLiteral("co je na obrázku?"));
        QCOMPARE(imagef->jvi->Picture().Width(), 40);
        QCOMPARE(t.form->prekladle()->text(), QString());
        QCOMPARE(t.values(), (QStringList{"3", "1", "3", "67"}));
    }

    void shippedAnimationsPlay()
    {
        // The build draws the four animations next to the program.
        for (const char *name : {"yes.gif", "no.gif", "endyes.gif", "endno.gif"}) {
            QMovie movie(QCoreApplication::applicationDirPath() + '/' + QLatin1String(name));
            QVERIFY2(movie.isValid(), name);
            QVERIFY2(movie.frameCount() > 1, name);
            QVERIFY(movie.jumpToFrame(0));
            QCOMPARE(movie.currentImage().size(), QSize(48, 48));
        }
    }

    void closingDuringATestWritesSettingsWithoutAsking()
    {
        Run t("pes=dog\nkocka=cat\n", "testzchybchb=1\n");
        t.pressStart();
        t.answer("x");
        t.close();
        QVERIFY(t.seams.boxes.isEmpty());
        QVERIFY(readFile(t.ini()).contains("testzchybchb=1"));
    }
};

QTEST_MAIN(TestTestEngine)
#include "tst_testengine.moc"
