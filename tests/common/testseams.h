#pragma once

// Test helpers over the platform seams: a temporary program folder and a
// recorder that answers message boxes and save dialogs without blocking.

#include "seams.h"

#include <QList>
#include <QTemporaryDir>

#include <deque>

struct RecordedBox
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // The button Enter presses; NoButton leaves it to the box (its first
    // button, Yes or Ok).
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Installs seams that record every message box (answered from a queue of
// replies, else with the box's first offered button among Yes/Ok) and point
// the program folder at a fresh temporary folder. Restores all on destruction.
class TestSeams
{
public:
    TestSeams()
    {
        auto &s = platform::seams();
        const QString folder = m_dir.path() + QLatin1Char('/');
        s.programFolder = [folder] { return folder; };
        s.messageBox = [this](QWidget *, QMessageBox::Icon icon, const QString &title,
                              const QString &text, QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton defaultButton) {
            boxes.append({icon, title, text, buttons, defaultButton});
            if (!replies.empty()) {
                const auto reply = replies.front();
                replies.pop_front();
                return reply;
            }
            if (buttons & QMessageBox::Yes)
                return QMessageBox::Yes;
            return QMessageBox::Ok;
        };
        s.saveFileName = [this](QWidget *, const QString &, const QString &folder,
                                const QString &, const QString &) {
            saveDialogFolders.append(folder);
            return saveAnswer;
        };
        s.shellOpen = [this](const QString &target, const QString &) {
            opened.append(target);
            return true;
        };
        s.startProgram = [this](const QString &program, const QStringList &arguments) {
            started.append(QStringList{program} + arguments);
            return true;
        };
        s.internetConnected = [] { return true; };
        s.screenPpi = [] { return 96; };
    }

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

    QList<RecordedBox> boxes;
    std::deque<QMessageBox::StandardButton> replies;
    QStringList saveDialogFolders;
    QString saveAnswer;
    QStringList opened;
    QList<QStringList> started;

private:
    platform::SeamGuard m_guard;
    QTemporaryDir m_dir;
};
