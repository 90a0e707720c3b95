// The overlay data file commands: save, open, open a named file, and files dropped on the page.
#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace tw::document {
class Session;
}

namespace tw::app {


// 文字（図形・画像）データを保存: asks for a *.twl path and writes the overlay there. Returns
// true when the file was written. A cancelled dialog beeps; a warning about characters that
// would be written as "?" may be cancelled; a failed write shows why and keeps the unsaved flag.
bool SaveOverlay(document::Session& session);

// 文字（図形・画像）データを開く: asks about unsaved changes, asks for a file, empties the
// overlay and opens the file.
void OpenOverlay(document::Session& session);

// What the open command does with the file chosen, once unsaved changes were asked about: the
// print document name starts afresh, the overlay is emptied and the file opened (OpenOverlayFile).
bool openChosenOverlay(document::Session& session, const QString& path);

// Reads an overlay file of any supported format into the (already emptied) overlay and rebuilds
// the page from it. A file that cannot be opened at all is reported and leaves the overlay
// empty; a damaged file keeps what could be read. Returns false only when nothing could be opened.
bool OpenOverlayFile(document::Session& session, const QString& path);

// What a file dropped on the page does, decided by the last three characters of its path.
enum class DropAction {
    Nothing,       // any other file
    FormImageFile, // png, jpg, bmp, pdf
    OverlayFile,   // twl
};

// The action for the first path of a drop (cut at its first NUL); Nothing for an empty list.
DropAction dropActionFor(const QStringList& paths);

// Files dropped on the page canvas: only the first one counts. A form image file or an overlay
// file is opened after asking about unsaved work of the same kind; anything else is ignored.
void DropFiles(document::Session& session, const QStringList& paths);

// The local files of a drag from a file manager (text/uri-list), in their order; other URLs are
// left out. Empty when the data carries no local file.
QStringList droppedLocalPaths(const QMimeData& mime);

} // namespace tw::app
