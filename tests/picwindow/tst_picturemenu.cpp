// The quiz picture's window offers the picture control's menu for viewing
// only: information, zoom, the JPEG option, copy, save and the editor, which
// opens modal and cannot hand anything back.

#include "imageunit.h"
#include "vImageEdit.h"
#include "vImageZoom.h"
#include "vImprovedComps.h"
#include <QSlider>
#include <QToolButton>

#include "modalform.h"
#include "stylemanager.h"
#include "testfiles.h"
#include "trainer.h"

#include <QAction>
#include <QFileDialog>
#include <QImageReader>
#include <QMenu>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Starts a Trainer, writes a uniform grey 640 x 480 JPEG into the trainer's folder, loads it into
// the picture window and waits until that window is active, so each test begins with the picture
// control ready for mouse clicks. A failed check here leaves only the constructor early; the test
// is already marked failed.
struct PictureWindow
{
    // With `languages`, the program's folder holds the languages it ships.
    explicit PictureWindow(bool languages = false)
    {
        // Called before start(), so the languages are already in the program's folder when the
        // program starts.
        if (languages)
            trainer.shipLanguages();
        trainer.start();
        // The same file is read back byte for byte in savesTheShownPicture, so its name and format
        // are fixed here.
        const QString file = trainer.folder() + QStringLiteral("pes.jpg");
        // One flat colour: after JPEG compression, pixel (10, 10) can still be checked for red 90
        // in editorOpensModalForViewing.
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(QColor(90, 90, 90));
        QVERIFY(img.save(file, "jpeg"));
        // From here the control holds a JPEG of this size, and the menu's information item starts
        // with "JPG: 640 x 480".
        window().ukazobrazek(file);
        // Clicks in openMenu go to the window's handle, so the window must be active and exposed
        // before any test clicks.
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }
    // May be null before the menu has been built, which openMenu allows for.
    QMenu *menu() const { return window().jvi->PopupMenu(); }
    // Right-clicks the centre of jvi. The point is mapped into the window's coordinates because
    // the click is sent to the top-level QWindow. Returns true only if a menu exists and is
    // visible afterwards; callers hide it themselves.
    bool openMenu()
    {
        const QPoint at = window().jvi->mapTo(&window(), window().jvi->rect().center());
        QTest::mouseClick(window().windowHandle(), Qt::RightButton, {}, at);
        return menu() && menu()->isVisible();
    }
    // Reopens the menu on each call, so it works even after an earlier choice closed it. An item
    // that opens a modal form runs that form's loop inside this click, so any whenModalFormOpens
    // handler must be registered before calling choose.
    void choose(QAction *item)
    {
        QVERIFY(openMenu());
        QVERIFY(item->isEnabled());
        QTest::mouseClick(menu(), Qt::LeftButton, {}, menu()->actionGeometry(item).center());
    }

    // window() dereferences trainer.picture without a check, so it is only used after start() has
    // run in the constructor.
    Trainer trainer;
    Timagef &window() const { return *trainer.picture; }
};

} // namespace

// Each slot builds its own PictureWindow, so no window carries over between tests; the two style
// tests reset the application style sheet with a scope guard.
class TestPictureMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sorts the visible, non-separator items into enabled and disabled lists in menu order. The
    // first enabled item is the information line, whose zoom part can vary, so only its prefix is
    // checked. It is then taken out before the rest is compared whole, which checks both the order
    // and the count.
    void rightClickOffersViewingOnly()
    {
        PictureWindow w;
        QVERIFY(w.openMenu());
        QStringList enabled;
        QStringList disabled;
        for (QAction *a : w.menu()->actions())
            if (!a->isSeparator() && a->isVisible())
                (a->isEnabled() ? enabled : disabled).append(a->text());
        QVERIFY(enabled.takeFirst().startsWith(QStringLiteral("JPG: 640 x 480; Lupa: ")));
        QCOMPARE(enabled,
            QStringList({ QStringLiteral("Upravit v novém okně (jas, kontrast)"),
                QStringLiteral("Lupa - do okna"), QStringLiteral("Lupa - přiblížit"),
                QStringLiteral("Lupa - oddálit"), QStringLiteral("Ukládat v JPG formátu"),
                QStringLiteral("Kopírovat"), QStringLiteral("Uložit do souboru...") }));
        QCOMPARE(disabled,
            QStringList({ QStringLiteral("Změnit rozlišení"), QStringLiteral("Vyjmout"),
                QStringLiteral("Vložit"), QStringLiteral("Načíst ze souboru...") }));
        w.menu()->hide();
    }

    // The window's caption stays Czech, like its menu and editor, whichever
    // language the learner chooses.
    void captionIsTheSameInEveryLanguage()
    {
        PictureWindow w(true);
        TForm1 &form = *w.trainer.form;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        w.trainer.chooseLanguage(QStringLiteral("English"));
        // The settings tab switching to English shows that the language change took effect, so the
        // picture caption staying Czech is a real result.
        QCOMPARE(form.pc1()->tabText(1), QStringLiteral("settings"));
        QCOMPARE(w.window().windowTitle(), QStringLiteral("obrázek"));
        QVERIFY(w.openMenu());
        // Tag 2 is the copy item; its caption stays Czech under English as well.
        QCOMPARE(w.window().jvi->FindPopupItem(2)->text(), QStringLiteral("Kopírovat"));
        w.menu()->hide();
        // Switching back checks that the caption also survives a second change.
        w.trainer.chooseLanguage(QStringLiteral("Czech"));
        QCOMPARE(w.window().windowTitle(), QStringLiteral("obrázek"));
    }

    void disabledItemsLookDisabledInTheProgramsStyle()
    {
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite")));
        // The guard clears the style sheet on every exit, including a failed check, so later tests
        // run in the default style.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        PictureWindow w;
        QVERIFY(w.openMenu());
        // Grabbed once while the menu is open; actionGeometry gives rectangles in the menu's own
        // coordinates, the same as the image.
        const QImage shot = w.menu()->grab().toImage();
        // The lightest text pixel of an item's row.
        auto lightest = [&](int tag) {
            const QRect r = w.menu()->actionGeometry(w.window().jvi->FindPopupItem(tag));
            // Starts at 0 and takes the maximum grey over the whole item rectangle, background
            // included, so the result is the brightest pixel of the row.
            int best = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    best = qMax(best, qGray(shot.pixel(x, y)));
            return best;
        };
        const int enabled = lightest(2); // copy
        const int disabled = lightest(1); // cut
        w.menu()->hide();
        // The disabled row must be more than 40 grey levels darker: for example 150 against 200
        // passes, and 170 against 200 fails. The message shows both numbers.
        QVERIFY2(disabled + 40 < enabled,
            qPrintable(QStringLiteral("%1 %2").arg(disabled).arg(enabled)));
    }

    void downPageButtonLooksDownInTheProgramsStyle()
    {
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Golden Graphite")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        PictureWindow w;
        QImage down;
        QImage up;
        // Registered before choose because the editor runs modally inside that click. It grabs
        // both buttons, then Escape closes the editor so the click returns.
        whenModalFormOpens<TvImageEditForm>([&](TvImageEditForm &editor) {
            down = editor.bt1()->grab().toImage();
            up = editor.bt2()->grab().toImage();
            QTest::keyClick(editor.trBrAll(), Qt::Key_Escape);
        });
        w.choose(w.window().jvi->FindPopupItem(22));
        // down stays null if the editor never opened, so this catches an item that did nothing.
        QVERIFY(!down.isNull());
        // The fill beside the caption, left of the text.
        const int dy = down.height() / 2;
        // Samples the same point in both buttons, 6 pixels in at half height; for example 100
        // against 125 gives 25 and passes.
        const int diff = qAbs(qGray(down.pixel(6, dy)) - qGray(up.pixel(6, dy)));
        QVERIFY2(diff >= 20, qPrintable(QString::number(diff)));
    }

    void editorOpensModalForViewing()
    {
        PictureWindow w;
        bool viewingOnly = false;
        bool opened = false;
        whenModalFormOpens<TvImageEditForm>([&](TvImageEditForm &editor) {
            opened = true;
            // Only a visible close button and a hidden OK button count as viewing only.
            viewingOnly = editor.btClose()->isVisible() && !editor.btOk()->isVisible();
            editor.trBrAll()->setFocus();
            // PageUp changes the picture inside the editor; the checks after choose show that the
            // change never reaches the window.
            QTest::keyClick(editor.trBrAll(), Qt::Key_PageUp);
            QTest::keyClick(editor.trBrAll(), Qt::Key_Escape);
        });
        w.choose(w.window().jvi->FindPopupItem(22));
        QVERIFY(opened);
        QVERIFY(viewingOnly);
        // Still a JPEG with red 90, so the picture was left as it was read.
        QCOMPARE(w.window().jvi->Picture().Kind(), TGraphicKind::Jpeg);
        QCOMPARE(w.window().jvi->Picture().Graphic().pixelColor(10, 10).red(), 90);
    }

    void savesTheShownPicture()
    {
        PictureWindow w;
        const QString target = w.trainer.folder() + QStringLiteral("kopie");
        // The dialog seam returns a path without an extension, so no real dialog opens; the saved
        // file gets ".jpg" added, as the comparison below expects.
        platform::seams().execFileDialog = [&](QFileDialog &) { return target; };
        w.choose(w.window().jvi->FindPopupItem(5));
        // The picture came from a JPEG file and is written as it was read.
        QCOMPARE(readTestFile(target + QStringLiteral(".jpg")),
            readTestFile(w.trainer.folder() + QStringLiteral("pes.jpg")));
    }
};

// QTEST_MAIN creates a full QApplication, which the windows and menus need.
QTEST_MAIN(TestPictureMenu)
#include "tst_picturemenu.moc"
