#include "vDialogsEx.h"

#include "filedialoglocale.h"
#include "seams.h"
#include "vtool.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>

QStringList FileDialogNameFilters(const QString &filter)
{
    static const QRegularExpression trailingMasks(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        description.remove(trailingMasks);
        QStringList masks = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &m : masks)
            m = m.trimmed();
        out.append(
            QStringLiteral("%1 (%2)").arg(description.trimmed(), masks.join(QLatin1Char(' '))));
    }
    return out;
}

TvFileDialog::TvFileDialog(QWidget *owner, bool save)
    : QFileDialog(owner)
    , m_save(save)
{
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    platform::setUpFileList(this);
    SetOptions(GlobalCfg.vDBToolCfg.FileDialog_Options);
    if (GlobalCfg.vDBToolCfg.FileDialog_InitDialogEvent)
        GlobalCfg.vDBToolCfg.FileDialog_InitDialogEvent(this);
}

void TvFileDialog::SetOptions(TOpenOptions options)
{
    m_options = options;
    applyOptions();
}

// What the options mean for Qt's dialog; the ones that concern only the
// Windows dialog (help button, sizing, network button, recent list, the
// working folder, which Qt never changes) have no counterpart.
void TvFileDialog::applyOptions()
{
    if (m_save) {
        // A save dialog names a file that is to be written, so it never
        // insists on an existing one.
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, !HasOpenOption(m_options, ofOverwritePrompt));
    } else if (HasOpenOption(m_options, ofAllowMultiSelect)) {
        setFileMode(QFileDialog::ExistingFiles);
    } else {
        setFileMode(HasOpenOption(m_options, ofFileMustExist) ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile);
    }
    setOption(QFileDialog::DontResolveSymlinks, HasOpenOption(m_options, ofNoDereferenceLinks));
    QDir::Filters f = filter();
    if (HasOpenOption(m_options, ofForceShowHidden))
        f |= QDir::Hidden;
    else
        f &= ~QDir::Filters(QDir::Hidden);
    setFilter(f);
}

void TvFileDialog::SetInitialDir(const QString &folder)
{
    m_initialDir = folder;
    if (!folder.isEmpty())
        setDirectory(folder);
}

void TvFileDialog::SetDefaultExt(const QString &extension)
{
    m_defaultExt = extension;
    setDefaultSuffix(extension); // Qt drops a leading point itself
}

void TvFileDialog::SetFilter(const QString &filter)
{
    m_filter = filter;
    setNameFilters(FileDialogNameFilters(filter));
    selectFilterEntry();
}

void TvFileDialog::SetFilterIndex(int index)
{
    m_filterIndex = index;
    selectFilterEntry();
}

void TvFileDialog::selectFilterEntry()
{
    const QStringList filters = nameFilters();
    if (filters.isEmpty())
        return;
    const int i = m_filterIndex >= 1 && m_filterIndex <= filters.size() ? m_filterIndex - 1 : 0;
    selectNameFilter(filters.at(i));
}

bool TvFileDialog::Execute()
{
    if (!m_fileName.isEmpty())
        selectFile(m_fileName);
    // The dialog shows the ordinary cursor even while a caller shows the
    // hourglass over the program's own windows.
    const TCursor before = CursorDefault();
    const auto restore = qScopeGuard([before] { SetScreenCursor(before); });
    const QString chosen = platform::seams().execFileDialog(*this);
    if (chosen.isEmpty())
        return false;
    m_fileName = chosen;
    return true;
}

TvOpenDialog::TvOpenDialog(QWidget *owner)
    : TvFileDialog(owner, false)
{
}

TvSaveDialog::TvSaveDialog(QWidget *owner)
    : TvFileDialog(owner, true)
{
}
