// Where a printed PDF has ink: part of its first page read back in grey by pdftoppm.
#pragma once

#include <QRectF>
#include <QString>

namespace tw::test {

// Whether pdftoppm (poppler-utils) is installed.
bool havePdftoppm();

// The bounds, in millimetres from the sheet's top-left corner, of the pixels darker than mid grey
// within `aroundMm` of the PDF's first page read at `dpi`; only that part is rasterised. Null when
// there is no ink there or the page cannot be read. `workFolder` takes the picture file.
QRectF pdfInkMm(const QString& pdfPath, const QRectF& aroundMm, const QString& workFolder, int dpi = 600);

} // namespace tw::test
