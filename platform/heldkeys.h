#pragma once

// One physical press and release of a key, told apart from the stream of
// release/press pairs that X11 sends while a key is held. Qt marks such a
// pair as a repeat only when the press is already queued as the release is
// read; the rest look like real presses. Both events of a pair carry the
// same timestamp, which is what gives them away here.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace platform {

// Watches one widget's key events and reports a key's release only when the
// key was pressed over the widget and has really come up: a release followed
// at once by a press with the same timestamp is the key still held. A key
// held down while the focus came to the widget reports nothing.
class KeyRelease : public QObject
{
    Q_OBJECT

public:
    KeyRelease(QWidget *watched, QList<int> keys);

    // How long a release waits for the press of its pair before it counts.
    static constexpr int pairWindowMs = 100;

Q_SIGNALS:
    void released(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void press(const QKeyEvent *event);
    void release(const QKeyEvent *event);
    void settle();

    QWidget *m_watched;
    QList<int> m_keys;
    QSet<int> m_down;
    // The latest release of each key, whether or not it counted.
    QHash<int, quint64> m_lastRelease;
    int m_pendingKey = 0;
    bool m_pending = false;
    QTimer m_timer;
};

// Whether a key press only continues a key held down: marked as a repeat, or
// the press of a release/press pair.
bool isHeldKeyPress(const QKeyEvent *event, const QHash<int, quint64> &lastRelease);

// While it lives, presses of the keys that answer a dialog (Enter, Space,
// Esc) that only continue a key held down before are kept from `dialog` and
// its children, so a key held over the window that opened it cannot answer
// it.
class HeldKeyGuard : public QObject
{
public:
    explicit HeldKeyGuard(QWidget *dialog);
    ~HeldKeyGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_dialog;
    QHash<int, quint64> m_lastRelease;
    // Keys whose press the dialog has seen: their later presses are the
    // learner's own.
    QSet<int> m_pressedHere;
};

} // namespace platform

namespace platform {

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
    QHash<int, quint64> m_lastRelease;
};

} // namespace platform
