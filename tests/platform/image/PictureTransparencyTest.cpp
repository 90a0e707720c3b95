// How a picture file's transparency is told: the real PNG chunks and the GIF's first control block, not stray bytes.
#include "ImageBytes.h"

#include "platform/image/PictureTransparency.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tw::image;
using namespace tw::image::test;

namespace {

// The tests build small PNG and GIF files in memory and check what pngTransparency and
// gifTransparency answer for them: opaque, an alpha channel, or one key colour. A parameter table
// pairs the bytes of each case with the parser to call and the answer expected. Two GIF fixtures
// patch or join the output of tinyGif, so they depend on its byte layout. The last tests start
// from decoded images and check how pixels are keyed, laid over white, and split into colour
// samples and mask.
QByteArray rgbaPng()
{
    // The length is passed because the row holds a zero byte, where a plain C string would end;
    // the first pixel has alpha 0, the second 255.
    return makePng(2, 1, 8, 6, {QByteArray("\x10\x20\x30\x00" "\x40\x50\x60\xFF", 8)});
}

QByteArray rgbPng(const QList<QByteArray>& chunks = {})
{
    return makePng(2, 1, 8, 2, {QByteArray("\x10\x20\x30" "\x40\x50\x60", 6)}, chunks);
}

// A GIF without a control block whose first palette entry is the colour 33, 249, 4, followed by
// an entry whose red is odd: the bytes 0x21 0xF9 0x04 0x01 stand in the palette.
QByteArray gifWithControlBytesInItsPalette()
{
    QByteArray gif = tinyGif(-1, 0);
    const QByteArray palette("\x21\xF9\x04" "\x01\x00\x00", 6);
    // The palette starts at byte 13, after 6 bytes of signature and 7 of screen descriptor, so
    // these 6 bytes replace its first two entries and the file keeps its length.
    gif.replace(13, 6, palette);
    return gif;
}

// A GIF whose first frame is opaque and whose second frame has a transparent colour.
QByteArray gifTransparentOnlyLater()
{
    QByteArray gif = tinyGif(-1, 0);
    gif.chop(1); // trailer
    const QByteArray second = tinyGif(0x01, 1);
    // Taking the bytes from the control block on leaves out the second header and palette; the
    // piece brings its own trailer in place of the one chopped off.
    gif.append(second.mid(second.indexOf("\x21\xF9\x04")));
    return gif;
}

struct TransparencyCase {
    const char* name;
    QByteArray bytes;
    bool gif;
    TransparencyKind kind;
    // Compared only when kind is KeyColour, so the other rows leave it an invalid colour.
    QColor key;
};

// GoogleTest finds this through the type's namespace and prints the name in failures instead of
// the raw bytes of the struct.
void PrintTo(const TransparencyCase& c, std::ostream* os) { *os << c.name; }

class PictureTransparencyOf : public ::testing::TestWithParam<TransparencyCase> {};

TEST_P(PictureTransparencyOf, IsReadFromTheRealChunksAndBlocks)
{
    const TransparencyCase& c = GetParam();
    const PictureTransparency t = c.gif ? gifTransparency(c.bytes) : pngTransparency(c.bytes);
    EXPECT_EQ(t.kind, c.kind);
    if (c.kind == TransparencyKind::KeyColour) {
        EXPECT_EQ(t.keyColour, c.key);
    }
}

// The tRNS samples are 16 bits wide, so 00 40, 00 50, 00 60 is the key (0x40, 0x50, 0x60). For a
// palette the chunk holds one alpha per entry: FF 00 leaves red opaque and makes blue the key.
// CutPng ends inside the checksum of the header chunk, after the colour type that promises alpha,
// and still counts as opaque.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureTransparencyOf,
    ::testing::Values(
        TransparencyCase{"RgbaPng", rgbaPng(), false, TransparencyKind::AlphaChannel, {}},
        TransparencyCase{"PngWithTrns", rgbPng({pngChunk("tRNS", QByteArray("\x00\x40\x00\x50\x00\x60", 6))}),
                         false, TransparencyKind::KeyColour, QColor(0x40, 0x50, 0x60)},
        TransparencyCase{"OpaquePngWhoseTextSaysTrns",
                         rgbPng({pngChunk("tEXt", QByteArray("Comment\0has a tRNS chunk? no", 29))}), false,
                         TransparencyKind::Opaque, {}},
        TransparencyCase{"PaletteWithOneClearEntry",
                         makePng(2, 1, 8, 3, {QByteArray("\x00\x01", 2)},
                                 {pngChunk("PLTE", QByteArray("\xFF\x00\x00" "\x00\x00\xFF", 6)),
                                  pngChunk("tRNS", QByteArray("\xFF\x00", 2))}),
                         false, TransparencyKind::KeyColour, QColor(0, 0, 255)},
        TransparencyCase{"CutPng", rgbaPng().left(30), false, TransparencyKind::Opaque, {}},
        TransparencyCase{"GifTransparentInItsFirstFrame", tinyGif(0x01, 2), true, TransparencyKind::KeyColour,
                         QColor(0, 0, 255)},
        TransparencyCase{"GifWhoseFirstControlBlockIsOpaque", tinyGif(0x00, 2), true, TransparencyKind::Opaque, {}},
        TransparencyCase{"GifTransparentOnlyInALaterFrame", gifTransparentOnlyLater(), true,
                         TransparencyKind::Opaque, {}},
        TransparencyCase{"GifWhosePaletteHoldsTheControlBytes", gifWithControlBytesInItsPalette(), true,
                         TransparencyKind::Opaque, {}},
        TransparencyCase{"GifIndexOutsideThePalette", tinyGif(0x01, 9), true, TransparencyKind::Opaque, {}},
        TransparencyCase{"NotAGif", rgbPng(), true, TransparencyKind::Opaque, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureTransparency, TheControlBytesInThePaletteReallyAreThere)
{
    // The fixture of the palette case holds what a byte search would take for a control block.
    const QByteArray gif = gifWithControlBytesInItsPalette();
    const qsizetype at = gif.indexOf("\x21\xF9\x04");
    ASSERT_GE(at, 0);
    // The byte after the three searched ones is where a control block keeps its flags; its lowest
    // bit would announce a transparent colour.
    EXPECT_EQ(gif.at(at + 3) & 1, 1);
    // Qt still decodes the file, so the palette case is not opaque merely because the patch broke
    // the picture.
    EXPECT_FALSE(QImage::fromData(gif, "GIF").isNull());
}

TEST(PictureTransparency, TransparentPixelsTakeTheKeyColour)
{
    const QImage decoded = QImage::fromData(tinyGif(0x01, 3), "GIF");
    ASSERT_EQ(qAlpha(decoded.pixel(1, 1)), 0);
    const QImage keyed = withKeyColourForTransparent(decoded, QColor(1, 2, 3));
    EXPECT_EQ(keyed.format(), QImage::Format_RGB32);
    EXPECT_EQ(keyed.pixel(1, 1), qRgb(1, 2, 3));
    EXPECT_EQ(keyed.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(keyed.pixel(0, 1), qRgb(0, 0, 255));
}

TEST(PictureTransparency, AlphaPicturesLayOverWhiteAndKeepTheirColourSamples)
{
    // The format is not premultiplied, so the pixel with alpha 0 can keep its colour (200, 10, 10)
    // for the check of colourSamples.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(200, 10, 10, 0));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 128));
    const QImage flat = laidOverWhite(picture);
    EXPECT_EQ(flat.pixel(0, 0), qRgb(255, 255, 255));
    // Black at alpha 128 lets 255 - 128 = 127 of the white through; the tolerance of 1 leaves room
    // for rounding.
    EXPECT_NEAR(qRed(flat.pixel(1, 0)), 127, 1);

    EXPECT_EQ(colourSamples(picture).pixel(0, 0), qRgb(200, 10, 10));
    const QImage mask = alphaChannelMask(picture);
    EXPECT_EQ(mask.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(mask.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(mask.pixel(1, 0)), 128);
}

} // namespace
