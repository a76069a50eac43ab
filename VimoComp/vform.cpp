/*
 * Implements TForm, a QDialog opened as a top-level window that reports create, destroy, show,
 * hide, activate and close events through handlers, each run by fire inside platform::runGuarded.
 * Flags make DoCreate and DoDestroy fire only once each, and the destructor calls DoDestroy.
 * Placement by Position happens only at the first show that the program itself causes, and OnShow
 * fires after it. closeEvent turns OnClose's action into accepting, ignoring, minimising or
 * deleting later.
 */
#include "vform.h"

#include "guarded.h"
#include "placement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

TRect ControlBounds(const QWidget *control)
{
    // For a window this is the outer frame, title bar included; for a child control it is its
    // rectangle in the parent.
    return TRect::fromQRect(control->isWindow() ? control->frameGeometry() : control->geometry());
}

void SetControlBounds(QWidget *control, const TRect &bounds)
{
    if (!control->isWindow()) {
        control->setGeometry(bounds.toQRect());
        return;
    }
    // move() places the frame, resize() sizes the inside.
    const QSize frame = control->frameGeometry().size() - control->geometry().size();
    control->move(bounds.Left, bounds.Top);
    control->resize(bounds.Width() - frame.width(), bounds.Height() - frame.height());
}

TForm::TForm(QWidget *parent)
    : QDialog(parent, Qt::Window)
{
}

TForm::~TForm()
{
    DoDestroy();
}

void TForm::fire(const TFormEvent &event)
{
    // A form with no handler set skips the event silently.
    if (event)
        platform::runGuarded(this, [&] { event(this); });
}

void TForm::DoCreate()
{
    if (m_created)
        return;
    m_created = true;
    fire(OnCreate);
}

void TForm::DoDestroy()
{
    // Whichever of an explicit call and the destructor comes first, OnDestroy and destroying are
    // raised only once.
    if (m_destroyed)
        return;
    m_destroyed = true;
    fire(OnDestroy);
    Q_EMIT destroying();
}

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates state = windowState();
    // Minimised is checked first, so a window that is both minimised and maximised reports
    // minimised; full screen counts as maximised.
    if (state & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    // Only the minimised and maximised bits are replaced; full screen and the other state bits
    // stay as they were.
    Qt::WindowStates flags = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::wsMinimized)
        flags |= Qt::WindowMinimized;
    else if (state == TWindowState::wsMaximized)
        flags |= Qt::WindowMaximized;
    setWindowState(flags);
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    // Only the hints this switch may set are cleared. bsSingle and bsSizeable leave a plain
    // window.
    Qt::WindowFlags flags = windowFlags() & ~(Qt::FramelessWindowHint | Qt::Tool | Qt::Dialog);
    flags |= Qt::Window;
    switch (style) {
    case TFormBorderStyle::bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case TFormBorderStyle::bsDialog:
        flags |= Qt::Dialog;
        break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
        flags |= Qt::Tool;
        break;
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsSizeable:
        break;
    }
    // Qt hides a visible widget when its window flags change, so a form that was shown is shown
    // again.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
}

TRect TForm::BoundsRect() const
{
    return ControlBounds(this);
}

void TForm::SetBoundsRect(const TRect &bounds)
{
    SetControlBounds(this, bounds);
}

void TForm::placeAtFirstShow()
{
    if (m_placed)
        return;
    // The flag is set before anything else, so a form with no usable rectangle does not try again
    // on later shows.
    m_placed = true;
    QRect centre;
    switch (m_position) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
        if (const QScreen *s = screen())
            centre = m_position == TPosition::poScreenCenter ? s->geometry() : s->virtualGeometry();
        break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter:
        // The frame of the parent's top-level window is used; a form with no parent falls back to
        // its screen.
        if (const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr)
            centre = owner->frameGeometry();
        else if (const QScreen *s = screen())
            centre = s->geometry();
        break;
    default:
        return;
    }
    if (!centre.isEmpty())
        platform::placeCentred(this, centre);
}

void TForm::showEvent(QShowEvent *event)
{
    // Not the dialog's own centring: Position decides.
    QWidget::showEvent(event);
    // Shows from the window system, such as restoring a window, neither place the form nor fire
    // OnShow.
    if (event->spontaneous())
        return;
    placeAtFirstShow();
    fire(OnShow);
}

void TForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        fire(OnHide);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Not the dialog's own keys (Esc rejecting, Enter pressing a default
    // button): a form's controls and buttons decide.
    QWidget::keyPressEvent(event);
}

void TForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        fire(OnActivate);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // When no handler is set, or the handler leaves the action alone, the close simply hides the
    // form.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        platform::runGuarded(this, [&] { OnClose(this, action); });
    switch (action) {
    case TCloseAction::caNone:
        event->ignore();
        return;
    case TCloseAction::caHide:
        event->accept();
        return;
    case TCloseAction::caMinimize:
        event->ignore();
        showMinimized();
        return;
    case TCloseAction::caFree:
        event->accept();
        // deleteLater frees the form only after this event has finished being handled.
        deleteLater();
        return;
    }
}
