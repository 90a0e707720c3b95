// The print job: the form image and the figures drawn on the printer at its own resolution, then the texts with the printer's fonts.
#pragma once

#include "print/job/PageComposition.h"
#include "print/job/PrintJobInput.h"
#include "print/job/PageSequence.h"

#include <QImage>
#include <QPoint>

class QPainter;
class QPrinter;

namespace tw::print {

struct PrintResult {
    enum class Status {
        Ok,
        PrinterNotStarted, // the printer (or its output file) could not be opened
    };
    Status status = Status::PrinterNotStarted;
    bool formImageLeftOut = false; // the form image was too large to hold; the overlay printed alone
    bool ok() const { return status == Status::Ok; }
};

// The form image's shift as the texts follow it: floor(mm × 56.7 + 0.5) twips, 16-bit.
qint16 shiftTwips(double mm);

// Paints one page on a painter whose unit is one twip, y downwards, with its origin at the top-left
// of the printable area, `offsets` twips right of and below the sheet's top-left corner: the form
// image and the figures of the A4 page from (−offsets.x, −offsets.y), so that the page lies on the
// sheet's corner (paintSheetBeneathTexts, at the device's own resolution), then every text item at
// Left − offset + Tx, Top − offset + Ty. The pictures of the figures are kept in `pictures` when
// given, for the next pages of the job.
void paintPrintPage(QPainter& painter, const PrintedForm& form, const PrintJobInput& in, QPoint offsets,
                    render::PictureReductions* pictures = nullptr);
// The texts alone, as paintPrintPage writes them.
void drawPageTexts(QPainter& painter, const PrintJobInput& in, QPoint offsets);

// Prints the page on `printer`: copies from in.copies, the job named in.documentName, the page
// in the paper's orientation. The printer is used in full-page mode, whose origin is the sheet's
// corner; the painter's origin is moved to the printable area by the paper geometry's offsets, so
// the page image and the texts land where they lie on the A4 page whatever the offsets are.
// With in.calibration the whole page is drawn through the printer's correction, so that it lands
// as intended on a printer that shifts and stretches its pages as measured.
PrintResult GoPrint5(const PrintJobInput& in, QPrinter& printer, const ComposeLimits& limits = {});

struct PagesResult {
    PrintResult::Status status = PrintResult::Status::PrinterNotStarted;
    qsizetype pagesPrinted = 0;    // pages of the sequence sent, each with its copies
    bool cancelled = false;        // the progress callback stopped the job
    bool formImageLeftOut = false; // on at least one page
    int formReads = 0;             // times a form image was read for the job
    bool ok() const { return status == PrintResult::Status::Ok; }
};

// Prints the pages as one job on `printer`, each as GoPrint5 prints its page (placement, texts,
// calibration, copies), newPage() between them. The job's name, orientation and copies are the
// first page's. The form image is read only when a page prints another one than the page before
// (see PrintedFormCache), so the pages of a merge share one, which the printer gets once.
// `progress`, when set, is called after each page; false ends the job there, cleanly, with the
// pages drawn so far.
PagesResult printPages(const PageSequence& pages, QPrinter& printer, const PageProgress& progress = {},
                       const ComposeLimits& limits = {});

} // namespace tw::print
