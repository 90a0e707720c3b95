// Helpers of the print job tests: small overlays and pictures, ink measurement, the poppler tools.
#pragma once

#include "overlay/FigureTable.h"
#include "overlay/TextItem.h"
#include "print/job/PrintJobInput.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

namespace tw::print::testsupport {

// Portrait A4 at 15 twips per screen pixel, the physical offsets given.
PrintJobInput a4Input(int offsetX = 240, int offsetY = 240);

// A black filled box (kind 11) between two points in twips.
overlay::FigureRow filledBox(int x1, int y1, int x2, int y2, int colourCode = 0);

overlay::TextItem textItem(const QString& caption, float left, float top, float size = 12.0f,
                           const QString& font = QStringLiteral("ＭＳ ゴシック"));

// The bounding box of the pixels darker than `threshold` (grey level), inside `within` when given.
QRect inkBounds(const QImage& image, int threshold = 128, QRect within = {});
// The pixel's colour as red, green, blue.
bool isColour(const QImage& image, int x, int y, QRgb rgb, int tolerance = 8);

// The full path of a program on PATH, or empty.
QString findTool(const QString& name);
// The first page of a PDF as an image at `dpi` (pdftoppm); null when that fails.
QImage rasterisePdf(const QString& pdfPath, int dpi, const QString& workDir);
// The same in 8-bit grey, a quarter of the memory: an A4 page at 600 dpi.
QImage rasterisePdfGrey(const QString& pdfPath, int dpi, const QString& workDir);
// Only the given pixels of the first page at `dpi`, in grey: much faster than the whole page.
QImage rasterisePdfGreyArea(const QString& pdfPath, int dpi, const QString& workDir, const QRect& pagePixels);
// The first page of a PDF in grey at `dpi` as a printer's raster filter draws it (Ghostscript,
// pictures enlarged pixel by pixel), cut to `pagePixels`; null when gs is missing or fails.
QImage rasterisePdfGreyAreaWithGhostscript(const QString& pdfPath, int dpi, const QString& workDir,
                                           const QRect& pagePixels);
// Page `page` (1-based) of a PDF in grey at `dpi`; null when that fails.
QImage rasterisePdfPage(const QString& pdfPath, int page, int dpi, const QString& workDir);
// The number of pages of a PDF (pdfinfo), or -1 when it cannot be read.
int pdfPageCount(const QString& pdfPath);
// The text of one page (1-based) of a PDF (pdftotext).
QString pdfPageText(const QString& pdfPath, int page);
// The whole pixels of a page at `dpi` that cover `areaMm`.
QRect pixelsCovering(const QRectF& areaMm, int dpi);
// The PDF's text (pdftotext), or with bbox set the XHTML word boxes (pdftotext -bbox).
QString pdfText(const QString& pdfPath, bool bbox = false);
// The fonts of a PDF as pdffonts lists them.
QString pdfFonts(const QString& pdfPath);
// The left edge (points) of the first word box holding `word` in pdftotext -bbox output.
std::optional<double> wordLeftPoints(const QString& bboxHtml, const QString& word);

// The bounds, in millimetres, of the pixels darker than `threshold` within `aroundMm` of a page
// read at `dpi`; null when there are none.
QRectF inkRectMm(const QImage& page, int dpi, const QRectF& aroundMm, int threshold = 128);
// The same on part of a page whose top-left pixel is the page's pixel `areaOrigin`.
QRectF inkRectMmInArea(const QImage& area, QPoint areaOrigin, int dpi, const QRectF& aroundMm, int threshold = 128);
// The centre, in millimetres, of a thin cross mark within `halfWindowMm` of `nearMm`: the
// darkness-weighted middle of the rows its horizontal arm darkens across the window and of the
// columns its vertical arm darkens. nullopt when no arm crosses the window.
std::optional<QPointF> crossCentreMm(const QImage& page, int dpi, QPointF nearMm, double halfWindowMm = 3.5);
// The same read from the PDF's first page, rasterising only the window.
std::optional<QPointF> pdfCrossCentreMm(const QString& pdfPath, int dpi, QPointF nearMm, const QString& workDir,
                                        double halfWindowMm = 3.5);

inline double pixelsToMm(double pixels, int dpi)
{
    return pixels * 25.4 / dpi;
}

inline double twipsToMm(double twips)
{
    return twips / 56.7;
}

} // namespace tw::print::testsupport

namespace tw::print::testsupport {

// A page whose places are known: two black boxes (mm: 50–100 × 100–150 and 180–200 × 270–290)
// and the texts kKnownText at 40 mm, 40 mm (ＭＳ ゴシック) and kKnownLatinText at 40 mm, 60 mm (DejaVu Sans).
inline const QString kKnownText = QStringLiteral("請求書TWP");
inline const QString kKnownLatinText = QStringLiteral("PrintCheck");
PrintJobInput knownPage(int offsetX, int offsetY);

// Checks a printed PDF of knownPage: each box within 0.2 mm of its place on the A4 sheet, the
// texts inked where they belong and written as text: found by pdftotext, or, for a PDF remade from
// PostScript (whose glyph font loses the characters behind the glyphs), a font in the PDF and a
// text line with as many characters as kKnownLatinText. Skips (returns false) when a poppler tool
// is missing.
bool checkKnownPagePdf(const QString& pdfPath, const QString& workDir, bool remadeFromPostScript = false);

} // namespace tw::print::testsupport

namespace tw::print::testsupport {

// A page with what an inserted 300-dpi picture and a scanned 300-dpi seal put on it: 591 × 295
// pixels of 1-pixel black and white stripes (50 × 25 mm) in the box of their screen size (189 × 94
// screen pixels, as placing them makes it) from (20 mm, 30 mm), and a red seal of 180 pixels at
// 300 dpi in its box of 864 twips (15.24 mm) from (100 mm, 30 mm), white around it transparent.
PrintJobInput truePicturesPage(int offsetX, int offsetY);
// The pixels of the sheet at 600 dpi that hold both, to rasterise only them.
QRect truePicturesArea600();
// Checks those pixels read at 600 dpi (any colour; judged in grey): every stripe one run of at
// most two pixels, as many runs as stripes (no steps of three pixels or more), and the seal
// 15.24 mm ± 0.05 mm wide and high. `areaOrigin` is the sheet's pixel of the area's top-left.
void expectTruePictures(const QImage& area, QPoint areaOrigin);

} // namespace tw::print::testsupport
