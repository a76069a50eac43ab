#pragma once

// Plays the user's part in a modal form that runs its own loop (the kit's
// designed dialogs): once a form of the type is the active modal window,
// the work acts on it (key presses, clicks, reading its controls).

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

// A window of its own, shown and active, to own the dialogs opened next;
// null when it did not become active.
inline QWidget *newActiveOwner()
{
    auto *owner = new QWidget;
    owner->resize(300, 200);
    owner->show();
    owner->activateWindow();
    if (QTest::qWaitForWindowActive(owner))
        return owner;
    delete owner;
    return nullptr;
}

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
