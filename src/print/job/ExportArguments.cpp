/*
 * Turns the exporter's argument list into a request, or into an error message or a call for help.
 * There are two separate grammars: asksForThumbnail looks at the first argument, and
 * parseThumbnailArguments then reads a fixed form, while parseExportArguments accepts options and
 * file names in any order. The export parser stops at the first bad argument and leaves checks
 * that depend on several arguments until all are read. Files are not opened here; paths are judged
 * by their text alone.
 */
#include "print/job/ExportArguments.h"

#include "print/job/PageThumbnail.h"

#include <QFileInfo>

namespace tw::print {

namespace {

// These four limits are inclusive and feed both the checks and their error messages. The usage
// text repeats the numbers as plain text, so a change here needs the same change there.
constexpr int kMinMagnification = 40;
constexpr int kMaxMagnification = 210;
constexpr int kMinDpi = 36;
constexpr int kMaxDpi = 1200;

// The request stays unset, so a result with an error never carries a half-read request.
ExportArguments fail(const QString& message)
{
    ExportArguments out;
    out.error = message;
    return out;
}

// "10,-2.5" gives x = 10 and y = -2.5, with a point as the decimal sign whatever the locale. x and
// y may already be overwritten when this returns false, so the caller must drop them.
bool readShift(const QString& text, double& x, double& y)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okX = false;
    bool okY = false;
    x = parts[0].trimmed().toDouble(&okX);
    y = parts[1].trimmed().toDouble(&okY);
    return okX && okY && qAbs(x) <= 1000.0 && qAbs(y) <= 1000.0;
}

// The value of an option that takes one; empty `value` and false when it is missing.
bool takeValue(const QStringList& args, int& i, QString& value)
{
    if (i + 1 >= args.size())
        return false;
    // Moving i makes the caller's loop skip the value. The next argument is taken whatever it
    // looks like, which is what lets "--shift -5,3" work.
    value = args[++i];
    return true;
}

// "A-B", two whole numbers 1 ≤ A ≤ B.
bool readRows(const QString& text, qsizetype& first, qsizetype& last)
{
    // A minus sign splits the text as well, so "-1-5" has three parts and is refused. "5-5" is
    // valid and means one row.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return false;
    bool okFirst = false;
    bool okLast = false;
    first = parts[0].trimmed().toLongLong(&okFirst);
    last = parts[1].trimmed().toLongLong(&okLast);
    return okFirst && okLast && first >= 1 && first <= last;
}

bool readEncoding(const QString& text, DataEncoding& encoding)
{
    // Case does not matter, and an unknown name leaves encoding unchanged.
    const QString name = text.toLower();
    if (name == QLatin1String("auto"))
        encoding = DataEncoding::Auto;
    else if (name == QLatin1String("utf8") || name == QLatin1String("utf-8"))
        encoding = DataEncoding::Utf8;
    else if (name == QLatin1String("cp932") || name == QLatin1String("shift_jis") || name == QLatin1String("sjis"))
        encoding = DataEncoding::Cp932;
    else
        return false;
    return true;
}

} // namespace

// Only the last ending is split off: "out/a.b.png" with row 7 gives "out/a.b-0007.png". Row 12345
// keeps all five digits, as 4 is only the minimum width.
QString dataPagePngPath(const QString& outputPath, qsizetype row)
{
    const QFileInfo info(outputPath);
    const QString name = QStringLiteral("%1-%2.%3")
                             .arg(info.completeBaseName())
                             .arg(row, 4, 10, QLatin1Char('0'))
                             .arg(info.suffix());
    // For a name without a folder, path() returns "."; the bare name is returned instead, so the
    // result has no "./" in front.
    return outputPath.contains(QLatin1Char('/')) ? info.path() + QLatin1Char('/') + name : name;
}

QString exportUsage()
{
    // Only the thumbnail limits are filled in from constants, through %1 and %2.
    return QStringLiteral(
        "Usage: twlexport [options] OVERLAY.twl OUTPUT.pdf|OUTPUT.png\n"
        "Writes the overlay's A4 page as it prints: the form image, the figures and the texts,\n"
        "with the sheet's top-left corner at the output's top-left corner.\n"
        "\n"
        "Options:\n"
        "  --form IMAGE            form image (PNG, JPEG, BMP or GIF) under the overlay\n"
        "  --magnification PERCENT form image size, 40 to 210 per cent (default 100)\n"
        "  --shift X_MM,Y_MM       form image and texts moved right and down, millimetres\n"
        "  --landscape             landscape paper (default portrait)\n"
        "  --dpi N                 resolution of a PNG, 36 to 1200 (default 300)\n"
        "  --printer NAME          the page as it is sent to printer NAME: moved and scaled by the\n"
        "                          print calibration stored for it (without this option the output\n"
        "                          is the intended sheet, uncalibrated)\n"
        "  --data FILE.csv         one page per data row of the CSV file (its first row names the\n"
        "                          columns), each row's values in the overlay's {{fields}}: one\n"
        "                          PDF of all pages, or one PNG per row named OUTPUT-0001.png, …\n"
        "                          after the row's number\n"
        "  --rows A-B              with --data: only data rows A to B (1 = the row after the header)\n"
        "  --encoding auto|utf8|cp932  with --data: how the file is read (default auto)\n"
        "  --help                  this text\n"
        "\n"
        "Usage: twlexport --thumbnail SIZE OVERLAY.twl OUTPUT\n"
        "Writes a PNG of the overlay alone, SIZE pixels (%1 to %2) on its longer side, as file\n"
        "managers show it. A damaged overlay file gives an error and writes nothing.\n")
        .arg(kMinThumbnailSize)
        .arg(kMaxThumbnailSize);
}

// Options fill the request as they are met, so a repeated option replaces its earlier value. The
// flags record that an option was given, which the request alone cannot show when the value equals
// the default.
ExportArguments parseExportArguments(const QStringList& args)
{
    ExportRequest request;
    QStringList positional;
    bool dpiGiven = false;
    bool rowsGiven = false;
    bool encodingGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString value;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Help ends the parsing at once, so errors in later arguments do not matter; an error
            // in an earlier one has already been returned.
            ExportArguments out;
            out.helpRequested = true;
            return out;
        } else if (arg == QLatin1String("--landscape")) {
            request.landscape = true;
        } else if (arg == QLatin1String("--form")) {
            if (!takeValue(args, i, value) || value.isEmpty())
                return fail(QStringLiteral("--form needs an image file."));
            request.formImagePath = value;
        } else if (arg == QLatin1String("--magnification")) {
            bool ok = false;
            // ok stays false when the value is missing, so a missing, non-numeric or out-of-range
            // value ends in the same message.
            const int percent = takeValue(args, i, value) ? value.toInt(&ok) : 0;
            if (!ok || percent < kMinMagnification || percent > kMaxMagnification)
                return fail(QStringLiteral("--magnification needs a whole per cent from %1 to %2.")
                                .arg(kMinMagnification)
                                .arg(kMaxMagnification));
            request.magnification = percent;
        } else if (arg == QLatin1String("--shift")) {
            if (!takeValue(args, i, value) || !readShift(value, request.shiftXmm, request.shiftYmm))
                return fail(QStringLiteral("--shift needs X_MM,Y_MM, for example 10,-2.5."));
        } else if (arg == QLatin1String("--dpi")) {
            bool ok = false;
            const int dpi = takeValue(args, i, value) ? value.toInt(&ok) : 0;
            if (!ok || dpi < kMinDpi || dpi > kMaxDpi)
                return fail(QStringLiteral("--dpi needs a whole number from %1 to %2.").arg(kMinDpi).arg(kMaxDpi));
            request.dpi = dpi;
            dpiGiven = true;
        } else if (arg == QLatin1String("--printer")) {
            if (!takeValue(args, i, value) || value.trimmed().isEmpty())
                return fail(QStringLiteral("--printer needs a printer name."));
            request.printerName = value;
        } else if (arg == QLatin1String("--data")) {
            if (!takeValue(args, i, value) || value.isEmpty())
                return fail(QStringLiteral("--data needs a CSV file."));
            request.dataPath = value;
        } else if (arg == QLatin1String("--rows")) {
            if (!takeValue(args, i, value) || !readRows(value, request.firstRow, request.lastRow))
                return fail(QStringLiteral("--rows needs A-B, two row numbers from 1 with A not above B, for example 1-10."));
            rowsGiven = true;
        } else if (arg == QLatin1String("--encoding")) {
            if (!takeValue(args, i, value) || !readEncoding(value, request.dataEncoding))
                return fail(QStringLiteral("--encoding needs auto, utf8 or cp932."));
            encodingGiven = true;
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            // Only words beginning with two dashes are refused here. A lone "--" or a word such as
            // "-x" counts as a file name below.
            return fail(QStringLiteral("Unknown option %1.").arg(arg));
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 2)
        return fail(QStringLiteral("Give one overlay file and one output file."));
    request.overlayPath = positional[0];
    request.outputPath = positional[1];
    // The ending alone chooses the format, in either case: "OUT.PDF" is a PDF.
    const QString suffix = QFileInfo(request.outputPath).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        request.format = ExportFormat::Pdf;
    else if (suffix == QLatin1String("png"))
        request.format = ExportFormat::Png;
    else
        return fail(QStringLiteral("The output file must end in .pdf or .png."));
    // This waits until after the loop because --dpi may come before the output name. The flag is
    // needed since "--dpi 300" leaves the same value as no option.
    if (dpiGiven && request.format == ExportFormat::Pdf)
        return fail(QStringLiteral("--dpi applies to a PNG output only."));
    // Checked last so that --rows may stand before --data on the command line.
    if ((rowsGiven || encodingGiven) && request.dataPath.isEmpty())
        return fail(QStringLiteral("--rows and --encoding apply with --data only."));
    ExportArguments out;
    out.request = request;
    return out;
}

// Only the first position counts; a later --thumbnail reaches the export parser and is refused as
// an unknown option.
bool asksForThumbnail(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.constFirst() == QLatin1String("--thumbnail");
}

ThumbnailArguments parseThumbnailArguments(const QStringList& arguments)
{
    ThumbnailArguments out;
    // The exact count comes first, as it makes the at(1) to at(3) reads below valid.
    if (!asksForThumbnail(arguments) || arguments.size() != 4) {
        out.error = QStringLiteral("--thumbnail needs SIZE, one overlay file and one output file.");
        return out;
    }
    bool ok = false;
    const int size = arguments.at(1).toInt(&ok);
    if (!ok || size < kMinThumbnailSize || size > kMaxThumbnailSize) {
        out.error = QStringLiteral("--thumbnail needs a size from %1 to %2 pixels.")
                        .arg(kMinThumbnailSize)
                        .arg(kMaxThumbnailSize);
        return out;
    }
    if (arguments.at(2).isEmpty() || arguments.at(3).isEmpty()) {
        out.error = QStringLiteral("--thumbnail needs SIZE, one overlay file and one output file.");
        return out;
    }
    // The output ending is not checked, unlike for an export.
    out.request = ThumbnailRequest{size, arguments.at(2), arguments.at(3)};
    return out;
}

} // namespace tw::print
