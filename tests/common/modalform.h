#pragma once

// Plays the user's part in a modal form that runs its own loop (the kit's
// designed dialogs): once a form of the type is the active modal window,
// the work acts on it (key presses, clicks, reading its controls).

#include <QApplication>
#include <QTimer>

#include <functional>

template <class Form> void whenModalFormOpens(std::function<void(Form &)> work)
{
    auto *timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work] {
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (!form || !form->isActiveWindow())
            return;
        timer->stop();
        timer->deleteLater();
        work(*form);
    });
    timer->start();
}
