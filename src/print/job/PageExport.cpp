#include "print/job/PageExport.h"

#include "platform/Rounding.h"
#include "print/job/PageBitmapMemory.h"
#include "print/job/PdfImageSwap.h"
#include "print/job/PrintJob.h"
#include "render/PictureDrawing.h"

#include <QBuffer>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTransform>

#include <filesystem>
#include <memory>
#include <optional>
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
    // At 300 dpi the factor is 300 / 1440, so 1440 twips become 300 pixels.
    const QTransform twips = QTransform::fromScale(dpi / kTwipsPerInch, dpi / kTwipsPerInch);
    if (!in.calibration)
        return twips;
    // Qt applies the left matrix first: twips become device pixels, and the correction then works
    // on those pixels.
    return twips * calibrationTransform(*in.calibration, a4SheetMm(in), dpi, dpi);
}

bool dpiInRange(int dpi)
{
    return dpi >= kMinDpi && dpi <= kMaxDpi;
}

// The page's size in pixels at `dpi`, halves to even.
QSize pagePixels(const PrintJobInput& in, int dpi)
{
    const QSize page = in.geometry.pageTwips();
    return {platform::roundHalfEven(page.width() * dpi / kTwipsPerInch),
            platform::roundHalfEven(page.height() * dpi / kTwipsPerInch)};
}

// Too large an image is known before anything is drawn.
bool pageImageTooLarge(const PrintJobInput& in, int dpi, const ComposeLimits& limits)
{
    const QSize pixels = pagePixels(in, dpi);
    return qint64(pixels.width()) * pixels.height() * 4 > limits.maxImageBytes;
}

QString dpiMessage()
{
    return QStringLiteral("The resolution must be %1 to %2 dpi.").arg(kMinDpi).arg(kMaxDpi);
}

// What becomes of a grey form image while the pages are written.
enum class GreyForms {
    Stop,      // the writing stops at the first page that has one (nothing is swapped then)
    StandIns,  // drawn as a stand-in (one per picture), to be swapped for its own grey image
    AsQtWrites // drawn as any picture
};

struct PdfPages {
    QList<GreyPdfImage> grey; // stand-ins drawn for grey form images, to be swapped
    bool formImageLeftOut = false;
    bool stoppedAtGrey = false; // GreyForms::Stop met a grey form image: the PDF is not whole
};

// The pages as Qt's PDF writer writes them into `device`: one device unit one twip, the A4 sheet
// of each page in its orientation.
std::optional<PdfPages> writePdfPages(const PageSequence& pages, const ComposeLimits& limits, GreyForms greyForms,
                                      QIODevice& device)
{
    PdfPages out;
    PrintedFormCache forms(limits);
    render::PictureReductions pictures(limits.maxImageBytes);
    PrintJobInput in = pages.input(0);
    QHash<qint64, int> standInOf; // the grey picture's cache key: its stand-in in out.grey
    QPdfWriter writer(&device);
    writer.setTitle(in.documentName);
    writer.setCreator(QStringLiteral("Tracewellplus"));
    writer.setResolution(int(kTwipsPerInch)); // one device unit = one twip
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     in.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    for (qsizetype page = 0; page < pages.count; ++page) {
        if (page > 0) {
            in = pages.input(page);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                             in.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0)));
            writer.newPage();
        }
        PrintedForm form = forms.formFor(in);
        out.formImageLeftOut = out.formImageLeftOut || form.leftOut;
        if (greyForms == GreyForms::Stop && isGreyPicture(form.image)) {
            out.stoppedAtGrey = true;
            break;
        }
        // A colour scan goes in as Qt's writer takes it, JPEG at its own resolution; a stand-in
        // must stay exactly its pixels to be found again.
        const bool standIn = greyForms == GreyForms::StandIns && isGreyPicture(form.image);
        if (standIn) {
            const qint64 key = form.image.cacheKey();
            if (!standInOf.contains(key)) {
                standInOf.insert(key, int(out.grey.size()));
                out.grey.append(greyPdfImage(form.image, int(out.grey.size())));
            }
            form.image = out.grey.at(standInOf.value(key)).standIn;
        }
        painter.setWorldTransform(sheetTransform(in, kTwipsPerInch));
        painter.setRenderHint(QPainter::LosslessImageRendering, standIn);
        paintPrintPage(painter, form, in, QPoint(0, 0), &pictures);
    }
    painter.end();
    return out;
}

} // namespace

QImage renderPageImage(const PrintJobInput& in, int dpi, const ComposeLimits& limits, bool* formImageLeftOut)
{
    if (!dpiInRange(dpi) || pageImageTooLarge(in, dpi, limits))
        return {};
    const PrintedForm form = readPrintedForm(in, limits);
    if (formImageLeftOut)
        *formImageLeftOut = form.leftOut;
    return renderPageImage(in, form, dpi, limits);
}

QImage renderPageImage(const PrintJobInput& in, const PrintedForm& form, int dpi, const ComposeLimits& limits,
                       render::PictureReductions* pictures)
{
    if (!dpiInRange(dpi) || pageImageTooLarge(in, dpi, limits))
        return {};
    QImage out = allocatePageBitmap(pagePixels(in, dpi)); // white
    if (out.isNull())
        return {};
    const int dotsPerMetre = platform::roundHalfEven(dpi / 0.0254);
    out.setDotsPerMeterX(dotsPerMetre);
    out.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setWorldTransform(sheetTransform(in, dpi));
    paintPrintPage(painter, form, in, QPoint(0, 0), pictures);
    painter.end();
    return out;
}

QImage renderPaperImage(const PrintJobInput& in, QSize paperTwips, QSize pixels, const ComposeLimits& limits)
{
    return renderPaperImage(in, readPrintedForm(in, limits), paperTwips, pixels, limits);
}

QImage renderPaperImage(const PrintJobInput& in, const PrintedForm& form, QSize paperTwips, QSize pixels,
                        const ComposeLimits& limits)
{
    if (paperTwips.isEmpty() || pixels.isEmpty() || qint64(pixels.width()) * pixels.height() * 4 > limits.maxImageBytes)
        return {};
    QImage out = allocatePageBitmap(pixels); // white
    if (out.isNull())
        return {};
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(double(pixels.width()) / paperTwips.width(), double(pixels.height()) / paperTwips.height());
    paintPrintPage(painter, form, in, QPoint(0, 0));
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
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file->errorString()));
    // The pages go straight into the file, unless a page has a grey form image: it goes in as
    // grey, which Qt's writer cannot make, so the PDF is then made again in memory with the
    // picture drawn as a stand-in and swapped for its own grey image; should that fail the PDF is
    // written with the picture as Qt writes it.
    std::optional<PdfPages> written = writePdfPages(pages, limits, GreyForms::Stop, *file);
    if (written && written->stoppedAtGrey) {
        file = std::make_unique<QSaveFile>(path); // the first one, not committed, leaves nothing
        if (!file->open(QIODevice::WriteOnly))
            return cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file->errorString()));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        written = writePdfPages(pages, limits, GreyForms::StandIns, buffer);
        const QByteArray swapped = !written               ? QByteArray()
                                   : written->grey.isEmpty() ? bytes
                                                             : swapGreyImages(bytes, written->grey);
        if (!swapped.isEmpty()) {
            if (file->write(swapped) != swapped.size())
                return cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file->errorString()));
        } else if (written) {
            written = writePdfPages(pages, limits, GreyForms::AsQtWrites, *file);
        }
    }
    if (!written)
        return cannotWrite(QStringLiteral("Cannot start the PDF %1.").arg(path));
    if (!file->commit())
        return cannotWrite(QStringLiteral("Cannot write %1: %2").arg(path, file->errorString()));
    return {true, {}, written->formImageLeftOut};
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
    PrintedFormCache forms(limits);
    render::PictureReductions pictures(limits.maxImageBytes);
    bool formImageLeftOut = false;
    for (qsizetype page = 0; page < pages.count; ++page) {
        const PrintJobInput in = pages.input(page);
        const PrintedForm& form = forms.formFor(in);
        const QImage image = renderPageImage(in, form, dpi, limits, &pictures);
        if (image.isNull())
            return undo(failure(noPageMessage()));
        formImageLeftOut = formImageLeftOut || form.leftOut;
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
