/*
 * Prints a sequence of pages as one job, and a single page as a sequence of one. For each sheet
 * the painter's unit becomes one twip with its origin at the printable area. The form image and
 * figures are painted first and the texts after them, so texts lie on top. The form cache and the
 * reduced pictures live as long as the job and serve all its pages. Name, orientation and copies
 * are set from the first page before painting begins.
 */
#include "print/job/PrintJob.h"

#include "platform/Rounding.h"
#include "platform/ScreenUnits.h"
#include "print/job/PrinterText.h"
#include "render/PictureDrawing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTransform>

#include <algorithm>

namespace tw::print {

namespace {

constexpr double kTwipsPerInch = 1440.0;

} // namespace

void drawPageTexts(QPainter& painter, const PrintJobInput& in, QPoint offsets)
{
    // The shift is made whole twips first, then each sum is rounded once: Left 1000, offset 240
    // and a shift of 10 mm give 1000 − 240 + 567 = 1327.
    const int tx = shiftTwips(in.shiftXmm);
    const int ty = shiftTwips(in.shiftYmm);
    const overlay::Overlay& overlay = in.overlay;
    for (int i = 0; i < overlay.textCount(); ++i) {
        const overlay::TextItem& item = overlay.text(i);
        if (!item.writing.plain()) {
            DrawPrinterWriting(painter, platform::roundHalfEven(double(item.left) - offsets.x() + tx),
                               platform::roundHalfEven(double(item.top) - offsets.y() + ty), item,
                               overlay.rotation(i));
            continue;
        }
        DrawPrinterText(painter, platform::roundHalfEven(double(item.left) - offsets.x() + tx),
                        platform::roundHalfEven(double(item.top) - offsets.y() + ty), item.fontName,
                        platform::roundHalfEven(item.fontSize), item.bold, item.italic,
                        item.strikethrough, item.underline, item.color, item.caption,
                        overlay.rotation(i));
    }
}

namespace {

// Full page: the painter's origin is the sheet's corner. One unit = one twip from the printable
// area; a calibrated printer gets the page through its correction, in device pixels from the
// sheet's corner, of the paper the printer really has in the page's orientation.
QTransform pageTransform(const PrintJobInput& in, const QPrinter& printer)
{
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    // The left factor applies first, so the offset is added in twips and then scaled to device
    // pixels: 240 twips at 600 dpi become 240 × 600 / 1440 = 100 pixels.
    const QTransform page = QTransform::fromTranslate(in.geometry.offsetX, in.geometry.offsetY) *
                            QTransform::fromScale(dpiX / kTwipsPerInch, dpiY / kTwipsPerInch);
    if (!in.calibration)
        return page;
    const QSizeF paperMm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    return page * calibrationTransform(*in.calibration, paperMm, dpiX, dpiY);
}

} // namespace

qint16 shiftTwips(double mm)
{
    // Floor keeps both directions alike: 10 mm gives 567.5 and so 567, −10 mm gives −566.5 and so
    // −567, where cutting towards zero would give −566.
    return platform::wrap16(platform::Int(mm * platform::kTwipsPerMm + 0.5));
}

void paintPrintPage(QPainter& painter, const PrintedForm& form, const PrintJobInput& in, QPoint offsets,
                    render::PictureReductions* pictures)
{
    painter.save();
    // Moves the origin back to the sheet's corner for the form and figures only. drawPageTexts
    // subtracts the offsets itself, so without the restore they would count twice for the texts.
    painter.translate(-offsets.x(), -offsets.y());
    paintSheetBeneathTexts(painter, in, form, pictures);
    painter.restore();
    drawPageTexts(painter, in, offsets);
}

PrintResult GoPrint5(const PrintJobInput& in, QPrinter& printer, const ComposeLimits& limits)
{
    const PagesResult pages = printPages({1, [&in](qsizetype) { return in; }}, printer, {}, limits);
    PrintResult result;
    result.status = pages.status;
    result.formImageLeftOut = pages.formImageLeftOut;
    return result;
}

PagesResult printPages(const PageSequence& pages, QPrinter& printer, const PageProgress& progress,
                       const ComposeLimits& limits)
{
    PagesResult result;
    // With nothing to print the printer is left untouched and the status stays PrinterNotStarted.
    if (pages.count <= 0 || !pages.input)
        return result;
    PrintedFormCache forms(limits);
    render::PictureReductions pictures(limits.maxImageBytes);
    PrintJobInput in = pages.input(0);

    const int copies = std::clamp(in.copies, 1, 999);
    printer.setDocName(in.documentName);
    printer.setFullPage(true);
    printer.setPageOrientation(in.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(copies);
    // Where the driver cannot make the copies itself, the job holds each page once per copy.
    const int sheetsPerPage = printer.supportsMultipleCopies() ? 1 : copies;

    QPainter painter;
    if (!painter.begin(&printer)) {
        result.status = PrintResult::Status::PrinterNotStarted;
        return result;
    }
    result.status = PrintResult::Status::Ok;
    for (qsizetype page = 0; page < pages.count; ++page) {
        // The first page's input was already fetched above for the job's settings.
        if (page > 0)
            in = pages.input(page);
        const PrintedForm& form = forms.formFor(in);
        result.formImageLeftOut = result.formImageLeftOut || form.leftOut;
        const QPoint offsets(in.geometry.offsetX, in.geometry.offsetY);
        for (int sheet = 0; sheet < sheetsPerPage; ++sheet) {
            // Beginning the painter opened the first sheet. Two pages with three copies each made
            // here take six sheets and five newPage calls.
            if (page > 0 || sheet > 0)
                printer.newPage();
            painter.save();
            painter.setWorldTransform(pageTransform(in, printer));
            paintPrintPage(painter, form, in, offsets, &pictures);
            painter.restore();
        }
        ++result.pagesPrinted;
        // A false answer after the last page is no cancellation, as nothing is left to stop.
        if (progress && !progress(result.pagesPrinted, pages.count) && result.pagesPrinted < pages.count) {
            result.cancelled = true;
            break;
        }
    }
    painter.end();
    result.formReads = forms.reads();
    return result;
}

} // namespace tw::print
