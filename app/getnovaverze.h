#pragma once

// The version check thread: asks the maker's server what it offers, with an
// HTTP client and XML document of its own, then hands its result to the
// user-interface thread and waits there until the window shows it.

#include "novaverze.h"

#include <QPointer>
#include <QThread>

class TForm1;

class Tgetnovaverze : public QThread
{
    Q_OBJECT

public:
    // The thread belongs to `okno`, which must stop it (zastav) before it goes.
    explicit Tgetnovaverze(TForm1 *okno);

    // The result of this thread's own request.
    Tnovaverze newver;

    // Ends the check as soon as it can and waits for it: a request under way
    // is abandoned and nothing more is shown. Call on the user-interface thread.
    void zastav();

protected:
    void run() override;

private:
    void zobraznovaverzi();

    QPointer<TForm1> m_okno;
};
