// The thumbnail of an overlay's page for file managers, and its command line.
#include "PrintJobTestSupport.h"

#include "print/job/ExportArguments.h"
#include "print/job/PageThumbnail.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// Adding 0.5 before the cut rounds lengths of zero or more to the nearest twip: 20 mm gives 1134.
int mmToTwips(double mm)
{
    return int(mm * 56.7 + 0.5);
}

// The pixel of a thumbnail where the point (mm) of the A4 sheet lands.
QPoint pixelAt(const QImage& thumbnail, double xMm, double yMm)
{
    // The divisors are those of a portrait sheet, so this does not fit a landscape thumbnail. On
    // 181 × 256 pixels the point (75, 125) mm falls at 64.6 and 107.7, which the cut turns into
    // pixel (64, 107).
    return {int(xMm / 210.0 * thumbnail.width()), int(yMm / 297.0 * thumbnail.height())};
}

} // namespace

TEST(PageThumbnail, LongerSideIsTheAskedSize)
{
    // The shorter side is the asked size times 210 / 297, rounded to the nearest pixel: 128 gives
    // 90.51 and so 91, 8 gives 5.66 and so 6.
    const std::tuple<int, bool, QSize> cases[] = {
        {256, false, QSize(181, 256)}, {256, true, QSize(256, 181)}, {128, false, QSize(91, 128)},
        {8, false, QSize(6, 8)},       {1024, true, QSize(1024, 724)},
    };
    for (const auto& [size, landscape, expected] : cases) {
        PrintJobInput in = knownPage(0, 0);
        in.geometry.orientation = landscape ? 2 : 1;
        const QImage thumbnail = renderPageThumbnail(in, size);
        EXPECT_EQ(thumbnail.size(), expected) << size << (landscape ? " landscape" : " portrait");
        EXPECT_EQ(thumbnailSize(in, size), expected);
    }
}

TEST(PageThumbnail, FiguresAndTextsAreDrawnWhereTheyLieOnTheSheet)
{
    // The offsets are set on purpose to a value the expected places ignore. 240 twips are 4.2 mm,
    // about 3.6 pixels here, so a drawing shifted by them would miss the 1.5 pixel tolerance
    // below.
    const QImage thumbnail = renderPageThumbnail(knownPage(240, 240), 256);
    ASSERT_FALSE(thumbnail.isNull());
    // The box 50–100 × 100–150 mm is black inside and the page white outside it.
    const QPoint inside = pixelAt(thumbnail, 75, 125);
    EXPECT_LT(qGray(thumbnail.pixel(inside)), 40);
    const QPoint outside = pixelAt(thumbnail, 150, 125);
    EXPECT_GT(qGray(thumbnail.pixel(outside)), 250);
    // The search area leaves about 10 mm around the box and keeps clear of the texts above and the
    // second box, whose ink would widen the bounds.
    const QRect box = inkBounds(thumbnail, 128, QRect(pixelAt(thumbnail, 40, 90), pixelAt(thumbnail, 110, 160)));
    EXPECT_NEAR(box.left(), 50.0 / 210 * thumbnail.width(), 1.5);
    EXPECT_NEAR(box.bottom() + 1, 150.0 / 297 * thumbnail.height(), 1.5);
    // The texts at 40 mm, 40 mm leave some ink, however small.
    const QRect text = inkBounds(thumbnail, 235, QRect(pixelAt(thumbnail, 38, 38), pixelAt(thumbnail, 90, 50)));
    EXPECT_FALSE(text.isNull());
}

TEST(PageThumbnail, AThinLineStaysVisibleWhenShrunk)
{
    PrintJobInput in = a4Input(0, 0);
    // One screen pixel wide, across the page at 100 mm: shrunk about four times.
    in.overlay.addFigure({overlay::FigureKind::Line, mmToTwips(20), mmToTwips(100), mmToTwips(190), mmToTwips(100),
                          1, 0, 0, 0, 0});
    const QImage thumbnail = renderPageThumbnail(in, 256);
    ASSERT_FALSE(thumbnail.isNull());
    int darkest = 255;
    const QPoint middle = pixelAt(thumbnail, 105, 100);
    // Rounding may put the line a row or so away from the computed one, so the darkest of five
    // rows counts.
    for (int y = middle.y() - 2; y <= middle.y() + 2; ++y)
        darkest = std::min(darkest, qGray(thumbnail.pixel(middle.x(), y)));
    EXPECT_LT(darkest, 215);
}

TEST(PageThumbnail, TheFormImageIsNeverDrawn)
{
    QTemporaryDir dir;
    QImage black(400, 560, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString form = dir.filePath(QStringLiteral("form.png"));
    ASSERT_TRUE(black.save(form));
    PrintJobInput in = knownPage(0, 0);
    // Path, presence and the include flag all ask for the form, so a white pixel shows that the
    // thumbnail leaves it out in spite of them. The point read, (150, 200) mm, is clear of both
    // boxes and the texts.
    in.formImagePath = form;
    in.formImagePresent = true;
    in.IncludeFormImage = true;
    const QImage thumbnail = renderPageThumbnail(in, 256);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_GT(qGray(thumbnail.pixel(pixelAt(thumbnail, 150, 200))), 250);
}

TEST(PageThumbnail, WritesAPngAndNothingOnFailure)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("thumb.png"));
    ASSERT_TRUE(writePageThumbnail(knownPage(0, 0), png, 128).ok);
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(91, 128));

    // Out of range: an error, and the file already there stays as it was.
    const QByteArray before = [&] {
        QFile f(png);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const int size : {0, 7, 2049}) {
        const ExportResult result = writePageThumbnail(knownPage(0, 0), png, size);
        EXPECT_FALSE(result.ok) << size;
        EXPECT_FALSE(result.message.isEmpty());
    }
    QFile after(png);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // An output folder that does not exist: an error, nothing made.
    const QString missing = dir.filePath(QStringLiteral("no/such/thumb.png"));
    EXPECT_FALSE(writePageThumbnail(knownPage(0, 0), missing, 128).ok);
    EXPECT_FALSE(QFile::exists(missing));
    // Only the first PNG may be listed, so a visible partial or temporary file left beside it
    // fails the test. Folders are not listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("thumb.png")});
}

TEST(ThumbnailArguments, ReadsSizeOverlayAndOutput)
{
    const QStringList args{QStringLiteral("--thumbnail"), QStringLiteral("256"), QStringLiteral("/tmp/a b.twl"),
                           QStringLiteral("/tmp/out")};
    EXPECT_TRUE(asksForThumbnail(args));
    const ThumbnailArguments parsed = parseThumbnailArguments(args);
    ASSERT_TRUE(parsed.request.has_value()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.request->size, 256);
    EXPECT_EQ(parsed.request->overlayPath, QStringLiteral("/tmp/a b.twl"));
    EXPECT_EQ(parsed.request->outputPath, QStringLiteral("/tmp/out"));
    EXPECT_TRUE(exportUsage().contains(QStringLiteral("--thumbnail")));
}

TEST(ThumbnailArguments, BadArgumentsGiveAMessageAndNoThumbnail)
{
    // In order: too few arguments twice, one too many, a size that is no number, sizes too small,
    // too large and negative, and an empty overlay path. Each one must fill the error and leave
    // the request unset.
    const QStringList cases[] = {
        {QStringLiteral("--thumbnail")},
        {QStringLiteral("--thumbnail"), QStringLiteral("256"), QStringLiteral("a.twl")},
        {QStringLiteral("--thumbnail"), QStringLiteral("256"), QStringLiteral("a.twl"), QStringLiteral("b.png"),
         QStringLiteral("c.png")},
        {QStringLiteral("--thumbnail"), QStringLiteral("big"), QStringLiteral("a.twl"), QStringLiteral("b.png")},
        {QStringLiteral("--thumbnail"), QStringLiteral("7"), QStringLiteral("a.twl"), QStringLiteral("b.png")},
        {QStringLiteral("--thumbnail"), QStringLiteral("4096"), QStringLiteral("a.twl"), QStringLiteral("b.png")},
        {QStringLiteral("--thumbnail"), QStringLiteral("-256"), QStringLiteral("a.twl"), QStringLiteral("b.png")},
        {QStringLiteral("--thumbnail"), QStringLiteral("256"), QString(), QStringLiteral("b.png")},
    };
    for (const QStringList& args : cases) {
        const ThumbnailArguments parsed = parseThumbnailArguments(args);
        EXPECT_FALSE(parsed.request.has_value()) << args.join(u' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty()) << args.join(u' ').toStdString();
    }
    // The option counts only as the first argument; behind a file name it does not ask for a
    // thumbnail. An empty list must be answered too, without reading a first element.
    EXPECT_FALSE(asksForThumbnail({QStringLiteral("a.twl"), QStringLiteral("--thumbnail")}));
    EXPECT_FALSE(asksForThumbnail({}));
}
