#include "print/job/ExportArguments.h"

#include "print/job/PageThumbnail.h"

#include <QFileInfo>

namespace tw::print {

namespace {

constexpr int kMinMagnification = 40;
constexpr int kMaxMagnification = 210;
constexpr int kMinDpi = 36;
constexpr int kMaxDpi = 1200;

ExportArguments fail(const QString& message)
{
    ExportArguments out;
    out.error = message;
    return out;
}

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
    value = args[++i];
    return true;
}

} // namespace

QString exportUsage()
{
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
        "  --help                  this text\n"
        "\n"
        "Usage: twlexport --thumbnail SIZE OVERLAY.twl OUTPUT\n"
        "Writes a PNG of the overlay alone, SIZE pixels (%1 to %2) on its longer side, as file\n"
        "managers show it. A damaged overlay file gives an error and writes nothing.\n")
        .arg(kMinThumbnailSize)
        .arg(kMaxThumbnailSize);
}

ExportArguments parseExportArguments(const QStringList& args)
{
    ExportRequest request;
    QStringList positional;
    bool dpiGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString value;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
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
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            return fail(QStringLiteral("Unknown option %1.").arg(arg));
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 2)
        return fail(QStringLiteral("Give one overlay file and one output file."));
    request.overlayPath = positional[0];
    request.outputPath = positional[1];
    const QString suffix = QFileInfo(request.outputPath).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        request.format = ExportFormat::Pdf;
    else if (suffix == QLatin1String("png"))
        request.format = ExportFormat::Png;
    else
        return fail(QStringLiteral("The output file must end in .pdf or .png."));
    if (dpiGiven && request.format == ExportFormat::Pdf)
        return fail(QStringLiteral("--dpi applies to a PNG output only."));
    ExportArguments out;
    out.request = request;
    return out;
}

bool asksForThumbnail(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.constFirst() == QLatin1String("--thumbnail");
}

ThumbnailArguments parseThumbnailArguments(const QStringList& arguments)
{
    ThumbnailArguments out;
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
    out.request = ThumbnailRequest{size, arguments.at(2), arguments.at(3)};
    return out;
}

} // namespace tw::print
