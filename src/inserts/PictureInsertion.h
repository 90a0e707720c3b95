// The picture commands of the menu 画像選択: from a file, from the clipboard, from the scanner.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

class QWidget;

namespace tw::document { class Session; }

namespace tw::inserts {

// What the picture commands need from the main window.
class PictureInsertHost {
public:
    virtual ~PictureInsertHost() = default;
    // Pointer image (101 … 131) on the main window and the page canvas; 0 puts back the arrow.
    virtual void setPointers(int cursorId) = 0;
    // The window that owns the scale dialog, and where the dialog's top-left corner goes (half
    // the main window's inner width and height, on the screen).
    virtual QWidget* dialogOwner() const = 0;
    virtual QPoint scaleDialogTopLeft() const = 0;
    // Repaint the page and refresh the status bar.
    virtual void refresh() = 0;
};

// Runs one scan into TempFolder + "scan.bmp" while ToolMode is 123 (ModeScanPicture) or, for the
// seal window, 103 (ModeSealScan); false when it failed (ScanAborted), after the scan routine has
// told the user why.
using ScanIntoTempFile = std::function<bool(document::Session&)>;

// 画像ファイルから....: asks for a picture file until one loads or the dialog is cancelled, asks
// its scale, and leaves the picture pending in mode 12, 51, 54 or 55. "ClipPath" remembers the
// folder once the scale was confirmed.
void InsertPictureFromFile(document::Session& session, PictureInsertHost& host);

// クリップボードから...: takes the clipboard's picture, asks its scale, and leaves it pending in
// mode 122. An empty clipboard, or a picture beyond the decode limit, is told and ends in the
// text tool.
void InsertPictureFromClipboard(document::Session& session, PictureInsertHost& host);

// スキャナから...: mode 123 while `scanImage` runs (the page takes no presses then); a failed
// scan beeps and ends in the text tool; otherwise the scanned file's picture is sized from its
// resolution, its scale asked, and it is left pending in mode 12.
void InsertPictureFromScanner(document::Session& session, PictureInsertHost& host,
                              const ScanIntoTempFile& scanImage);

// The tool button 画像挿入 before its menu pops up: palettes closed, selection dropped.
void pictureButton(document::Session& session);

// The seal window and the handwriting pad hand their picture over here: picLabel is `picture`
// filling a box of sizeTwips. The next press in ModePlaceDrawing (101) or ModePlaceSeal (102)
// places it.
void stagePicLabel(document::Session& session, const QImage& picture, QSize sizeTwips);

} // namespace tw::inserts
