#pragma once

// TvImageZoom: the kit's zoomable picture control. It holds one picture and
// shows it at a zoom in percent, optionally reduced or enlarged to fit,
// stretched, turned by quarter turns, with scroll bars, panning by dragging
// and zooming by the mouse wheel.

#include "vImageZoomGeometry.h"
#include "vcolor.h"
#include "vcomponent.h"
#include "vpictool.h"
#include "vpicture.h"
#include "vscreen.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QScrollBar;

enum class TImageShowEditor { ieShowModal, ieShowNoModal, ieEditModal, ieNone };
enum class TTypeScrollbar { tsNone, tsHorz, tsVert, tsBoth };

class TvImageZoom : public QWidget, public TvComponent
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TvImageZoom *sender)>;
    using TMouseEvent = std::function<void(
        TvImageZoom *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
    using TMouseMoveEvent
        = std::function<void(TvImageZoom *sender, Qt::KeyboardModifiers shift, int x, int y)>;
    using TMouseWheelEvent = std::function<void(TvImageZoom *sender, Qt::KeyboardModifiers shift,
        int wheelDelta, QPoint mousePos, bool &handled)>;
    using TMouseWheelUpDownEvent = std::function<void(
        TvImageZoom *sender, Qt::KeyboardModifiers shift, QPoint mousePos, bool &handled)>;

    explicit TvImageZoom(QWidget *parent = nullptr);
    ~TvImageZoom() override;

    // The picture; loading a file into it or assigning one recomputes the view.
    TPicture &Picture() { return m_picture; }
    const TPicture &Picture() const { return m_picture; }
    void SetPicture(const TPicture &picture) { m_picture.Assign(picture); }

    QPoint ZoomOffset() const { return m_zoomOffset; }
    void SetZoomOffset(QPoint value);

    bool ScrollBar() const { return m_scrollBar; }
    void SetScrollBar(bool value);
    bool LockOriginalZoom() const { return m_lockOriginalZoom; }
    void SetLockOriginalZoom(bool value);
    int Zoom() const { return m_zoom; }
    void SetZoom(int value);
    bool EnlargeToFit() const { return m_enlargeToFit; }
    void SetEnlargeToFit(bool value);
    bool ReduceToFit() const { return m_reduceToFit; }
    void SetReduceToFit(bool value);
    bool AutoFit() const { return m_reduceToFit && m_enlargeToFit; }
    void SetAutoFit(bool value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    TRotateType RotateType() const { return m_rotateType; }
    void SetRotateType(TRotateType value);
    bool DragAndMove() const { return m_dragAndMove; }
    void SetDragAndMove(bool value) { m_dragAndMove = value; }
    TColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TColor value);
    TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor value);
    QString BackgroundText() const { return m_backgroundText; }
    void SetBackgroundText(const QString &value);
    bool ShowBackgroundText() const { return m_showBackgroundText; }
    void SetShowBackgroundText(bool value);
    TImageShowEditor ShowEditor() const { return m_showEditor; }
    void SetShowEditor(TImageShowEditor value) { m_showEditor = value; }
    bool ShowPopupMenu() const { return m_showPopupMenu; }
    void SetShowPopupMenu(bool value);
    bool UseFocus() const { return m_useFocus; }
    void SetUseFocus(bool value) { m_useFocus = value; }
    bool SaveInJPG() const { return m_saveInJPG; }
    void SetSaveInJPG(bool value) { m_saveInJPG = value; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool IncrementalDisplay() const { return m_incrementalDisplay; }
    void SetIncrementalDisplay(bool value) { m_incrementalDisplay = value; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);

    // Colour inheritance: with ParentColor the back colour is the parent's.
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    // Parent-background mode: the control does not fill its client area and
    // the parent's background shows through.
    bool ParentBackground() const { return m_parentBackground; }
    void SetParentBackground(bool value);

    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor value);
    // The cursor shown while a pan drag is accepted.
    TCursor DragCursor() const { return m_dragCursor; }
    void SetDragCursor(TCursor value) { m_dragCursor = value; }

    // The context menu; the control's own one while ShowPopupMenu is on.
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    // The effective zoom in percent (0 until the first recomputation).
    long double InternalZoom() const { return m_internalZoom; }
    TTypeScrollbar TypeScrollBar() const { return m_typeScrollBar; }
    // The view scrolls, so a pan drag is accepted.
    bool CanDrag() const { return m_canDrag; }
    bool IsDragging() const { return m_isDragging; }

    // The current view; shows or hides the scroll bars on the way.
    TScaleInfo ScaleInfo();
    int XSrc2Pict(int x);
    int YSrc2Pict(int y);
    int XPict2Src(int x);
    int YPict2Src(int y);
    QPoint Src2Pict(QPoint p);
    QPoint Pict2Src(QPoint p);

    // Resets the offset and requests the zoom at which the whole picture fits.
    void Fit();
    void MoveToCenter();
    void ZoomIn(int percent, bool center);
    void ZoomOut(int percent, bool center);

    int RotatedWidth() const;
    int RotatedHeight() const;
    // The client area: the control less its visible scroll bars.
    int ClientWidth() const;
    int ClientHeight() const;
    TColor GetBackColor() const;

    QScrollBar *HorzScrollBar() const { return m_hbar; }
    QScrollBar *VertScrollBar() const { return m_vbar; }

    void Loaded() override;

    // --- the own popup menu and the picture operations it calls ---------
    // Each operation may be replaced by a descendant.

    // The picture may be changed through the control: not ReadOnly.
    virtual bool CanModify() const;
    // Brings the own menu's items up to date; runs at every opening.
    virtual void PopupMenuPopup(QObject *sender);
    // Runs the action of a clicked own item by its tag.
    virtual void PopupItemClick(QAction *sender);
    // The first own item with the tag, or none.
    virtual QAction *FindPopupItem(int tag) const;
    // Copies the picture (CopyImageToClipboard) and, once the clipboard holds
    // it, empties the control; only when it can be modified.
    virtual bool CutImageToClipboard();
    // Puts the picture on the clipboard: as an image, and in the kit's own
    // format that keeps any graphic (a JPEG with its data). False when the
    // picture is empty or the clipboard did not take it; never throws.
    virtual bool CopyImageToClipboard();
    // Takes an image from the clipboard as a bitmap picture, else the kit's
    // own format with its graphic (only when the control can be modified).
    virtual bool PasteImageFromClipboard();
    // Saves the picture: an empty name asks with the save dialog, a name
    // writes the format its extension names (".jpg" JPEG, ".png" PNG, any
    // other BMP). Works on a read-only control too.
    virtual bool SaveAsFile(const QString &fileName);
    // Loads a picture: an empty name asks with the open dialog.
    virtual bool LoadFromFile(const QString &fileName);
    // Resizes the picture to ratio percent of its size, keeping its
    // proportions; 0 asks for a percentage from 1 to 500.
    virtual bool ResizePic(double ratio);
    // The one-line description of the picture the menu's first item shows:
    // "JPG: 640 x 480; Lupa: 72%", "(prázdný)" or "(porušený)".
    QString PictureInfo();
    // Opens the image editor on the picture as ShowEditor says.
    virtual bool ShowEditorWindow();

    TNotifyEvent OnPaint;
    TNotifyEvent OnChangeZoom;
    TNotifyEvent OnResize;
    TProgressEvent OnProgress;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

    // The last picture file loaded or saved through the control.
    QString LastFileName;

protected:
    virtual void UpdateZoom();
    virtual void UpdateScrollBars();
    virtual void DoChangeZoom();
    virtual void Resize();
    virtual void Progress(QObject *sender, TProgressStage stage, quint8 percentDone, bool redrawNow,
        const QRect &r, const QString &msg);
    virtual bool DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos);
    virtual bool DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos);
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void DragOver(int x, int y, bool &accept);
    virtual void Paint(QPainter &painter);
    void PictureChanged();
    bool DoPaletteChange() { return false; } // no palette-based displays here

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Descendants reach these two under these names, which stay apart from
    // the scheme of the control's private members.
    // The control's own popup menu (built by the popup part of the control);
    // the menu PopupMenu assigns may be another one.
    QMenu *FPopupMenu = nullptr;
    // The picture's type as the control knows it.
    TvGraphicType ImgGraphicType = gtNone;

    // Set until the own menu has opened once.
    bool m_firstOpenMenu = true;

private:
    void buildPopupMenu();
    void paintImpl(QPaintEvent *event);
    void resizeImpl(QResizeEvent *event);
    void mousePressImpl(QMouseEvent *event);
    void mouseDoubleClickImpl(QMouseEvent *event);
    void mouseMoveImpl(QMouseEvent *event);
    void mouseReleaseImpl(QMouseEvent *event);
    void wheelImpl(QWheelEvent *event);
    void contextMenuImpl(QContextMenuEvent *event);
    void setBarsShown(bool shown);
    void layoutBars();
    int barExtent() const;
    void scrollAction(Qt::Orientation orientation, int action);
    // Takes the focus for a click when UseFocus asks for it; false when the
    // click is to be dropped because the focus did not come.
    bool focusForClick();
    void updateDragCursor(bool accepted);
    const QImage &turnedImage();
    // What a paint draws of the picture: a part of a prepared copy, placed
    // in the client area; no image when nothing of the picture shows.
    struct ViewPart
    {
        const QImage *image = nullptr;
        QRectF target;
        QRectF source;
        bool smooth = false;
    };
    ViewPart viewPart(const TScaleInfo &s);

    TPicture m_picture;
    QScrollBar *m_hbar = nullptr;
    QScrollBar *m_vbar = nullptr;
    QMenu *m_popupMenu = nullptr;

    bool m_useFocus = false;
    TImageShowEditor m_showEditor = TImageShowEditor::ieShowModal;
    bool m_scrollBar = false;
    TTypeScrollbar m_typeScrollBar = TTypeScrollbar::tsNone;
    QPoint m_zoomOffset;
    long double m_internalZoom = 0;
    bool m_lockOriginalZoom = false;
    int m_zoom = 100;
    bool m_incrementalDisplay = false;
    bool m_transparent = false;
    bool m_drawing = false;
    bool m_enlargeToFit = false;
    bool m_reduceToFit = false;
    bool m_stretch = false;
    TRotateType m_rotateType = TRotateType::rt0;
    TColor m_borderColor = clWindowFrame;
    TColor m_backgroundColor = clNone;
    QString m_backgroundText;
    bool m_showBackgroundText = true;
    bool m_canDrag = false;
    bool m_dragAndMove = true;
    bool m_saveInJPG = false;
    bool m_showPopupMenu = true;
    bool m_isDragging = false;
    QPoint m_dragStartPoint;
    QPoint m_dragStartOffset;
    bool m_readOnly = false;
    bool m_parentColor = true;
    bool m_parentBackground = false;
    TCursor m_cursor = crDefault;
    TCursor m_dragCursor = crSizeAll;
    bool m_barsShown = false;
    bool m_clickStartedDrag = false;
    int m_wheelAccumulator = 0;

    // Prepared copies for painting: the turned picture on the back colour,
    // and that copy scaled down to the current view when the view shrinks it.
    // Rebuilt only when what they depend on changes; panning reuses them.
    struct TurnedKey
    {
        quint64 generation = ~quint64(0);
        TRotateType rotate = TRotateType::rt0;
        TColor back = clNone;
        bool transparent = false;
        bool operator==(const TurnedKey &) const = default;
    };
    TurnedKey m_turnedKey;
    QImage m_turned;
    quint64 m_turnedSerial = 0;
    quint64 m_scaledSerial = ~quint64(0);
    QSize m_scaledSize;
    QImage m_scaled;
};
