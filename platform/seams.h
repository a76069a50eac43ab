#pragma once

// Replaceable entry points for everything a test must not do for real:
// modal boxes and dialogs, the desktop shell, starting programs, the clock,
// the random generator, the connection state, the screen density and the
// program folder. Production code calls these; tests swap single members
// (SeamGuard restores them) so modal flows never block and no test touches
// the real home or program folder.

#include <QDateTime>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

namespace platform {

struct Seams {
    // A message box; returns the button that closed it.
    std::function<QMessageBox::StandardButton(QWidget *parent, QMessageBox::Icon icon,
                                              const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)>
        messageBox;
    // A save dialog; returns the chosen path or "" when cancelled.
    std::function<QString(QWidget *parent, const QString &caption, const QString &folder,
                          const QString &filter, const QString &defaultSuffix)>
        saveFileName;
    // An open dialog; returns the chosen path or "" when cancelled.
    std::function<QString(QWidget *parent, const QString &caption, const QString &folder,
                          const QString &filter)>
        openFileName;
    // Runs a file dialog the caller has prepared (mode, filters, options);
    // returns the chosen path or "" when cancelled.
    std::function<QString(QFileDialog &dialog)> execFileDialog;
    // The shell's default action on a file or a URL; the working folder may be empty.
    std::function<bool(const QString &target, const QString &workingFolder)> shellOpen;
    // Starts a program detached; false when it could not be started.
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    std::function<QDateTime()> now;
    // Seeds the random generator (the test's random order seeds it at each start).
    std::function<void()> randomize;
    // A random integer in [0, bound); bound > 0.
    std::function<int(int bound)> random;
    // The machine's connection state.
    std::function<bool()> internetConnected;
    // Logical pixels per inch of the screen (96 on a plain screen).
    std::function<int()> screenPpi;
    // The folder of the running executable, with a trailing "/".
    std::function<QString()> programFolder;
    // The running executable's full path (its name tells the updater copy
    // from the program, and its embedded version is the running version).
    std::function<QString()> programFile;
    // Runs a dialog modally and returns its result (QDialog::exec).
    std::function<int(QDialog *dialog)> execDialog;
    // The system's warning sound.
    std::function<void()> messageBeep;
    // Asks the application to end once control returns to its event loop;
    // applicationTerminated tells whether that has been asked (or the
    // application is already closing down).
    std::function<void()> terminateApplication;
    std::function<bool()> applicationTerminated;
};

Seams &seams();

// Restores every seam to the value it had when the guard was made.
class SeamGuard
{
public:
    SeamGuard() : m_saved(seams()) {}
    ~SeamGuard() { seams() = m_saved; }
    SeamGuard(const SeamGuard &) = delete;
    SeamGuard &operator=(const SeamGuard &) = delete;

private:
    Seams m_saved;
};

// Convenience wrappers over the seams.
QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon,
                                       const QString &title, const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::StandardButton defaultButton
                                       = QMessageBox::NoButton);
QString programFolder();
QString programFile();

} // namespace platform
