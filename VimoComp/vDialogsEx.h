#pragma once

// The kit's file dialogs: Qt's file dialog with the options of the kit
// configuration and the configuration's hook called for every new dialog,
// plus the filter form the kit writes ("description|masks|...").

#include "VimoCompGlobalCfg.h"

#include <QFileDialog>
#include <QStringList>

// Qt name filters from a filter text of description and mask pairs joined by
// "|" ("Jpeg soubory (*.jpg;*.jpeg)|*.jpg;*.jpeg"): each description keeps
// its words and takes the masks, separated by blanks, in parentheses. An
// incomplete last pair is dropped.
QStringList FileDialogNameFilters(const QString &filter);

// The kit's open and save dialogs. The constructor sets Options from
// GlobalCfg.vDBToolCfg.FileDialog_Options and then calls its
// FileDialog_InitDialogEvent, when assigned, with the new dialog.
class TvFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    TOpenOptions Options() const { return m_options; }
    void SetOptions(TOpenOptions options);

    QString InitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString &folder);
    // With or without its leading point.
    QString DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString &extension);
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter);
    // 1-based; 0 and an index that names no entry start on the first entry.
    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index);

    // Runs the dialog (through the platform's file-dialog seam); false when
    // the user cancels. FileName then holds the chosen file.
    bool Execute();
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }

protected:
    TvFileDialog(QWidget *owner, bool save);

private:
    void applyOptions();
    void selectFilterEntry();

    bool m_save;
    TOpenOptions m_options = 0;
    QString m_initialDir;
    QString m_defaultExt;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_fileName;
};

class TvOpenDialog : public TvFileDialog
{
    Q_OBJECT
public:
    explicit TvOpenDialog(QWidget *owner = nullptr);
};

class TvSaveDialog : public TvFileDialog
{
    Q_OBJECT
public:
    explicit TvSaveDialog(QWidget *owner = nullptr);
};
