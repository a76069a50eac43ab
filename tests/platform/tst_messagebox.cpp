// The program's message box as the learner meets it: the window manager
// offers only what works, a box of a window not shown yet is centred on the
// screen, and a key held over the window that opened the box cannot answer it.

#include "seams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

void sendKey(QWidget *target, QEvent::Type type, int key, ulong time, bool repeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier,
        key == Qt::Key_Return ? QStringLiteral("\r") : QString(), repeat);
    event.setTimestamp(time);
    QApplication::sendEvent(target, &event);
}

// Runs `work` on the box once it is shown and active.
void whenBoxShows(std::function<void(QMessageBox *)> work)
{
    QTimer::singleShot(0, [work] {
        QMessageBox *box = nullptr;
        QVERIFY(QTest::qWaitFor([&box] {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->isVisible();
        }));
        QVERIFY(QTest::qWaitForWindowActive(box));
        work(box);
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offersNeitherMinimiseNorMaximise()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Qt::WindowFlags flags;
        whenBoxShows([&flags](QMessageBox *box) {
            flags = box->windowFlags();
            box->reject();
        });
        platform::messageBox(&window, QMessageBox::Critical, "chyba", "text");
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    void boxOfAWindowNotShownIsCentred()
    {
        QWidget hidden;
        hidden.move(0, 0);
        QPoint centre;
        QWidget *parent = &hidden;
        whenBoxShows([&centre, &parent](QMessageBox *box) {
            centre = box->frameGeometry().center();
            parent = box->parentWidget();
            box->reject();
        });
        platform::messageBox(&hidden, QMessageBox::Critical, "chyba", "settings unreadable");
        QCOMPARE(parent, nullptr);
        const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((centre - screen).manhattanLength() < 40,
            qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
    }

    // Enter held down before the box came: its release/press pairs, marked
    // as repeats or not, and its release leave the box open; the learner's
    // next press answers it.
    void heldKeyDoesNotAnswer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("marked");
        QTest::addRow("Enter, pairs unmarked") << int(Qt::Key_Return) << false;
        QTest::addRow("Enter, pairs marked") << int(Qt::Key_Return) << true;
        QTest::addRow("Space") << int(Qt::Key_Space) << false;
        QTest::addRow("Esc") << int(Qt::Key_Escape) << false;
    }
    void heldKeyDoesNotAnswer()
    {
        QFETCH(int, key);
        QFETCH(bool, marked);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        bool openAfterHold = false;
        whenBoxShows([&](QMessageBox *box) {
            // A box that is never answered ends the case rather than the run.
            QTimer::singleShot(5000, box, &QDialog::reject);
            // Offscreen, the box keeps the focus itself until a button takes it.
            QWidget *focused = box->focusWidget() ? box->focusWidget() : box;
            ulong time = 2000;
            for (int i = 0; i < 10; ++i, time += 33) {
                sendKey(focused, QEvent::KeyRelease, key, time, marked);
                sendKey(focused, QEvent::KeyPress, key, time, marked);
            }
            sendKey(focused, QEvent::KeyRelease, key, time + 10);
            QTest::qWait(50);
            openAfterHold = box->isVisible();
            if (openAfterHold) {
                sendKey(focused, QEvent::KeyPress, Qt::Key_Return, time + 500);
                sendKey(focused, QEvent::KeyRelease, Qt::Key_Return, time + 600);
            }
        });
        const auto answer = platform::messageBox(&window, QMessageBox::Question, "otázka",
            "Uložit test z chyb ?", QMessageBox::Yes | QMessageBox::No);
        QVERIFY(openAfterHold);
        QCOMPARE(answer, QMessageBox::Yes);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
