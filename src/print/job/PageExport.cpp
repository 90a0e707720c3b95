#include "print/job/PageExport.h"

#include "platform/Rounding.h"
#include "print/job/PrintJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTransform>

#include <filesystem>
#include <vector>

namespace tw::print {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kMinDpi = 36;
constexpr int kMaxDpi = 1200;

ExportResult failure(const QString& message)
{
    return {false, message, false, ExportFailure::PageNotMade};
}

ExportResult cannotWrite(const QString& message)
{
    return {false, message, false, ExportFailure::CannotWrite};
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

bool dpiInRange(int dpi)
{
    return dpi >= kMinDpi && dpi <= kMaxDpi;
}

QString dpiMessage()
{
    return QStringLiteral("The resolution must be %1 to %2 dpi.").arg(kMinDpi).arg(kMaxDpi);
}

} // namespace

QImage renderPageImage(const PrintJobInput& in, int dpi, const ComposeLimits& limits, bool* formImageLeftOut)
{
    if (!dpiInRange(dpi))
        return {};
    const QSize page = in.geometry.pageTwips();
    // Too large an image is known before the bitmap is composed.
    if (qint64(platform::roundHalfEven(page.width() * dpi / kTwipsPerInch)) *
            platform::roundHalfEven(page.height() * dpi / kTwipsPerInch) * 4 > limits.maxImageBytes)
        return {};
    const ComposedPage composed = composePage(in, limits);
    if (composed.status != ComposeStatus::Ok)
        return {};
    if (formImageLeftOut)
        *formImageLeftOut = composed.formImageLeftOut;
    return renderComposedPage(in, composed, dpi, limits);
}

QImage renderComposedPage(const PrintJobInput& in, const ComposedPage& composed, int dpi, const ComposeLimits& limits)
{
    if (!dpiInRange(dpi) || composed.status != ComposeStatus::Ok)
        return {};
    const QSize page = in.geometry.pageTwips();
    const QSize pixels(platform::roundHalfEven(page.width() * dpi / kTwipsPerInch),
                       platform::roundHalfEven(page.height() * dpi / kTwipsPerInch));
    if (qint64(pixels.width()) * pixels.height() * 4 > limits.maxImageBytes)
        return {};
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
    return exportPagesPdf({1, [&in](qsizetype) { return in; }}, path, limits);
}

ExportResult exportPagesPdf(const PageSequence& pages, const QString& path, const ComposeLimits& limits)
{
    if (pages.count <= 0 || !pages.input)
        return failure(QStringLiteral("There are no pages to write."));
    ComposedPageCache cache(limits);
    PrintJobInput in = pages.input(0);
    if (cache.pageFor(in).status != ComposeStatus::Ok)
        return failure(noPageMessage());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    bool formImageLeftOut = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(in.documentName);
        writer.setCreator(QStringLiteral("Tracewellplus"));
        writer.setResolution(int(kTwipsPerInch)); // one device unit = one twip
        const QPageLayout layout(QPageSize(QPageSize::A4), in.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0));
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return cannotWrite(QStringLiteral("Cannot start the PDF %1.").arg(path));
        for (qsizetype page = 0; page < pages.count; ++page) {
            if (page > 0) {
                in = pages.input(page);
                writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                                 in.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                                 QMarginsF(0, 0, 0, 0)));
                writer.newPage();
            }
            const ComposedPage& composed = cache.pageFor(in);
            if (composed.status != ComposeStatus::Ok) {
                painter.end();
                file.cancelWriting();
                return failure(noPageMessage());
            }
            formImageLeftOut = formImageLeftOut || composed.formImageLeftOut;
            painter.setWorldTransform(sheetTransform(in, kTwipsPerInch));
            paintPrintPage(painter, composed.image, in, QPoint(0, 0));
        }
        painter.end();
    }
    if (!file.commit())
        return cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return {true, {}, formImageLeftOut};
}

ExportResult exportPagePng(const PrintJobInput& in, const QString& path, int dpi, const ComposeLimits& limits)
{
    return exportPagesPng({1, [&in](qsizetype) { return in; }}, [&path](qsizetype) { return path; }, dpi, limits);
}

ExportResult exportPagesPng(const PageSequence& pages, const std::function<QString(qsizetype page)>& pathOf, int dpi,
                            const ComposeLimits& limits)
{
    if (!dpiInRange(dpi))
        return failure(dpiMessage());
    if (pages.count <= 0 || !pages.input)
        return failure(QStringLiteral("There are no pages to write."));
    // Every page goes to a file of its own beside its target first; only when all are written do
    // they take their names, so a failure leaves files of an earlier run as they were.
    struct Pending {
        QString written;
        QString target;
    };
    std::vector<Pending> pending;
    const auto undo = [&pending](const ExportResult& result) {
        for (const Pending& p : pending)
            QFile::remove(p.written);
        return result;
    };
    ComposedPageCache cache(limits);
    bool formImageLeftOut = false;
    for (qsizetype page = 0; page < pages.count; ++page) {
        const PrintJobInput in = pages.input(page);
        const ComposedPage& composed = cache.pageFor(in);
        const QImage image = renderComposedPage(in, composed, dpi, limits);
        if (image.isNull())
            return undo(failure(noPageMessage()));
        formImageLeftOut = formImageLeftOut || composed.formImageLeftOut;
        const QString path = pathOf(page);
        QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            return undo(cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())));
        pending.push_back({file.fileName(), path});
        if (!image.save(&file, "PNG") || !file.flush())
            return undo(cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())));
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
    }
    for (qsizetype i = 0; i < qsizetype(pending.size()); ++i) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(pending[i].written).toStdString(),
                                QFile::encodeName(pending[i].target).toStdString(), error);
        if (error) {
            for (qsizetype j = i; j < qsizetype(pending.size()); ++j)
                QFile::remove(pending[j].written);
            return cannotWrite(QStringLiteral("Cannot write %1: %2")
                               .arg(pending[i].target, QString::fromStdString(error.message())));
        }
    }
    return {true, {}, formImageLeftOut};
}

} // namespace tw::print
