#include "getnovaverze.h"

#include "Unit1.h"
#include "fce_import_mo.h"
#include "seams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

Tgetnovaverze::Tgetnovaverze(TForm1 *okno)
    : QThread(okno)
    , m_okno(okno)
{
}

void Tgetnovaverze::run()
{
    newver = TForm1::novaverze();
    if (isInterruptionRequested())
        return;
    // The thread object lives on the user-interface thread, so the display
    // step runs there; the check waits until it has finished.
    QMetaObject::invokeMethod(this, &Tgetnovaverze::zobraznovaverzi, Qt::BlockingQueuedConnection);
}

void Tgetnovaverze::zastav()
{
    requestInterruption();
    // Leaving the thread's event loops ends a request that is waiting for
    // the server, instead of waiting out its timeout.
    quit();
    // The check may already be waiting for its display step, which needs
    // this thread: deliver it (it shows nothing now) until the check ends.
    while (!wait(QDeadlineTimer(20)))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Tgetnovaverze::zobraznovaverzi()
{
    if (!m_okno || isInterruptionRequested())
        return;
    TForm1 &f = *m_okno;
    const Zobrazeniverze z = zobrazeniverze(verzesouboru(platform::programFile()), newver,
        f.pc1->currentWidget() == f.testts, lexikon(19), lexikon(20));
    f.verzel->setText(z.verzel);
    f.dostupnaverzel->setText(z.dostupnaverzel);
    if (z.stavovelisty) {
        f.sb1->showMessage(z.sb1);
        f.sb2->showMessage(z.sb2);
    }
    f.popism->setPlainText(z.popism);
    f.aktualizovatb->setVisible(z.aktualizovatb);
}
