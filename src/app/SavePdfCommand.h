// PDFとして保存(&F)...: the page, or one page per CSV row, written to a PDF file as the printer would print it.
#pragma once

#include <QString>

namespace tw::document {
class Session;
}

namespace tw::app {

class PrintWindow;

// The palettes close and the text tool redraws the page first (as 印刷 does). When there is a
// choice to make (a form image is shown, or the overlay has merge fields) the dialog
// PDFとして保存 asks it; then the save dialog asks for the file in the folder remembered under
// "PdfPath", offering the overlay file's name with ".pdf". The file is written complete or not
// at all; a failure says why in Japanese and leaves an older file of that name whole.
void SavePdfCommand(document::Session& session, PrintWindow& window);

// The name the save dialog offers for an overlay file's name ("申込書.twl" → "申込書.pdf");
// "" when the overlay has no file.
QString offeredPdfName(const QString& overlayFileName);

} // namespace tw::app
