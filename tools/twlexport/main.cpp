// twlexport: writes an overlay's A4 page, as the print job composes it, to a PDF or PNG file,
// or its thumbnail for a file manager.
#include "Thumbnail.h"
#include "overlay/file/OverlayFile.h"
#include "platform/FontFaces.h"
#include "platform/SettingsStore.h"
#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "overlay/MergeFields.h"
#include "platform/csv/CsvReader.h"
#include "print/job/ExportArguments.h"
#include "print/job/MergePages.h"
#include "print/job/PageExport.h"
#include "print/PrintCalibration.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

using namespace tw;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int fail(const QString& message)
{
    err() << "twlexport: " << message << Qt::endl;
    return 1;
}

QString notAFile(const QString& what, const QString& path)
{
    return QStringLiteral("%1 %2 is not a regular file (a device, a named pipe or a folder); only files are read.")
        .arg(what, path);
}

// Why the form image could not be read, in the words of the message.
QString formImageProblem(const QString& path, const image::LoadAttempt& attempt)
{
    switch (attempt.failure) {
    case image::LoadFailure::FileTooLarge:
        return QStringLiteral("the form image %1 is too large: the file holds more than %2 MiB.")
            .arg(path)
            .arg(image::kMaxImageFileBytes / (1024 * 1024));
    case image::LoadFailure::NotAPicture:
        return QStringLiteral("the form image %1 is not a PNG, JPEG, BMP or GIF file.").arg(path);
    case image::LoadFailure::NotAFile:
        return notAFile(QStringLiteral("the form image"), path);
    case image::LoadFailure::Damaged:
        return QStringLiteral("the form image %1 is damaged: it is cut short or its data are invalid.")
            .arg(path);
    case image::LoadFailure::TooLarge:
        return QStringLiteral("the form image %1 is too large: it declares %2 × %3 pixels; at most "
                              "%4 pixels (%5 MiB decoded) can be read.")
            .arg(path)
            .arg(attempt.declaredWidth)
            .arg(attempt.declaredHeight)
            .arg(image::kMaxDecodedPixels)
            .arg(image::kMaxDecodedBytes / (1024 * 1024));
    case image::LoadFailure::Unreadable:
        break;
    }
    return QStringLiteral("cannot read the form image %1.").arg(path);
}

print::PaperGeometry a4Paper(bool landscape)
{
    print::PaperGeometry paper = print::PaperGeometry::a4Default();
    paper.orientation = landscape ? 2 : 1;
    const QSize page = paper.pageTwips();
    paper.paperWidth = page.width();
    paper.paperHeight = page.height();
    // The output is the sheet itself: no unprintable margin.
    paper.offsetX = paper.offsetY = 0;
    paper.printableWidth = page.width();
    paper.printableHeight = page.height();
    return paper;
}

// The calibration stored for the printer in the user's settings; a missing or damaged one is
// told and the page exported uncalibrated.
std::optional<print::PrintCalibration> storedCalibration(const QString& printerName)
{
    const platform::SettingsStore store;
    const std::optional<print::PrintCalibration> calibration = print::LoadPrintCalibration(store, printerName);
    if (calibration)
        return calibration;
    if (store.contains(QStringLiteral("Printer"), print::calibrationKey(printerName)))
        err() << "twlexport: warning: the print calibration stored for the printer " << printerName
              << " cannot be read; the page is exported uncalibrated." << Qt::endl;
    else
        err() << "twlexport: warning: no print calibration is stored for the printer " << printerName << " in "
              << store.filePath() << "; the page is exported uncalibrated." << Qt::endl;
    return std::nullopt;
}

print::ExportResult exportPage(const print::ExportRequest& request, const print::PrintJobInput& input)
{
    return request.format == print::ExportFormat::Pdf ? print::exportPagePdf(input, request.outputPath)
                                                      : print::exportPagePng(input, request.outputPath, request.dpi);
}

csv::CsvEncoding csvEncoding(print::DataEncoding encoding)
{
    switch (encoding) {
    case print::DataEncoding::Utf8:
        return csv::CsvEncoding::Utf8;
    case print::DataEncoding::Cp932:
        return csv::CsvEncoding::Cp932;
    case print::DataEncoding::Auto:
        break;
    }
    return csv::CsvEncoding::Auto;
}

// The rows of empty cells the reader left out, said after a row count: " (2 rows whose cells are
// all empty were skipped)"; nothing when there were none.
QString skippedRowsText(const csv::CsvTable& table)
{
    const qsizetype skipped = table.skippedEmptyRows();
    if (skipped == 0)
        return {};
    return skipped == 1 ? QStringLiteral(" (1 row whose cells are all empty was skipped)")
                        : QStringLiteral(" (%1 rows whose cells are all empty were skipped)").arg(skipped);
}

// One page per data row of the CSV file (or of --rows); nothing is written when the file cannot be
// used: a reading error (the reader's message names the line), a field without a column, rows
// outside the file.
print::ExportResult exportDataPages(const print::ExportRequest& request, const print::PrintJobInput& input)
{
    const auto failure = [](const QString& message) { return print::ExportResult{false, message}; };
    csv::CsvReadOptions options;
    options.encoding = csvEncoding(request.dataEncoding);
    const csv::CsvReadResult read = csv::readCsvFile(request.dataPath, options);
    if (!read.ok())
        return failure(QStringLiteral("%1: %2").arg(request.dataPath, read.error.message));
    const csv::CsvTable& table = read.table;
    const QStringList missing = print::fieldsWithoutColumn(overlay::mergeFieldNames(input.overlay), table);
    if (!missing.isEmpty())
        return failure(QStringLiteral("%1 has no column for the field(s) %2.")
                           .arg(request.dataPath, QStringLiteral("{{") + missing.join(QStringLiteral("}}, {{")) +
                                                      QStringLiteral("}}")));
    if (table.rowCount() == 0)
        return failure(QStringLiteral("%1 has no data rows%2.").arg(request.dataPath, skippedRowsText(table)));
    const qsizetype first = request.firstRow > 0 ? request.firstRow : 1;
    const qsizetype last = request.lastRow > 0 ? request.lastRow : table.rowCount();
    if (last > table.rowCount())
        return failure(QStringLiteral("--rows %1-%2: %3 has %4 data rows%5.")
                           .arg(first)
                           .arg(last)
                           .arg(request.dataPath)
                           .arg(table.rowCount())
                           .arg(skippedRowsText(table)));
    if (table.skippedEmptyRows() > 0)
        err() << "twlexport: " << request.dataPath << " has " << table.rowCount() << " data rows"
              << skippedRowsText(table) << "." << Qt::endl;
    const print::PageSequence pages = print::mergeRowPages(input, table, first - 1, last - 1);
    if (request.format == print::ExportFormat::Pdf)
        return print::exportPagesPdf(pages, request.outputPath);
    const QString output = request.outputPath;
    return print::exportPagesPng(
        pages, [&output, first](qsizetype page) { return print::dataPagePngPath(output, first + page); }, request.dpi);
}

int run(const print::ExportRequest& request)
{
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(request.overlayPath);
    if (read.notAFile)
        return fail(notAFile(QStringLiteral("the overlay file"), request.overlayPath));
    if (!read.opened)
        return fail(QStringLiteral("cannot read the overlay file %1.").arg(request.overlayPath));
    if (!read.complete && read.data.texts.isEmpty() && read.data.figures.isEmpty())
        return fail(QStringLiteral("%1 is not an overlay file.").arg(request.overlayPath));
    if (!read.complete)
        err() << "twlexport: warning: " << request.overlayPath
              << " ends early or is inconsistent; exporting what could be read." << Qt::endl;

    print::PrintJobInput input;
    overlay::file::applyToOverlay(read.data, input.overlay);
    input.geometry = a4Paper(request.landscape);
    input.magnification = request.magnification;
    input.shiftXmm = request.shiftXmm;
    input.shiftYmm = request.shiftYmm;
    input.documentName = QFileInfo(request.overlayPath).completeBaseName();
    if (!request.formImagePath.isEmpty()) {
        const image::LoadAttempt attempt = image::tryLoadImage(request.formImagePath);
        if (!attempt.loaded)
            return fail(formImageProblem(request.formImagePath, attempt));
        const auto& form = attempt.loaded;
        input.formImagePath = request.formImagePath;
        input.formImagePresent = true;
        input.IncludeFormImage = true;
        input.formImageWide = form->image.height() < form->image.width();
    }

    if (!request.printerName.isEmpty())
        input.calibration = storedCalibration(request.printerName);

    const print::ExportResult result = request.dataPath.isEmpty() ? exportPage(request, input)
                                                                  : exportDataPages(request, input);
    if (!result.ok)
        return fail(result.message);
    if (result.formImageLeftOut)
        err() << "twlexport: warning: the form image is too large for the memory available and was left out."
              << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A file manager runs thumbnailers on whatever lands in a folder: the limits hold from the
    // start, and no display is used, whatever the environment names.
    const bool thumbnail = argc > 1 && std::strcmp(argv[1], "--thumbnail") == 0;
    if (thumbnail) {
        tw::twlexport::applyThumbnailLimits();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // No display is needed: without a chosen platform the offscreen one is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tw::platform::registerFaceSubstitutions();

    if (thumbnail) {
        // Only the built-in PNG writer is needed: no image format plugin is loaded, which saves
        // their start-up and keeps their decoders away from what a file manager hands over.
        QCoreApplication::setLibraryPaths({});
        const tw::print::ThumbnailArguments args = tw::print::parseThumbnailArguments(app.arguments().mid(1));
        if (!args.request) {
            err() << "twlexport: " << args.error << "\n\n" << tw::print::exportUsage();
            err().flush();
            return 2;
        }
        return tw::twlexport::runThumbnail(*args.request, err());
    }

    const tw::print::ExportArguments args = tw::print::parseExportArguments(app.arguments().mid(1));
    if (args.helpRequested) {
        QTextStream(stdout) << tw::print::exportUsage();
        return 0;
    }
    if (!args.request) {
        err() << "twlexport: " << args.error << "\n\n" << tw::print::exportUsage();
        err().flush();
        return 2;
    }
    return run(*args.request);
}
