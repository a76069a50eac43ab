// The kit's form: its events, each run once where it should, the close
// actions, the placement at the first showing, and failing handlers.

#include "testseams.h"
#include "vform.h"

#include <QPointer>
#include <QtTest>

// Exercises the form class through its event handlers and window behaviour under the Qt Test
// runner. Each test slot builds its own forms, assigns handler lambdas that log or count into
// local variables, drives showing, closing, creating or destroying, and then checks what the
// handlers recorded. Data-driven slots pair a _data function that adds named columns and rows,
// which QFETCH reads back by the same names. Tests that read geometry first wait for the window to
// be exposed, since the window system settles placement and frame sizes only after the window is
// shown. TestSeams records the message boxes that are shown, and seams.boxes reads them back, so a
// failing handler is checked without a real dialog.
class TestForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the action the close handler picks and whether the form should afterwards
    // still be visible and still exist: caNone leaves it shown, caHide only hides it and caFree
    // deletes it.
    void closeActions_data()
    {
        QTest::addColumn<TCloseAction>("action");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("exists");
        QTest::newRow("none") << TCloseAction::caNone << true << true;
        QTest::newRow("hide") << TCloseAction::caHide << false << true;
        QTest::newRow("free") << TCloseAction::caFree << false << false;
    }

    void closeActions()
    {
        QFETCH(TCloseAction, action);
        QFETCH(bool, visible);
        QFETCH(bool, exists);
        // The QPointer turns null once the form is deleted, which is how the caFree row is told
        // apart from the others, and it makes the final delete do nothing when the form is already
        // gone.
        QPointer<TForm> form = new TForm;
        QStringList log;
        // The handler first checks that caHide is offered as the default action, then overrides it
        // with the row's choice through the reference.
        form->OnClose = [&](QObject *, TCloseAction &a) {
            QCOMPARE(a, TCloseAction::caHide);
            a = action;
        };
        form->OnHide = [&](QObject *) { log << "hide"; };
        form->OnDestroy = [&](QObject *) { log << "destroy"; };
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->close();
        // Flushing posted DeferredDelete events lets any deletion the close queued happen now;
        // without this the "free" row would still find the form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!form.isNull(), exists);
        if (form)
            QCOMPARE(form->isVisible(), visible);
        // A hidden form must have fired OnHide and a deleted one OnDestroy, so each log entry
        // mirrors the row's expected state.
        QCOMPARE(log.contains("hide"), !visible);
        QCOMPARE(log.contains("destroy"), !exists);
        delete form;
    }

    void createAndDestroyRunOnce()
    {
        int created = 0, destroyed = 0;
        {
            TForm form;
            form.OnCreate = [&](QObject *) { ++created; };
            form.OnDestroy = [&](QObject *) { ++destroyed; };
            // A second DoCreate must not fire OnCreate again.
            form.DoCreate();
            form.DoCreate();
            // The explicit DoDestroy fires OnDestroy; leaving the scope destroys the form again,
            // and the count of 1 checked below shows that second pass stays silent.
            form.DoDestroy();
        }
        QCOMPARE(created, 1);
        QCOMPARE(destroyed, 1);
    }

    void placementAtTheFirstShowing_data()
    {
        QTest::addColumn<TPosition>("position");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<QString>("centredOn");
        QTest::newRow("designed") << TPosition::poDesigned << false << "";
        QTest::newRow("screen") << TPosition::poScreenCenter << false << "screen";
        QTest::newRow("owner form") << TPosition::poOwnerFormCenter << true << "owner";
    }

    void placementAtTheFirstShowing()
    {
        QFETCH(TPosition, position);
        QFETCH(bool, owned);
        QFETCH(QString, centredOn);
        TForm owner;
        owner.SetBoundsRect(TRect::bounds(100, 100, 400, 300));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Only the "owner form" row gives the form an owner, which poOwnerFormCenter centres on.
        TForm form(owned ? &owner : nullptr);
        form.SetPosition(position);
        form.SetBoundsRect(TRect::bounds(7, 9, 200, 100));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The reference area is the owner's frame for the owner row and the whole screen
        // otherwise; the poDesigned row does not use it.
        const QRect area = centredOn == "owner" ? owner.frameGeometry() : form.screen()->geometry();
        const QPoint centre = form.frameGeometry().center();
        // The frame a window manager adds is not known before the first
        // showing, so the centre may be off by half of it.
        const QSize frame = form.frameGeometry().size() - form.geometry().size();
        if (centredOn.isEmpty()) {
            QCOMPARE(form.BoundsRect().Left, 7);
        } else {
            // Example: a frame 10 pixels wider than the client area lets the centres differ
            // horizontally by up to 1 + 5 = 6 pixels.
            QVERIFY(qAbs(centre.x() - area.center().x()) <= 1 + frame.width() / 2);
            QVERIFY(qAbs(centre.y() - area.center().y()) <= 1 + frame.height() / 2);
        }
        // Only the first showing places the form.
        form.hide();
        form.SetBoundsRect(TRect::bounds(3, 4, 200, 100));
        form.show();
        // Bounds set while hidden survive the next show, so Left stays 3 in every row, the centred
        // ones included.
        QCOMPARE(form.BoundsRect().Left, 3);
    }

    void centredFormStaysOnTheScreen_data()
    {
        QTest::addColumn<QRect>("ownerBounds");
        QTest::addColumn<QSize>("size");
        // Offsets from the right and bottom edges of the screen's available
        // area, so the rows hold on any size of screen.
        QTest::newRow("owner at the right edge") << QRect(-200, 100, 200, 300) << QSize(300, 100);
        QTest::newRow("owner at the bottom edge") << QRect(100, -150, 300, 150) << QSize(200, 250);
        QTest::newRow("owner past the bottom right corner")
            << QRect(-100, -100, 200, 200) << QSize(300, 300);
    }

    void centredFormStaysOnTheScreen()
    {
        QFETCH(QRect, ownerBounds);
        QFETCH(QSize, size);
        TForm owner;
        const QRect area = owner.screen()->availableGeometry();
        // Translating by right + 1 and bottom + 1 turns the offsets into places relative to the
        // bottom-right corner; for example QRect(-100, -100, 200, 200) straddles that corner with
        // three quarters of it off the area, and a 300x300 form centred on it would spill further,
        // yet its frame must end up inside the area.
        ownerBounds.translate(area.right() + 1, area.bottom() + 1);
        owner.SetBoundsRect(TRect::fromQRect(ownerBounds));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        TForm form(&owner);
        form.SetPosition(TPosition::poOwnerFormCenter);
        form.SetBoundsRect(TRect::bounds(0, 0, size.width(), size.height()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The failure message prints the frame's position and size, so a failing row shows where
        // the form ended up.
        QVERIFY2(area.contains(form.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(form.frameGeometry().x())
                           .arg(form.frameGeometry().y())
                           .arg(form.frameGeometry().width())
                           .arg(form.frameGeometry().height())));
    }

    void failingHandlerIsShownAndTheFormGoesOn()
    {
        TestSeams seams;
        TForm form;
        form.OnShow = [](QObject *) { throw std::runtime_error("broken"); };
        form.show();
        // The exception must not stop the show: the form is visible and the error's text appears
        // as exactly one recorded message box.
        QVERIFY(form.isVisible());
        QCOMPARE(seams.boxes.size(), 1);
        QCOMPARE(seams.boxes[0].text, QStringLiteral("broken"));
    }

    void windowStates()
    {
        TForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SetWindowState(TWindowState::wsMaximized);
        // QTRY_COMPARE retries until the state matches, because the window system applies
        // maximizing and restoring after the call returns.
        QTRY_COMPARE(form.WindowState(), TWindowState::wsMaximized);
        form.SetWindowState(TWindowState::wsNormal);
        QTRY_COMPARE(form.WindowState(), TWindowState::wsNormal);
    }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"
