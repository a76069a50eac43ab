/*
 * Judges whether a key press only continues a held key by matching its timestamp against the same
 * key's latest release in one application-wide log. The log is created on first use and fed by an
 * application event filter, so each class's constructor touches it first. KeyPresses, HeldKeyGuard
 * and EnterClicks all build their filtering on that judgement.
 */
#include "heldkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// The timestamp of each key's latest release, wherever it went.
class ReleaseLog : public QObject
{
public:
    using QObject::QObject;
    QHash<int, quint64> times;

    void record(const QKeyEvent *release)
    {
        // Marked repeats need no pairing, since their presses already say so.
        if (!release->isAutoRepeat())
            times.insert(release->key(), release->timestamp());
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease)
            record(static_cast<QKeyEvent *>(event));
        // Never consumes anything: the log only watches.
        return false;
    }
};

// Parented to qApp; if it is deleted, the QPointer turns null and the next call installs a new
// log.
ReleaseLog &releaseLog()
{
    static QPointer<ReleaseLog> log;
    if (!log) {
        log = new ReleaseLog(qApp);
        qApp->installEventFilter(log);
    }
    return *log;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool answersDialog(int key)
{
    return isEnter(key) || key == Qt::Key_Space || key == Qt::Key_Escape;
}

} // namespace

bool isHeldKeyPress(const QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return true;
    // A timestamp of 0 means the platform gave none: nothing can be paired.
    const QHash<int, quint64> &times = releaseLog().times;
    const auto it = times.constFind(event->key());
    // Example: a held Space sends a release and a press both stamped 5000, so the press matches
    // and counts as held, while a later fresh press stamped 5120 does not.
    return event->timestamp() != 0 && it != times.cend() && *it == event->timestamp();
}

KeyPresses::KeyPresses(QWidget *watched, QList<int> keys)
    : QObject(watched)
    , m_watched(watched)
    , m_keys(std::move(keys))
{
    releaseLog();
    watched->installEventFilter(this);
}

bool KeyPresses::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_keys.contains(key->key()) && !isHeldKeyPress(key))
            Q_EMIT pressed(key->key());
    }
    return QObject::eventFilter(watched, event);
}

HeldKeyGuard::HeldKeyGuard(QWidget *dialog)
    : m_dialog(dialog)
{
    releaseLog();
    qApp->installEventFilter(this);
}

HeldKeyGuard::~HeldKeyGuard()
{
    qApp->removeEventFilter(this);
}

bool HeldKeyGuard::guards(const QWidget *widget) const
{
    // The dialog's own widgets, and those of the windows it opened.
    for (const QWidget *window = widget ? widget->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        // Climbs from the widget's window through each parent's window, so a box opened over the
        // dialog is guarded too.
        if (window == m_dialog)
            return true;
    }
    return false;
}

bool HeldKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!answersDialog(key->key()) || !guards(qobject_cast<QWidget *>(watched)))
        return false;
    // A release whose press the dialog never saw (a Space held from before)
    // must not click its focused button either. The application's record
    // of releases comes after this filter, so it is told here.
    if (type == QEvent::KeyRelease) {
        releaseLog().record(key);
        // Swallows the release unless the dialog saw the key go down.
        return !m_pressedHere.contains(key->key());
    }
    // A held Enter is always dropped so it acts once per press; a held Space or Esc is dropped
    // only until the dialog has seen that key pressed.
    if (isHeldKeyPress(key) && (isEnter(key->key()) || !m_pressedHere.contains(key->key())))
        return true;
    // The set is never cleared while the guard lives.
    m_pressedHere.insert(key->key());
    return false;
}

EnterClicks::EnterClicks(QAbstractButton *button)
    : QObject(button)
    , m_button(button)
{
    releaseLog();
    button->installEventFilter(this);
}

bool EnterClicks::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched != m_button || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!isEnter(key->key()))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress && !isHeldKeyPress(key) && m_button->isEnabled())
        m_button->click();
    // Every Enter press and release on the button is consumed, so only this filter acts on them.
    return true;
}

} // namespace platform
