/*
 * Widget-level tests of the picture control's popup menu and its clipboard, resize, save and load
 * actions. `Shown` places a control in a shown, active window and drives the menu by real mouse
 * clicks: it opens the menu with a right click and picks an item by clicking the centre of its
 * geometry. Seams from the test helpers replace the file dialog, collect message texts and provide
 * a folder, so saving and loading run without user interaction. Several tests cut or copy, then
 * keep only the kit's own clipboard format before pasting. This shows what that format carries on
 * its own.
 */
#include "VimoCompGlobalCfg.h"
#include "kitdialogtexts.h"
#include "testfiles.h"
#include "testpictures.h"
#include "testseams.h"
#include "vImageZoom.h"
#include "vscreen.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

// A picture as a file of that format would give it.
void setPicture(TvImageZoom &z, const QImage &img, TGraphicKind kind)
{
    z.Picture().SetGraphic(img, kind);
}

// A control with the picture window's settings in a shown, active window.
struct Shown
{
    // `control` lets a test pass a subclass. The window becomes its parent and so deletes it.
    // `QVERIFY` here returns only from the constructor, so a window that never activates fails the
    // test, but the test body still runs.
    explicit Shown(bool readOnly, QSize size = QSize(464, 361), TvImageZoom *control = nullptr)
    {
        zoom = control ? control : new TvImageZoom;
        zoom->setParent(&window);
        zoom->setObjectName(QStringLiteral("jvi"));
        zoom->setGeometry(QRect(QPoint(0, 0), size));
        zoom->SetBackgroundColor(clBlack);
        zoom->SetParentColor(false);
        zoom->SetReadOnly(readOnly);
        window.resize(size);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Hiding the popup keeps an open menu from outliving the test and catching the next test's
    // clicks.
    ~Shown()
    {
        if (menu())
            menu()->hide();
    }

    QMenu *menu() const { return zoom->PopupMenu(); }
    // A right click on the picture; true when the menu opened.
    bool open()
    {
        // The click goes to window coordinates (100, 100), which lie on the control because it is
        // placed at (0, 0).
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(100, 100));
        return menu() && menu()->isVisible();
    }
    QAction *item(const QString &caption) const
    {
        for (QAction *a : menu()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    // Assumes the menu has at least one action.
    QString firstItem() const { return menu()->actions().constFirst()->text(); }
    // Opens the menu and clicks the item, as a user does.
    void choose(const QString &caption)
    {
        QVERIFY(open());
        QAction *a = item(caption);
        // The caption is printed on failure, so a missing or disabled item is named.
        QVERIFY2(a && a->isEnabled(), qPrintable(caption));
        QTest::mouseClick(menu(), Qt::LeftButton, {}, menu()->actionGeometry(a).center());
        // The menu closes after the click's handling; `QTRY_VERIFY` polls until it does.
        QTRY_VERIFY(!menu()->isVisible());
    }
    // The captions of the shown items that are enabled, in order.
    QStringList enabledItems() const
    {
        QStringList out;
        for (QAction *a : menu()->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled())
                out.append(a->text());
        return out;
    }

    QWidget window;
    TvImageZoom *zoom = nullptr;
};

const QString fitItem = QStringLiteral("Lupa - do okna");

// Pixels as the own format carries a picture PNG cannot hold: a mark, the
// size, no alpha, then the pixels.
QByteArray rawPixels(qint32 width, qint32 height, const QByteArray &pixels)
{
    // The mark bytes come first, and `QDataStream` appends the two `qint32` values and one byte
    // after them. The pixel bytes are appended raw, with no length prefix.
    QByteArray data("VIMOCOMP-RAW-1");
    QDataStream out(&data, QIODevice::Append);
    out << width << height << quint8(0);
    return data + pixels;
}

// Leaves only the kit's own format of what the clipboard holds.
void keepOnlyTheOwnFormat()
{
    // Copies every format whose name starts with the kit's prefix into a new `QMimeData`. The
    // image and the other formats are left out.
    auto *mime = new QMimeData;
    const QMimeData *held = QGuiApplication::clipboard()->mimeData();
    for (const QString &f : held->formats())
        if (f.startsWith(QStringLiteral("application/x-vimocomp")))
            mime->setData(f, held->data(f));
    // The clipboard takes ownership of the new `QMimeData`.
    QGuiApplication::clipboard()->setMimeData(mime);
}

// A control whose copy fails, as when the clipboard cannot take the picture.
class CopyFails : public TvImageZoom
{
public:
    bool CopyImageToClipboard() override { return false; }
};

// A descendant reaches the control's own menu and the picture type it keeps.
class Descendant : public TvImageZoom
{
public:
    // `FPopupMenu` and `ImgGraphicType` are reachable only from a subclass. These accessors let
    // the tests read and set them.
    QMenu *ownMenu() const { return FPopupMenu; }
    TvGraphicType type() const { return ImgGraphicType; }
    void setType(TvGraphicType type) { ImgGraphicType = type; }
};

// A record of the kit's own clipboard format: the graphic's kind, then its
// data with their length.
QByteArray ownRecord(TGraphicKind kind, const QByteArray &data)
{
    // `QDataStream` writes the kind as one byte, then the `QByteArray` as a 32-bit length followed
    // by its bytes.
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << quint8(kind) << data;
    return record;
}

} // namespace

class TestZoomMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checked without showing the control: the menu exists from construction and has a fixed set
    // of actions. Switching the popup off leaves `PopupMenu()` returning null.
    void menuIsTheControlsOwn()
    {
        TvImageZoom z;
        QVERIFY(z.PopupMenu());
        QCOMPARE(z.PopupMenu()->objectName(), QStringLiteral("_ImagePopup"));
        QCOMPARE(z.PopupMenu()->actions().size(), 15);
        QAction *jpg = z.FindPopupItem(31);
        QVERIFY(jpg && jpg->isCheckable() && jpg->isVisible());
        // The tooltip is expected to equal the caption.
        QCOMPARE(jpg->toolTip(), jpg->text());
        QCOMPARE(z.FindPopupItem(99), nullptr);
        z.SetShowPopupMenu(false);
        QCOMPARE(z.PopupMenu(), nullptr);
    }

    // `Fit` on 640 x 480 in the default 464 x 361 gives min(464 / 640, 361 / 480) = min(0.725,
    // 0.752), shown truncated as 72% in the first item.
    void readOnlyPictureWindowOffersViewingOnly()
    {
        Shown s(true);
        s.zoom->Picture().SetGraphic(solid(640, 480, Qt::red), TGraphicKind::Jpeg);
        s.zoom->Fit();
        QVERIFY(s.open());
        QCOMPARE(s.firstItem(), QStringLiteral("JPG: 640 x 480; Lupa: 72%"));
        QCOMPARE(s.enabledItems(),
            QStringList({ s.firstItem(), QStringLiteral("Upravit v novém okně (jas, kontrast)"),
                fitItem, QStringLiteral("Lupa - přiblížit"), QStringLiteral("Lupa - oddálit"),
                QStringLiteral("Ukládat v JPG formátu"), QStringLiteral("Kopírovat"),
                QStringLiteral("Uložit do souboru...") }));
        // Neither option is checked by default: the reduce flag starts off, and so does saving as
        // JPG.
        QVERIFY(!s.item(QStringLiteral("Ukládat v JPG formátu"))->isChecked());
        QVERIFY(!s.item(fitItem)->isChecked());
    }

    // An empty, editable control shows the empty caption first and, besides it, enables only the
    // fit item, the JPG option, paste and load.
    void emptyPictureOffersPasteAndLoad()
    {
        Shown s(false);
        QVERIFY(s.open());
        QCOMPARE(s.firstItem(), QStringLiteral("(prázdný)"));
        QCOMPARE(s.enabledItems(),
            QStringList({ s.firstItem(), fitItem, QStringLiteral("Ukládat v JPG formátu"),
                QStringLiteral("Vložit"), QStringLiteral("Načíst ze souboru...") }));
    }

    // The first graphic, set with the Png kind, is expected to show as BMP. A second graphic set
    // with the Jpeg kind still shows BMP, with its new width.
    void typeComesFromTheFirstGraphicSeen()
    {
        Shown s(false);
        setPicture(*s.zoom, solid(30, 20, Qt::red), TGraphicKind::Png);
        QVERIFY(s.open());
        QVERIFY(s.firstItem().startsWith(QStringLiteral("BMP: 30 x 20; Lupa: ")));
        s.menu()->hide();
        setPicture(*s.zoom, solid(40, 20, Qt::red), TGraphicKind::Jpeg);
        QVERIFY(s.open());
        QVERIFY(s.firstItem().startsWith(QStringLiteral("BMP: 40 x 20")));
    }

    // A right click opens the own menu a descendant sees; the type the menu
    // found is the one the descendant reads, and a type the descendant sets
    // is the one the menu shows.
    void descendantSeesTheMenuAndTheType()
    {
        // `Shown` parents the descendant to its window, which owns and deletes it.
        auto *d = new Descendant;
        Shown s(false, QSize(464, 361), d);
        QCOMPARE(d->type(), gtNone);
        setPicture(*d, solid(30, 20, Qt::red), TGraphicKind::Jpeg);
        QVERIFY(s.open());
        // The popup that opened is the very menu the descendant reads through `FPopupMenu`.
        QCOMPARE(QApplication::activePopupWidget(), d->ownMenu());
        QCOMPARE(d->type(), gtJPG);
        s.menu()->hide();

        // A type set from the subclass is what the first item shows at the next opening.
        d->setType(gtPNG);
        QVERIFY(s.open());
        QVERIFY(s.firstItem().startsWith(QStringLiteral("PNG: 30 x 20; Lupa: ")));
        s.menu()->hide();
        // The error type shows the damaged caption and disables copying.
        d->setType(gtError);
        QVERIFY(s.open());
        QCOMPARE(s.firstItem(), QStringLiteral("(porušený)"));
        QVERIFY(!s.item(QStringLiteral("Kopírovat"))->isEnabled());
    }

    // With no editor, the item with id 22 is hidden.
    void editorItemHiddenWithoutEditor()
    {
        Shown s(false);
        setPicture(*s.zoom, solid(30, 20, Qt::red), TGraphicKind::Bitmap);
        s.zoom->SetShowEditor(TImageShowEditor::ieNone);
        QVERIFY(s.open());
        QVERIFY(!s.zoom->FindPopupItem(22)->isVisible());
    }

    // The fit item shows as checked exactly when reducing is on, whatever the enlarge flag.
    // Choosing it turns both flags on, unless both were already on; then it turns both off.
    void fitItemToggles_data()
    {
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("after");
        QTest::newRow("both off") << false << false << false << true;
        QTest::newRow("only reduce") << true << false << true << true;
        QTest::newRow("only enlarge") << false << true << false << true;
        QTest::newRow("both on") << true << true << true << false;
    }
    void fitItemToggles()
    {
        QFETCH(bool, reduce);
        QFETCH(bool, enlarge);
        QFETCH(bool, checked);
        QFETCH(bool, after);
        Shown s(true);
        setPicture(*s.zoom, solid(30, 20, Qt::red), TGraphicKind::Bitmap);
        s.zoom->SetReduceToFit(reduce);
        s.zoom->SetEnlargeToFit(enlarge);
        QVERIFY(s.open());
        QCOMPARE(s.item(fitItem)->isChecked(), checked);
        s.menu()->hide();
        // `choose` opens the menu itself, so the menu opened for the check is hidden first.
        s.choose(fitItem);
        QCOMPARE(s.zoom->ReduceToFit(), after);
        QCOMPARE(s.zoom->EnlargeToFit(), after);
    }

    // A 1000 x 800 picture does not fit 464 x 361, so the fitted internal zoom is below 100.
    void zoomInLeavesTheFit()
    {
        Shown s(true);
        setPicture(*s.zoom, solid(1000, 800, Qt::red), TGraphicKind::Bitmap);
        s.zoom->SetAutoFit(true);
        const long double fitted = s.zoom->InternalZoom();
        s.choose(QStringLiteral("Lupa - přiblížit"));
        QVERIFY(!s.zoom->AutoFit());
        // Here the step is 25 %, ceiled as in the geometry tests: `ceil(1.25 * fitted)`.
        QCOMPARE(s.zoom->Zoom(), int(std::ceil(1.25L * fitted)));
        // The centring ran while the view was still fitted: the top-left corner shows.
        QCOMPARE(s.zoom->ZoomOffset(), QPoint(0, 0));
    }

    void jpegOptionFollowsTheProperty()
    {
        Shown s(true);
        // A value set after construction, as a form description sets it,
        // shows at the first opening.
        s.zoom->SetSaveInJPG(true);
        setPicture(*s.zoom, solid(30, 20, Qt::red), TGraphicKind::Bitmap);
        QVERIFY(s.open());
        QVERIFY(s.item(QStringLiteral("Ukládat v JPG formátu"))->isChecked());
        s.menu()->hide();
        // Choosing the checked JPG option turns the property off.
        s.choose(QStringLiteral("Ukládat v JPG formátu"));
        QVERIFY(!s.zoom->SaveInJPG());
    }

    // Copy puts an image of the picture's size on the clipboard. Cut empties the control, and
    // paste brings the picture back as a Bitmap with its colour.
    void copyCutAndPaste()
    {
        Shown s(false);
        setPicture(*s.zoom, solid(30, 20, Qt::blue), TGraphicKind::Bitmap);
        s.choose(QStringLiteral("Kopírovat"));
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasImage());
        QCOMPARE(qvariant_cast<QImage>(mime->imageData()).size(), QSize(30, 20));

        s.choose(QStringLiteral("Vyjmout"));
        QVERIFY(!s.zoom->Picture().HasGraphic());
        QVERIFY(s.open());
        QCOMPARE(s.firstItem(), QStringLiteral("(prázdný)"));
        s.menu()->hide();

        s.choose(QStringLiteral("Vložit"));
        QCOMPARE(s.zoom->Picture().Kind(), TGraphicKind::Bitmap);
        QCOMPARE(s.zoom->Picture().Graphic().pixelColor(5, 5), QColor(Qt::blue));
    }

    void ownFormatCarriesEveryPicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("colour");
        // libpng takes no side beyond a million pixels.
        QTest::newRow("taller than PNG allows") << QSize(2, 1000001) << QColor(Qt::blue);
        QTest::newRow("wider than PNG allows, with alpha")
            << QSize(1000001, 2) << QColor(10, 20, 30, 100);
        QTest::newRow("small, with alpha") << QSize(30, 20) << QColor(10, 20, 30, 100);
    }
    // Cutting, then keeping only the own format, makes paste rely on that format alone. Size and
    // colour, including alpha, must survive.
    void ownFormatCarriesEveryPicture()
    {
        QFETCH(QSize, size);
        QFETCH(QColor, colour);
        Shown s(false);
        // `Format_ARGB32` keeps the alpha of the colour with alpha.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        setPicture(*s.zoom, image, TGraphicKind::Bitmap);
        s.choose(QStringLiteral("Vyjmout"));
        QVERIFY(!s.zoom->Picture().HasGraphic());
        keepOnlyTheOwnFormat();
        s.choose(QStringLiteral("Vložit"));
        QCOMPARE(s.zoom->Picture().Graphic().size(), size);
        QCOMPARE(s.zoom->Picture().Graphic().pixelColor(1, 1), colour);
    }

    // `CopyFails` makes the clipboard step fail, so cut must leave the 30 x 20 picture in place.
    // Calling cut directly also reports failure.
    void cutKeepsAPictureTheClipboardDidNotTake()
    {
        Shown s(false, QSize(464, 361), new CopyFails);
        setPicture(*s.zoom, solid(30, 20, Qt::blue), TGraphicKind::Bitmap);
        s.choose(QStringLiteral("Vyjmout"));
        QCOMPARE(s.zoom->Picture().Width(), 30);
        QVERIFY(!s.zoom->CutImageToClipboard());
        QVERIFY(s.open());
        QVERIFY(s.firstItem().startsWith(QStringLiteral("BMP: 30 x 20")));
    }

    // The picture is loaded from a JPEG file, so its encoded bytes are kept. After the round trip,
    // the pasted data must equal the file's bytes and the kind must stay Jpeg.
    void ownFormatKeepsTheGraphic()
    {
        TvImageZoom from;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(solid(16, 8, Qt::green).save(file, "jpeg", 50));
        from.Picture().LoadFromFile(file);
        QVERIFY(from.CopyImageToClipboard());
        // Without an image on the clipboard the kit's own format is taken,
        // with the JPEG's own data.
        auto *mime = new QMimeData;
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        for (const QString &f : copied->formats())
            if (f.startsWith(QStringLiteral("application/x-vimocomp")))
                mime->setData(f, copied->data(f));
        QGuiApplication::clipboard()->setMimeData(mime);
        TvImageZoom to;
        QVERIFY(to.PasteImageFromClipboard());
        QCOMPARE(to.Picture().Kind(), TGraphicKind::Jpeg);
        QCOMPARE(to.Picture().EncodedData(), readTestFile(file));
    }

    // Each row is a record that must be refused; the paste returns false and the picture already
    // held stays.
    void damagedOwnFormatIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no picture") << ownRecord(TGraphicKind::Jpeg, "abc");
        // Dropping the last 2 bytes leaves fewer data bytes than the stored length says.
        QTest::newRow("cut short") << ownRecord(TGraphicKind::Jpeg, "abc").chopped(2);
        QTest::newRow("unknown kind") << ownRecord(TGraphicKind(0x7f), {});
        QTest::newRow("no kind") << ownRecord(TGraphicKind::None, "abc");
        // 15 bytes for a 2 x 2 picture is one fewer than the 16 it takes at four bytes a pixel.
        QTest::newRow("pixels short of one byte")
            << ownRecord(TGraphicKind::Bitmap, rawPixels(2, 2, QByteArray(15, '\x7f')));
        // The header claims 100000 x 100000 pixels, but only 4 bytes follow.
        QTest::newRow("pixels beyond the bound")
            << ownRecord(TGraphicKind::Bitmap, rawPixels(100000, 100000, QByteArray(4, '\x7f')));
    }
    void damagedOwnFormatIsRefused()
    {
        QFETCH(QByteArray, data);
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("application/x-vimocomp-picture"), data);
        QGuiApplication::clipboard()->setMimeData(mime);
        TvImageZoom z;
        z.Picture().SetGraphic(solid(30, 20, Qt::red), TGraphicKind::Bitmap);
        QVERIFY(!z.PasteImageFromClipboard());
        // Width 30 shows that the red picture is still in place.
        QCOMPARE(z.Picture().Width(), 30);
    }

    // A read-only control still copies, but refuses cut, paste, resize and load.
    void readOnlyRefusesChanges()
    {
        TvImageZoom z;
        z.SetReadOnly(true);
        z.Picture().SetGraphic(solid(30, 20, Qt::red), TGraphicKind::Bitmap);
        QVERIFY(z.CopyImageToClipboard());
        QVERIFY(!z.CutImageToClipboard());
        QVERIFY(!z.PasteImageFromClipboard());
        QVERIFY(!z.ResizePic(50));
        QVERIFY(!z.LoadFromFile(QStringLiteral("/nonexistent.png")));
        QCOMPARE(z.Picture().Width(), 30);
    }

    void resizeByRatio_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("size");
        // The bounds are Trunc(213.12) x Trunc(159.84) = 213 x 159; the
        // proportional height for 213 would be 160, so the height bound wins.
        QTest::newRow("33.3 truncates") << 33.3 << QSize(212, 159);
        // At 50 %, 640 x 480 becomes 320 x 240, and at 150 % it becomes 960 x 720. Any resize
        // turns the picture into a Bitmap.
        QTest::newRow("half") << 50.0 << QSize(320, 240);
        QTest::newRow("enlarges") << 150.0 << QSize(960, 720);
    }
    void resizeByRatio()
    {
        QFETCH(double, ratio);
        QFETCH(QSize, size);
        TvImageZoom z;
        z.Picture().SetGraphic(solid(640, 480, Qt::red), TGraphicKind::Jpeg);
        QVERIFY(z.ResizePic(ratio));
        QCOMPARE(QSize(z.Picture().Width(), z.Picture().Height()), size);
        QCOMPARE(z.Picture().Kind(), TGraphicKind::Bitmap);
    }

    // The dialog is expected to open with 50 in its field and to accept values from 1 through 500.
    // An empty typed value stands for pressing Escape.
    void resizeAsksForThePercentage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("resized");
        QTest::addColumn<QSize>("size");
        QTest::newRow("50") << "50" << true << QSize(320, 240);
        QTest::newRow("0 refused") << "0" << false << QSize(640, 480);
        QTest::newRow("501 refused") << "501" << false << QSize(640, 480);
        QTest::newRow("500 taken") << "500" << true << QSize(3200, 2400);
        QTest::newRow("cancelled") << QString() << false << QSize(640, 480);
    }
    void resizeAsksForThePercentage()
    {
        QFETCH(QString, typed);
        QFETCH(bool, resized);
        QFETCH(QSize, size);
        Shown s(false);
        s.zoom->Picture().SetGraphic(solid(640, 480, Qt::red), TGraphicKind::Jpeg);
        DialogDriver driver;
        QString asked;
        // The driver runs this callback on the dialog once it shows. It records the field's
        // starting text and then types or cancels.
        driver.then([&](QDialog *d) {
            auto *field = d->focusWidget();
            asked = qobject_cast<QLineEdit *>(field) ? qobject_cast<QLineEdit *>(field)->text()
                                                     : QString();
            if (typed.isEmpty()) {
                DialogDriver::keyIn(d, Qt::Key_Escape);
                return;
            }
            // Ctrl+A selects the pre-filled text, so the typed value replaces it rather than
            // adding to it.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
            DialogDriver::keyIn(d, Qt::Key_Return);
        });
        s.choose(QStringLiteral("Změnit rozlišení"));
        QCOMPARE(driver.shown, 1);
        // The field started at 50, whatever the test typed afterwards.
        QCOMPARE(asked, QStringLiteral("50"));
        QCOMPARE(QSize(s.zoom->Picture().Width(), s.zoom->Picture().Height()), size);
        QCOMPARE(s.zoom->Picture().Kind(), resized ? TGraphicKind::Bitmap : TGraphicKind::Jpeg);
    }

    // The written format follows the file name's suffix: jpg gives JPEG, png gives PNG, and any
    // other name gives BMP.
    void saveByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("type");
        QTest::newRow("jpg") << "a.jpg" << QByteArray("jpeg") << "JPG";
        QTest::newRow("png") << "a.png" << QByteArray("png") << "PNG";
        QTest::newRow("other names write BMP") << "a.gif" << QByteArray("bmp") << "BMP";
    }
    void saveByName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QString, type);
        TestSeams seams;
        TvImageZoom z;
        z.SetReadOnly(true);
        z.Picture().SetGraphic(solid(30, 20, Qt::red), TGraphicKind::Bitmap);
        const QString file = seams.folder() + name;
        // The hand-point cursor set before saving must be back afterwards.
        Screen::SetCursor(crHandPoint);
        QVERIFY(z.SaveAsFile(file));
        QCOMPARE(Screen::Cursor(), crHandPoint);
        Screen::SetCursor(crDefault);
        QCOMPARE(formatOf(readTestFile(file)), format);
        QCOMPARE(z.LastFileName, file);
        // After the save, the first item's text starts with the type of the written file.
        QVERIFY(z.PictureInfo().startsWith(type + QStringLiteral(": ")));
    }

    // JPG saving is on and the kind is Png, yet the dialog's default suffix is bmp. The returned
    // name without a suffix is saved as `saved.bmp`.
    void saveItemAsksWithTheDialog()
    {
        TestSeams seams;
        Shown s(true);
        s.zoom->SetSaveInJPG(true);
        setPicture(*s.zoom, solid(30, 20, Qt::red), TGraphicKind::Png);
        QString suffix;
        TCursor cursorInDialog = crHourGlass;
        // The seam replaces the dialog's run. It records the suffix and the cursor shown while the
        // dialog is up, then returns a chosen path.
        platform::seams().execFileDialog = [&](QFileDialog &d) {
            suffix = d.defaultSuffix();
            cursorInDialog = Screen::Cursor();
            return seams.folder() + QStringLiteral("saved");
        };
        s.choose(QStringLiteral("Uložit do souboru..."));
        // The menu's opening took the type from the graphic: BMP.
        QCOMPARE(suffix, QStringLiteral("bmp"));
        // The cursor is the default one while the dialog is shown and again after the save.
        QCOMPARE(cursorInDialog, crDefault);
        QCOMPARE(Screen::Cursor(), crDefault);
        QCOMPARE(formatOf(readTestFile(seams.folder() + QStringLiteral("saved.bmp"))),
            QByteArray("bmp"));
        QCOMPARE(s.zoom->LastFileName, seams.folder() + QStringLiteral("saved.bmp"));
    }

    // The file dialog seam returns a 12 x 10 PNG. After loading, the hand-point cursor is restored
    // and the first item shows PNG.
    void loadItemLoadsAndRestoresTheCursor()
    {
        TestSeams seams;
        Shown s(false);
        const QString file = seams.folder() + QStringLiteral("in.png");
        QVERIFY(solid(12, 10, Qt::green).save(file, "png"));
        platform::seams().execFileDialog = [&](QFileDialog &) { return file; };
        Screen::SetCursor(crHandPoint);
        s.choose(QStringLiteral("Načíst ze souboru..."));
        QCOMPARE(Screen::Cursor(), crHandPoint);
        Screen::SetCursor(crDefault);
        QCOMPARE(s.zoom->Picture().Width(), 12);
        QVERIFY(s.open());
        QVERIFY(s.firstItem().startsWith(QStringLiteral("PNG: 12 x 10")));
    }

    // An empty picture cannot be saved. The old file's contents stay, one message text is
    // collected, and `LastFileName` stays empty.
    void failedSaveKeepsTheTypeAndTheOldFile()
    {
        TestSeams seams;
        KitDialogTexts dialogs;
        TvImageZoom z;
        const QString file = seams.folder() + QStringLiteral("old.bmp");
        writeTestFile(file, "earlier");
        QVERIFY(!z.SaveAsFile(file)); // an empty picture cannot be written
        QCOMPARE(readTestFile(file), QByteArray("earlier"));
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY(z.LastFileName.isEmpty());
    }
};

// Unlike the geometry tests, these need a full `QApplication` for widgets, popups and the
// clipboard.
QTEST_MAIN(TestZoomMenu)
#include "tst_zoommenu.moc"
