// The composed page written to a PDF (texts kept as text) or a PNG file, the sheet's corner at the top-left.
#pragma once

#include "print/job/PageComposition.h"
#include "print/job/PrintJobInput.h"
#include "print/job/PageSequence.h"

#include <functional>

#include <QImage>
#include <QString>

namespace tw::print {

// Why an export wrote nothing, for callers that word their own message.
enum class ExportFailure {
    None,
    PageNotMade, // the page could not be made: not enough memory for its image, no pages, a bad resolution
    CannotWrite, // the file could not be created or written; a file of that name was left as it was
};

struct ExportResult {
    bool ok = false;
    QString message; // what went wrong, for the user of the command line
    bool formImageLeftOut = false; // the form image was too large to hold; the page went without it
    ExportFailure failure = ExportFailure::None;
};

// The export shows the intended sheet; only an input that carries a printer's calibration (as
// twlexport --printer asks) is drawn through its correction, as that printer's job would be.

// The page at `dpi` dots per inch: the form image, the figures (at that resolution, their pictures
// from all their pixels) and the texts, as on paper without printer offsets. Null when the image
// would be too large. `formImageLeftOut`, when given, tells whether the form image had to be left out.
QImage renderPageImage(const PrintJobInput& in, int dpi, const ComposeLimits& limits = {},
                       bool* formImageLeftOut = nullptr);

// The paper, `paperTwips` from the sheet's corner, drawn into `pixels` as renderPageImage draws
// the page, at whatever resolution fills them (the print preview at its zoom); the paper beyond
// the A4 page is white. Null when the image is larger than the limits allow.
QImage renderPaperImage(const PrintJobInput& in, QSize paperTwips, QSize pixels, const ComposeLimits& limits = {});
// The same with a form image already read for it: a view drawn at many sizes reads it once.
QImage renderPaperImage(const PrintJobInput& in, const PrintedForm& form, QSize paperTwips, QSize pixels,
                        const ComposeLimits& limits = {});

// Writes the page as a one-page PDF of the A4 page in the paper's orientation; the texts stay text,
// the figures lines and shapes.
ExportResult exportPagePdf(const PrintJobInput& in, const QString& path, const ComposeLimits& limits = {});

// Writes the page as a PNG at `dpi` (36 … 1200) with that resolution recorded in the file.
ExportResult exportPagePng(const PrintJobInput& in, const QString& path, int dpi,
                           const ComposeLimits& limits = {});

// The page at `dpi` with a form image already read for it (see renderPageImage); the pictures of
// its figures are kept in `pictures` when given, for the next pages.
QImage renderPageImage(const PrintJobInput& in, const PrintedForm& form, int dpi, const ComposeLimits& limits = {},
                       render::PictureReductions* pictures = nullptr);

// Writes the pages into one PDF, one page each in its order, the texts kept as text, the figures as
// lines and shapes, pictures and the form image at their own resolution; pages share their form
// image as printPages lets them. The file appears only when every page was written.
ExportResult exportPagesPdf(const PageSequence& pages, const QString& path, const ComposeLimits& limits = {});

// Writes page k as a PNG at `dpi` to pathOf(k). When a page fails, the files of the pages before
// it are removed again: either all pages are written or none.
ExportResult exportPagesPng(const PageSequence& pages, const std::function<QString(qsizetype page)>& pathOf,
                            int dpi, const ComposeLimits& limits = {});

} // namespace tw::print
