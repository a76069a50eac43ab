/*
 * Shows a picture in a widget at a chosen zoom and rotation, with optional scroll bars, panning by
 * drag and zooming by wheel. Property setters store a value and call UpdateZoom, which asks
 * EffectiveZoom for the zoom actually drawn and then runs UpdateScrollBars. UpdateScrollBars takes
 * the view from ScaleInfo, clamps the pan offset and brings the bars in line, ending in a repaint.
 * Paint builds the rotated, opaque picture once per change in turnedImage, keeps a scaled copy
 * when the view shrinks it, and fills only the background the picture leaves uncovered. Bar
 * actions, mouse and wheel change m_zoomOffset or the zoom through these same paths.
 */
#include "vImageZoom.h"

#include "VimoCompGlobalCfg.h"
#include "arith.h"
#include "guarded.h"
#include "vcanvas.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One notch of a mouse wheel.
constexpr int wheelDelta = 120;
// Above this many pixels a scaled-down copy of the whole picture is not kept;
// the visible part is then scaled on every paint instead.
constexpr qint64 scaledCacheLimit = 64LL * 1024 * 1024;

} // namespace

TvImageZoom::TvImageZoom(QWidget *parent)
    : QWidget(parent)
{
    // A change in the picture recomputes the zoom. Progress reports from loading go to Progress.
    m_picture.OnChange = [this](TPicture *) { PictureChanged(); };
    m_picture.OnProgress = [this](QObject *sender, TProgressStage stage, quint8 percentDone,
                               bool redrawNow, const QRect &r, const QString &msg) {
        Progress(sender, stage, percentDone, redrawNow, r, msg);
    };

    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    // Both bars start hidden and only setBarsShown shows them. The event filter sends wheel turns
    // over them to the control, and every bar action goes through scrollAction.
    for (QScrollBar *bar : { m_hbar, m_vbar }) {
        bar->hide();
        bar->setSingleStep(1);
        bar->installEventFilter(this);
        const Qt::Orientation o = bar->orientation();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, o](int action) {
            platform::runGuarded(this, [&] { scrollAction(o, action); });
        });
    }

    // The property defaults are the members' initial values; what is left
    // is the size and switching the parent's background off.
    resize(105, 105);
    SetParentBackground(false);
    buildPopupMenu();
    // The control's own menu is on by default. SetShowPopupMenu later switches between it and no
    // menu.
    m_popupMenu = FPopupMenu;
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentCreated);
}

TvImageZoom::~TvImageZoom()
{
    // Cleared first, so the picture member, which outlives this body, calls nothing on this widget
    // while the rest is torn down.
    m_picture.OnChange = nullptr;
    m_picture.OnProgress = nullptr;
}

void TvImageZoom::Loaded()
{
    TvComponent::Loaded();
    GlobalCfg.DoVimoCompGeneralEventSimple(this, VCGE_ComponentLoaded);
}

// --- properties -----------------------------------------------------------

void TvImageZoom::SetScrollBar(bool value)
{
    if (value == m_scrollBar)
        return;
    m_scrollBar = value;
    UpdateScrollBars();
}

void TvImageZoom::SetLockOriginalZoom(bool value)
{
    if (value == m_lockOriginalZoom)
        return;
    m_lockOriginalZoom = value;
    UpdateZoom();
}

void TvImageZoom::SetZoom(int value)
{
    // Zero and negative zooms are ignored, as is the value already set.
    if (value == m_zoom || value < 1)
        return;
    m_zoom = value;
    UpdateZoom();
}

void TvImageZoom::SetEnlargeToFit(bool value)
{
    if (value == m_enlargeToFit)
        return;
    m_enlargeToFit = value;
    UpdateZoom();
}

void TvImageZoom::SetReduceToFit(bool value)
{
    if (value == m_reduceToFit)
        return;
    m_reduceToFit = value;
    UpdateZoom();
}

void TvImageZoom::SetAutoFit(bool value)
{
    // Sets both flags without the equality checks, so the zoom is always recomputed.
    m_reduceToFit = value;
    m_enlargeToFit = value;
    UpdateZoom();
}

void TvImageZoom::SetStretch(bool value)
{
    if (value == m_stretch)
        return;
    m_stretch = value;
    UpdateZoom();
}

void TvImageZoom::SetRotateType(TRotateType value)
{
    if (value == m_rotateType)
        return;
    m_rotateType = value;
    UpdateZoom();
}

void TvImageZoom::SetBorderColor(TColor value)
{
    if (value == m_borderColor)
        return;
    m_borderColor = value;
    update();
}

void TvImageZoom::SetBackgroundColor(TColor value)
{
    if (value == m_backgroundColor)
        return;
    m_backgroundColor = value;
    // A real colour ends both ParentColor and parent-background mode. clNone keeps them and lets
    // GetBackColor fall back to the parent.
    if (value != clNone) {
        m_parentColor = false;
        SetParentBackground(false);
    }
    update();
}

void TvImageZoom::SetBackgroundText(const QString &value)
{
    if (value == m_backgroundText)
        return;
    m_backgroundText = value;
    update();
}

void TvImageZoom::SetShowBackgroundText(bool value)
{
    if (value == m_showBackgroundText)
        return;
    m_showBackgroundText = value;
    update();
}

void TvImageZoom::SetShowPopupMenu(bool value)
{
    if (value == m_showPopupMenu)
        return;
    m_showPopupMenu = value;
    m_popupMenu = value ? FPopupMenu : nullptr;
}

void TvImageZoom::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    PictureChanged();
}

void TvImageZoom::SetParentColor(bool value)
{
    if (value == m_parentColor)
        return;
    m_parentColor = value;
    // Taking the parent's colour again is handled like a change of the
    // parent's colour: the own background colour is given up, so that
    // choosing it again later counts as a change and ends ParentColor.
    if (value && parentWidget())
        m_backgroundColor = clNone;
    update();
}

void TvImageZoom::SetParentBackground(bool value)
{
    // There is no equality check; the constructor relies on this to set the paint attribute the
    // first time.
    m_parentBackground = value;
    // Outside parent-background mode every paint covers the whole control,
    // so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TvImageZoom::SetCursor(TCursor value)
{
    m_cursor = value;
    // crDefault removes the control's own cursor, so the parent's cursor shows through.
    if (value == crDefault)
        unsetCursor();
    else
        setCursor(CursorShapeOf(value));
}

// --- zoom and view --------------------------------------------------------

int TvImageZoom::RotatedWidth() const
{
    return RotatedSize(m_picture.Width(), m_picture.Height(), m_rotateType).width();
}

int TvImageZoom::RotatedHeight() const
{
    return RotatedSize(m_picture.Width(), m_picture.Height(), m_rotateType).height();
}

int TvImageZoom::barExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int TvImageZoom::ClientWidth() const
{
    // Shown bars take their extent off the right and bottom edges. The result never goes below 0.
    return std::max(0, width() - (m_barsShown ? barExtent() : 0));
}

int TvImageZoom::ClientHeight() const
{
    return std::max(0, height() - (m_barsShown ? barExtent() : 0));
}

void TvImageZoom::layoutBars()
{
    const int ext = barExtent();
    // The bars leave the corner square free, which Paint fills. For example, a 300x200 control
    // with an extent of 16 puts the horizontal bar at (0, 184, 284, 16) and the vertical bar at
    // (284, 0, 16, 184).
    m_hbar->setGeometry(0, height() - ext, std::max(0, width() - ext), ext);
    m_vbar->setGeometry(width() - ext, 0, ext, std::max(0, height() - ext));
}

void TvImageZoom::setBarsShown(bool shown)
{
    // The early return also ends the chain Resize, UpdateZoom, UpdateScrollBars, ScaleInfo,
    // setBarsShown once the bar state stops changing.
    if (shown == m_barsShown)
        return;
    m_barsShown = shown;
    layoutBars();
    m_hbar->setVisible(shown);
    m_vbar->setVisible(shown);
    // The client area changed size: the same work as any size change.
    if (!IsLoading())
        Resize();
}

void TvImageZoom::UpdateZoom()
{
    // m_zoom is the zoom asked for. EffectiveZoom combines it with the fit flags and the whole
    // outer size to give m_internalZoom, the zoom actually drawn.
    ZoomRequest r;
    r.rotated = QSize(RotatedWidth(), RotatedHeight());
    r.zoom = m_zoom;
    r.lockOriginalZoom = m_lockOriginalZoom;
    r.reduceToFit = m_reduceToFit;
    r.enlargeToFit = m_enlargeToFit;
    r.outer = size();
    m_internalZoom = EffectiveZoom(r);
    UpdateScrollBars();
    DoChangeZoom();
}

void TvImageZoom::DoChangeZoom()
{
    if (OnChangeZoom)
        OnChangeZoom(this);
}

void TvImageZoom::Resize()
{
    UpdateZoom();
    if (OnResize)
        OnResize(this);
}

TScaleInfo TvImageZoom::ScaleInfo()
{
    // Gives ComputeView the client size with bars, without bars and as it is now, so it can decide
    // whether the picture needs scrolling.
    ViewInput in;
    in.rotated = QSize(RotatedWidth(), RotatedHeight());
    in.internalZoom = m_internalZoom;
    in.outer = size();
    const int ext = barExtent();
    in.clientWithBars = QSize(std::max(0, width() - ext), std::max(0, height() - ext));
    in.clientWithoutBars = size();
    in.clientKept = QSize(ClientWidth(), ClientHeight());
    in.scrollBarWanted = m_scrollBar;
    in.stretch = m_stretch;
    in.zoomOffset = m_zoomOffset;
    const ViewResult v = ComputeView(in);
    // Not a pure query: entering or leaving scroll mode shows or hides the bars, which in turn
    // reruns Resize.
    if (v.scrollMode) {
        if (m_scrollBar) {
            m_typeScrollBar = TTypeScrollbar::tsBoth;
            setBarsShown(true);
        }
        // Panning works in scroll mode even when scroll bars are switched off.
        m_canDrag = true;
    } else {
        m_typeScrollBar = TTypeScrollbar::tsNone;
        m_canDrag = false;
        setBarsShown(false);
    }
    return v.info;
}

void TvImageZoom::UpdateScrollBars()
{
    const TScaleInfo s = ScaleInfo();
    const QSize rotated(RotatedWidth(), RotatedHeight());
    // The offset is clamped even while painting; only the update of the bars is skipped then.
    m_zoomOffset = ClampZoomOffset(s, rotated);
    if (m_drawing)
        return;
    if (m_scrollBar && m_typeScrollBar == TTypeScrollbar::tsBoth) {
        // Positions, ranges and pages are picture pixels. The bar's maximum is
        // the last position its page can start at.
        const QSignalBlocker hb(m_hbar);
        const QSignalBlocker vb(m_vbar);
        // For example, a picture 1000 wide showing 400 source pixels gives a range of 0 to 600 and
        // a page of 400.
        m_hbar->setRange(0, std::max(0, rotated.width() - s.SrcSize.width()));
        m_vbar->setRange(0, std::max(0, rotated.height() - s.SrcSize.height()));
        m_vbar->setValue(m_zoomOffset.y());
        m_hbar->setValue(m_zoomOffset.x());
        m_hbar->setPageStep(std::max(1, s.SrcSize.width()));
        m_vbar->setPageStep(std::max(1, s.SrcSize.height()));
    } else if (!m_scrollBar) {
        setBarsShown(false);
    }
    update();
}

void TvImageZoom::SetZoomOffset(QPoint value)
{
    if (value == m_zoomOffset)
        return;
    m_zoomOffset = value;
    UpdateScrollBars();
}

int TvImageZoom::XSrc2Pict(int x)
{
    // Each conversion recomputes the view from ScaleInfo.
    const TScaleInfo s = ScaleInfo();
    return ::Src2Pict(x, s.DstOffset.x(), s.SrcSize.width(), s.DstSize.width(), s.SrcOffset.x());
}

int TvImageZoom::YSrc2Pict(int y)
{
    const TScaleInfo s = ScaleInfo();
    return ::Src2Pict(y, s.DstOffset.y(), s.SrcSize.height(), s.DstSize.height(), s.SrcOffset.y());
}

int TvImageZoom::XPict2Src(int x)
{
    const TScaleInfo s = ScaleInfo();
    return ::Pict2Src(x, s.SrcOffset.x(), s.DstSize.width(), s.SrcSize.width(), s.DstOffset.x());
}

int TvImageZoom::YPict2Src(int y)
{
    const TScaleInfo s = ScaleInfo();
    return ::Pict2Src(y, s.SrcOffset.y(), s.DstSize.height(), s.SrcSize.height(), s.DstOffset.y());
}

QPoint TvImageZoom::Src2Pict(QPoint p)
{
    // x is computed first in its own statement, which fixes the order of the two calls. Each call
    // runs ScaleInfo and may change the bars.
    const int x = XSrc2Pict(p.x());
    return QPoint(x, YSrc2Pict(p.y()));
}

QPoint TvImageZoom::Pict2Src(QPoint p)
{
    const int x = XPict2Src(p.x());
    return QPoint(x, YPict2Src(p.y()));
}

void TvImageZoom::Fit()
{
    // Resets the pan, then chooses the zoom for the outer size. An empty picture keeps its current
    // zoom.
    m_zoomOffset = QPoint(0, 0);
    const QSize rotated(RotatedWidth(), RotatedHeight());
    if (rotated.width() > 0 && rotated.height() > 0)
        SetZoom(FitZoom(rotated, size()));
}

void TvImageZoom::MoveToCenter()
{
    TScaleInfo s = ScaleInfo();
    // Half of the hidden part: a picture 1000 wide showing 400 starts at 300, and a picture
    // narrower than its view starts at 0.
    const int x = std::max((RotatedWidth() - s.SrcSize.width()) / 2, 0);
    // ScaleInfo is asked again for y because the first call may have shown or hidden the bars.
    s = ScaleInfo();
    const int y = std::max((RotatedHeight() - s.SrcSize.height()) / 2, 0);
    SetZoomOffset(QPoint(x, y));
}

void TvImageZoom::ZoomIn(int percent, bool center)
{
    // Steps from m_internalZoom, the zoom on screen, so after a fit the step starts from what is
    // actually seen.
    SetZoom(ZoomInValue(m_internalZoom, percent));
    if (center)
        MoveToCenter();
}

void TvImageZoom::ZoomOut(int percent, bool center)
{
    SetZoom(ZoomOutValue(m_internalZoom, percent));
    if (center)
        MoveToCenter();
}

void TvImageZoom::PictureChanged()
{
    UpdateZoom();
}

void TvImageZoom::Progress(QObject *sender, TProgressStage stage, quint8 percentDone,
    bool redrawNow, const QRect &r, const QString &msg)
{
    // With incremental display, a loading picture that asks for a redraw is painted at once
    // instead of queued.
    if (m_incrementalDisplay && redrawNow)
        repaint();
    if (OnProgress)
        OnProgress(sender, stage, percentDone, redrawNow, r, msg);
}

TColor TvImageZoom::GetBackColor() const
{
    // The control's own colour is used unless ParentColor is set or the colour is clNone.
    // Otherwise it takes the parent's window colour, or its own palette's when it has no parent.
    if (!m_parentColor && m_backgroundColor != clNone)
        return m_backgroundColor;
    const QWidget *p = parentWidget();
    return QColorToColor((p ? p->palette() : palette()).color(QPalette::Window));
}

// --- painting -------------------------------------------------------------

void TvImageZoom::paintImpl(QPaintEvent *)
{
    QPainter painter(this);
    Paint(painter);
}

const QImage &TvImageZoom::turnedImage()
{
    const TColor back = ColorToRGB(GetBackColor(), palette());
    // Rebuilt only when the picture's generation, the rotation, the back colour or transparency
    // changes. The back colour is part of the key because it is painted into the result.
    const TurnedKey key { m_picture.Generation(), m_rotateType, back, m_transparent };
    if (key == m_turnedKey)
        return m_turned;
    m_turnedKey = key;
    // A new serial tells viewPart that its scaled copy is out of date.
    ++m_turnedSerial;

    QImage img = m_picture.Graphic();
    if (m_rotateType != TRotateType::rt0) {
        // Any rotation other than rt0, rt090 and rt180 turns the picture by 270 degrees.
        const int degrees = m_rotateType == TRotateType::rt090 ? 90
            : m_rotateType == TRotateType::rt180               ? 180
                                                               : 270;
        img = img.transformed(QTransform().rotate(degrees));
    }
    if (m_transparent && !img.isNull()) {
        // The colour of the turned picture's bottom-left pixel is left out.
        img = ImageWithoutColor(img, QColorToColor(img.pixelColor(0, img.height() - 1)));
    }
    // Pixels with alpha are laid over the back colour, so the result is always opaque RGB32 and
    // painting needs no blending.
    if (img.hasAlphaChannel()) {
        QImage out(img.size(), QImage::Format_RGB32);
        out.fill(ColorToQColor(back));
        QPainter p(&out);
        p.drawImage(0, 0, img);
        p.end();
        m_turned = out;
    } else {
        m_turned = img.convertToFormat(QImage::Format_RGB32);
    }
    return m_turned;
}

TvImageZoom::ViewPart TvImageZoom::viewPart(const TScaleInfo &s)
{
    // Nothing is drawn without a graphic or when the source or target is empty.
    if (!m_picture.HasGraphic() || s.DstSize.width() <= 0 || s.DstSize.height() <= 0
        || s.SrcSize.width() <= 0 || s.SrcSize.height() <= 0)
        return {};
    const QImage &turned = turnedImage();
    if (turned.isNull())
        return {};
    const QRect dst(s.DstOffset, s.DstSize);
    const QRect src(s.SrcOffset, s.SrcSize);
    const qreal dpr = devicePixelRatioF();

    // fx and fy are device pixels per picture pixel. Below 1 in either direction, the view shrinks
    // the picture.
    const qreal fx = dst.width() * dpr / src.width();
    const qreal fy = dst.height() * dpr / src.height();
    if (fx < 1 || fy < 1) {
        // The view shrinks the picture: keep the whole picture scaled to its
        // size on screen, so panning and repainting only copy pixels. It is
        // scaled bilinearly, as a direct smooth drawing would scale it, into
        // the copy's own memory when the size stays.
        const QSize full(
            std::max(1, qRound(turned.width() * fx)), std::max(1, qRound(turned.height() * fy)));
        // For example, a 4000x3000 picture at fx = fy = 0.2 is kept as 800x600. Above 64M pixels
        // this branch is skipped, and each paint scales from turned.
        if (qint64(full.width()) * full.height() <= scaledCacheLimit) {
            if (m_scaledSerial != m_turnedSerial || m_scaledSize != full) {
                // The old buffer is reused when size and format already match.
                if (m_scaled.size() != full || m_scaled.format() != QImage::Format_RGB32)
                    m_scaled = QImage(full, QImage::Format_RGB32);
                QPainter p(&m_scaled);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRect(QPoint(0, 0), full), turned);
                p.end();
                m_scaledSerial = m_turnedSerial;
                m_scaledSize = full;
            }
            // The visible part in the scaled copy's pixels, clipped to the copy so that rounding
            // cannot read past its edge.
            const QRectF part
                = QRectF(src.x() * fx, src.y() * fy, dst.width() * dpr, dst.height() * dpr)
                      .intersected(QRectF(m_scaled.rect()));
            // The target size is the part converted to logical pixels, so device pixels map one to
            // one and need no smoothing.
            return { &m_scaled, QRectF(dst.topLeft(), part.size() / dpr), part, false };
        }
    }
    // At 1:1 or larger, the picture is drawn straight from turned, smoothed only when the sizes
    // differ.
    return { &turned, QRectF(dst), QRectF(src), dst.size() != src.size() };
}

void TvImageZoom::Paint(QPainter &painter)
{
    // m_drawing is restored on every exit, including a throw. While it is set, any
    // UpdateScrollBars reached from painting leaves the bars alone.
    const bool wasDrawing = m_drawing;
    m_drawing = true;
    struct RestoreDrawing
    {
        bool &flag;
        bool value;
        ~RestoreDrawing() { flag = value; }
    } restore { m_drawing, wasDrawing };

    TCanvas canvas(painter, palette());
    if (IsDesigning()) {
        canvas.Pen.Style = TPenStyle::psDash;
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Rectangle({ 0, 0, ClientWidth(), ClientHeight() });
    }
    const TScaleInfo s = ScaleInfo();
    const TColor back = GetBackColor();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = back;
    const QRect client(0, 0, ClientWidth(), ClientHeight());
    const ViewPart view = viewPart(s);
    if (!m_parentBackground) {
        // The back colour goes only where the picture leaves pixels that it
        // does not cover wholly: every pixel is written once.
        QRect covered;
        if (view.image) {
            const QRectF t = view.target;
            covered = QRect(QPoint(int(std::ceil(t.left())), int(std::ceil(t.top()))),
                QPoint(int(std::floor(t.right())) - 1, int(std::floor(t.bottom())) - 1))
                          .intersected(client);
        }
        if (covered.isEmpty()) {
            canvas.FillRect({ 0, 0, client.width(), client.height() });
        } else {
            const auto fill = [&](int left, int top, int right, int bottom) {
                if (left < right && top < bottom)
                    canvas.FillRect({ left, top, right, bottom });
            };
            // Top, bottom, left and right bands around the covered rectangle; together with it
            // they tile the client area exactly once.
            fill(0, 0, client.width(), covered.top());
            fill(0, covered.bottom() + 1, client.width(), client.height());
            fill(0, covered.top(), covered.left(), covered.bottom() + 1);
            fill(covered.right() + 1, covered.top(), client.width(), covered.bottom() + 1);
        }
    }
    if (view.image) {
        painter.save();
        // Clipped to the client area, so the picture never draws under the bars.
        painter.setClipRect(client);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, view.smooth);
        painter.drawImage(view.target, *view.image, view.source);
        painter.restore();
    }

    TRect r { 0, 0, ClientWidth(), ClientHeight() };
    if (m_borderColor != clNone) {
        ColorFrameRect(canvas, r, m_borderColor);
        // The border takes one pixel on each side from the area left for the focus frame and text.
        r = { r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1 };
    }
    if (m_useFocus && hasFocus())
        FocusRectRTL(canvas, r);
    if (m_showBackgroundText && !m_backgroundText.isEmpty()) {
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Font = font();
        canvas.FontColor = QColorToColor(palette().color(QPalette::WindowText));
        TRect measured = r;
        // A first pass only measures the wrapped text, so the second pass can centre it vertically
        // in r.
        canvas.TextRect(measured, m_backgroundText, tfCalcRect | tfCenter | tfWordBreak);
        r.Top += (r.Height() - measured.Height()) / 2;
        canvas.TextRect(r, m_backgroundText, tfCenter | tfWordBreak);
    }
    if (m_barsShown) {
        const int ext = barExtent();
        // The square between the two bars belongs to neither bar, so it is filled here.
        painter.fillRect(
            QRect(width() - ext, height() - ext, ext, ext), palette().color(QPalette::Window));
    }
    if (OnPaint)
        OnPaint(this);
}

// --- window events --------------------------------------------------------

void TvImageZoom::resizeImpl(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bars are placed before Resize, so the view computation that follows sees them in their
    // new positions.
    layoutBars();
    if (!IsLoading())
        Resize();
}

void TvImageZoom::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // A palette change with ParentColor drops the control's own colour, so GetBackColor
        // follows the new palette.
        if (m_parentColor)
            m_backgroundColor = clNone;
        update();
    }
}

void TvImageZoom::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repainting adds or removes the focus frame drawn in Paint.
    if (m_useFocus)
        update();
}

void TvImageZoom::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_useFocus)
        update();
}

void TvImageZoom::contextMenuImpl(QContextMenuEvent *event)
{
    if (m_popupMenu) {
        m_popupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

void TvImageZoom::scrollAction(Qt::Orientation orientation, int action)
{
    QScrollBar *bar = orientation == Qt::Horizontal ? m_hbar : m_vbar;
    // Any action not listed maps to End.
    ScrollCode code = ScrollCode::End;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = ScrollCode::LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = ScrollCode::LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = ScrollCode::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = ScrollCode::PageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = ScrollCode::Top;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = ScrollCode::Bottom;
        break;
    case QAbstractSlider::SliderMove:
        code = ScrollCode::Track;
        break;
    default:
        break;
    }
    const bool horizontal = orientation == Qt::Horizontal;
    const int extent = horizontal ? RotatedWidth() : RotatedHeight();
    const int page = horizontal ? ClientWidth() : ClientHeight();
    const int current = horizontal ? m_zoomOffset.x() : m_zoomOffset.y();
    // The position is kept between 0 and the rotated extent minus 1, with the client size as the
    // page.
    const int pos = CalcScrollPos(current, 0, extent - 1, code, page, bar->sliderPosition());
    if (pos != current) {
        m_zoomOffset = horizontal ? QPoint(pos, m_zoomOffset.y()) : QPoint(m_zoomOffset.x(), pos);
        UpdateScrollBars();
    }
    // The bar applies its own step after this signal; make it land where
    // the view did.
    bar->setSliderPosition(horizontal ? m_zoomOffset.x() : m_zoomOffset.y());
}

// --- mouse ----------------------------------------------------------------

bool TvImageZoom::focusForClick()
{
    // Takes focus on a click when the control uses focus. If focus cannot be taken, the left click
    // is swallowed.
    if (!IsDesigning() && !hasFocus() && m_useFocus) {
        setFocus(Qt::MouseFocusReason);
        if (!hasFocus())
            return false;
    }
    return true;
}

void TvImageZoom::mousePressImpl(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !focusForClick()) {
        event->accept();
        return;
    }
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    event->accept();
}

void TvImageZoom::mouseDoubleClickImpl(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !focusForClick()) {
        event->accept();
        return;
    }
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
    event->accept();
}

void TvImageZoom::mouseMoveImpl(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), p.x(), p.y());
    if (m_isDragging) {
        bool accept = false;
        DragOver(p.x(), p.y(), accept);
    }
    event->accept();
}

void TvImageZoom::mouseReleaseImpl(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Read before MouseUp, because MouseUp clears it.
    const bool panned = m_clickStartedDrag;
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    // A left press that began a pan is a drag, not a click.
    if (event->button() == Qt::LeftButton && !panned && rect().contains(p) && OnClick)
        OnClick(this);
    event->accept();
}

void TvImageZoom::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    m_clickStartedDrag = false;
    // Only a left press with m_dragAndMove starts a pan, remembering the start point and offset.
    // The DragOver call right away sets the drag cursor.
    if (m_dragAndMove && button == Qt::LeftButton) {
        m_dragStartPoint = QPoint(x, y);
        m_dragStartOffset = m_zoomOffset;
        m_isDragging = true;
        m_clickStartedDrag = true;
        bool accept = false;
        DragOver(x, y, accept);
    }
}

void TvImageZoom::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
    if (m_isDragging) {
        m_isDragging = false;
        // Ending a pan restores the control's own cursor.
        SetCursor(m_cursor);
    }
    m_clickStartedDrag = false;
}

void TvImageZoom::DragOver(int x, int y, bool &accept)
{
    if (!m_dragAndMove)
        return;
    // The cursor shows whether the view can pan, which is true only in scroll mode.
    accept = m_canDrag;
    // Each move sets the offset from the start offset and the mouse's travel since the press,
    // scaled by the zoom on screen, so the pan does not drift.
    if (m_isDragging)
        SetZoomOffset(PanOffset(m_dragStartOffset, m_dragStartPoint, QPoint(x, y), m_internalZoom));
    updateDragCursor(accept);
}

void TvImageZoom::updateDragCursor(bool accepted)
{
    setCursor(CursorShapeOf(accepted ? m_dragCursor : crNoDrop));
}

// --- wheel ----------------------------------------------------------------

void TvImageZoom::wheelImpl(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, event->modifiers(), delta, pos, handled);
    if (!handled) {
        // Fine-grained wheels send less than a notch at a time; a notch is
        // acted on once the movement adds up to it.
        m_wheelAccumulator += delta;
        // For example, -60 twice adds up to -120 and gives one DoMouseWheelDown, leaving 0. A
        // single 250 gives two DoMouseWheelUp calls and keeps 10, and -150 gives one down and
        // keeps -30.
        while (std::abs(m_wheelAccumulator) >= wheelDelta) {
            const bool toward = m_wheelAccumulator < 0;
            m_wheelAccumulator = std::abs(m_wheelAccumulator) - wheelDelta;
            if (toward) {
                if (m_wheelAccumulator != 0)
                    m_wheelAccumulator = -m_wheelAccumulator;
                // A negative delta zooms in and a positive one zooms out, by 5% per notch, unless
                // a handler takes it.
                DoMouseWheelDown(event->modifiers(), pos);
            } else {
                DoMouseWheelUp(event->modifiers(), pos);
            }
        }
    }
    event->accept();
}

bool TvImageZoom::DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, shift, mousePos, handled);
    if (!handled)
        ZoomIn(5, false);
    return handled;
}

bool TvImageZoom::DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, shift, mousePos, handled);
    if (!handled)
        ZoomOut(5, false);
    return handled;
}

// --- event handlers: failures end here, shown in the error box ------------

void TvImageZoom::paintEvent(QPaintEvent *event)
{
    // Each event runs its Impl method through runGuarded, so a failure stops here instead of
    // leaving the event loop.
    platform::runGuarded(this, [&] { paintImpl(event); });
}

void TvImageZoom::resizeEvent(QResizeEvent *event)
{
    platform::runGuarded(this, [&] { resizeImpl(event); });
}

void TvImageZoom::mousePressEvent(QMouseEvent *event)
{
    platform::runGuarded(this, [&] { mousePressImpl(event); });
}

void TvImageZoom::mouseDoubleClickEvent(QMouseEvent *event)
{
    platform::runGuarded(this, [&] { mouseDoubleClickImpl(event); });
}

void TvImageZoom::mouseMoveEvent(QMouseEvent *event)
{
    platform::runGuarded(this, [&] { mouseMoveImpl(event); });
}

void TvImageZoom::mouseReleaseEvent(QMouseEvent *event)
{
    platform::runGuarded(this, [&] { mouseReleaseImpl(event); });
}

void TvImageZoom::wheelEvent(QWheelEvent *event)
{
    platform::runGuarded(this, [&] { wheelImpl(event); });
}

void TvImageZoom::contextMenuEvent(QContextMenuEvent *event)
{
    platform::runGuarded(this, [&] { contextMenuImpl(event); });
}

bool TvImageZoom::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll bars are part of the control: the wheel over them zooms as
    // anywhere else over the control, instead of scrolling the bar.
    if ((watched == m_hbar || watched == m_vbar) && event->type() == QEvent::Wheel) {
        const auto *w = static_cast<QWheelEvent *>(event);
        // The position is remapped from global to this control's coordinates, because the event
        // came from a bar.
        QWheelEvent forwarded(mapFromGlobal(w->globalPosition()), w->globalPosition(),
            w->pixelDelta(), w->angleDelta(), w->buttons(), w->modifiers(), w->phase(),
            w->inverted(), w->source());
        wheelEvent(&forwarded);
        // Consumed, so the bar itself never scrolls by wheel.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
