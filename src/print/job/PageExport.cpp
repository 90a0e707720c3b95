#include "print/job/PageExport.h"

#include "platform/Rounding.h"
#include "print/job/PrintJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTransform>

namespace tw::print {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kMinDpi = 36;
constexpr int kMaxDpi = 1200;

ExportResult failure(const QString& message)
{
    return {false, message};
}

QString noPageMessage()
{
    return QStringLiteral("The page image could not be made (not enough memory).");
}

// The A4 sheet in the page's orientation, in millimetres.
QSizeF a4SheetMm(const PrintJobInput& in)
{
    const QSizeF portrait = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return in.landscape() ? portrait.transposed() : portrait;
}

// One unit of the painter is one device pixel of `dpi` from the sheet's corner: the page in
// twips, through the calibration when the input carries one.
QTransform sheetTransform(const PrintJobInput& in, double dpi)
{
    const QTransform twips = QTransform::fromScale(dpi / kTwipsPerInch, dpi / kTwipsPerInch);
    if (!in.calibration)
        return twips;
    return twips * calibrationTransform(*in.calibration, a4SheetMm(in), dpi, dpi);
}

} // namespace

QImage renderPageImage(const PrintJobInput& in, int dpi, const ComposeLimits& limits, bool* formImageLeftOut)
{
    if (dpi < kMinDpi || dpi > kMaxDpi)
        return {};
    const QSize page = in.geometry.pageTwips();
    const QSize pixels(platform::roundHalfEven(page.width() * dpi / kTwipsPerInch),
                       platform::roundHalfEven(page.height() * dpi / kTwipsPerInch));
    if (qint64(pixels.width()) * pixels.height() * 4 > limits.maxImageBytes)
        return {};
    const ComposedPage composed = composePage(in, limits);
    if (composed.status != ComposeStatus::Ok)
        return {};
    if (formImageLeftOut)
        *formImageLeftOut = composed.formImageLeftOut;
    QImage out(pixels, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    out.fill(Qt::white);
    const int dotsPerMetre = platform::roundHalfEven(dpi / 0.0254);
    out.setDotsPerMeterX(dotsPerMetre);
    out.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setWorldTransform(sheetTransform(in, dpi));
    paintPrintPage(painter, composed.image, in, QPoint(0, 0));
    painter.end();
    return out;
}

ExportResult exportPagePdf(const PrintJobInput& in, const QString& path, const ComposeLimits& limits)
{
    const ComposedPage composed = composePage(in, limits);
    if (composed.status != ComposeStatus::Ok)
        return failure(noPageMessage());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setTitle(in.documentName);
        writer.setCreator(QStringLiteral("twlexport"));
        writer.setResolution(int(kTwipsPerInch)); // one device unit = one twip
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         in.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            return failure(QStringLiteral("Cannot start the PDF %1.").arg(path));
        painter.setWorldTransform(sheetTransform(in, kTwipsPerInch));
        paintPrintPage(painter, composed.image, in, QPoint(0, 0));
        painter.end();
    }
    if (!file.commit())
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return {true, {}, composed.formImageLeftOut};
}

ExportResult exportPagePng(const PrintJobInput& in, const QString& path, int dpi, const ComposeLimits& limits)
{
    if (dpi < kMinDpi || dpi > kMaxDpi)
        return failure(QStringLiteral("The resolution must be %1 to %2 dpi.").arg(kMinDpi).arg(kMaxDpi));
    bool formImageLeftOut = false;
    const QImage page = renderPageImage(in, dpi, limits, &formImageLeftOut);
    if (page.isNull())
        return failure(noPageMessage());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !page.save(&file, "PNG") || !file.commit())
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return {true, {}, formImageLeftOut};
}

} // namespace tw::print
