// Running the PDF page converter from the private temporary folder and checking what it wrote.
#pragma once

#include "platform/image/Resolution.h"

#include <QImage>
#include <QString>

namespace tw::pdf {

enum class PdfRunStatus {
    Written,       // the page is in `image`
    NoSuchPage,    // page 0 or beyond the last; `pageCount` holds the last page
    Password,      // the file needs a password
    Damaged,       // damaged, empty or not a PDF
    TooLarge,      // the page is too large even at the lowest resolution
    NotWritten,    // the converter wrote nothing usable (no output, output refused by the checks)
    NoConverter,   // no converter of ours in a private temporary folder, or it could not be started
    Crashed,       // the converter ended abnormally or with a status it does not give
    TimedOut,      // the converter did not finish within the time limit and was stopped
    InvalidPage,   // the page text is not 1 to 9 digits, or the path is empty: nothing was run
};

struct PdfRunOptions {
    QString tempFolder;            // with or without a trailing "/"; empty: TempFolder()
    int timeLimitMs = 30000;       // the converter is stopped after this long
};

struct PdfRunResult {
    PdfRunStatus status = PdfRunStatus::NotWritten;
    QImage image;                  // the page, Written only
    image::Dpi dpi;                // the resolution the page was drawn at ({0, 0} when unknown)
    int pageCount = 0;             // the PDF's page count when the converter gave a valid one, else 0
    bool resolutionLowered = false;// drawn below the full resolution to keep within the image limit

    bool written() const { return status == PdfRunStatus::Written; }
};

// The converter's copy in the temporary folder ("toimg", "toimg.exe" on Windows).
QString pdfConverterCopyName();

// Renders the page (its text as typed, e.g. "2"; the seal window passes "1") of the PDF through
// the converter copy in the temporary folder and waits for it, at most the time limit. The
// converter runs only when the folder is a private folder of ours (owner only) and the copy a
// regular file of ours that nobody else may write; it gets an argument list, never a shell, and
// the temporary folder as its working folder, in a process group of its own that is ended (with
// whatever it started) when it finishes or is stopped. Output left from an earlier run is removed
// first, output is read only after a clean exit and only as the converter left it (a link, pipe
// or device in its place is refused; no more than the limits is read), and every output file is
// removed before returning.
// The page image must pass the image loader's limits, the page count must be a short positive
// number. Shows nothing and blocks the calling thread while the converter runs.
PdfRunResult RunPdfPageConverter(const QString& pdfPath, const QString& pageText, const PdfRunOptions& options = {});

// Opens the PDF through the converter without drawing a page, by asking for page 0, which no PDF
// has: a PDF the converter reads answers NoSuchPage with its page count. Quick (no page is drawn),
// so a file can be checked before the user is asked which page to take.
PdfRunResult ProbePdfFile(const QString& pdfPath, const PdfRunOptions& options = {});

// True when a probe shows that no page of the file can come, whatever page is asked: the file is
// empty, damaged, not a PDF or protected, or the converter is missing, crashed or hung.
bool probeRulesOutEveryPage(const PdfRunResult& probe);

} // namespace tw::pdf
