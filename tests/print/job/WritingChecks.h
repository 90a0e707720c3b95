// The page of vertical and boxed texts the print tests send, and the checks of where its ink lands.
#pragma once

#include "print/job/PrintJobInput.h"

#include <QString>

namespace tw::print::testsupport {

// 「1234567」 in 5.0 mm boxes × 7 at 30 mm, 40 mm; 「12,800」 in 5.0 mm × 8 at 30 mm, 60 mm; the vertical
// address kVerticalAddress from 150 mm, 100 mm down (ＭＳ ゴシック 12 pt, IPA Gothic on paper).
inline const QString kVerticalAddress = QStringLiteral("東京都千代田区一ー二（本社）");
void addWritingPage(PrintJobInput& in);

// Checks a printed PDF of that page: each digit's ink centred within 0.1 mm of its box, 12,800
// ending in the 8th box, the address a column whose ー and （） are in their vertical forms, and,
// unless the PDF was remade from PostScript (which loses the characters behind the glyphs),
// pdftotext giving the address back. False when a poppler tool is missing (the test skips).
bool checkWritingPagePdf(const QString& pdfPath, const QString& workDir, bool remadeFromPostScript = false);

// The horizontal middles (mm) of the separate ink clusters within a strip (mm) of a page read at `dpi`.
QList<double> inkMiddlesAcross(const QImage& page, int dpi, const QRectF& stripMm);

// A postcode field: "{{郵便番号}}" in 5.0 mm boxes × 7 at 30 mm, 40 mm (ＭＳ ゴシック 12 pt).
overlay::TextItem postcodeField();
// Checks that the page read at `dpi` has the seven digits of `postcode`, each in its box within 0.1 mm.
void expectPostcodeInBoxes(const QImage& page, int dpi);

} // namespace tw::print::testsupport
