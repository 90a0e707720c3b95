// PNG alpha masks and transparent colours, and the GIF palette and transparent index.
#include "ImageBytes.h"

#include "platform/image/GifFile.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PictureTransparency.h"
#include "platform/image/PngTransparency.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::image;
using namespace tw::image::test;

namespace {

// The tests check what the PNG and GIF parsers report about transparency, using files put together
// byte by byte. For PNG, a picture has either an alpha channel, which yields a grey mask, or a
// single transparent colour, or neither, and the tests check that the two are not reported
// together. For GIF, the transparent index must come from the control block of the first frame and
// is turned into a colour through the palette in force for that frame. Most parsers are called on
// bytes in memory, and the variants that take a path get a temporary file or a path that does not
// exist.
const QByteArray kPalette("\xFF\x00\x00" "\x00\xFF\x00" "\x00\x00\xFF", 9); // red, green, blue

QByteArray palettePng(const QByteArray& alphas)
{
    // PNG requires the palette chunk to come before tRNS, so it is the first in the list.
    QList<QByteArray> chunks{pngChunk("PLTE", kPalette)};
    // Null is tested, not empty: an empty array that is not null would still add a tRNS chunk
    // without entries.
    if (!alphas.isNull())
        chunks.append(pngChunk("tRNS", alphas));
    // The three pixels use indices 0, 1 and 2, so the pixel at x shows palette entry x and a mask
    // can be checked entry by entry.
    return makePng(3, 1, 8, 3, {QByteArray("\x00\x01\x02", 3)}, chunks);
}

QByteArray rgbPngWithKey(const QByteArray& key, int depth = 8)
{
    // The row must fit the depth: one truecolour pixel takes 3 bytes at 8 bits and 6 bytes at 16
    // bits.
    const QByteArray row = depth == 8 ? QByteArray("\x10\x20\x30", 3) : QByteArray(6, '\x10');
    return makePng(1, 1, depth, 2, {row}, {pngChunk("tRNS", key)});
}

TEST(PngAlphaMask, RgbaGivesTheAlphaValuesAsGrey)
{
    const QByteArray png = makePng(3, 1, 8, 6, {QByteArray("\x10\x20\x30\x00" "\x10\x20\x30\x80" "\x10\x20\x30\xFF", 12)});
    QTemporaryDir dir;
    const auto mask = pngAlphaMask(writeFile(dir.path(), "a.png", png));
    // The mask is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(mask->format(), QImage::Format_Grayscale8);
    ASSERT_EQ(mask->size(), QSize(3, 1));
    EXPECT_EQ(qGray(mask->pixel(0, 0)), 0);
    EXPECT_EQ(qGray(mask->pixel(1, 0)), 128);
    EXPECT_EQ(qGray(mask->pixel(2, 0)), 255);
    // Pixel 0 is fully clear, yet transparency held in an alpha channel names no key colour.
    EXPECT_FALSE(pngTransparentColourFromData(png).has_value());
}

TEST(PngAlphaMask, GreyWithAlphaHasOne)
{
    // Each pixel is a grey byte followed by an alpha byte; both greys are 0x40, so a mask taken
    // from the wrong byte would show equal values.
    const auto mask = pngAlphaMaskFromData(makePng(2, 1, 8, 4, {QByteArray("\x40\xFF" "\x40\x00", 4)}));
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(qGray(mask->pixel(0, 0)), 255);
    EXPECT_EQ(qGray(mask->pixel(1, 0)), 0);
}

struct PaletteCase {
    const char* name;
    QByteArray alphas; // null: no tRNS chunk
    bool alphaChannel;
    // Set only for rows where alphaChannel is false, as a picture is described by a key or by a
    // mask, not both.
    std::optional<QColor> key;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class PngPaletteTransparency : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PngPaletteTransparency, OneFullyTransparentEntryIsAKeyEverythingElseAnAlphaChannel)
{
    const QByteArray png = palettePng(GetParam().alphas);
    EXPECT_EQ(pngHasAlphaChannel(png), GetParam().alphaChannel);
    // The mask has to exist exactly when pngHasAlphaChannel says so, or callers that ask first
    // would be misled.
    EXPECT_EQ(pngAlphaMaskFromData(png).has_value(), GetParam().alphaChannel);
    EXPECT_EQ(pngTransparentColourFromData(png), GetParam().key);
}

// Entries past the end of tRNS count as opaque, so the single byte 00 clears red alone and red is
// the key. FF 80 has a half-clear entry, which a key cannot express. 00 00 clears both red and
// green, and one key cannot name two colours, so both cases count as an alpha channel.
INSTANTIATE_TEST_SUITE_P(
    Palettes, PngPaletteTransparency,
    ::testing::Values(PaletteCase{"NoTrns", QByteArray(), false, std::nullopt},
                      PaletteCase{"SecondEntryTransparent", QByteArray("\xFF\x00", 2), false, QColor(0, 255, 0)},
                      PaletteCase{"ShortTableRestOpaque", QByteArray("\x00", 1), false, QColor(255, 0, 0)},
                      PaletteCase{"AllOpaque", QByteArray("\xFF\xFF\xFF", 3), false, std::nullopt},
                      PaletteCase{"PartialAlpha", QByteArray("\xFF\x80", 2), true, std::nullopt},
                      PaletteCase{"TwoTransparentEntries", QByteArray("\x00\x00", 2), true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngAlphaMask, PartialPaletteMaskHoldsTheEntryAlphas)
{
    // The third entry is fully clear, but the 0x80 beside it makes the whole palette an alpha
    // channel instead of a key.
    const auto mask = pngAlphaMaskFromData(palettePng(QByteArray("\xFF\x80\x00", 3)));
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(qGray(mask->pixel(0, 0)), 255);
    EXPECT_EQ(qGray(mask->pixel(1, 0)), 128);
    EXPECT_EQ(qGray(mask->pixel(2, 0)), 0);
}

TEST(PngTransparentColour, TruecolourKey)
{
    // Each sample takes two bytes, high byte first: 00 FF, 00 80, 00 10 give 255, 128, 16. The
    // only pixel has another colour, so the key is read from the chunk and not looked for in the
    // picture.
    const QByteArray png = rgbPngWithKey(QByteArray("\x00\xFF\x00\x80\x00\x10", 6));
    EXPECT_EQ(pngTransparentColourFromData(png), QColor(255, 128, 16));
    EXPECT_FALSE(pngHasAlphaChannel(png));
    EXPECT_FALSE(pngAlphaMaskFromData(png).has_value());
    EXPECT_TRUE(loadImageFromData(png).has_value());
}

TEST(PngTransparentColour, SixteenBitKeyKeepsTheHighByte)
{
    // At 16 bits the low byte is dropped without rounding: AB CD becomes AB, 12 34 becomes 12, and
    // 00 FF becomes 0. At 8 bits the same 00 FF would mean 255.
    EXPECT_EQ(pngTransparentColourFromData(rgbPngWithKey(QByteArray("\xAB\xCD\x12\x34\x00\xFF", 6), 16)),
              QColor(0xAB, 0x12, 0x00));
}

TEST(PngTransparentColour, GreyKeysAreScaledToEightBits)
{
    EXPECT_EQ(pngTransparentColourFromData(makePng(1, 1, 8, 0, {QByteArray("\x40", 1)},
                                                   {pngChunk("tRNS", QByteArray("\x00\x40", 2))})),
              QColor(0x40, 0x40, 0x40));
    // A grey key counts in steps of the bit depth: at 4 bits the largest value is 15, so 0F
    // becomes 15 * 255 / 15 = 255. At 1 bit, as in the next check, 0 stays black.
    EXPECT_EQ(pngTransparentColourFromData(makePng(2, 1, 4, 0, {QByteArray("\xF0", 1)},
                                                   {pngChunk("tRNS", QByteArray("\x00\x0F", 2))})),
              QColor(255, 255, 255));
    EXPECT_EQ(pngTransparentColourFromData(makePng(8, 1, 1, 0, {QByteArray("\x0F", 1)},
                                                   {pngChunk("tRNS", QByteArray("\x00\x00", 2))})),
              QColor(0, 0, 0));
}

// A header the loader would refuse still reaches these parsers when they are called on their own:
// a bit depth PNG does not have (0 divided the key's scaling by zero) names no colour and no alpha.
TEST(PngTransparentColour, AHeaderWithABitDepthPngDoesNotHaveNamesNothing)
{
    // Six bytes are enough for the three samples of a truecolour key, so a short chunk is not the
    // reason for an empty answer there.
    const QByteArray key("\x00\x01\x00\x02\x00\x03", 6);
    // The first element must spell out std::pair, since the type of the list cannot be deduced
    // from bare braces. Some depths, such as 3 and 7, fit no colour type; others exist but not for
    // the type beside them, such as 4 with truecolour or 16 with a palette.
    for (const auto& [depth, colourType] : {std::pair{0, 0}, {0, 2}, {3, 0}, {7, 0}, {4, 2}, {16, 3}, {0, 3}, {2, 6}}) {
        const QByteArray png = makePng(1, 1, depth, colourType, {QByteArray(8, '\0')},
                                       {pngChunk("PLTE", kPalette), pngChunk("tRNS", key)});
        EXPECT_FALSE(pngTransparentColourFromData(png).has_value()) << depth << " " << colourType;
        EXPECT_FALSE(pngHasAlphaChannel(png)) << depth << " " << colourType;
        EXPECT_EQ(pngTransparency(png).kind, TransparencyKind::Opaque) << depth << " " << colourType;
    }
}

TEST(PngTransparentColour, NothingWithoutTrnsOrForOtherFiles)
{
    const QByteArray png = makePng(1, 1, 8, 2, {QByteArray("\x10\x20\x30", 3)});
    EXPECT_FALSE(pngTransparentColourFromData(png).has_value());
    EXPECT_FALSE(pngAlphaMaskFromData(png).has_value());
    // This GIF does have a transparent colour, but the PNG parser must not report it.
    EXPECT_FALSE(pngTransparentColourFromData(tinyGif(1, 3)).has_value());
    EXPECT_FALSE(pngTransparentColourFromData(png.left(png.size() - 4)).has_value());
    EXPECT_FALSE(pngTransparentColour(QStringLiteral("/nonexistent/x.png")).has_value());
    EXPECT_FALSE(pngAlphaMask(QStringLiteral("/nonexistent/x.png")).has_value());
}

// ---- GIF

TEST(GifInfo, TransparentIndexAndPaletteFromAHandMadeGif)
{
    const QByteArray gif = tinyGif(0x01, 3);
    // Qt must read the hand-made file too, with pixel (1, 1) (index 3) transparent.
    const QImage decoded = QImage::fromData(gif, "GIF");
    // This and the two checks below prove the fixture itself against Qt's decoder before the
    // project's own parser is judged by it.
    ASSERT_EQ(decoded.size(), QSize(2, 2));
    EXPECT_EQ(decoded.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(decoded.pixel(1, 1)), 0);

    QTemporaryDir dir;
    const auto info = gifInfo(writeFile(dir.path(), "t.gif", gif));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->screenSize, QSize(2, 2));
    EXPECT_EQ(info->transparentIndex, 3);
    EXPECT_EQ(info->palette,
              (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}));
    // The colour is the palette entry at the transparent index, here entry 3, white.
    EXPECT_EQ(info->transparentColour(), QColor(255, 255, 255));
}

struct GifCase {
    const char* name;
    // The flags byte of the control block; -1 builds a file without such a block.
    int gceFlags;
    int index;
    // The transparent index that should be reported, where -1 means none.
    int expected;
};

void PrintTo(const GifCase& c, std::ostream* os) { *os << c.name; }

class GifTransparentIndex : public ::testing::TestWithParam<GifCase> {};

TEST_P(GifTransparentIndex, ComesFromTheControlBlockBeforeTheFirstImage)
{
    const auto info = gifInfoFromData(tinyGif(GetParam().gceFlags, GetParam().index));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->transparentIndex, GetParam().expected);
}

// Only the lowest flag bit decides. With 0x00 the index 2 stands in the block but is ignored; 0x05
// has bit 2 set as well, so comparing the whole byte with 1 would miss it.
INSTANTIATE_TEST_SUITE_P(Blocks, GifTransparentIndex,
                         ::testing::Values(GifCase{"NoControlBlock", -1, 0, -1},
                                           GifCase{"FlagClear", 0x00, 2, -1},
                                           GifCase{"FlagSet", 0x01, 2, 2},
                                           GifCase{"FlagSetAmongOtherBits", 0x05, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifInfo, LaterFramesDoNotCount)
{
    // First frame opaque; a second frame with a transparent colour follows.
    QByteArray gif = tinyGif(-1, 0);
    gif.chop(1); // trailer
    const QByteArray first = tinyGif(0x01, 1);
    // The second frame starts at its control block, so its header and palette are left behind and
    // its own trailer ends the joined file.
    const qsizetype frameStart = first.indexOf("\x21\xF9\x04");
    gif.append(first.mid(frameStart));
    const auto info = gifInfoFromData(gif);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->transparentIndex, -1);
}

TEST(GifInfo, LocalColourTableWinsOverTheGlobalOne)
{
    QByteArray gif = tinyGif(0x01, 1);
    // The search takes the first 0x2C byte, so it relies on tinyGif having none before the image
    // descriptor.
    const qsizetype descriptor = gif.indexOf(char(0x2C));
    // Offset 9 is the flags byte, after the separator and 8 bytes of position and size. In 0x81
    // the top bit announces a local table and the low three bits hold 1, which means 2 << 1 = 4
    // entries.
    gif[descriptor + 9] = char(0x81); // local table of 4 entries follows the descriptor
    // Four entries of 3 bytes make 12; a different length would shift the image data that follows.
    gif.insert(descriptor + 10, QByteArray("\x01\x01\x01" "\x02\x02\x02" "\x03\x03\x03" "\x04\x04\x04", 12));
    const auto info = gifInfoFromData(gif);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->palette.size(), 4);
    EXPECT_EQ(info->palette.at(1), qRgb(2, 2, 2));
    // Index 1 is looked up in the local table; the global one would have given green.
    EXPECT_EQ(info->transparentColour(), QColor(2, 2, 2));
}

TEST(GifInfo, IndexOutsideThePaletteHasNoColour)
{
    const auto info = gifInfoFromData(tinyGif(0x01, 9));
    ASSERT_TRUE(info.has_value());
    // The index is reported as the file states it, and only transparentColour checks it against
    // the palette's 4 entries.
    EXPECT_EQ(info->transparentIndex, 9);
    EXPECT_FALSE(info->transparentColour().has_value());
}

TEST(GifInfo, CutOrForeignFilesGiveNothing)
{
    const QByteArray gif = tinyGif(0x01, 3);
    // The cuts fall before anything, after the signature, after the screen descriptor, and 5 bytes
    // past the palette, which ends at 13 + 12 = 25. The last one removes only the trailer and the
    // byte before it. The casts give the list one type, matching gif.size().
    for (qsizetype keep : {qsizetype(0), qsizetype(6), qsizetype(13), qsizetype(30), gif.size() - 2})
        EXPECT_FALSE(gifInfoFromData(gif.left(keep)).has_value()) << keep;
    // All bytes after the signature are intact, so the unknown version alone must cause the
    // refusal.
    EXPECT_FALSE(gifInfoFromData(QByteArray("GIF88a") + gif.mid(6)).has_value());
    EXPECT_FALSE(gifInfo(QStringLiteral("/nonexistent/x.gif")).has_value());
}

} // namespace
