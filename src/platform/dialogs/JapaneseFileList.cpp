#include "platform/dialogs/JapaneseFileList.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace tw::platform {

namespace {

// Columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kTimeColumn = 3;

// Room the dialog gives the list: the three fitted columns and a name of some length beside them.
constexpr int kMinimumWidth = 760;
constexpr int kMinimumHeight = 460;
constexpr int kMinimumNameWidth = 200;

void fitColumns(QTreeView& view)
{
    if (!view.model())
        return;
    QHeaderView* header = view.header();
    int fitted = 0;
    for (int column : {kSizeColumn, kTypeColumn, kTimeColumn}) {
        if (header->isSectionHidden(column))
            continue;
        view.resizeColumnToContents(column);
        fitted += view.columnWidth(column);
    }
    // The names take what is left, so that the fitted columns stay in view.
    const int left = view.viewport()->width() - fitted;
    view.setColumnWidth(0, std::max(kMinimumNameWidth, left));
}

// Fits the columns again whenever the list's width changes: when the dialog is first laid out and
// when the user resizes it.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTreeView& view) : QObject(&view), m_view(view) { view.viewport()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view.viewport() && event->type() == QEvent::Resize)
            fitColumns(m_view);
        return false;
    }

private:
    QTreeView& m_view;
};

} // namespace

QLocale japaneseLocale()
{
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

QString fileSizeText(qint64 bytes)
{
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return japaneseLocale().toString(kilobytes) + QStringLiteral(" KB");
}

QString fileTimeText(const QDateTime& modified)
{
    if (!modified.isValid())
        return {};
    return japaneseLocale().toString(modified.toLocalTime(), QLocale::ShortFormat);
}

QString folderTypeText()
{
    return QStringLiteral("フォルダー");
}

QVariant JapaneseFileListModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid() || index.column() == 0)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const bool folder = files->isDir(source);
    switch (index.column()) {
    case kSizeColumn: return folder ? QString() : fileSizeText(files->size(source));
    case kTypeColumn:
        // Top-level entries are the drives (the root on Linux), which Qt names itself.
        if (folder && source.parent().isValid())
            return folderTypeText();
        break;
    case kTimeColumn: return fileTimeText(files->lastModified(source));
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
}

QList<QUrl> presentFileDialogInJapanese(QFileDialog& dialog, const QStringList& places)
{
    dialog.setLocale(japaneseLocale());
    dialog.setProxyModel(new JapaneseFileListModel(&dialog));
    if (dialog.width() < kMinimumWidth || dialog.height() < kMinimumHeight)
        dialog.resize(std::max(dialog.width(), kMinimumWidth), std::max(dialog.height(), kMinimumHeight));

    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        if (auto* files = dialog.findChild<QFileSystemModel*>()) {
            // Listing a folder runs on Qt's gatherer thread; the columns follow each listing.
            QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] { fitColumns(*view); });
        }
        QObject::connect(&dialog, &QFileDialog::directoryEntered, view, [view] { fitColumns(*view); });
        new ColumnFitter(*view);
        fitColumns(*view);
    }

    QList<QUrl> added;
    if (!places.isEmpty()) {
        QList<QUrl> side = dialog.sidebarUrls();
        for (const QString& folder : places) {
            const QUrl url = QUrl::fromLocalFile(folder);
            if (!side.contains(url)) {
                side << url;
                added << url;
            }
        }
        dialog.setSidebarUrls(side);
    }
    return added;
}

void removeAddedPlaces(QFileDialog& dialog, const QList<QUrl>& added)
{
    if (added.isEmpty())
        return;
    QList<QUrl> side = dialog.sidebarUrls();
    for (const QUrl& url : added)
        side.removeAll(url);
    dialog.setSidebarUrls(side);
}

} // namespace tw::platform
