#pragma once

// A form: a top-level window with the form events a component can take
// over. Each event is a replaceable handler (empty when unassigned); a
// component that takes one over keeps the previous handler and calls it.
//
// OnCreate runs from DoCreate, which the code that builds a form calls once
// its controls and components are in place (the end of its constructor).
// OnDestroy runs from DoDestroy, before any control is gone: TForm's
// destructor calls it, and a derived form whose handlers use its own members
// calls it first thing in its destructor. OnShow and OnHide run when the
// program shows or hides the form (before it appears), OnActivate when it
// becomes the active window. A failure in a handler is shown in the error
// box, as every event handler's is.
//
// Bounds are the window's outer bounds, frame included, in screen pixels.
//
// A form is a QDialog so that any form can run modally through exec(); as
// a window it behaves as a plain one: it is placed by its Position alone,
// and Esc and Enter reach its controls, not the dialog's own handling.

#include "vrect.h"

#include <QDialog>

#include <functional>

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TFormEvent = std::function<void(QObject *sender)>;
using TCloseEvent = std::function<void(QObject *sender, TCloseAction &action)>;

class TForm : public QDialog
{
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    TFormEvent OnCreate;
    TFormEvent OnDestroy;
    TFormEvent OnShow;
    TFormEvent OnHide;
    TFormEvent OnActivate;
    // Asked when the user or the program closes the form; the action starts
    // as caHide.
    TCloseEvent OnClose;

    // Each runs its event once in the form's life.
    void DoCreate();
    void DoDestroy();

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    // Where the form appears when it is first shown: poDesigned keeps the
    // bounds it has; the centring modes centre it on the screen or on the
    // window that owns it, kept on the screen (platform::placeCentred).
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);

    TRect BoundsRect() const;
    void SetBoundsRect(const TRect &bounds);
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }

Q_SIGNALS:
    // Right after OnDestroy, while the form and its controls are whole: the
    // place for components to do their last work with the form.
    void destroying();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fire(const TFormEvent &event);
    void placeAtFirstShow();

    TPosition m_position = TPosition::poDesigned;
    TFormBorderStyle m_borderStyle = TFormBorderStyle::bsSizeable;
    bool m_created = false;
    bool m_destroyed = false;
    bool m_placed = false;
};

// The outer bounds of a window, frame included, or a control's bounds in
// its parent's client area; and setting them in one step.
TRect ControlBounds(const QWidget *control);
void SetControlBounds(QWidget *control, const TRect &bounds);
