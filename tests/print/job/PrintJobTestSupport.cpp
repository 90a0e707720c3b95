/*
 * Builds print jobs whose boxes, texts and pictures lie at known places, and measures how those
 * places come out in a finished PDF. The job builders and the checks share constants in twips and
 * millimetres, so a change to one side must be matched on the other. The checks have command-line
 * tools turn the PDF into a picture or text, then search the picture for dark pixels and convert
 * their bounds back to millimetres of the page. Pictures pass through fixed file names in the
 * caller's work directory, so two calls must not use one directory at the same time. A missing
 * tool shows as a null image, an empty string, -1 or false, depending on the function.
 */
#include "PrintJobTestSupport.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tw::print::testsupport {

// At 15 twips per pixel and 1440 twips per inch, the job's pixels are 96 to the inch.
PrintJobInput a4Input(int offsetX, int offsetY)
{
    PrintJobInput in;
    in.geometry = PaperGeometry::a4Default();
    in.geometry.offsetX = offsetX;
    in.geometry.offsetY = offsetY;
    in.twipsPerPixelX = 15;
    in.twipsPerPixelY = 15;
    in.documentName = QStringLiteral("テスト文書");
    return in;
}

overlay::FigureRow filledBox(int x1, int y1, int x2, int y2, int colourCode)
{
    return {overlay::FigureKind::FilledBox, x1, y1, x2, y2, 1, 0, colourCode, 0, 0};
}

overlay::TextItem textItem(const QString& caption, float left, float top, float size, const QString& font)
{
    overlay::TextItem item;
    item.caption = caption;
    item.fontName = font;
    item.fontSize = size;
    item.left = left;
    item.top = top;
    return item;
}

// Pixels count as ink when strictly darker than the threshold. The result includes its last row
// and column, and is null when there is no ink. A null `within` means the whole image; other areas
// are clipped to the image, so no pixel outside it is read.
QRect inkBounds(const QImage& image, int threshold, QRect within)
{
    const QRect area = within.isNull() ? image.rect() : within.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (left == INT_MAX)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRectF inkRectMm(const QImage& page, int dpi, const QRectF& aroundMm, int threshold)
{
    return inkRectMmInArea(page, QPoint(0, 0), dpi, aroundMm, threshold);
}

// Pixel (0, 0) of `area` is pixel `areaOrigin` of the page. The search window is moved into the
// image's own coordinates, and the ink found is moved back before it becomes millimetres.
QRectF inkRectMmInArea(const QImage& area, QPoint areaOrigin, int dpi, const QRectF& aroundMm, int threshold)
{
    const QRect ink = inkBounds(area, threshold, pixelsCovering(aroundMm, dpi).translated(-areaOrigin));
    if (ink.isNull())
        return {};
    const QRect onPage = ink.translated(areaOrigin);
    // QRect's right and bottom name the last inked pixel, so one is added to reach its far edge:
    // ink in columns 10 to 19 ends at 20.
    return QRectF(QPointF(pixelsToMm(onPage.left(), dpi), pixelsToMm(onPage.top(), dpi)),
                  QPointF(pixelsToMm(onPage.right() + 1, dpi), pixelsToMm(onPage.bottom() + 1, dpi)));
}

namespace {

// The cross centre within `window` (pixels of `image`), in millimetres of a page whose pixel
// (0, 0) is the image's pixel `-imageOrigin`.
std::optional<QPointF> crossCentreIn(const QImage& image, int dpi, QRect window, QPoint imageOrigin)
{
    window = window.intersected(image.rect());
    if (window.isEmpty())
        return std::nullopt;
    const QImage& page = image;
    // Darkness (0 white … 255 black) summed along each row and each column of the window.
    std::vector<double> rows(size_t(window.height()), 0.0), columns(size_t(window.width()), 0.0);
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const double dark = 255 - qGray(page.pixel(window.left() + x, window.top() + y));
            rows[size_t(y)] += dark;
            columns[size_t(x)] += dark;
        }
    }
    // An arm darkens its lines all across the window; the other arm adds only its width to them.
    const auto middle = [](const std::vector<double>& sums, double across) -> std::optional<double> {
        // Gives the darkness-weighted mean position of the lines that belong to an arm, or nothing
        // when no line is dark enough.
        double weight = 0.0, moment = 0.0;
        for (size_t i = 0; i < sums.size(); ++i) {
            // A line needs a quarter of the darkness of a fully black one. In a window 100 pixels
            // across that is 6375, or 25 black pixels; a crossing arm 10 pixels wide adds 2550 and
            // is left out.
            if (sums[i] < 0.25 * 255 * across)
                continue;
            weight += sums[i];
            moment += sums[i] * (double(i) + 0.5);
        }
        if (weight <= 0.0)
            return std::nullopt;
        return moment / weight;
    };
    // The horizontal arm shows in the row sums and gives y, the vertical arm gives x. Without both
    // arms there is no centre.
    const std::optional<double> y = middle(rows, window.width());
    const std::optional<double> x = middle(columns, window.height());
    if (!x || !y)
        return std::nullopt;
    return QPointF(pixelsToMm(imageOrigin.x() + window.left() + *x, dpi),
                   pixelsToMm(imageOrigin.y() + window.top() + *y, dpi));
}

QRect crossWindow(int dpi, QPointF nearMm, double halfWindowMm)
{
    return pixelsCovering(QRectF(nearMm - QPointF(halfWindowMm, halfWindowMm), QSizeF(2 * halfWindowMm, 2 * halfWindowMm)),
                          dpi);
}

} // namespace

std::optional<QPointF> crossCentreMm(const QImage& page, int dpi, QPointF nearMm, double halfWindowMm)
{
    return crossCentreIn(page, dpi, crossWindow(dpi, nearMm, halfWindowMm), QPoint(0, 0));
}

std::optional<QPointF> pdfCrossCentreMm(const QString& pdfPath, int dpi, QPointF nearMm, const QString& workDir,
                                        double halfWindowMm)
{
    // Just this window is rasterised. Its top-left corner goes along as the image origin, so that
    // the centre comes out in page millimetres. A failed rasterisation gives nullopt, the same as
    // a cross that is not found.
    const QRect window = crossWindow(dpi, nearMm, halfWindowMm);
    const QImage area = rasterisePdfGreyArea(pdfPath, dpi, workDir, window);
    if (area.isNull())
        return std::nullopt;
    return crossCentreIn(area, dpi, area.rect(), window.topLeft());
}

// The tolerance applies to red, green and blue separately and includes its limit; alpha is
// ignored. The point must lie inside the image.
bool isColour(const QImage& image, int x, int y, QRgb rgb, int tolerance)
{
    const QRgb p = image.pixel(x, y);
    return std::abs(qRed(p) - qRed(rgb)) <= tolerance && std::abs(qGreen(p) - qGreen(rgb)) <= tolerance
        && std::abs(qBlue(p) - qBlue(rgb)) <= tolerance;
}

QString findTool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

namespace {

// Draws one page, counted from 1, with pdftoppm and loads the PNG it wrote. A null `area` means
// the whole page; otherwise it is in pixels at `dpi`. A missing tool, a timeout of 60 seconds or a
// non-zero exit code gives a null image, without reading a PNG left by an earlier call.
QImage rasterise(const QString& pdfPath, int dpi, const QString& workDir, bool grey, const QRect& area = {},
                 int page = 1)
{
    const QString tool = findTool(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    const QString stem = QDir(workDir).filePath(QStringLiteral("page"));
    // With -singlefile pdftoppm adds no page number to the file name, so the result is the stem
    // plus ".png", as read at the end.
    QStringList args{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile")};
    if (grey)
        args << QStringLiteral("-gray");
    args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    if (!area.isNull())
        args << QStringLiteral("-x") << QString::number(area.x()) << QStringLiteral("-y") << QString::number(area.y())
             << QStringLiteral("-W") << QString::number(area.width()) << QStringLiteral("-H")
             << QString::number(area.height());
    QProcess process;
    process.start(tool, args << pdfPath << stem);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // A page at 600 dpi holds more than Qt's default limit for a decoded picture.
    if (QImageReader::allocationLimit() < 512)
        QImageReader::setAllocationLimit(512);
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace

QImage rasterisePdf(const QString& pdfPath, int dpi, const QString& workDir)
{
    return rasterise(pdfPath, dpi, workDir, false);
}

QImage rasterisePdfGrey(const QString& pdfPath, int dpi, const QString& workDir)
{
    return rasterise(pdfPath, dpi, workDir, true);
}

QImage rasterisePdfGreyArea(const QString& pdfPath, int dpi, const QString& workDir, const QRect& pagePixels)
{
    return rasterise(pdfPath, dpi, workDir, true, pagePixels);
}

// Gives a second renderer's view of page 1. Ghostscript draws the whole page and the area is cut
// out afterwards; its file name differs from the one pdftoppm writes, so both results can share a
// work directory.
QImage rasterisePdfGreyAreaWithGhostscript(const QString& pdfPath, int dpi, const QString& workDir,
                                           const QRect& pagePixels)
{
    const QString tool = findTool(QStringLiteral("gs"));
    if (tool.isEmpty())
        return {};
    const QString png = QDir(workDir).filePath(QStringLiteral("gs-page.png"));
    QProcess process;
    // -dBATCH makes Ghostscript exit after the file and -dNOPAUSE keeps it from waiting after the
    // page; otherwise the process could sit until the timeout.
    process.start(tool, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                         QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pnggray"),
                         QStringLiteral("-r%1").arg(dpi), QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                         QStringLiteral("-sOutputFile=") + png, pdfPath});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    // The limit is in megabytes and holds for the whole process, so it stays raised for later
    // image reads.
    if (QImageReader::allocationLimit() < 512)
        QImageReader::setAllocationLimit(512);
    const QImage page(png);
    // The area should lie on the page: QImage::copy fills pixels beyond the image with zero, which
    // a search for ink could take for dark ones.
    return page.isNull() ? QImage() : page.copy(pagePixels);
}

QImage rasterisePdfPage(const QString& pdfPath, int page, int dpi, const QString& workDir)
{
    return rasterise(pdfPath, dpi, workDir, true, {}, page);
}

// Reads the count from the "Pages:" line of pdfinfo. A missing tool, a failed run and output
// without that line all give -1.
int pdfPageCount(const QString& pdfPath)
{
    const QString tool = findTool(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return -1;
    QProcess process;
    process.start(tool, {pdfPath});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString pdfPageText(const QString& pdfPath, int page)
{
    const QString tool = findTool(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    // The same number as first and last page limits the output to that page, and the final "-"
    // sends the text to standard output instead of a file.
    process.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                         pdfPath, QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Edges are rounded to the nearest pixel, and the far ones are included in the rectangle: 0 to
// 25.4 mm at 300 dpi gives pixels 0 to 300, a width of 301.
QRect pixelsCovering(const QRectF& areaMm, int dpi)
{
    const auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
    return QRect(QPoint(px(areaMm.left()), px(areaMm.top())), QPoint(px(areaMm.right()), px(areaMm.bottom())));
}

// With `bbox` the output is HTML with the position of each word, the form wordLeftPoints reads;
// without it, plain text.
QString pdfText(const QString& pdfPath, bool bbox)
{
    const QString tool = findTool(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QStringList args;
    if (bbox)
        args << QStringLiteral("-bbox");
    args << pdfPath << QStringLiteral("-");
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfFonts(const QString& pdfPath)
{
    QProcess process;
    process.start(findTool(QStringLiteral("pdffonts")), {pdfPath});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns xMin of the first word element, in output order, that contains `word`; a part of a
// longer word matches too. The value is in PDF points, 72 to the inch.
std::optional<double> wordLeftPoints(const QString& bboxHtml, const QString& word)
{
    static const QRegularExpression wordLine(
        QString::fromLatin1(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    auto it = wordLine.globalMatch(bboxHtml);
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.captured(2).contains(word))
            return match.captured(1).toDouble();
    }
    return std::nullopt;
}

} // namespace tw::print::testsupport

#include <gtest/gtest.h>

namespace tw::print::testsupport {

namespace {

// One pixel is about 0.085 mm here, so the 0.2 mm allowed for box edges is a little over two
// pixels.
constexpr int kCheckDpi = 300;

struct KnownBox {
    double leftMm, topMm, rightMm, bottomMm;
};
// The second box lies near the far corner of A4, where an error of scale shows most: 0.1 percent
// moves its bottom edge by 0.29 mm, beyond the 0.2 mm allowed, but the 100 mm edge of the first
// box by just 0.1 mm.
constexpr KnownBox kKnownBoxes[] = {{50, 100, 100, 150}, {180, 270, 200, 290}};

// 56.7 rounds 1440 / 25.4, which is 56.693. For 290 mm the result is 16443 twips, about 2 twips or
// 0.04 mm too far, well within the tolerance of the check.
int mmToTwips(double mm)
{
    return qRound(mm * 56.7);
}

} // namespace

// The boxes come from the table that checkKnownPagePdf reads too, but the text corners, 40 mm
// across and 40 and 60 mm down, are written out again there and must be kept the same.
PrintJobInput knownPage(int offsetX, int offsetY)
{
    PrintJobInput in = a4Input(offsetX, offsetY);
    for (const KnownBox& box : kKnownBoxes)
        in.overlay.addFigure(filledBox(mmToTwips(box.leftMm), mmToTwips(box.topMm), mmToTwips(box.rightMm),
                                       mmToTwips(box.bottomMm)));
    in.overlay.addText(textItem(kKnownText, mmToTwips(40), mmToTwips(40)));
    in.overlay.addText(textItem(kKnownLatinText, mmToTwips(40), mmToTwips(60), 12.0f, QStringLiteral("DejaVu Sans")));
    return in;
}

// Returns false when one of the tools is missing, before anything is checked. True means the
// checks ran, not that they passed: failures are recorded through the EXPECT macros.
bool checkKnownPagePdf(const QString& pdfPath, const QString& workDir, bool remadeFromPostScript)
{
    for (const char* tool : {"pdftoppm", "pdftotext", "pdffonts"}) {
        if (findTool(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    if (remadeFromPostScript) {
        // Ghostscript turns the faces into one glyph font whose character codes are its own:
        // the texts are still text, one character per letter.
        const QStringList fontRows = pdfFonts(pdfPath).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // pdffonts prints two heading lines before its list, so three rows mean at least one font.
        EXPECT_GE(fontRows.size(), 3) << "no font in the PDF: the texts were not sent as text";
        const QStringList lines = pdfText(pdfPath).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The characters cannot be compared here, so a line counts as the Latin text when its
        // trimmed length is the same.
        const bool latinLine = std::any_of(lines.begin(), lines.end(), [](const QString& line) {
            return line.trimmed().size() == kKnownLatinText.size();
        });
        EXPECT_TRUE(latinLine) << "no text line of " << kKnownLatinText.size() << " characters";
    } else {
        const QString text = pdfText(pdfPath);
        EXPECT_TRUE(text.contains(kKnownLatinText)) << text.toStdString();
        EXPECT_TRUE(text.contains(kKnownText)) << text.toStdString();
    }
    const QImage page = rasterisePdf(pdfPath, kCheckDpi, workDir);
    EXPECT_FALSE(page.isNull());
    if (page.isNull())
        return true;
    // A4 portrait at 300 dpi.
    EXPECT_NEAR(page.width(), 2480, 1);
    // 297 mm at 300 dpi is 3507.9 pixels and 210 mm is 2480.3, so one pixel of tolerance allows
    // for either rounding.
    EXPECT_NEAR(page.height(), 3508, 1);
    for (const KnownBox& box : kKnownBoxes) {
        // Look for the box's ink within 3 mm around where it belongs.
        const auto px = [](double mm) { return int(mm / 25.4 * kCheckDpi); };
        // The margin lets a box that is slightly out of place be measured and reported with its
        // real position, instead of being cut off at the expected edge.
        const QRect around(QPoint(px(box.leftMm - 3), px(box.topMm - 3)),
                           QPoint(px(box.rightMm + 3), px(box.bottomMm + 3)));
        const QRect ink = inkBounds(page, 128, around);
        EXPECT_FALSE(ink.isNull()) << "box at " << box.leftMm << " mm";
        if (ink.isNull())
            continue;
        EXPECT_NEAR(pixelsToMm(ink.left(), kCheckDpi), box.leftMm, 0.2);
        EXPECT_NEAR(pixelsToMm(ink.top(), kCheckDpi), box.topMm, 0.2);
        EXPECT_NEAR(pixelsToMm(ink.right() + 1, kCheckDpi), box.rightMm, 0.2);
        EXPECT_NEAR(pixelsToMm(ink.bottom() + 1, kCheckDpi), box.bottomMm, 0.2);
    }
    // Each text's ink starts just right of and below its top-left corner (40 mm, 40 / 60 mm).
    for (double topMm : {40.0, 60.0}) {
        const auto px = [](double mm) { return int(mm / 25.4 * kCheckDpi); };
        // The window runs from 2 mm above the corner to 6 mm below it, so the windows of the two
        // texts, 20 mm apart, do not meet. Text beyond 80 mm is cut, which does no harm because
        // just the left and top edges are checked.
        const QRect ink = inkBounds(page, 128, QRect(QPoint(px(38), px(topMm - 2)), QPoint(px(80), px(topMm + 6))));
        EXPECT_FALSE(ink.isNull()) << "text at " << topMm << " mm";
        if (ink.isNull())
            continue;
        EXPECT_NEAR(pixelsToMm(ink.left(), kCheckDpi), 40.0, 1.0);
        // The ink may start between 0 and 2 mm below the corner of the text.
        EXPECT_NEAR(pixelsToMm(ink.top(), kCheckDpi), topMm + 1.0, 1.0);
    }
    return true;
}

} // namespace tw::print::testsupport

namespace tw::print::testsupport {

namespace {

constexpr int kTrueDpi = 600;
constexpr int kStripesLeft = 1134, kStripesTop = 1701;      // 20 mm, 30 mm
// 2835 by 1410 twips is 1181.25 by 587.5 pixels at 600 dpi, so each of the 591 picture columns
// drawn by truePicturesPage gets almost exactly two pixels.
constexpr int kStripesWidth = 189 * 15, kStripesHeight = 94 * 15;
constexpr int kSealLeft = 5670, kSealTop = 1701, kSealTwips = 864; // 100 mm, 30 mm, 15.24 mm

// Gives the page pixel that contains a position: 1134 twips is 472.5 pixels and becomes 472.
int at600(double twips)
{
    return int(std::floor(twips * kTrueDpi / 1440.0));
}

} // namespace

// Lays out a picture of one-pixel stripes, which loses them or widens them if it is resampled on
// the way, and a plain seal for checking size and place. expectTruePictures measures both.
PrintJobInput truePicturesPage(int offsetX, int offsetY)
{
    PrintJobInput in = a4Input(offsetX, offsetY);
    QImage stripes(591, 295, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QImage seal(180, 180, QImage::Format_RGB32);
    // qGray turns this red into 68, below the 128 under which expectTruePictures takes a pixel for
    // ink.
    seal.fill(qRgb(200, 0, 0));
    const qint16 stripesIndex = in.overlay.pictures().add(stripes);
    const qint16 sealIndex = in.overlay.pictures().add(seal);
    in.overlay.addFigure({overlay::FigureKind::Picture, kStripesLeft, kStripesTop, kStripesLeft + kStripesWidth,
                          kStripesTop + kStripesHeight, 0, stripesIndex, 0, 0, 0});
    in.overlay.addFigure({overlay::FigureKind::StampedPicture, kSealLeft, kSealTop, kSealLeft + kSealTwips,
                          kSealTop + kSealTwips, 0, sealIndex, 0xFFFFFF, 0, 0});
    in.documentName = QStringLiteral("twcheckTruePictures");
    return in;
}

// Spans from the left edge of the stripes to the right edge of the seal, with 40 pixels around.
// expectTruePictures looks up to 20 pixels beyond the seal, so the margin must not shrink below
// that.
QRect truePicturesArea600()
{
    return QRect(QPoint(at600(kStripesLeft) - 40, at600(kStripesTop) - 40),
                 QPoint(at600(kSealLeft + kSealTwips) + 40, at600(kStripesTop + kStripesHeight) + 40));
}

// Coordinates are page pixels at 600 dpi; `areaOrigin` is the page pixel at the image's (0, 0).
// The image must cover the stripes' middle row and the seal with its margin, as
// truePicturesArea600 does. A failed ASSERT leaves this function but not its caller.
void expectTruePictures(const QImage& area, QPoint areaOrigin)
{
    ASSERT_FALSE(area.isNull());
    const auto grey = [&](int x, int y) { return qGray(area.pixel(x - areaOrigin.x(), y - areaOrigin.y())); };
    const auto dark = [&](int x, int y) { return grey(x, y) < 128; };
    // Along the middle row of the stripes, from their box's left edge to its right edge. A pixel
    // is black below 64, white above 192; one between (where a PDF viewer smooths an edge) keeps
    // the side it follows, but no more than one between goes to an edge.
    const int y = at600(kStripesTop + kStripesHeight / 2.0);
    // The outermost pixels are skipped because the picture may cover them in part: its left edge
    // lies at 472.5, so the count starts at 473.
    const int from = at600(kStripesLeft) + 1;
    const int to = at600(kStripesLeft + kStripesWidth) - 1;
    std::vector<int> runs;
    int run = 0;
    int between = 0;
    bool black = grey(from, y) < 128;
    for (int x = from; x <= to; ++x) {
        const int g = grey(x, y);
        if (g >= 64 && g <= 192) {
            ++between;
            EXPECT_LE(between, 1) << "an edge blurred over " << between << " pixels at " << x;
            // The in-between pixel is added to the run before it. Black, between, white, between
            // thus counts as two runs of 2.
            ++run;
            continue;
        }
        between = 0;
        if ((g < 64) == black) {
            ++run;
            continue;
        }
        // A run is stored when the colour changes, so the last one, cut by the end of the row, is
        // left out.
        runs.push_back(run);
        run = 1;
        black = g < 64;
    }
    ASSERT_FALSE(runs.empty());
    runs.erase(runs.begin()); // the first run may be cut by where the count began
    // A picture reduced to 189 columns, one per 15 twips, would show steps of about 6 pixels here
    // instead of 2.
    const int longest = *std::max_element(runs.begin(), runs.end());
    EXPECT_LE(longest, 2) << "a step of " << longest << " pixels: the picture was enlarged from fewer pixels";
    // With the first and last of the 591 stripes left out, 589 runs are expected; the limits leave
    // a little room around that.
    EXPECT_GE(int(runs.size()), 585) << "stripes lost";
    EXPECT_LE(int(runs.size()), 591);

    // The seal's ink: 15.24 mm square where it lies.
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    // The search reaches 20 pixels, about 0.85 mm, beyond the expected seal, so one that is too
    // large or shifted shows its real bounds. The stripes end near column 1653, far left of the
    // search that starts at 2342.
    for (int sy = at600(kSealTop) - 20; sy <= at600(kSealTop + kSealTwips) + 20; ++sy)
        for (int sx = at600(kSealLeft) - 20; sx <= at600(kSealLeft + kSealTwips) + 20; ++sx)
            if (dark(sx, sy)) {
                left = std::min(left, sx);
                right = std::max(right, sx);
                top = std::min(top, sy);
                bottom = std::max(bottom, sy);
            }
    ASSERT_NE(left, INT_MAX) << "no seal";
    // 864 twips is 360 pixels, and 0.05 mm is a little over one pixel, so the size may be off by
    // one pixel but not by two.
    EXPECT_NEAR(pixelsToMm(right + 1 - left, kTrueDpi), 15.24, 0.05);
    EXPECT_NEAR(pixelsToMm(bottom + 1 - top, kTrueDpi), 15.24, 0.05);
    EXPECT_NEAR(pixelsToMm(left, kTrueDpi), 100.0, 0.1);
}

} // namespace tw::print::testsupport
