#pragma once

// The version check thread: asks the maker's server what it offers, with an
// HTTP client and XML document of its own, then hands its result to the
// user-interface thread by a signal and waits there until it has been shown.
// It knows nothing of the window: only the receiver of `hotovo` touches
// widgets.

#include "novaverze.h"

#include <QThread>

class Tgetnovaverze : public QThread
{
    Q_OBJECT

public:
    using Dotaz = Tnovaverze (*)();

    // `dotaz` makes the request; it must not touch the window. The owner
    // must stop the thread (zastav) before it goes.
    Tgetnovaverze(Dotaz dotaz, QObject *owner);

    // Ends the check as soon as it can and waits for it: a request under way
    // is abandoned and nothing more is handed over. Call on the
    // user-interface thread.
    void zastav();

    // Connects `hotovo` to `prijemce` so that the check waits until the
    // receiver has run on the user-interface thread, and a stopped check
    // hands nothing over.
    template <typename Prijemce> void predavej(Prijemce prijemce)
    {
        connect(
            this, &Tgetnovaverze::hotovo, this,
            [this, prijemce](const Tnovaverze &nova) {
                if (!isInterruptionRequested())
                    prijemce(nova);
            },
            Qt::BlockingQueuedConnection);
    }

Q_SIGNALS:
    // The check has its answer; emitted on the check's own thread.
    void hotovo(const Tnovaverze &nova);

protected:
    void run() override;

private:
    Dotaz m_dotaz;
    // The result of this thread's own request.
    Tnovaverze m_newver;
};
