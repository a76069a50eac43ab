#pragma once

// The kit's image editor dialog: a picture in a zoomable picture control,
// zoom buttons, brightness, contrast and colour-weight track bars, a link
// back to the starting picture, and, when opened for editing, Ok and Cancel
// that hand the result back.

#include "vbitmap.h"
#include "vdlg_baseform.h"
#include "vrect.h"

#include <array>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSlider;
class QStackedWidget;
class QToolButton;
class TPicture;
class TPropSaveFile;
class TvImageZoom;
class TvURLLabel;

class TvImageEditForm : public TvDlgBaseForm
{
    Q_OBJECT
public:
    explicit TvImageEditForm(QWidget *owner = nullptr);
    ~TvImageEditForm() override;

    TvImageZoom *Img() const { return FImg; }
    QMenu *pmImg() const { return FpmImg; }
    QAction *pmZoomIn() const { return FpmZoomIn; }
    QAction *pmZoomOut() const { return FpmZoomOut; }
    QAction *pmZoomFit() const { return FpmZoomFit; }
    QAction *N1() const { return FN1; }
    QAction *pmReload() const { return FpmReload; }
    QFrame *Panel5() const { return FPanel5; }
    QToolButton *bt1() const { return Fbt1; }
    QToolButton *bt2() const { return Fbt2; }
    TvURLLabel *btReload() const { return FbtReload; }
    TvButton *btZoomIn() const { return FbtZoomIn; }
    TvButton *btZoomOut() const { return FbtZoomOut; }
    TvButton *btZoomFit() const { return FbtZoomFit; }
    QStackedWidget *pcEdit() const { return FpcEdit; }
    QWidget *ts1() const { return Fts1; }
    QSlider *trBrAll() const { return FtrBrAll; }
    QSlider *trContr() const { return FtrContr; }
    QWidget *ts2() const { return Fts2; }
    QSlider *trBrR() const { return FtrBrR; }
    QSlider *trBrG() const { return FtrBrG; }
    QSlider *trBrB() const { return FtrBrB; }
    TvButton *btClose() const { return FbtClose; }

    // The starting picture, kept unchanged; every adjustment starts from it.
    TBitmap &OrigBmp() { return FOrigBmp; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void FormDestroy();
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void btCloseClick();
    void btReloadClick();
    void btZoomInClick();
    void btZoomOutClick();
    void btZoomFitClick();
    void trBrAllChange(QSlider *sender);
    void bt1Click();
    void bt2Click();
    void ReloadOriginal();

    TvImageZoom *FImg = nullptr;
    QMenu *FpmImg = nullptr;
    QAction *FpmZoomIn = nullptr;
    QAction *FpmZoomOut = nullptr;
    QAction *FpmZoomFit = nullptr;
    QAction *FN1 = nullptr;
    QAction *FpmReload = nullptr;
    QFrame *FPanel5 = nullptr;
    QToolButton *Fbt1 = nullptr;
    QToolButton *Fbt2 = nullptr;
    TvURLLabel *FbtReload = nullptr;
    TvButton *FbtZoomIn = nullptr;
    TvButton *FbtZoomOut = nullptr;
    TvButton *FbtZoomFit = nullptr;
    QStackedWidget *FpcEdit = nullptr;
    QWidget *Fts1 = nullptr;
    QSlider *FtrBrAll = nullptr;
    QSlider *FtrContr = nullptr;
    QWidget *Fts2 = nullptr;
    QSlider *FtrBrR = nullptr;
    QSlider *FtrBrG = nullptr;
    QSlider *FtrBrB = nullptr;
    TvButton *FbtClose = nullptr;

    TBitmap FOrigBmp;
    // Set while the form moves track bars itself, so that their change
    // handler does nothing.
    bool FChanging = false;
};

// Opens an editor on the bitmap, or without one on the picture, keeping its
// state in the settings file (none: nothing is kept). A modeless editor is
// never editable and returns false at once; a modal one returns true when it
// ended with Ok and the result went back into the bitmap or picture.
bool ShowImageEditor(
    TBitmap *bitmap, TPicture *picture, TPropSaveFile *settings, bool modal, bool editable);

// The bounds of the last editor destroyed, (0, 0, 0, 0) until one was; a new
// editor takes its size.
extern TRect LastEditorBounds;

// Writes into the destination the source with the channel shifts and the
// contrast C applied, byte by byte: f * (in + shift - 127) + 127 with
// f = e^(C / 50), halves to even, clamped to 0..255. Shows the hourglass
// meanwhile and the default cursor afterwards. A failure is shown in a
// plain message box and leaves the destination a copy of the source.
void AdjustBitmapColors(const TBitmap &source, TBitmap &destination, int redShift, int greenShift,
    int blueShift, int contrast);

// The value table AdjustBitmapColors applies to one channel.
std::array<quint8, 256> ColorAdjustTable(int shift, int contrast);
