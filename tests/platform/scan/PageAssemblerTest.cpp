// Frames as a scanner sends them, built here byte by byte: every depth and frame kind, padded
// lines, pieces of any size, unknown heights, short pages and the memory limit.
#include "platform/scan/PageAssembler.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace tw::scan;

namespace {

// Feeds a whole frame in pieces of `piece` bytes.
ScanStatus feed(PageAssembler& a, const FrameLayout& l, const QByteArray& data, int piece = 1 << 20)
{
    if (const ScanStatus s = a.beginFrame(l); s != ScanStatus::Ok)
        return s;
    // Empty data skips the loop and goes straight to endFrame, which then has to judge a frame
    // that got nothing.
    for (qsizetype at = 0; at < data.size(); at += piece) {
        const qsizetype n = std::min<qsizetype>(piece, data.size() - at);
        if (const ScanStatus s = a.addData(reinterpret_cast<const uchar*>(data.constData()) + at, n); s != ScanStatus::Ok)
            return s;
    }
    return a.endFrame();
}

QByteArray native16(std::initializer_list<quint16> samples)
{
    QByteArray out;
    for (quint16 v : samples)
        out.append(reinterpret_cast<const char*>(&v), 2); // this machine's order, as scanners send
    return out;
}

} // namespace

TEST(PageAssembler, GreyLinesSkipTheirPaddingAndArriveInAnyPieces)
{
    // 3 pixels in lines of 5 bytes: the last two bytes of each line are padding.
    const QByteArray data("\x10\x20\x30\xEE\xEE" "\x40\x50\x60\xEE\xEE", 10);
    // The layout values run: kind, bits per sample, bytes per line, pixels per line, lines. Pieces
    // of 1 and 3 bytes split a line, 5 is one line, 7 ends inside the second line and 10 is the
    // whole frame.
    for (int piece : {1, 3, 5, 7, 10}) {
        PageAssembler a;
        ASSERT_EQ(feed(a, {FrameKind::Grey, 8, 5, 3, 2}, data, piece), ScanStatus::Ok) << piece;
        ASSERT_TRUE(a.complete());
        const QImage page = a.takeImage();
        ASSERT_EQ(page.format(), QImage::Format_Grayscale8);
        ASSERT_EQ(page.size(), QSize(3, 2));
        EXPECT_EQ(page.constScanLine(0)[0], 0x10);
        EXPECT_EQ(page.constScanLine(0)[2], 0x30);
        EXPECT_EQ(page.constScanLine(1)[0], 0x40) << "the padding of line 0 must not shift line 1";
        EXPECT_EQ(page.constScanLine(1)[2], 0x60);
    }
}

TEST(PageAssembler, SixteenBitSamplesKeepTheirHighByteInThisMachinesOrder)
{
    PageAssembler a;
    // 0x12FF must give 0x12: the low byte is dropped, while scaling to 8 bits with rounding would
    // give 0x13.
    ASSERT_EQ(feed(a, {FrameKind::Grey, 16, 4, 2, 1}, native16({0x12FF, 0xAB01})), ScanStatus::Ok);
    const QImage grey = a.takeImage();
    EXPECT_EQ(grey.constScanLine(0)[0], 0x12);
    EXPECT_EQ(grey.constScanLine(0)[1], 0xAB);

    PageAssembler c;
    ASSERT_EQ(feed(c, {FrameKind::Rgb, 16, 6, 1, 1}, native16({0xFF00, 0x8000, 0x0100})), ScanStatus::Ok);
    EXPECT_EQ(c.takeImage().pixel(0, 0), qRgb(0xFF, 0x80, 0x01));
}

TEST(PageAssembler, OneBitGreyIsBlackWhereTheBitIsSet)
{
    // 10 pixels: 1000 0000 | 01 (the rest of the byte padding).
    PageAssembler a;
    // Bits run from the high end. 0x80 sets the first bit of byte 0 and so pixel 0; 0x40 sets the
    // second bit of byte 1, which is pixel 9.
    ASSERT_EQ(feed(a, {FrameKind::Grey, 1, 2, 10, 1}, QByteArray("\x80\x40", 2)), ScanStatus::Ok);
    const QImage page = a.takeImage();
    ASSERT_EQ(page.format(), QImage::Format_Mono);
    EXPECT_EQ(page.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(8, 0), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(9, 0), qRgb(0, 0, 0));
    EXPECT_EQ(pageInMode(page, ScanColourMode::Grey, 128).pixel(0, 0), qRgb(0, 0, 0));
}

TEST(PageAssembler, OneBitColourIsFullIntensityWhereTheBitIsSet)
{
    // Pixel 0: red only (100), pixel 1: white (111), pixel 2: black (000), three bits a pixel.
    PageAssembler a;
    // 0x9C is 1001 1100: 100, 111, then 00, and the third pixel takes its last bit from the next
    // byte. A pixel may therefore straddle two bytes.
    ASSERT_EQ(feed(a, {FrameKind::Rgb, 1, 2, 3, 1}, QByteArray("\x9C\x00", 2)), ScanStatus::Ok);
    const QImage page = a.takeImage();
    ASSERT_EQ(page.format(), QImage::Format_RGB888);
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(2, 0), qRgb(0, 0, 0));
}

TEST(PageAssembler, ThreeChannelFramesTakeEachChannelOnce)
{
    PageAssembler a;
    EXPECT_EQ(feed(a, {FrameKind::Blue, 8, 3, 2, 1}, QByteArray("\x03\x06\x00", 3)), ScanStatus::Ok);
    EXPECT_FALSE(a.complete());
    // Three frames of 3 bytes each, padding counted, though only blue has arrived.
    EXPECT_EQ(a.bytesExpected(), 9);
    EXPECT_EQ(feed(a, {FrameKind::Red, 8, 3, 2, 1}, QByteArray("\x01\x04\x00", 3)), ScanStatus::Ok);
    EXPECT_EQ(a.beginFrame({FrameKind::Red, 8, 3, 2, 1}), ScanStatus::UnsupportedData) << "red twice";
}

TEST(PageAssembler, ThreeChannelFramesFillTheirChannels)
{
    PageAssembler a;
    // Green, blue, red: the channel follows from the frame's kind and not from its place in the
    // order of arrival.
    ASSERT_EQ(feed(a, {FrameKind::Green, 8, 2, 2, 1}, QByteArray("\x02\x05", 2)), ScanStatus::Ok);
    ASSERT_EQ(feed(a, {FrameKind::Blue, 8, 2, 2, 1}, QByteArray("\x03\x06", 2)), ScanStatus::Ok);
    ASSERT_EQ(feed(a, {FrameKind::Red, 8, 2, 2, 1}, QByteArray("\x01\x04", 2)), ScanStatus::Ok);
    ASSERT_TRUE(a.complete());
    const QImage page = a.takeImage();
    EXPECT_EQ(page.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(page.pixel(1, 0), qRgb(4, 5, 6));
}

TEST(PageAssembler, LaterFramesMustMatchTheFirst)
{
    PageAssembler wider;
    ASSERT_EQ(feed(wider, {FrameKind::Red, 8, 2, 2, 1}, QByteArray(2, '\0')), ScanStatus::Ok);
    EXPECT_EQ(wider.beginFrame({FrameKind::Green, 8, 3, 3, 1}), ScanStatus::UnsupportedData);

    PageAssembler grey;
    ASSERT_EQ(feed(grey, {FrameKind::Grey, 8, 2, 2, 1}, QByteArray(2, '\0')), ScanStatus::Ok);
    // The first grey frame already completes the page, so even an identical one is refused.
    EXPECT_EQ(grey.beginFrame({FrameKind::Grey, 8, 2, 2, 1}), ScanStatus::UnsupportedData) << "a grey page has one frame";
}

TEST(PageAssembler, UnknownHeightEndsWhereTheDataEnds)
{
    // Each row carries its own number, low byte then high byte, followed by two bytes of padding,
    // so a lost, doubled or shifted row shows in the pixels.
    QByteArray data;
    for (int y = 0; y < 600; ++y) // more rows than one block holds
        data += QByteArray(1, char(y & 0xFF)) + QByteArray(1, char(y >> 8)) + QByteArray(2, '\x7F');
    PageAssembler a;
    // A height of -1 means unknown. 333 bytes is no multiple of the 4-byte line, so pieces end
    // inside lines.
    ASSERT_EQ(feed(a, {FrameKind::Grey, 8, 4, 2, -1}, data, 333), ScanStatus::Ok);
    EXPECT_EQ(a.bytesExpected(), -1);
    const QImage page = a.takeImage();
    ASSERT_EQ(page.size(), QSize(2, 600));
    // Rows 255 to 257 straddle the wrap of the low byte: 255 reads as 255, 0 and 256 as 0, 1.
    for (int y : {0, 255, 256, 257, 511, 599}) {
        EXPECT_EQ(page.constScanLine(y)[0], y & 0xFF) << y;
        EXPECT_EQ(page.constScanLine(y)[1], y >> 8) << y;
    }
}

TEST(PageAssembler, UnknownHeightThreePassTakesItsHeightFromTheFirstFrame)
{
    PageAssembler a;
    ASSERT_EQ(feed(a, {FrameKind::Red, 8, 1, 1, -1}, QByteArray("\x01\x02\x03", 3)), ScanStatus::Ok);
    ASSERT_EQ(feed(a, {FrameKind::Green, 8, 1, 1, -1}, QByteArray("\x04\x05\x06", 3)), ScanStatus::Ok);
    // The red frame fixed the height at three rows, so two rows of blue are too few, although this
    // frame also announces an unknown height.
    EXPECT_EQ(feed(a, {FrameKind::Blue, 8, 1, 1, -1}, QByteArray("\x07\x08", 2)), ScanStatus::PageShort);
}

// One page that must fail: the layout, the bytes fed and the status expected from whichever call
// in feed fails first.
struct ShortCase {
    const char* name;
    FrameLayout layout;
    QByteArray data;
    ScanStatus expected;
};

class PageAssemblerEnd : public ::testing::TestWithParam<ShortCase> {};

TEST_P(PageAssemblerEnd, APageThatEndsEarlyIsNoPage)
{
    const ShortCase& c = GetParam();
    PageAssembler a;
    EXPECT_EQ(feed(a, c.layout, c.data), c.expected);
    EXPECT_FALSE(a.complete());
    EXPECT_TRUE(a.takeImage().isNull());
}

// With a known height, too little data is PageShort even when none came; with an unknown height
// half a line is still PageShort, but no data is NoImage. The 5-byte colour line is refused since
// two 8-bit pixels need 6 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageAssemblerEnd,
    ::testing::Values(
        ShortCase{"MissingLine", {FrameKind::Grey, 8, 2, 2, 3}, QByteArray(4, '\0'), ScanStatus::PageShort},
        ShortCase{"HalfALine", {FrameKind::Grey, 8, 2, 2, 2}, QByteArray(3, '\0'), ScanStatus::PageShort},
        ShortCase{"NothingAtAll", {FrameKind::Grey, 8, 2, 2, 2}, QByteArray(), ScanStatus::PageShort},
        ShortCase{"UnknownHeightHalfALine", {FrameKind::Grey, 8, 2, 2, -1}, QByteArray(3, '\0'), ScanStatus::PageShort},
        ShortCase{"UnknownHeightNothing", {FrameKind::Grey, 8, 2, 2, -1}, QByteArray(), ScanStatus::NoImage},
        ShortCase{"NoLinesAnnounced", {FrameKind::Grey, 8, 2, 2, 0}, QByteArray(), ScanStatus::NoImage},
        ShortCase{"LinesShorterThanTheirPixels", {FrameKind::Rgb, 8, 5, 2, 1}, QByteArray(5, '\0'), ScanStatus::UnsupportedData},
        ShortCase{"FourBitSamples", {FrameKind::Grey, 4, 1, 2, 1}, QByteArray(1, '\0'), ScanStatus::UnsupportedData}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageAssembler, BytesPastTheAnnouncedLinesAreDropped)
{
    PageAssembler a;
    // Four lines of one byte arrive for two announced. The surplus is accepted with Ok, so feed
    // goes on to endFrame.
    ASSERT_EQ(feed(a, {FrameKind::Grey, 8, 1, 1, 2}, QByteArray("\x01\x02\x03\x04", 4)), ScanStatus::Ok);
    const QImage page = a.takeImage();
    ASSERT_EQ(page.height(), 2);
    EXPECT_EQ(page.constScanLine(1)[0], 2);
}

TEST(PageAssembler, APageAnnouncedOverTheLimitIsRefusedBeforeAnyRead)
{
    // 11 lines of 100 bytes are 1100 bytes, over 1000; a limit of exactly 1100 still fits.
    PageAssembler a(1000);
    EXPECT_EQ(a.beginFrame({FrameKind::Grey, 8, 100, 100, 11}), ScanStatus::OutOfMemory);
    PageAssembler fits(1100);
    EXPECT_EQ(fits.beginFrame({FrameKind::Grey, 8, 100, 100, 11}), ScanStatus::Ok);
    // One frame of 400 bytes would fit, but the check counts the two that follow: 1200 bytes.
    PageAssembler threePass(1000);
    EXPECT_EQ(threePass.beginFrame({FrameKind::Red, 8, 100, 100, 4}), ScanStatus::OutOfMemory) << "three frames of 400";
    PageAssembler real;
    EXPECT_EQ(real.beginFrame({FrameKind::Rgb, 16, 6 * 14000, 14000, 14000}), ScanStatus::OutOfMemory);
}

// A driver is outside input: every frame of a three-pass page is held to the limits of the first,
// whatever its own padding says (a green frame of 1 GiB lines was buffered whole).
TEST(PageAssembler, ALaterFrameOverTheLimitIsRefusedBeforeAnyRead)
{
    PageAssembler a(1000);
    ASSERT_EQ(feed(a, {FrameKind::Red, 8, 10, 10, 10}, QByteArray(100, '\x01')), ScanStatus::Ok);
    EXPECT_EQ(a.beginFrame({FrameKind::Green, 8, 1 << 30, 10, 10}), ScanStatus::OutOfMemory);
    EXPECT_EQ(a.beginFrame({FrameKind::Green, 8, 40, 10, 10}), ScanStatus::OutOfMemory) << "three frames of 400";
    EXPECT_EQ(feed(a, {FrameKind::Green, 8, 30, 10, 10}, QByteArray(300, '\x02')), ScanStatus::Ok) << "padded within it";

    PageAssembler unknown(1000);
    ASSERT_EQ(feed(unknown, {FrameKind::Red, 8, 10, 10, -1}, QByteArray(30, '\x01')), ScanStatus::Ok);
    EXPECT_EQ(unknown.beginFrame({FrameKind::Green, 8, 1 << 30, 10, -1}), ScanStatus::OutOfMemory);
}

// Three frames of INT_MAX lines of INT_MAX bytes do not fit in 64 bits: refused even with no
// memory limit at all, not wrapped round to a small or negative size.
TEST(PageAssembler, SizesWhoseProductOverflowsAreRefused)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    PageAssembler a(std::numeric_limits<qint64>::max());
    EXPECT_EQ(a.beginFrame({FrameKind::Red, 8, kMax, 1, kMax}), ScanStatus::OutOfMemory);
}

TEST(PageAssembler, ThePageIsHandedOverOnce)
{
    for (const int lines : {1, -1}) {
        PageAssembler a;
        ASSERT_EQ(feed(a, {FrameKind::Grey, 8, 2, 2, lines}, QByteArray("\x01\x02", 2)), ScanStatus::Ok);
        EXPECT_FALSE(a.takeImage().isNull()) << lines;
        EXPECT_TRUE(a.takeImage().isNull()) << lines;
    }
}

TEST(PageAssembler, AnUnknownHeightGrowingPastTheLimitStops)
{
    PageAssembler a(1000);
    // Without a height there is nothing to compare with the limit yet, so the refusal has to come
    // from addData.
    ASSERT_EQ(a.beginFrame({FrameKind::Grey, 8, 100, 100, -1}), ScanStatus::Ok);
    const QByteArray line(100, '\x55');
    ScanStatus s = ScanStatus::Ok;
    int lines = 0;
    while (s == ScanStatus::Ok && lines < 100) {
        s = a.addData(reinterpret_cast<const uchar*>(line.constData()), line.size());
        ++lines;
    }
    EXPECT_EQ(s, ScanStatus::OutOfMemory);
    // Ten lines fill the 1000 bytes, and the refused line is counted too, so 11 is the latest
    // stop; an earlier one also passes.
    EXPECT_LE(lines, 11);
}

TEST(PageAssembler, BlackAndWhiteCutsGreyBelowTheThreshold)
{
    QImage grey(4, 1, QImage::Format_Grayscale8);
    // 127 and 128 sit on either side of the cut: a value equal to the threshold is white.
    const uchar values[4] = {0, 127, 128, 255};
    std::memcpy(grey.scanLine(0), values, 4);
    const QImage mono = pageInMode(grey, ScanColourMode::BlackWhite, 128);
    ASSERT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_EQ(mono.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mono.pixel(3, 0), qRgb(255, 255, 255));
    // Nothing is below 0, so even black turns white.
    EXPECT_EQ(pageInMode(grey, ScanColourMode::BlackWhite, 0).pixel(0, 0), qRgb(255, 255, 255));
}
