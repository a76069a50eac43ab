/*
 * Exercises the extended controls: how the status bar rescales its panels and keeps its ratio, and
 * the single text it shows in simple mode. It also covers how the image list applies masks and
 * empties on resize, and which list a button draws its image from in each enabled state. Finally
 * it checks when a press opens the button's drop-down menu. Buttons are built through
 * LoadComponent, with their lists owned by a parent form. Freeing a list or toggling the enabled
 * state after loading can then be observed through the colour the button's icon draws.
 */
#include "vImprovedComps.h"
#include "vimagelist.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Steps = QList<QPair<int, int>>;

// A list of one 16 x 16 image in a single colour.
TImageList *solidList(QColor colour, QObject *owner)
{
    // The list's default cell is 16 x 16, as the resize test shows, so this image is stored at its
    // own size.
    auto *list = new TImageList(owner);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    list->Add(TBitmap(image));
    return list;
}

// The colour in the middle of what the button shows in its current state, or
// an invalid colour when it shows no image.
QColor shownColour(const TvButton &button)
{
    if (button.icon().isNull())
        return QColor();
    // The pixmap is taken in the mode that matches the button's state, so the colour reflects the
    // list used for that state.
    const QIcon::Mode mode = button.isEnabled() ? QIcon::Normal : QIcon::Disabled;
    return button.icon().pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
}

// A button loaded as a form would load it, showing image 0 of `enabled`.
TvButton *loadedButton(
    QWidget *form, TImageList *enabled, TImageList *disabled, bool enabledAtLoad = true)
{
    // The images are set before the index that selects from them, and the enabled state comes
    // last, once both lists are in place.
    return LoadComponent(new TvButton(form), [&](TvButton &b) {
        b.SetImages(enabled);
        b.SetImageIndex(0);
        b.SetImagesDisabled(disabled);
        b.setEnabled(enabledAtLoad);
    });
}

// A descendant keeps the ratio in the member it sees.
class RatioBar : public TvStatusBar
{
public:
    // Reads and writes the protected member directly, which shows that ScaleRatio reports whatever
    // a descendant stored there.
    double ratio() const { return FScaleRatio; }
    void setRatio(double value) { FScaleRatio = value; }
};

} // namespace

class TestImprovedComps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // ---- status bar

    void scalesPanelsWithTheRatio_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QList<int>>("widths"); // of panels that were 100, 101 and 33 wide

        // ChangeScale(M, D) multiplies the ratio by M / D and rounds each width, with halves going
        // up: 101 x 144 / 96 = 151.5 gives 152, and 33 x 1.5 = 49.5 gives 50.
        QTest::addRow("up by half") << Steps { { 144, 96 } } << 1.5 << QList<int> { 150, 152, 50 };
        QTest::addRow("up and back")
            << Steps { { 144, 96 }, { 96, 144 } } << 1.0 << QList<int> { 100, 101, 33 };
        QTest::addRow("same") << Steps { { 96, 96 } } << 1.0 << QList<int> { 100, 101, 33 };
        // Widths are rounded at every step, not computed from the first widths: 33 becomes 41.25,
        // then 41, and 41 x 1.25 = 51.25 gives 51, whereas 33 x 1.5625 would round to 52.
        QTest::addRow("twice") << Steps { { 120, 96 }, { 120, 96 } } << 1.5625
                               << QList<int> { 156, 158, 51 };
        // 101 x 0.75 = 75.75 rounds to 76, and 33 x 0.75 = 24.75 rounds to 25.
        QTest::addRow("down") << Steps { { 72, 96 } } << 0.75 << QList<int> { 75, 76, 25 };
        // A divisor of 0 leaves both the ratio and the widths as they were.
        QTest::addRow("no divisor") << Steps { { 96, 0 } } << 1.0 << QList<int> { 100, 101, 33 };
    }

    void scalesPanelsWithTheRatio()
    {
        QFETCH(Steps, steps);
        QFETCH(double, ratio);
        QFETCH(QList<int>, widths);
        TvStatusBar bar;
        // A new bar starts at ratio 1.
        QCOMPARE(bar.ScaleRatio(), 1.0);
        for (int width : { 100, 101, 33 })
            bar.AddPanel(width);
        for (const auto &step : steps)
            bar.ChangeScale(step.first, step.second, true);
        QCOMPARE(bar.ScaleRatio(), ratio);
        for (int i = 0; i < widths.size(); ++i)
            QCOMPARE(bar.PanelWidth(i), widths.at(i));
    }

    // A ratio a descendant sets is the one the bar reports and scales on from.
    void descendantSetsTheRatio()
    {
        RatioBar bar;
        QCOMPARE(bar.ratio(), 1.0);
        bar.setRatio(2.0);
        QCOMPARE(bar.ScaleRatio(), 2.0);
        // ChangeScale multiplies from the stored ratio, 2.0 x 3 / 2 = 3.0, and writes the result
        // back into the same member.
        bar.ChangeScale(3, 2, true);
        QCOMPARE(bar.ratio(), 3.0);
        QCOMPARE(bar.ScaleRatio(), 3.0);
    }

    void simpleModeShowsOneText()
    {
        TvStatusBar bar;
        bar.AddPanel(50, QStringLiteral("panel"));
        bar.SetSimplePanel(true);
        // Non-ASCII text checks that the simple text is kept unchanged.
        bar.SetSimpleText(QStringLiteral("Seznam online testů byl aktualizován."));
        bar.show();
        QCOMPARE(bar.SimpleText(), QStringLiteral("Seznam online testů byl aktualizován."));
        // Of all the labels in the bar, exactly one may be visible, and it must show the simple
        // text.
        const auto labels = bar.findChildren<QLabel *>();
        int visible = 0;
        for (QLabel *label : labels) {
            if (label->isVisible()) {
                ++visible;
                QCOMPARE(label->text(), bar.SimpleText());
            }
        }
        QCOMPARE(visible, 1);
    }

    // ---- image list

    void maskMakesWhiteTransparent()
    {
        TImageList list;
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        QImage mask(16, 16, QImage::Format_RGB32);
        mask.fill(Qt::black);
        mask.setPixelColor(3, 4, Qt::white);
        list.Add(TBitmap(image), TBitmap(mask));
        // Where the mask is white the shown pixel is fully transparent; black mask pixels leave
        // the image's colour.
        const QImage shown = list.Pixmap(0).toImage();
        QCOMPARE(shown.pixelColor(3, 4).alpha(), 0);
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::red));
        list.SetMasked(false);
        // With masking off the image itself is shown, including the pixel under the white mask
        // pixel.
        QCOMPARE(list.Pixmap(0).toImage().pixelColor(3, 4), QColor(Qt::red));
        // An index past the last image yields a null pixmap.
        QVERIFY(list.Pixmap(1).isNull());
    }

    void newSizeEmptiesTheListOnce()
    {
        TImageList list;
        QObject owner;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        list.Add(TBitmap(image));
        // The 8 x 8 image is stored at the list's 16 x 16 cell size.
        QCOMPARE(list.Image(0).Width(), 16); // taken at the list's size
        QSignalSpy changes(&list, &TImageList::Change);
        // Inside the update block, SetSize empties the list and the following Add lands in the new
        // 24 x 24 cells; Change fires once, at EndUpdate, not once per call.
        list.BeginUpdate();
        list.SetSize(24, 24);
        list.Add(TBitmap(image));
        list.EndUpdate();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Width(), 24);
    }

    // ---- button images

    void showsTheListOfItsState_data()
    {
        QTest::addColumn<bool>("enabledAtLoad");
        QTest::addColumn<bool>("withDisabledList");
        QTest::addColumn<QColor>("atLoad");
        QTest::addColumn<QColor>("afterToggle");
        // An invalid colour means the button shows no image.
        const QColor none, red(Qt::red), blue(Qt::blue);
        QTest::addRow("enabled, disabled list") << true << true << red << blue;
        // An enabled button without a disabled list shows nothing once it is disabled.
        QTest::addRow("enabled, no disabled list") << true << false << red << none;
        QTest::addRow("disabled, disabled list") << false << true << blue << red;
        // A button loaded disabled without a disabled list shows nothing until it is enabled.
        QTest::addRow("disabled, no disabled list") << false << false << none << red;
    }

    void showsTheListOfItsState()
    {
        QFETCH(bool, enabledAtLoad);
        QFETCH(bool, withDisabledList);
        QFETCH(QColor, atLoad);
        QFETCH(QColor, afterToggle);
        QWidget form;
        TImageList *enabled = solidList(Qt::red, &form);
        TImageList *disabled = solidList(Qt::blue, &form);
        auto *button
            = loadedButton(&form, enabled, withDisabledList ? disabled : nullptr, enabledAtLoad);
        QCOMPARE(shownColour(*button), atLoad);
        button->setEnabled(!enabledAtLoad);
        QCOMPARE(shownColour(*button), afterToggle);
        // Toggling back must restore the first state, so a state change is not one-way.
        button->setEnabled(enabledAtLoad);
        QCOMPARE(shownColour(*button), atLoad);
    }

    void forgetsAFreedDisabledList()
    {
        QWidget form;
        TImageList *enabled = solidList(Qt::red, &form);
        TImageList *disabled = solidList(Qt::blue, &form);
        auto *button = loadedButton(&form, enabled, disabled);
        button->setEnabled(false);
        QCOMPARE(shownColour(*button), QColor(Qt::blue));
        // Deleting the list must clear the button's pointer to it, and the disabled button then
        // shows no image.
        delete disabled;
        QCOMPARE(button->ImagesDisabled(), nullptr);
        QCOMPARE(shownColour(*button), QColor());
        button->setEnabled(true);
        QCOMPARE(shownColour(*button), QColor(Qt::red));
    }

    void keepsTheListItWasLoadedWith()
    {
        QWidget form;
        TImageList *loaded = solidList(Qt::red, &form);
        TImageList *later = solidList(Qt::green, &form);
        auto *button = loadedButton(&form, loaded, nullptr);
        // A list set after loading is shown at once, but the next state change puts back the list
        // the button was loaded with.
        button->SetImages(later);
        QCOMPARE(shownColour(*button), QColor(Qt::green));
        button->setEnabled(false);
        button->setEnabled(true);
        QCOMPARE(shownColour(*button), QColor(Qt::red));
    }

    // ---- button drop-down menu

    void popsTheMenuOnAPlainLeftPress_data()
    {
        QTest::addColumn<Qt::MouseButton>("mouse");
        QTest::addColumn<TButtonStyle>("style");
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<bool>("pops");
        QTest::addRow("left") << Qt::LeftButton << TButtonStyle::bsPushButton << true << true;
        QTest::addRow("left, command link")
            << Qt::LeftButton << TButtonStyle::bsCommandLink << true << true;
        // A split button does not pop its menu on a plain left press, while push buttons and
        // command links do.
        QTest::addRow("left, split button")
            << Qt::LeftButton << TButtonStyle::bsSplitButton << true << false;
        QTest::addRow("right") << Qt::RightButton << TButtonStyle::bsPushButton << true << false;
        QTest::addRow("middle") << Qt::MiddleButton << TButtonStyle::bsPushButton << true << false;
        QTest::addRow("left, no menu")
            << Qt::LeftButton << TButtonStyle::bsPushButton << false << false;
    }

    void popsTheMenuOnAPlainLeftPress()
    {
        QFETCH(Qt::MouseButton, mouse);
        QFETCH(TButtonStyle, style);
        QFETCH(bool, withMenu);
        QFETCH(bool, pops);
        QWidget form;
        form.setGeometry(100, 100, 300, 200);
        auto *button = new TvButton(&form);
        button->setGeometry(40, 30, 90, 25);
        QMenu menu;
        menu.addAction(QStringLiteral("položka"));
        button->SetStyle(style);
        if (withMenu)
            button->SetDropDownMenu(&menu);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // MouseDownEvent fires once for every press, whichever mouse button is used and whether or
        // not a menu pops.
        QSignalSpy downs(button, &TvButton::MouseDownEvent);
        QSignalSpy clicks(button, &QPushButton::clicked);
        // The point (10, 5) lies inside the 90 x 25 button.
        QTest::mousePress(button, mouse, Qt::NoModifier, QPoint(10, 5));
        QCOMPARE(menu.isVisible(), pops);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs.at(0).at(0).value<Qt::MouseButton>(), mouse);
        if (pops) {
            const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
            // The menu opens at the button's bottom-left corner, shifted one pixel to the left,
            // and the button is not left drawn as pressed.
            QCOMPARE(menu.pos(), QPoint(topLeft.x() - 1, topLeft.y() + button->height()));
            QVERIFY(!button->isDown());
            menu.close();
        } else {
            // Without a pop, the press and release make a normal click, which gives clicked only
            // for the left button.
            QTest::mouseRelease(button, mouse, Qt::NoModifier, QPoint(10, 5));
            QCOMPARE(clicks.count(), mouse == Qt::LeftButton ? 1 : 0);
        }
    }
};

QTEST_MAIN(TestImprovedComps)
#include "tst_improvedcomps.moc"
