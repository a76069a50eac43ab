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

    TvImageZoom *Img = nullptr;
    QMenu *pmImg = nullptr;
    QAction *pmZoomIn = nullptr;
    QAction *pmZoomOut = nullptr;
    QAction *pmZoomFit = nullptr;
    QAction *N1 = nullptr;
    QAction *pmReload = nullptr;
    QFrame *Panel5 = nullptr;
    QToolButton *bt1 = nullptr;
    QToolButton *bt2 = nullptr;
    TvURLLabel *btReload = nullptr;
    TvButton *btZoomIn = nullptr;
    TvButton *btZoomOut = nullptr;
    TvButton *btZoomFit = nullptr;
    QStackedWidget *pcEdit = nullptr;
    QWidget *ts1 = nullptr;
    QSlider *trBrAll = nullptr;
    QSlider *trContr = nullptr;
    QWidget *ts2 = nullptr;
    QSlider *trBrR = nullptr;
    QSlider *trBrG = nullptr;
    QSlider *trBrB = nullptr;
    TvButton *btClose = nullptr;

    // The starting picture, kept unchanged; every adjustment starts from it.
    TBitmap &OrigBmp() { return m_origBmp; }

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

    TBitmap m_origBmp;
    // Set while the form moves track bars itself, so that their change
    // handler does nothing.
    bool Changing = false;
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
