// 保存 of a scanned seal: the scan at its own size, one contrast step, turned, as a PNG whose white is transparent.
#pragma once

#include <QString>

namespace tw::inserts {

// The file a seal scan writes, in TempFolder.
inline const QString kSealScanFileName = QStringLiteral("scan.bmp");

enum class SealSaveStatus {
    Saved,
    ScanUnreadable, // the scan file is gone or cannot be decoded: nothing written
    NotWritten,     // the PNG could not be written completely: the target is as it was
};

// The text the saved PNG carries: "TrawellStamp" + the scan's horizontal resolution + a line break
// (a line feed, as PNG text chunks break lines), stored as a tEXt chunk under "Comment".
QString sealPngText(int scanDpiX);

// Reads the scan (its resolution is ScanDpiX and ScanDpiY), applies the contrast step, turns it
// by the angle brought into −179 … 179 (white fills the corners) and writes it to targetPath as
// 24-bit PNG with white (255, 255, 255) transparent, the scan's resolution and sealPngText. The
// target is replaced only when the whole file was written.
SealSaveStatus saveScannedSeal(const QString& scanPath, int sealAngle, const QString& targetPath);

} // namespace tw::inserts
