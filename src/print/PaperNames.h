// Paper codes: their display names, the codes the page setup dialog offers, Qt page sizes and the paper text box.
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

#include <optional>

namespace tw::print {

constexpr int kUserDefinedPaperCode = 256; // "ﾕｰｻﾞｰ定義ｻｲｽﾞ": any size without a code of its own

// The name of a paper code in the program's own table, "" when the code is not in it.
QString knownPaperName(int paperCode);
// The name shown for a paper code: the table's name, "その他のサイズ" for codes not in it.
QString PaperName(int paperCode);

// The codes the page setup dialog tries, in the order its size list shows them.
// A3 (8) and B4 JIS (12) are deliberately absent.
const QList<int>& offeredPaperCodes();

// Qt's page size for a paper code, when Qt knows a paper of exactly that size (nullopt otherwise).
// Codes that only differ by feed direction (Transverse, Rotated) have no Qt size of their own.
std::optional<QPageSize::PageSizeId> pageSizeIdForPaperCode(int paperCode);
// The paper code for a Qt page size; where several codes share one size, the first of them
// (A4 → 9, not 10 "A4 Small"). nullopt for sizes without a code.
std::optional<int> paperCodeForPageSizeId(QPageSize::PageSizeId id);

// The text of the paper box on the main tool bar: the driver's name for the paper, or the
// table's name when the driver gives none, then " 縦印刷" (orientation 1) or " 横印刷" (2).
// Any other orientation value adds nothing.
QString paperBoxText(const QString& driverPaperName, int paperCode, int orientation);

} // namespace tw::print
