// What the copier panel's buttons and arrows do to the session: scan, print, and the copies.
#pragma once

#include <QtGlobal>

namespace tw::document {
class Session;
}

namespace tw::copier {

// カラー (pixType 2) and モノクロ (1): "PixType" and "Extended" (600 dpi) are set for this and
// later scans, then one form scan replaces the form image without asking about an unsaved one.
void CopierScan(document::Session& session, qint16 pixType);

// プリント: the page with its form image on the current printer, in the printer's copies. Says
// "プリンタがありません。" when no printer is installed.
void CopierPrint(document::Session& session);

// The counter's value becomes the printer's copies.
void writeCopies(document::Session& session, int copyCount);
// The printer's copies as the counter shows them (1 without printer settings).
int printerCopyCount(const document::Session& session);

} // namespace tw::copier
