// Measuring the paper of the current printer: printer pixels to twips, and the paper geometry that follows.
#include "print/PaperMeasurement.h"

#include "platform/Rounding.h"

#include <QPageLayout>
#include <QPrinter>

#include <limits>

namespace tw::print {

namespace {

constexpr qint64 kTwipsPerInch = 1440;
constexpr double kMillimetresPerInch = 25.4;

// Floor division that is also right for negative numerators (offsets may be negative on odd drivers).
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

qint32 printerPixelsToTwips(qint64 pixels, int dpi)
{
    Q_ASSERT(dpi > 0);
    // floor(pixels × 1440 / dpi + 1/2) = floor((2 × pixels × 1440 + dpi) / (2 × dpi))
    const qint64 twips = floorDiv(2 * pixels * kTwipsPerInch + dpi, 2 * qint64(dpi));
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), twips, qint64(std::numeric_limits<qint32>::max())));
}

PaperGeometry paperGeometryFor(const std::optional<PrinterMeasurements>& measured,
                               const PrinterSettingsRecord& record, const PaperGeometry& previous)
{
    PaperGeometry g = previous;
    g.orientation = record.dmOrientation == 2 ? 2 : 1;
    g.paperSizeCode = record.dmPaperSize;
    if (!measured || !measured->usable()) {
        g.paperWidth = kNoPrinterPaperTwips;
        g.paperHeight = kNoPrinterPaperTwips;
        return g;
    }
    const PrinterMeasurements& m = *measured;
    g.paperWidth = printerPixelsToTwips(m.paperWidthPx, m.dpiX);
    g.paperHeight = printerPixelsToTwips(m.paperHeightPx, m.dpiY);
    g.offsetX = printerPixelsToTwips(m.offsetXPx, m.dpiX);
    g.offsetY = printerPixelsToTwips(m.offsetYPx, m.dpiY);
    g.printableWidth = printerPixelsToTwips(m.printableWidthPx, m.dpiX);
    g.printableHeight = printerPixelsToTwips(m.printableHeightPx, m.dpiY);
    return g;
}

PaperGeometry unmeasuredPaper(const PrinterSettingsRecord& record)
{
    const QSizeF mm = pageSizeOf(record).value_or(QPageSize(QPageSize::A4)).size(QPageSize::Millimeter);
    const auto twips = [](double millimetres) { return platform::roundHalfEven(millimetres * kTwipsPerInch / kMillimetresPerInch); };
    PaperGeometry g = PaperGeometry::a4Default();
    g.orientation = record.dmOrientation == 2 ? 2 : 1;
    g.paperSizeCode = record.dmPaperSize;
    g.paperWidth = twips(g.landscape() ? mm.height() : mm.width());
    g.paperHeight = twips(g.landscape() ? mm.width() : mm.height());
    g.printableWidth = g.paperWidth - 2 * g.offsetX;
    g.printableHeight = g.paperHeight - 2 * g.offsetY;
    return g;
}

std::optional<PrinterMeasurements> measurePrinter(const QPrinter& printer)
{
    if (!printer.isValid())
        return std::nullopt;
    const int dpi = printer.resolution();
    if (dpi <= 0)
        return std::nullopt;
    // Millimetres rather than the layout's pixel rectangles: those go through whole points and
    // are up to a pixel off (A4 at 600 dpi would be 4958 px wide instead of 4961).
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paperMm = layout.fullRect(QPageLayout::Millimeter).size(); // in the layout's orientation
    const QMarginsF marginsMm = layout.margins(QPageLayout::Millimeter);    // unprintable edges
    // Whole printer pixels, as a driver reports them.
    const auto px = [dpi](double mm) { return platform::roundHalfEven(mm * dpi / kMillimetresPerInch); };
    PrinterMeasurements m;
    m.paperWidthPx = px(paperMm.width());
    m.paperHeightPx = px(paperMm.height());
    m.offsetXPx = px(marginsMm.left());
    m.offsetYPx = px(marginsMm.top());
    m.printableWidthPx = m.paperWidthPx - m.offsetXPx - px(marginsMm.right());
    m.printableHeightPx = m.paperHeightPx - m.offsetYPx - px(marginsMm.bottom());
    m.dpiX = dpi;
    m.dpiY = dpi;
    return m;
}

} // namespace tw::print
