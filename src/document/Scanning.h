// The scan routine ScanImage: one scan into the form image or into the temporary picture file, and
// the command 原稿を取り込む(&T)... that runs it from the editor.
#pragma once

#include "formimage/ScanRecord.h"
#include "platform/scan/ScanResult.h"

#include <QString>

namespace tw::document {

class Session;

// The message after a form scan failed twice; the cause follows on a line of its own.
extern const QString kScanFailedText;      // "画像の取込に失敗しました。"
extern const QString kScanOutOfMemoryText; // "メモリが足りません。"
extern const QString kScanTitle;           // "スキャン"

// The scan settings in force: the "Startup" options and this run's pixel type.
formimage::ScanSettings scanSettings(const Session& session);

// The file a picture or seal scan writes: TempFolder + "scan.bmp".
QString scanFilePath(const QString& tempFolder);

// One scan. ToolMode 103 (seal) and 123 (picture) write TempFolder + "scan.bmp": the record's bytes
// 44-59 are set and the rest kept; a stale scan.bmp is removed first; a scan that brings no
// picture sets ScanAborted (a cancel too) and tells the cause, except for a cancel. Every other
// mode scans a form: the record is filled for "PixType"; a failed scan is tried once more as a
// retry, and when that fails too the tool is reset, the user hears a beep and reads
// "画像の取込に失敗しました。" with the cause. A cancel is no failure: no retry, no message. A page
// too large for memory gives "メモリが足りません。". Nothing about the form image changes unless a
// scanned page was wholly written to the store.
void ScanImage(Session& session);

// Takes the scanned page: ScanDpiX/Y, then, by ToolMode, scan.bmp or the form image store written
// from it. For the form image: FormImagePath is the store, FormImagePresent, the page set up again,
// FormImageDirty, and the form image commands enabled. The page is released before the page is set
// up. False, with nothing changed, when the page could not be written.
bool OnScannedImage(Session& session, scan::ScanResult result);

// 原稿を取り込む(&T)...: palettes closed, the question about an unsaved form image
// ("スキャン実行"), then a form scan with ScanFromEditor set. The form image commands are enabled
// afterwards whenever a form image is shown.
void ScanFormImage(Session& session);

// The scan of スキャナから... (ToolMode 123) and of 電子印鑑作成 (ToolMode 103): true when scan.bmp
// holds the new picture. Clears ScanAborted for the next caller.
bool ScanPictureIntoTempFile(Session& session);

} // namespace tw::document
