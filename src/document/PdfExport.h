// The session's page written to a PDF file as the printer would print it: through the page export twlexport uses.
#pragma once

#include "document/MergePrinting.h"
#include "platform/csv/CsvTable.h"

#include <QString>

namespace tw::document {

class Session;

// What PDFとして保存 writes.
struct PdfExportChoice {
    bool includeFormImage = true;        // the form image under the overlay, when one is shown
    const csv::CsvTable* table = nullptr; // with a table: one page per row, its values in the fields
    MergeRows rows;                      // the table's rows, 0-based and inclusive
};

struct PdfExportResult {
    enum class Status {
        Ok,
        PageNotMade,    // not even the smallest page bitmap could be made
        CannotWrite,    // the file could not be written; an older file of the name was left whole
        RowsOutOfRange, // the rows are not in the table; nothing was written
    };
    Status status = Status::PageNotMade;
    qsizetype pages = 0;           // pages written
    bool formImageLeftOut = false; // too large for the memory at any scale: the pages went without it
    bool ok() const { return status == Status::Ok; }
};

// Writes the page (or one page per row) into `path`, the A4 sheet in the paper's orientation with
// everything where the printer would put it, texts kept as text, without any printer's
// calibration, as twlexport does. The start-up printer is waited for first (printServices), so
// the paper is the printer's as measured. The file appears only when complete: it is written under
// another name beside it and then takes its name, so a failure leaves an older file of the name whole.
PdfExportResult writeSessionPdf(Session& session, const QString& path, const PdfExportChoice& choice);

// The message for the user after a write: "" after a complete one (or that the form image was left
// out, when it was); otherwise what went wrong and, when a file of that name was there before
// (`hadOlderFile`), that it was left as it was.
QString pdfExportMessage(const PdfExportResult& result, const QString& path, bool hadOlderFile);

} // namespace tw::document
