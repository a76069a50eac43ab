#include "heldkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

bool isHeldKeyPress(const QKeyEvent *event, const QHash<int, quint64> &lastRelease)
{
    if (event->isAutoRepeat())
        return true;
    // A timestamp of 0 means the platform gave none: nothing can be paired.
    const auto it = lastRelease.constFind(event->key());
    return event->timestamp() != 0 && it != lastRelease.cend() && *it == event->timestamp();
}

KeyRelease::KeyRelease(QWidget *watched, QList<int> keys)
    : QObject(watched)
    , m_watched(watched)
    , m_keys(std::move(keys))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(pairWindowMs);
    connect(&m_timer, &QTimer::timeout, this, &KeyRelease::settle);
    watched->installEventFilter(this);
}

bool KeyRelease::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Keys pressed elsewhere are not this widget's to release.
            m_down.clear();
            break;
        case QEvent::KeyPress:
            press(static_cast<QKeyEvent *>(event));
            break;
        case QEvent::KeyRelease:
            release(static_cast<QKeyEvent *>(event));
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyRelease::press(const QKeyEvent *event)
{
    const int key = event->key();
    if (!m_keys.contains(key))
        return;
    if (isHeldKeyPress(event, m_lastRelease)) {
        // The release before it was no release: the key is still down.
        if (m_pending && m_pendingKey == key) {
            m_pending = false;
            m_timer.stop();
        }
        return;
    }
    // A new press: a release still waiting for its pair was a real one.
    if (m_pending)
        settle();
    m_down.insert(key);
}

void KeyRelease::release(const QKeyEvent *event)
{
    const int key = event->key();
    if (!m_keys.contains(key) || event->isAutoRepeat())
        return;
    m_lastRelease.insert(key, event->timestamp());
    if (!m_down.contains(key))
        return;
    if (m_pending)
        settle();
    m_pendingKey = key;
    m_pending = true;
    if (event->timestamp() == 0)
        settle();
    else
        m_timer.start();
}

void KeyRelease::settle()
{
    m_timer.stop();
    if (!m_pending)
        return;
    m_pending = false;
    m_down.remove(m_pendingKey);
    Q_EMIT released(m_pendingKey);
}

namespace {

bool answersDialog(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space
        || key == Qt::Key_Escape;
}

} // namespace

HeldKeyGuard::HeldKeyGuard(QWidget *dialog)
    : m_dialog(dialog)
{
    qApp->installEventFilter(this);
}

HeldKeyGuard::~HeldKeyGuard()
{
    qApp->removeEventFilter(this);
}

bool HeldKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != m_dialog && !m_dialog->isAncestorOf(widget)))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!answersDialog(key->key()))
        return false;
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            m_lastRelease.insert(key->key(), key->timestamp());
        // A release whose press the dialog never saw (a Space held from
        // before) must not click its focused button either.
        return !m_pressedHere.contains(key->key());
    }
    if (isHeldKeyPress(key, m_lastRelease) && !m_pressedHere.contains(key->key()))
        return true;
    m_pressedHere.insert(key->key());
    return false;
}

} // namespace platform

namespace platform {

EnterClicks::EnterClicks(QAbstractButton *button)
    : QObject(button)
    , m_button(button)
{
    button->installEventFilter(this);
}

bool EnterClicks::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched != m_button || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            m_lastRelease.insert(key->key(), key->timestamp());
        return true;
    }
    if (!isHeldKeyPress(key, m_lastRelease) && m_button->isEnabled())
        m_button->click();
    return true;
}

} // namespace platform
