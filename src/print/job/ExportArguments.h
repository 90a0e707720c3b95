// The page exporter's command line: which overlay, which form image and placement, which output.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tw::print {

enum class ExportFormat { Pdf, Png };

// --encoding: how the --data file is read.
enum class DataEncoding { Auto, Utf8, Cp932 };

struct ExportRequest {
    QString overlayPath;
    QString outputPath;
    ExportFormat format = ExportFormat::Pdf;
    QString formImagePath; // empty: no form image
    int magnification = 100;
    double shiftXmm = 0.0;
    double shiftYmm = 0.0;
    bool landscape = false;
    int dpi = 300;         // PNG only
    QString printerName;   // --printer: draw the page through this printer's stored calibration

    QString dataPath;      // --data: one page per row of this CSV file, its values in the fields
    DataEncoding dataEncoding = DataEncoding::Auto;
    qsizetype firstRow = 0; // --rows A-B: 1-based data rows (the header not counted); 0: all rows
    qsizetype lastRow = 0;
};

struct ExportArguments {
    std::optional<ExportRequest> request; // set when the arguments ask for an export
    bool helpRequested = false;
    QString error;                        // set for arguments that cannot be used
};

// A thumbnail asked for by a file manager: "--thumbnail SIZE OVERLAY OUTPUT".
struct ThumbnailRequest {
    int size = 0;        // pixels on the longer side
    QString overlayPath;
    QString outputPath;  // always written as PNG, whatever its ending
};

struct ThumbnailArguments {
    std::optional<ThumbnailRequest> request;
    QString error; // set for arguments that cannot be used
};

// The usage text shown by --help and after an argument error.
QString exportUsage();

// Reads the arguments after the program name.
ExportArguments parseExportArguments(const QStringList& arguments);

// The PNG of data row `row` (1-based) when --data writes PNGs: OUTPUT.png becomes OUTPUT-0001.png,
// the row number written with at least four digits.
QString dataPagePngPath(const QString& outputPath, qsizetype row);

// True when the arguments after the program name begin with --thumbnail.
bool asksForThumbnail(const QStringList& arguments);

// Reads "--thumbnail SIZE OVERLAY OUTPUT": exactly these four, SIZE a whole number within the
// thumbnail sizes.
ThumbnailArguments parseThumbnailArguments(const QStringList& arguments);

} // namespace tw::print
