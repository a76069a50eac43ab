#include "filedialoglocale.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace platform {

namespace {

// The file system model's columns as the dialog shows them.
enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

class DefaultLocaleColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files
            || (index.column() != Size && index.column() != Modified))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // A folder has no size of its own: its cell stays as the model has it.
        if (index.column() == Size)
            return files->isDir(source)
                ? QIdentityProxyModel::data(index, role)
                : QVariant(QLocale().formattedDataSize(files->size(source)));
        const QDateTime modified = files->lastModified(source);
        return modified.isValid() ? QVariant(QLocale().toString(modified, QLocale::ShortFormat))
                                  : QVariant(QString());
    }
};

} // namespace

void setUpFileList(QFileDialog *dialog)
{
    dialog->setProxyModel(new DefaultLocaleColumns(dialog));
    // The detail view's columns, made anew for the model just set.
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Name, QHeaderView::Stretch);
    for (const int column : { Size, Type, Modified })
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace platform
