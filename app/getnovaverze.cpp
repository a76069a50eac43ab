#include "getnovaverze.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

Tgetnovaverze::Tgetnovaverze(Dotaz dotaz, QObject *owner)
    : QThread(owner)
    , m_dotaz(dotaz)
{
}

void Tgetnovaverze::run()
{
    m_newver = m_dotaz();
    if (isInterruptionRequested())
        return;
    Q_EMIT hotovo(m_newver);
}

void Tgetnovaverze::zastav()
{
    requestInterruption();
    // Leaving the thread's event loops ends a request that is waiting for
    // the server, instead of waiting out its timeout.
    quit();
    // The check may already be waiting for its hand-over, which is queued to
    // this object on the user-interface thread: deliver it (it hands over
    // nothing now) until the check ends.
    while (!wait(QDeadlineTimer(20)))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
