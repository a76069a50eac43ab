#pragma once

// Plays the user's part in the program's modal dialogs: each dialog that the
// code under test runs through platform::seams().execDialog is shown for
// real, and once it is the active window the next queued step acts on it
// (key presses, clicks, reading its widgets). A dialog that the step leaves
// open is closed with result 0 and counted in `leftOpen`, so a test can never
// hang on a dialog nobody answers.

#include "seams.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

class DialogDriver
{
public:
    using Step = std::function<void(QDialog *dialog)>;

    DialogDriver()
    {
        platform::seams().execDialog = [this](QDialog *dialog) {
            ++shown;
            Step step;
            if (!steps.empty()) {
                step = std::move(steps.front());
                steps.pop_front();
            }
            QPointer<QDialog> guard(dialog);
            QTimer::singleShot(0, dialog, [this, guard, step] {
                if (!guard)
                    return;
                guard->activateWindow();
                if (!QTest::qWaitForWindowActive(guard.data()))
                    qWarning("dialog did not become active");
                if (guard && step)
                    step(guard.data());
                if (guard && guard->isVisible()) {
                    ++leftOpen;
                    guard->done(0);
                }
            });
            return dialog->exec();
        };
    }

    // The next dialog gets this step.
    DialogDriver &then(Step step)
    {
        steps.push_back(std::move(step));
        return *this;
    }

    // A step that presses a key in the dialog's focused widget.
    static Step press(Qt::Key key)
    {
        return [key](QDialog *dialog) { keyIn(dialog, key); };
    }

    static void keyIn(QDialog *dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, key, modifiers);
    }

    int shown = 0;
    int leftOpen = 0;
    std::deque<Step> steps;

private:
    platform::SeamGuard m_guard;
};
