// The converter's work: one page of a PDF to tmpPDF.png, and the page count to NumPDF.txt.
#pragma once

#include "platform/pdf/PdfConverterStatus.h"

#include <QSizeF>
#include <QString>

namespace tw::toimg2 {

// The resolution to draw a page of this size (points) at: the full resolution, or the highest
// whole resolution down to the lowest at which the image stays within the decode limit. 0 when
// even the lowest is too much, or the size is not a positive finite one.
int chooseResolution(QSizeF pagePoints);

// Reads the argument text (see PdfConverterArgument.h), writes NumPDF.txt when the PDF opens and
// tmpPDF.png when the page exists, both into the folder, and answers with the status to exit with.
pdf::PdfConverterStatus convertPdfPage(const QString& argument, const QString& folder);

} // namespace tw::toimg2
