// The file dialog's list in Japanese whatever the system's language: sizes, dates and folders, columns fitted to them.
#pragma once

#include <QDateTime>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFileDialog;

namespace tw::platform {

// The locale the program's own windows speak: Japanese (Japan).
QLocale japaneseLocale();

// A file's size as Japanese desktops show it: whole kilobytes of 1024 bytes rounded up, grouped
// by thousands ("0 KB", "1 KB" for 1 … 1024 bytes, "47 KB", "1,234 KB").
QString fileSizeText(qint64 bytes);
// A file's time of change in the Japanese short form, local time: "2027/01/04 9:07".
QString fileTimeText(const QDateTime& modified);
// The type column's text for a folder.
QString folderTypeText();

// Qt's file list (QFileSystemModel) formats sizes and dates in the system's locale, which on a
// server or a fresh system is C or English ("46.88 KiB", "4 Jan 2027 10:37:34"), and calls
// folders "Folder" when its translation lacks the word. This model shows the dialog's list with
// the texts above instead; names and paths pass through untouched.
class JapaneseFileListModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Makes Qt's own file dialog (DontUseNativeDialog) Japanese in what Qt's translation leaves to
// the system's locale: the list through JapaneseFileListModel, the dialog's locale Japanese, the
// size, type and date columns fitted to their contents each time a folder is listed, and a
// size that shows them beside the names. `places` are folders added to the side bar (the
// sample form's folder of an installation). Call after the dialog's mode is set. Returns the side
// bar entries it added (those the side bar did not hold already).
QList<QUrl> presentFileDialogInJapanese(QFileDialog& dialog, const QStringList& places = {});

// Takes the added entries out of the side bar again once the dialog has been used: Qt keeps a
// dialog's side bar for the user's next file dialog in any Qt program, which should offer the
// user's own places only. Entries the user added meanwhile stay.
void removeAddedPlaces(QFileDialog& dialog, const QList<QUrl>& added);

} // namespace tw::platform
