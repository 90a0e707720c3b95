// The open and save file dialogs of every command: titles, filters, path limits and remembered folders.
#pragma once

#include "platform/Prompts.h"

#include <QList>
#include <QString>

namespace tw::platform {
class SettingsStore;
}

namespace tw::platform {

// Purpose codes that pick a dialog's title; any other value keeps the platform's own title.
inline constexpr int kPurposeFormImage = 1;
inline constexpr int kPurposeOverlayData = 2;
inline constexpr int kPurposeImageFile = 3;
// Ours, beyond the codes the program always had: the save dialog of PDFとして保存.
inline constexpr int kPurposePdf = 32;

// The longest path, in code page 932 bytes, that each dialog's file name buffer holds
// (257 bytes for an open dialog and 250 for a save dialog, one of them for the closing NUL).
// A longer path comes back as a cancel.
inline constexpr int kOpenPathLimitBytes = 256;
inline constexpr int kSavePathLimitBytes = 249;

// "原稿画像ファイルを開く" for 1 … ; "" (the platform's title) for unknown codes.
QString openDialogTitle(int purpose);
QString saveDialogTitle(int purpose);

// The text before the first NUL character; the whole text when there is none.
QString CutAtNul(const QString& text);

// The folder part of a path: the text before its last separator, without that separator.
// Both "/" and "\" separate, so Windows-style paths work too. "" for "" and for a bare name.
// A file right under the root of a drive gives the drive alone ("C:\a.png" → "C:"); a file
// right under the POSIX root gives "/" (the empty text would name the working folder instead).
QString FolderOfPath(const QString& path);

// A filter list written the platform's way, "desc\0*.png;*.bmp\0desc2\0*.gif\0\0", as pairs.
// Reading stops at the first empty description (the closing NUL); a description without a
// pattern text is dropped; blanks around patterns are removed and empty patterns skipped.
QList<platform::FileFilter> parseFilterList(const QString& nulJoined);

// The patterns that find these kinds of picture file ("png", "jpg", "bmp", "gif", "pdf") under
// every usual spelling of their endings: "jpg" gives *.jpg, *.jpeg, *.jpe and *.jfif, the others
// their one ending. The dialogs match patterns without regard to case: *.jpg finds scan.JPG.
QStringList pictureFilePatterns(const QStringList& kinds);

// The modal open-file dialog: starts in startFolder with the first filter selected, the title of
// the purpose code and no default extension. Only an existing regular file can be chosen. Returns
// the chosen path, or "" when the user cancelled, the dialog could not be shown, the path is longer
// than kOpenPathLimitBytes in code page 932, or the file does not exist; also when the path names
// a device, a named pipe or a folder, which the user is told (notRegularFileMessage, Warning).
QString ShowOpenFileDialog(platform::Prompts& prompts, const QList<platform::FileFilter>& filters,
                           const QString& startFolder, int purpose);
QString ShowOpenFileDialog(platform::Prompts& prompts, const QString& filterList, const QString& startFolder,
                           int purpose);

// The modal save-file dialog: like the open dialog, with a default extension (without a dot)
// that is added to a file name that has none. Choosing an existing file asks before it is
// overwritten (the platform's dialog asks that itself). Returns the path cut at its first NUL,
// or "" when cancelled, not shown, longer than kSavePathLimitBytes, or in a folder that does
// not exist. `fileName`, when given, is the name the dialog offers.
QString ShowSaveFileDialog(platform::Prompts& prompts, const QList<platform::FileFilter>& filters,
                           const QString& defaultExtension, const QString& startFolder, int purpose,
                           const QString& fileName = {});
QString ShowSaveFileDialog(platform::Prompts& prompts, const QString& filterList, const QString& defaultExtension,
                           const QString& startFolder, int purpose);

// Keys of section "Startup" that remember the folder of each kind of file.
inline const QString kPicPathKey = QStringLiteral("PicPath");           // form image files
inline const QString kTxtPathKey = QStringLiteral("TxtPath");           // overlay data files
inline const QString kClipPathKey = QStringLiteral("ClipPath");         // picture files to insert
inline const QString kStampPathKey = QStringLiteral("StampPath");       // seal files to browse
inline const QString kStampPicPathKey = QStringLiteral("StampPicPath"); // scanned seals to save
inline const QString kPdfPathKey = QStringLiteral("PdfPath");           // pages saved as PDF

// The starting folder of a file dialog: the key's stored folder, else defaultFileFolder(programFolder):
// the program's folder (given with or without its trailing separator; returned without it, except
// for a root) where the user keeps files there, else the user's documents folder (an installed
// program's folder is the system's, and the user may not write there).
QString readRememberedFolder(const platform::SettingsStore& store, const QString& key, const QString& programFolder);

// After a file was chosen: stores FolderOfPath(path) under the key. A cancelled dialog (path "")
// leaves the key as it was. Returns false only when the store could not be written.
bool rememberFolder(platform::SettingsStore& store, const QString& key, const QString& path);

} // namespace tw::platform
