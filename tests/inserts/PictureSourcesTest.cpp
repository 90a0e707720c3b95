// Reading a chosen picture file: the placement mode per kind of file, its key colour, its size; files that do not load.
#include "ImageBytes.h"

#include "document/ToolState.h"
#include "inserts/PictureSources.h"
#include "platform/image/ImageSave.h"
#include "platform/image/PenDrawing.h"
#include "platform/image/PictureTransparency.h"
#include "render/FigureRenderer.h"

#include <QPainter>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::inserts;
using namespace tw::image::test;
namespace Mode = tw::document::Mode;

namespace {

// One fully transparent pixel at the top left, the others opaque red. The mask test relies on (0,
// 0) and (1, 0) differing in this way.
QImage rgba()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgba(200, 0, 0, 255));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return image;
}

// RGB32 has no alpha channel, so an encoder has no transparency to write unless it is given a key
// colour.
QImage opaque(int w = 4, int h = 2)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 255));
    return image;
}

// The pixel at (1, 1) carries the same green that is passed as the transparent colour, and no
// other pixel has it. The loader has to hand that green back as the key colour.
QByteArray keyedPng()
{
    QImage image = opaque();
    image.setPixel(1, 1, qRgb(0, 255, 0));
    return tw::image::encodePng(image, {QColor(0, 255, 0), {}, {}});
}

// Puts the four letters of the chunk name into the PNG's text. A loader that searched the raw
// bytes instead of walking the chunks would take this opaque picture for a keyed one.
QByteArray opaquePngSayingTrns()
{
    return tw::image::encodePng(opaque(), {std::nullopt, QStringLiteral("a tRNS chunk"), {}});
}

// Joins two GIFs into one with two frames, of which only the second is transparent. Placement
// follows the first frame, so the result has to count as opaque.
QByteArray gifTransparentOnlyLater()
{
    QByteArray gif = tinyGif(-1, 0);
    // Drops the trailer byte that ends a GIF; a decoder would otherwise stop before the appended
    // frame.
    gif.chop(1);
    const QByteArray second = tinyGif(0x01, 1);
    // Copies from the graphic control block (21 F9 04) onwards. The second GIF's header and
    // palette stay out, and its trailer closes the joined file.
    gif.append(second.mid(second.indexOf("\x21\xF9\x04")));
    return gif;
}

// Plants the bytes of a graphic control block where they are mere colours, to catch a loader that
// searches for the byte pattern instead of following the block structure.
QByteArray gifWithControlBytesInItsPalette()
{
    QByteArray gif = tinyGif(-1, 0);
    // The palette starts at offset 13, after the 6-byte header and the 7-byte screen descriptor,
    // and 6 bytes are two colours. The explicit length is needed because the data holds zero
    // bytes: without it the array would end after 4 bytes and the later blocks would move up by
    // two.
    gif.replace(13, 6, QByteArray("\x21\xF9\x04" "\x01\x00\x00", 6));
    return gif;
}

// One file to write and what reading it must give. For a row with mode 0 the key colour and size
// are not looked at; for a picture without a key colour, keyColour is 0.
struct FileCase {
    const char* name;
    const char* fileName;
    QByteArray bytes;
    qint16 mode;        // 0: the file does not load
    quint32 keyColour;
    QSize size;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ChosenFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ChosenFile, GivesItsPlacementModeKeyColourAndSize)
{
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), QString::fromLatin1(c.fileName), c.bytes);
    // Without this check a file that could not be written would look like one that does not load,
    // and the rows with mode 0 would pass for the wrong reason.
    ASSERT_FALSE(path.isEmpty());
    const std::optional<ChosenPicture> chosen = readPictureFile(path, 15, 15);
    if (c.mode == 0) {
        EXPECT_FALSE(chosen.has_value());
        // The checks below dereference the optional, which is empty here.
        return;
    }
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->mode, c.mode);
    EXPECT_EQ(chosen->keyColour, c.keyColour);
    EXPECT_EQ(QSize(chosen->size.width, chosen->size.height), c.size);
    EXPECT_FALSE(chosen->picture.isNull());
    // The mask is present exactly when the mode is PlacePngAlpha; keyed PNGs and GIFs carry only a
    // key colour.
    EXPECT_EQ(chosen->alphaMask.isNull(), c.mode != Mode::PlacePngAlpha);
}

// The 300 dpi row gives 600 × 1440 / (300 × 15) = 192 pixels. The corrupt PNG keeps its first 50
// bytes, enough for the signature and header chunk (33 bytes) but not for the whole picture, so
// recognising the format is not enough to accept it.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ChosenFile,
    ::testing::Values(
        FileCase{"OpaquePng", "a.png", tw::image::encodePng(opaque()), Mode::PlacePicture, 0, {4, 2}},
        FileCase{"RgbaPng", "b.png", qtEncode(rgba(), "PNG"), Mode::PlacePngAlpha, 0, {4, 2}},
        FileCase{"RgbaPngNamedInCapitals", "B.PNG", qtEncode(rgba(), "PNG"), Mode::PlacePngAlpha, 0, {4, 2}},
        FileCase{"PngWithTrns", "k.png", keyedPng(), Mode::PlacePngKeyed, 0x00FF00u, {4, 2}},
        FileCase{"OpaquePngWhoseTextSaysTrns", "t.png", opaquePngSayingTrns(), Mode::PlacePicture, 0, {4, 2}},
        FileCase{"PngAt300Dpi", "r.png", tw::image::encodePng(opaque(600, 300), {std::nullopt, {}, 300}),
                 Mode::PlacePicture, 0, {192, 96}},
        FileCase{"GifTransparentInFrameOne", "g.gif", tinyGif(0x01, 3), Mode::PlaceGif, 0xFFFFFFu, {2, 2}},
        FileCase{"GifTransparentOnlyLater", "l.gif", gifTransparentOnlyLater(), Mode::PlacePicture, 0, {2, 2}},
        FileCase{"GifWhosePaletteHolds33_249_4", "p.gif", gifWithControlBytesInItsPalette(), Mode::PlacePicture,
                 0, {2, 2}},
        FileCase{"Jpeg", "j.jpg", qtEncode(opaque(8, 8), "JPEG"), Mode::PlacePicture, 0, {8, 8}},
        FileCase{"Bmp", "m.bmp", qtEncode(opaque(), "BMP"), Mode::PlacePicture, 0, {4, 2}},
        // The name decides: an alpha PNG named .bmp is placed opaque.
        FileCase{"AlphaPngNamedBmp", "x.bmp", qtEncode(rgba(), "PNG"), Mode::PlacePicture, 0, {4, 2}},
        FileCase{"CorruptPng", "c.png", qtEncode(rgba(), "PNG").left(50), 0, 0, {}},
        FileCase{"NotAPicture", "n.jpg", QByteArray("just some text, not a picture"), 0, 0, {}},
        FileCase{"EmptyFile", "e.gif", QByteArray(), 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Index 0, the transparent entry, is black; so is index 1, the text; 2 is blue, 3 white.
QByteArray gifWithBlackTextAndBlackTransparency()
{
    return tinyGif(0x01, 0, QByteArray("\x00\x00\x00" "\x00\x00\x00" "\x00\x00\xFF" "\xFF\xFF\xFF", 12));
}

// A palette PNG of the same kind: entry 0 black and transparent, entry 1 black.
QByteArray paletteKeyedPngWithBlackText()
{
    return makePng(3, 1, 8, 3, {QByteArray("\x00\x01\x02", 3)},
                   {pngChunk("PLTE", QByteArray("\x00\x00\x00" "\x00\x00\x00" "\xFF\xFF\xFF", 9)),
                    pngChunk("tRNS", QByteArray("\x00", 1))});
}

} // namespace

// Many tools write index 0 = black as the transparent entry of a GIF with black text: with black
// as the key the text vanished with the background, on screen, in the file and in print. The key
// becomes a colour no opaque pixel has, so what was opaque stays opaque wherever it is drawn.
TEST(ChosenFileKeyColour, IsOneNoOpaquePixelHas)
{
    struct Case {
        const char* fileName;
        QByteArray bytes;
        qint16 mode;
        QList<QPoint> transparent;
        QList<QPoint> black;
    };
    const Case cases[] = {
        {"text.gif", gifWithBlackTextAndBlackTransparency(), Mode::PlaceGif, {{0, 0}}, {{1, 0}}},
        {"text.png", paletteKeyedPngWithBlackText(), Mode::PlacePngKeyed, {{0, 0}}, {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        QTemporaryDir dir;
        const std::optional<ChosenPicture> chosen = readPictureFile(writeFile(dir.path(), QString::fromLatin1(c.fileName), c.bytes), 15, 15);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->mode, c.mode);
        EXPECT_NE(chosen->keyColour, 0u) << "black is the text's colour";
        // As the page draws it: the picture with its transparent part in the key, copied over red
        // leaving the key's pixels alone.
        const QImage stored = tw::image::withKeyColourForTransparent(chosen->picture, tw::image::colourFromRef(chosen->keyColour));
        QImage page(stored.size(), QImage::Format_RGB32);
        page.fill(Qt::red);
        QPainter painter(&page);
        tw::render::KeyedStretchCopy(painter, 0, 0, stored.width(), stored.height(), stored, chosen->keyColour);
        painter.end();
        for (const QPoint& p : c.transparent)
            EXPECT_EQ(page.pixel(p), qRgb(255, 0, 0)) << p.x();
        for (const QPoint& p : c.black)
            EXPECT_EQ(page.pixel(p), qRgb(0, 0, 0)) << p.x();
    }
}

TEST(ChosenFileKeyColour, TheFilesOwnKeyStaysWhenNoOpaquePixelHasIt)
{
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, qRgba(10, 20, 30, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 1, 255));
    EXPECT_EQ(tw::image::keyColourFreeOf(picture, QColor(255, 255, 255)), QColor(255, 255, 255));
    // Black taken, and the colour after it too: the next free one.
    picture.setPixel(0, 0, qRgba(0, 0, 0, 255));
    EXPECT_EQ(tw::image::keyColourFreeOf(picture, QColor(0, 0, 0)), QColor(0, 0, 2));
    // Counting on past white.
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(tw::image::keyColourFreeOf(white, QColor(255, 255, 255)), QColor(0, 0, 0));
}

// Guards the fixture itself: if the text were compressed or left out, the row built on it would
// still pass but no longer prove anything.
TEST(ChosenFileFixtures, TheOpaquePngSaysTrnsInItsTextOnly)
{
    const QByteArray png = opaquePngSayingTrns();
    EXPECT_TRUE(png.contains("tRNS"));
    EXPECT_FALSE(pngHasChunk(png, "tRNS"));
}

TEST(ChosenFileTooLargeOnThePage, DoesNotLoad)
{
    // 10 × 2200 pixels at 1 dpi: widened to 561 pixels it would be 561 × 123420 on the page,
    // beyond the decode limit, though the file itself is small.
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), "narrow.png", tw::image::encodePng(opaque(10, 2200), {std::nullopt, {}, 1}));
    EXPECT_FALSE(readPictureFile(path, 15, 15).has_value());
    // The accepted side of the limit: 10 × 1440 / 15 = 960 is cut to 561, and 2000 × 56.1 =
    // 112200. That is 62944200 pixels, against 69238620 for the refused file.
    const QString fine = writeFile(dir.path(), "fine.png", tw::image::encodePng(opaque(10, 2000), {std::nullopt, {}, 1}));
    const auto chosen = readPictureFile(fine, 15, 15);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QSize(chosen->size.width, chosen->size.height), QSize(561, 112200));
}

TEST(ChosenFileLargeJpeg, KeepsItsPixelsOnThePage)
{
    // 1200 × 600 pixels at 72 dpi: 1600 pixels wide at screen resolution, cut to 561 × 280 on the
    // page, where its 1200 pixels are far below 600 dpi: all of them are kept.
    QImage photo = opaque(1200, 600);
    photo.setDotsPerMeterX(2835);
    photo.setDotsPerMeterY(2835);
    QTemporaryDir dir;
    const auto chosen = readPictureFile(writeFile(dir.path(), "big.jpg", qtEncode(photo, "JPEG")), 15, 15);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->size, (PictureSizePx{561, 280, true}));
    EXPECT_EQ(chosen->picture.size(), QSize(1200, 600));
}

TEST(ChosenFileLargeJpeg, FinerThan600DpiAtTwiceItsSizeIsDecodedToThat)
{
    // 14100 × 200 pixels: 561 × 8 screen pixels on the page, 16830 × 240 twips at 200 %, which
    // 600 dpi fills with 7013 × 100 pixels; the decoder reduces the JPEG straight to them.
    QImage photo = opaque(14100, 200);
    photo.setDotsPerMeterX(2835);
    photo.setDotsPerMeterY(2835);
    QTemporaryDir dir;
    const auto chosen = readPictureFile(writeFile(dir.path(), "wide.jpg", qtEncode(photo, "JPEG")), 15, 15);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->size, (PictureSizePx{561, 8, true}));
    EXPECT_EQ(chosen->picture.size(), QSize(7013, 100));
}

TEST(ChosenFileMissing, DoesNotLoad)
{
    EXPECT_FALSE(readPictureFile(QStringLiteral("/nonexistent/picture.png"), 15, 15).has_value());
}

TEST(ChosenPictures, TheAlphaMaskOfAPngHoldsItsTransparency)
{
    QTemporaryDir dir;
    const auto chosen = readPictureFile(writeFile(dir.path(), "a.png", qtEncode(rgba(), "PNG")), 15, 15);
    ASSERT_TRUE(chosen.has_value());
    // The mask is grey: 0 where the PNG is transparent, 255 where it is opaque.
    EXPECT_EQ(qGray(chosen->alphaMask.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(chosen->alphaMask.pixel(1, 0)), 255);
}

TEST(ChosenPictures, AClipboardPictureIsLaidOverWhiteAndCutToTheWidthLimit)
{
    QImage image(1000, 10, QImage::Format_ARGB32);
    // Transparent black, so a pixel copied without being laid over white would come out black.
    image.fill(qRgba(0, 0, 0, 0));
    const ChosenPicture chosen = clipboardChoice(image, 15);
    EXPECT_EQ(chosen.mode, Mode::PlaceClipboard);
    EXPECT_EQ(chosen.picture.pixel(3, 3), qRgb(255, 255, 255));
    // The height follows the cut width: 10 × 561 / 1000 = 5.61, rounded to 6.
    EXPECT_EQ(chosen.size, (PictureSizePx{561, 6, true}));
}

} // namespace
