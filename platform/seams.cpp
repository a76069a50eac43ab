/*
 * Builds the real implementation of each seam once and hands them out from one static instance,
 * which tests overwrite member by member and SeamGuard copies back. The wrappers at the end look
 * the member up through seams() on every call, so a replacement takes effect for all callers at
 * once. Both random seams work on one shared generator, and the termination seams share a
 * file-level flag: terminateApplication sets it and applicationTerminated reads it.
 */
#include "seams.h"

#include "filedialoglocale.h"
#include "heldkeys.h"
#include "httpclient.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <random>

namespace platform {
namespace {

// Only terminateApplication sets this and nothing clears it, so applicationTerminated stays true
// from then on, even if quit() found no running event loop to end.
bool terminateRequested = false;

// A function-local static, so the generator exists before its first use; until randomize seeds it,
// it runs from its default seed and random gives the same sequence in every run.
std::mt19937 &generator()
{
    static std::mt19937 engine;
    return engine;
}

// Called once, from seams(); the result is the starting value of the shared instance.
Seams makeDefaults()
{
    Seams s;
    s.messageBox = [](QWidget *parent, QMessageBox::Icon icon, const QString &title,
                       const QString &text, QMessageBox::StandardButtons buttons,
                       QMessageBox::StandardButton defaultButton) {
        // A box for a window not shown yet (the start-up's) is centred on the
        // screen rather than over where that window happens to lie.
        QMessageBox box(
            icon, title, text, buttons, parent && parent->isVisible() ? parent : nullptr);
        // With NoButton the box keeps QMessageBox's own choice of default button.
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        // A box can be answered and moved, nothing else: the window manager
        // offers neither minimise nor maximise.
        box.setWindowFlags(
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // A key held over the window that opened the box must not answer it.
        const HeldKeyGuard guard(&box);
        // exec() returns the value of the standard button that closed the box, so the cast maps it
        // straight back to the enum.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    s.saveFileName = [](QWidget *parent, const QString &caption, const QString &folder,
                        const QString &filter, const QString &defaultSuffix) {
        QFileDialog dialog(parent, caption, folder, filter);
        setUpFileList(&dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        // Enter held in the dialog saves once and cannot answer the question
        // whether to replace a file that the dialog then asks.
        const HeldKeyGuard guard(&dialog);
        // A cancelled dialog, or one accepted with no file selected, yields the empty string that
        // callers take as cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    s.openFileName = [](QWidget *parent, const QString &caption, const QString &folder,
                        const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    };
    s.execFileDialog = [](QFileDialog &dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    s.shellOpen = [](const QString &target, const QString &workingFolder) {
        // A target whose scheme has more than one character is used as a URL; anything else is
        // taken as a path and resolved against workingFolder. For example, "docs/a.pdf" with
        // "/home/u" opens "/home/u/docs/a.pdf", and "C:\a.txt", whose scheme has one letter, is
        // treated as a file path.
        const QUrl url = QUrl(target).scheme().size() > 1
                             ? QUrl(target)
                             : QUrl::fromLocalFile(QDir(workingFolder).absoluteFilePath(target));
        return QDesktopServices::openUrl(url);
    };
    s.startProgram = [](const QString &program, const QStringList &arguments) {
        // The program's own folder becomes its working directory, so files it names relative to
        // itself are found beside it.
        return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
    };
    s.now = [] { return QDateTime::currentDateTime(); };
    s.randomize = [] {
        // XOR-ing the clock with random_device gives a seed that changes between calls even when
        // one of the two sources repeats.
        generator().seed(static_cast<std::mt19937::result_type>(
            QDateTime::currentMSecsSinceEpoch() ^ std::random_device{}()));
    };
    s.random = [](int bound) {
        // The range is inclusive at both ends, so bound - 1 is the top: bound 6 gives 0 to 5.
        return std::uniform_int_distribution<int>(0, bound - 1)(generator());
    };
    s.internetConnected = [] { return networkReachable(); };
    s.screenPpi = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? qRound(screen->logicalDotsPerInch()) : 96;
    };
    s.programFolder = [] {
        QString dir = QCoreApplication::applicationDirPath();
        // The trailing slash lets callers append a file name directly: "/opt/app" becomes
        // "/opt/app/".
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        return dir;
    };
    s.programFile = [] { return QCoreApplication::applicationFilePath(); };
    s.execDialog = [](QDialog *dialog) { return dialog->exec(); };
    s.messageBeep = [] {
        // A beep needs a widget application; with a plain QCoreApplication the call does nothing.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::beep();
    };
    s.terminateApplication = [] {
        terminateRequested = true;
        QCoreApplication::quit();
    };
    // closingDown also covers a shutdown that began without terminateApplication.
    s.applicationTerminated = [] { return terminateRequested || QCoreApplication::closingDown(); };
    return s;
}

} // namespace

Seams &seams()
{
    // Built on the first call, and C++ makes that initialisation thread-safe; seams() and
    // SeamGuard both work on this single object.
    static Seams instance = makeDefaults();
    return instance;
}

QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon,
                                       const QString &title, const QString &text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    // The lookup goes through seams() on every call so that a test's replacement is used.
    return seams().messageBox(parent, icon, title, text, buttons, defaultButton);
}

QString programFolder()
{
    return seams().programFolder();
}

QString programFile()
{
    return seams().programFile();
}

} // namespace platform
