/*
 * Builds the kit's picture editor dialog and the colour arithmetic behind it. AdjustBitmapColors
 * copies a source bitmap, brings the copy to a 24- or 32-bit layout and maps each pixel's blue,
 * green and red bytes through tables made by ColorAdjustTable. The dialog keeps the starting
 * picture in FOrigBmp. On every track bar change it rebuilds the shown picture from that picture,
 * never from the previous result. ShowImageEditor creates the form, loads the picture, runs the
 * form modal or modeless and copies the result back only after Ok. LastEditorBounds and
 * lastEditorFrame carry the window size from one editor to the next.
 */
#include "vImageEdit.h"

#include "PropSaveMain.h"
#include "guarded.h"
#include "seams.h"
#include "vHTMLLabel.h"
#include "vImageZoom.h"
#include "vImprovedComps.h"
#include "vpicture.h"
#include "vstring.h"
#include "vtool.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>
#include <new>
#include <stdexcept>

// Moves each value by shift, then stretches it away from 127 or pulls it toward 127 by f. With
// contrast 0, f is 1, so a shift of 10 maps 200 to 210. With contrast 50, f = e ≈ 2.718, so 150
// maps to 189.5, rounded to 190, and 200 maps to 325, clamped to 255. With contrast -100, f ≈
// 0.135, so 0 maps to about 110.
std::array<quint8, 256> ColorAdjustTable(int shift, int contrast)
{
    const double f = std::exp(contrast / 50.0);
    std::array<quint8, 256> table {};
    for (int in = 0; in < 256; ++in) {
        // The shift is added before the scaling, so f multiplies the shift as well.
        const double v = std::nearbyint(f * (in + shift - 127) + 127);
        // The value is clamped while still a double, so the cast to a byte never wraps.
        table[in] = static_cast<quint8>(std::clamp(v, 0.0, 255.0));
    }
    return table;
}

namespace {

// Blue, green, red in the byte order of both working formats (24-bit BGR
// and 32-bit ARGB in memory on a little-endian machine: B, G, R, A).
void applyTables(QImage &image, const std::array<quint8, 256> &blue,
    const std::array<quint8, 256> &green, const std::array<quint8, 256> &red)
{
    // Bytes per pixel are 3 for BGR888 and 4 for the 32-bit formats. The fourth byte, alpha or
    // padding, is left as it is.
    const int step = image.depth() / 8;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        // Each row is read from its own scan line, because a row can be longer than width * step.
        uchar *p = image.scanLine(y);
        for (int x = 0; x < width; ++x, p += step) {
            p[0] = blue[p[0]];
            p[1] = green[p[1]];
            p[2] = red[p[2]];
        }
    }
}

// Only formats whose first three bytes are blue, green, red pass here. On a big-endian machine the
// 32-bit formats hold their bytes the other way round, so they are converted too.
bool workingFormat(QImage::Format f)
{
    return f == QImage::Format_BGR888
        || (Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            && (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32));
}

} // namespace

void AdjustBitmapColors(const TBitmap &source, TBitmap &destination, int redShift, int greenShift,
    int blueShift, int contrast)
{
    CursorHourGlass();
    // The copy is made first, so the destination is usable on every path and the source is never
    // written.
    destination = source;
    try {
        // This is a reference, so the conversion below replaces the copy's own image. A null
        // image, from an empty bitmap, is left as it was copied.
        QImage &image = destination.Image();
        if (!image.isNull()) {
            // Other formats are converted: one with alpha goes to ARGB32 so transparency survives,
            // any other goes to BGR888.
            if (!workingFormat(image.format()))
                image = image.convertToFormat(
                    image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_BGR888);
            // A failed conversion returns a null image, and that is reported as running out of
            // memory.
            if (image.isNull())
                throw std::bad_alloc();
            applyTables(image, ColorAdjustTable(blueShift, contrast),
                ColorAdjustTable(greenShift, contrast), ColorAdjustTable(redShift, contrast));
        }
    } catch (const std::exception &e) {
        // Only exceptions derived from std::exception are caught here. bad_alloc is shown with the
        // kit's out-of-memory text, anything else with its what().
        const QString detail = dynamic_cast<const std::bad_alloc *>(&e)
            ? LoadKitStr(vstring::sOutOfMemory)
            : QString::fromUtf8(e.what());
        platform::messageBox(nullptr, QMessageBox::NoIcon, QApplication::applicationName(),
            LoadKitStr(vstring::sPictureFormatError) + QLatin1Char(' ') + detail);
        // The partly adjusted copy is replaced by a fresh copy of the source.
        destination = source;
    }
    CursorDefault();
}

// --- the editor dialog --------------------------------------------------------

TRect LastEditorBounds;

namespace {

// The frame the window manager added to the last editor, so that the next
// one gets the same outer size.
QSize lastEditorFrame;

QLabel *caption(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Builds a slider centred on zero that runs from -range to range, with a fixed height of 29
// pixels.
QSlider *trackBar(QWidget *parent, const char *name, int left, int top, int width, int range,
    int pageSize, int tick)
{
    auto *bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(left, top, width, 29);
    bar->setRange(-range, range);
    bar->setPageStep(pageSize);
    bar->setTickInterval(tick);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setValue(0);
    return bar;
}

} // namespace

TvImageEditForm::TvImageEditForm(QWidget *owner)
    : TvDlgBaseForm(owner, false)
{
    setObjectName(QStringLiteral("vImageEditForm"));
    setWindowTitle(LoadKitStr(vstring::sEditorCaption));
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    // 632 x 320 outside, less the frame of a sizeable window.
    setMinimumSize(616, 281);
    resize(616, 425);

    FImg = new TvImageZoom(this);
    FImg->setObjectName(QStringLiteral("Img"));
    FImg->SetParentColor(false);
    FImg->SetBackgroundColor(clBtnFace);
    FImg->SetScrollBar(true);
    FImg->SetSaveInJPG(false);
    FImg->SetDragCursor(crSizeAll);
    SetClientControl(FImg);

    // The editor keeps the glyphs the base form draws; its own description
    // stores none.
    ImgDlgEna()->SetStoreToDFM(false);
    ImgZoomEna()->SetStoreToDFM(false);

    pBottom()->setFixedHeight(103);
    pBottomRight()->setFixedWidth(107);
    btOk()->setGeometry(4, 20, 97, 25);
    btCancel()->setGeometry(4, 56, 97, 25);
    // Close sits in the same column as Ok and Cancel, and ShowImageEditor shows either Close or
    // those two, never all three.
    FbtClose = GlyphButton(pBottomRight(), "btClose", LoadKitStr(vstring::sEditorClose),
        ImgDlgEna(), 2, QRect(4, 66, 97, 25), mrNone);
    SetCancelButton(FbtClose);
    connect(FbtClose, &QPushButton::clicked, this, [this] { btCloseClick(); });

    // The bottom panel's layout is taken to be a horizontal box. The zoom panel goes in first and
    // the edit pages second, ahead of what the panel already holds.
    auto *bottom = static_cast<QHBoxLayout *>(pBottom()->layout());
    FPanel5 = new QFrame(pBottom());
    FPanel5->setObjectName(QStringLiteral("Panel5"));
    FPanel5->setFixedWidth(265);
    bottom->insertWidget(0, FPanel5);
    caption(FPanel5, LoadKitStr(vstring::sEditorZoom), 8, 4);
    auto zoomButton = [this](const char *name, const QString &text, int glyph, int top) {
        return GlyphButton(
            FPanel5, name, text, ImgZoomEna(), glyph, QRect(8, top, 112, 25), mrNone);
    };
    FbtZoomIn = zoomButton("btZoomIn", LoadKitStr(vstring::sEditorZoomIn), 1, 20);
    FbtZoomOut = zoomButton("btZoomOut", LoadKitStr(vstring::sEditorZoomOut), 2, 44);
    FbtZoomFit = zoomButton("btZoomFit", LoadKitStr(vstring::sEditorZoomFit), 0, 68);
    connect(FbtZoomIn, &QPushButton::clicked, this, [this] { btZoomInClick(); });
    connect(FbtZoomOut, &QPushButton::clicked, this, [this] { btZoomOutClick(); });
    connect(FbtZoomFit, &QPushButton::clicked, this, [this] { btZoomFitClick(); });

    auto pageButton = [this](const char *name, const QString &text, int top) {
        auto *b = new QToolButton(FPanel5);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setCheckable(true);
        // The two page buttons are auto-exclusive siblings in FPanel5, so checking one unchecks
        // the other.
        b->setAutoExclusive(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(128, top, 132, 25);
        return b;
    };
    Fbt1 = pageButton("bt1", LoadKitStr(vstring::sEditorBrightnessContrast), 20);
    Fbt2 = pageButton("bt2", LoadKitStr(vstring::sEditorColourWeights), 44);
    Fbt1->setChecked(true);
    connect(Fbt1, &QToolButton::clicked, this, [this] { bt1Click(); });
    connect(Fbt2, &QToolButton::clicked, this, [this] { bt2Click(); });

    FbtReload = LoadComponent(new TvURLLabel(FPanel5), [this](TvURLLabel &link) {
        link.setObjectName(QStringLiteral("btReload"));
        link.move(144, 76);
        link.SetCaption(LoadKitStr(vstring::sEditorReload));
        link.OnClick = [this](QObject *) { btReloadClick(); };
    });

    FpcEdit = new QStackedWidget(pBottom());
    FpcEdit->setObjectName(QStringLiteral("pcEdit"));
    FpcEdit->setFixedWidth(240);
    bottom->insertWidget(1, FpcEdit);
    Fts1 = new QWidget;
    Fts1->setObjectName(QStringLiteral("ts1"));
    caption(Fts1, LoadKitStr(vstring::sEditorBrightness), 8, 0);
    // Overall brightness runs from -220 to 220 and each channel from -255 to 255. Contrast runs
    // from -100 to 100, so f in ColorAdjustTable spans about 0.135 to 7.39.
    FtrBrAll = trackBar(Fts1, "trBrAll", 0, 12, 233, 220, 20, 10);
    caption(Fts1, LoadKitStr(vstring::sEditorContrast), 8, 44);
    FtrContr = trackBar(Fts1, "trContr", 0, 56, 233, 100, 10, 5);
    Fts2 = new QWidget;
    Fts2->setObjectName(QStringLiteral("ts2"));
    caption(Fts2, QStringLiteral("R:"), 4, 4);
    caption(Fts2, QStringLiteral("G:"), 4, 32);
    caption(Fts2, QStringLiteral("B:"), 4, 60);
    FtrBrR = trackBar(Fts2, "trBrR", 20, 0, 213, 255, 20, 15);
    FtrBrG = trackBar(Fts2, "trBrG", 20, 28, 213, 255, 20, 15);
    FtrBrB = trackBar(Fts2, "trBrB", 20, 56, 213, 255, 20, 15);
    FpcEdit->addWidget(Fts1);
    FpcEdit->addWidget(Fts2);
    FpcEdit->setCurrentWidget(Fts1);
    // All five sliders share one handler, which receives the bar that moved, and each call goes
    // through platform::runGuarded.
    for (QSlider *bar : { FtrBrAll, FtrContr, FtrBrR, FtrBrG, FtrBrB })
        connect(bar, &QSlider::valueChanged, this,
            [this, bar] { platform::runGuarded(this, [&] { trBrAllChange(bar); }); });

    FpmImg = new QMenu(this);
    FpmImg->setObjectName(QStringLiteral("pmImg"));
    // Each action is added to the form as well as to the menu, so its shortcut works anywhere in
    // the window, not only while the menu is open.
    auto item = [this](const char *name, const QString &text, QKeyCombination key,
                    void (TvImageEditForm::*handler)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        addAction(a);
        FpmImg->addAction(a);
        return a;
    };
    FpmZoomIn = item("pmZoomIn", LoadKitStr(vstring::sEditorZoomIn), Qt::CTRL | Qt::Key_I,
        &TvImageEditForm::btZoomInClick);
    FpmZoomOut = item("pmZoomOut", LoadKitStr(vstring::sEditorZoomOut), Qt::CTRL | Qt::Key_O,
        &TvImageEditForm::btZoomOutClick);
    FpmZoomFit = item("pmZoomFit", LoadKitStr(vstring::sEditorZoomFit), Qt::CTRL | Qt::Key_F,
        &TvImageEditForm::btZoomFitClick);
    FN1 = FpmImg->addSeparator();
    FN1->setObjectName(QStringLiteral("N1"));
    FpmReload = item("pmReload", LoadKitStr(vstring::sEditorReload), Qt::CTRL | Qt::Key_Q,
        &TvImageEditForm::btReloadClick);

    // The order of the tab key: the bar's buttons on the right, the zoom
    // buttons, then the track bars of the page shown.
    QWidget *const chain[] = { btOk(), btCancel(), FbtClose, FbtZoomIn, FbtZoomOut, FbtZoomFit,
        FtrBrAll, FtrContr, FtrBrR, FtrBrG, FtrBrB };
    // Links each widget to the next one in the array, first to second, second to third, and so on.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    OnDestroy = [this](QObject *) { FormDestroy(); };
    DoCreate();
}

TvImageEditForm::~TvImageEditForm()
{
    // Hidden while all of the editor is there: a modal run ends and the
    // form's state is saved before the editor's own parts go.
    hide();
    DoDestroy();
}

void TvImageEditForm::FormDestroy()
{
    // Both the outer bounds and the frame thickness are kept, so ShowImageEditor can give the next
    // editor an inner size with the same outer size.
    LastEditorBounds = BoundsRect();
    lastEditorFrame = frameGeometry().size() - geometry().size();
}

void TvImageEditForm::FormCreate()
{
    TvDlgBaseForm::FormCreate();
    // Cleared when the form is created. ShowImageEditor assigns the picture only after
    // construction has finished.
    FOrigBmp = TBitmap();
    // The editor's own picture control offers no editor: editors do not nest.
    FImg->SetShowEditor(TImageShowEditor::ieNone);
}

void TvImageEditForm::FormShow()
{
    TvDlgBaseForm::FormShow();
    // The original is set to 24 bits before it is shown, so every copy AdjustBitmapColors makes of
    // it starts from that format.
    FOrigBmp.SetPixelFormat(TPixelFormat::pf24bit);
    ReloadOriginal();
    // The fit runs after the picture is in place, so it fits that picture's size.
    FImg->Fit();
}

void TvImageEditForm::FormClose(TCloseAction &action)
{
    // A modeless editor is freed when it closes; ShowImageEditor frees a
    // modal one after copying its result.
    if (!IsModalRunning())
        action = TCloseAction::caFree;
    TvDlgBaseForm::FormClose(action);
}

void TvImageEditForm::contextMenuEvent(QContextMenuEvent *event)
{
    // The editor's own menu opens wherever the form gets a context menu request.
    FpmImg->popup(event->globalPos());
    event->accept();
}

void TvImageEditForm::ReloadOriginal()
{
    // The original goes in directly, which matches what zero shifts and zero contrast would
    // produce.
    FImg->Picture().Assign(FOrigBmp);
    // FChanging suppresses the five recomputations that zeroing the bars would otherwise trigger.
    FChanging = true;
    for (QSlider *bar : { FtrBrAll, FtrContr, FtrBrR, FtrBrG, FtrBrB })
        bar->setValue(0);
    FChanging = false;
}

void TvImageEditForm::btCloseClick()
{
    // A modal run ends with mrAbort, which ShowImageEditor treats like Cancel and so returns
    // false.
    if (IsModalRunning())
        SetModalResult(mrAbort);
    else
        close();
}

void TvImageEditForm::btReloadClick()
{
    ReloadOriginal();
    // Reload also returns the view to 100% zoom.
    FImg->SetZoom(100);
}

void TvImageEditForm::btZoomInClick()
{
    FImg->ZoomIn(25, true);
}

void TvImageEditForm::btZoomOutClick()
{
    FImg->ZoomOut(25, true);
}

void TvImageEditForm::btZoomFitClick()
{
    FImg->Fit();
}

void TvImageEditForm::bt1Click()
{
    FpcEdit->setCurrentWidget(Fts1);
}

void TvImageEditForm::bt2Click()
{
    FpcEdit->setCurrentWidget(Fts2);
}

void TvImageEditForm::trBrAllChange(QSlider *sender)
{
    // Stops here while the form moves bars itself, including the channel bars that the overall bar
    // drives below.
    if (FChanging)
        return;
    // The guard clears FChanging on every exit, including when the adjustment throws.
    const auto done = qScopeGuard([this] { FChanging = false; });
    // Moving the overall bar sets all three channel bars to its value, and their change signals
    // stop at FChanging. Moving a single channel bar leaves the other two as they are.
    if (sender == FtrBrAll) {
        FChanging = true;
        for (QSlider *bar : { FtrBrR, FtrBrG, FtrBrB })
            bar->setValue(FtrBrAll->value());
    }
    TBitmap adjusted;
    // Always built from FOrigBmp, so settings do not compound: moving red to 30 and back to 0
    // gives the original red again.
    AdjustBitmapColors(
        FOrigBmp, adjusted, FtrBrR->value(), FtrBrG->value(), FtrBrB->value(), FtrContr->value());
    FImg->Picture().Assign(adjusted);
}

bool ShowImageEditor(
    TBitmap *bitmap, TPicture *picture, TPropSaveFile *settings, bool modal, bool editable)
{
    QWidget *owner = qobject_cast<QWidget *>(DlgOwnerForm());
    auto *form = new TvImageEditForm(owner);
    form->DlgPropSave()->SetPropSaveFile(settings);
    // Right and Bottom stay 0 until an editor has been destroyed. After that, the new editor gets
    // that outer size minus the frame, because resize sets the inner size.
    if (LastEditorBounds.Right > 0 && LastEditorBounds.Bottom > 0)
        form->resize(LastEditorBounds.toQRect().size() - lastEditorFrame);
    // A bitmap takes precedence over a picture. With neither, the editor opens empty.
    if (bitmap)
        form->OrigBmp() = *bitmap;
    else if (picture)
        form->OrigBmp() = TBitmap(picture->Graphic());
    // A modeless editor cannot hand a result back, so it shows only Close.
    if (!modal)
        editable = false;
    form->btOk()->setVisible(editable);
    form->btCancel()->setVisible(editable);
    form->btClose()->setVisible(!editable);

    // A modeless editor returns at once, and FormClose frees it when it closes.
    if (!modal) {
        form->show();
        return false;
    }
    // The form is the caller's to free, unless its owner freed it while it
    // ran: then it is gone and nothing of it is touched.
    const QPointer<TvImageEditForm> alive(form);
    // If the owner freed the form, alive holds null and deleting it does nothing.
    const auto free = qScopeGuard([&alive] { delete alive.data(); });
    // Cancel, Close (mrAbort) and a form freed during the run all return false and leave the
    // inputs untouched.
    if (form->ShowModal() != mrOk || !alive)
        return false;
    try {
        const TPicture &edited = form->Img()->Picture();
        if (bitmap) {
            *bitmap = TBitmap(edited.Graphic());
        } else if (picture) {
            // The picture keeps its own kind of graphic.
            const TGraphicKind kind
                = picture->HasGraphic() ? picture->Kind() : TGraphicKind::Bitmap;
            picture->SetGraphic(edited.Graphic(), kind);
        }
        return true;
    } catch (...) {
        return false;
    }
}
