#pragma once

// One physical press of a key, told apart from the stream of presses that a
// key held down sends. X11 repeats a held key as release/press pairs; Qt
// marks such a pair as a repeat only when the press is already queued as the
// release is read, and the rest look like real presses. Both events of a
// pair carry the same timestamp, which is what gives them away here. Acting
// on a key's press rather than on its release needs no wait: when the press
// comes, its pair's release has already been seen.

#include <QObject>
#include <QSet>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace platform {

// Whether a key press only continues a key held down: marked as a repeat, or
// the press of a release/press pair. Releases are recorded for the whole
// application from the first call on (of this or of the classes below), so a
// pair is known whichever widget its release went to.
bool isHeldKeyPress(const QKeyEvent *event);

// Watches one widget's key presses and reports each physical press of the
// given keys once, however long the key is held.
class KeyPresses : public QObject
{
    Q_OBJECT

public:
    KeyPresses(QWidget *watched, QList<int> keys);

Q_SIGNALS:
    void pressed(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_watched;
    QList<int> m_keys;
};

// While it lives, `dialog` and the windows opened over it (its own question
// boxes) act once on each physical press of Enter, as they act on Enter's
// press; and presses of Space and Esc that only continue a key held down
// before are kept from them, so a key held over the window that opened the
// dialog cannot answer it.
class HeldKeyGuard : public QObject
{
public:
    explicit HeldKeyGuard(QWidget *dialog);
    ~HeldKeyGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool guards(const QWidget *widget) const;

    QWidget *m_dialog;
    // Keys whose press the dialog has seen: their later presses are the
    // learner's own.
    QSet<int> m_pressedHere;
};

// Enter presses the button that has the focus, as Space does: once for each
// press, not again for a key held down.
class EnterClicks : public QObject
{
public:
    explicit EnterClicks(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_button;
};

} // namespace platform
