/*
 * Pins the binary overlay format by comparing encodeOverlay's output with bytes put together by
 * hand, and by feeding such bytes to readBinaryOverlay. The current layout is little-endian: an
 * Int16 of 10000 plus the text count, the texts, then figures, pictures and alphas, each section
 * led by its Int16 count. Figure rows also steer the later sections, because a picture or alpha
 * that no row refers to is written without pixels. Several tests calculate offsets from these
 * sizes, so a change to one section moves what they look at in the next.
 */
#include "FileBytes.h"
#include "SampleDocument.h"

#include "overlay/file/OverlayFile.h"
#include "overlay/file/PictureRecord.h"

#include <gtest/gtest.h>

using namespace tw::overlay;
using namespace tw::overlay::file;
using namespace tw::overlay::file::test;

namespace {

// "ＭＳ 明朝" in code page 932: Ｍ 82 6C, Ｓ 82 72, space, 明 96 BE, 朝 92 A9.
const QByteArray kMinchoCp932("\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", 9);

} // namespace

// The four Int16 values are 10000 + 0 texts, then zero figures, zero pictures and zero alphas.
TEST(OverlayFile, EmptyOverlayIsEightBytes)
{
    const QByteArray bytes = encodeOverlay(OverlayData{});
    EXPECT_EQ(bytes, QByteArray(Bytes().i16s({10000, 0, 0, 0})));
    EXPECT_EQ(bytes.size(), 8);
}

TEST(OverlayFile, TextItemIsWrittenFieldByField)
{
    OverlayData d;
    d.texts = {textItem(QStringLiteral("ABC"), 1000, 2000)};
    d.rotations = {0};
    // A string is an Int16 of 1, a UInt32 byte count, an Int32 of 0 and then the bytes. The count
    // is in encoded bytes, not characters: the five characters of the font name take 9 bytes, two
    // for each wide one and one for the space. The last value of the text, 1000, is rotation 0
    // with 1000 added.
    const QByteArray expected = Bytes()
                                    .i16(10001)
                                    .i16(1).u32(3).i32(0).raw("ABC")
                                    .i16(1).u32(9).i32(0).raw(kMinchoCp932)
                                    .i16s({12, 0, 0, 0, 0}).i32(0).i16s({1000, 2000, 1000})
                                    .i16s({0, 0, 0});
    EXPECT_EQ(encodeOverlay(d), expected);
}

// A set flag is stored as -1, in the order bold, italic, strikethrough, underline after the font
// size. Rotations get 1000 added: -90 first becomes 270 and is stored as 1270, while 400 still
// fits and is stored as 1400 without being reduced to 40.
TEST(OverlayFile, TextFieldsAreStoredRoundedAndClamped)
{
    OverlayData d;
    TextItem a = textItem(QStringLiteral("a"), 40000.0f, -50000.0f); // beyond Int16: clamped
    a.fontSize = 12.5f;                                               // halves to even: 12
    a.bold = true;
    a.color = 0x80C0FF;
    TextItem b = textItem(QStringLiteral("b"), 1000.5f, 1001.5f);     // 1000, 1002
    b.fontSize = 13.5f;                                               // 14
    b.underline = true;
    d.texts = {a, b};
    d.rotations = {-90, 400}; // −90 is kept as the same angle, 270
    const QByteArray font = Bytes().array(kMinchoCp932);
    const QByteArray expected = Bytes()
                                    .i16(10002)
                                    .array("a").raw(font).i16s({12, -1, 0, 0, 0}).i32(0x80C0FF).i16s({32767, -32768, 1270})
                                    .array("b").raw(font).i16s({14, 0, 0, 0, -1}).i32(0).i16s({1000, 1002, 1400})
                                    .i16s({0, 0, 0});
    EXPECT_EQ(encodeOverlay(d), expected);
}

TEST(OverlayFile, FigureRowsAreTenInt32InColumnOrder)
{
    OverlayData d;
    // The 70000 and the kind 77 must pass through unchanged: figure columns are full Int32 values,
    // so the 16-bit limit on text positions doesn't apply here.
    d.figures = {FigureRow{4, 100, 200, 300, 400, 2, 1, 12, 0, 0}, FigureRow{77, -1, 70000, 0, 0, 0, 0, 0, 8, 9}};
    const QByteArray expected = Bytes()
                                    .i16s({10000, 2})
                                    .i32(4).i32(100).i32(200).i32(300).i32(400).i32(2).i32(1).i32(12).i32(0).i32(0)
                                    .i32(77).i32(-1).i32(70000).i32(0).i32(0).i32(0).i32(0).i32(0).i32(8).i32(9)
                                    .i16s({0, 0});
    EXPECT_EQ(encodeOverlay(d), expected);
}

class RowWidthCase : public ::testing::TestWithParam<std::pair<int, int>> {};

// The width grows by 4 - width % 4, so a multiple of four still gets four extra pixels: 101
// becomes 104, but 104 becomes 108.
TEST_P(RowWidthCase, WidthIsRaisedToTheNextMultipleOfFourAboveIt)
{
    EXPECT_EQ(rowWidthFor(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(OverlayFile, RowWidthCase,
                         ::testing::Values(std::pair{1, 4}, std::pair{3, 4}, std::pair{4, 8}, std::pair{100, 104},
                                           std::pair{101, 104}, std::pair{103, 104}, std::pair{104, 108}));

TEST(OverlayFile, PictureRecordHoldsTopDownBgrRowsOfRowWidthPixels)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0x11, 0x22, 0x33));
    picture.setPixel(1, 0, qRgb(0x44, 0x55, 0x66));
    picture.setPixel(0, 1, qRgb(0x77, 0x88, 0x99));
    picture.setPixel(1, 1, qRgb(0xAA, 0xBB, 0xCC));
    OverlayData d;
    // Column 6 holds the picture index, here 0. Without this row the picture would be written with
    // zero sizes and no pixels.
    d.figures = {FigureRow{12, 0, 0, 30, 30, 0, 0, 0, 0, 0}};
    d.pictures = {picture};
    const QByteArray pad(6, '\0'); // pixels 2 and 3 of each 4-pixel row
    // The record is width 2, row width 4 and height 2, followed by an array header with the byte
    // count 4 * 2 * 3 = 24. Each row has 6 bytes of colour and 6 of padding.
    const QByteArray expected = Bytes()
                                    .i16s({10000, 1})
                                    .i32(12).i32(0).i32(0).i32(30).i32(30).i32(0).i32(0).i32(0).i32(0).i32(0)
                                    .i16(1).i32(2).i32(4).i32(2)
                                    .i16(1).u32(4 * 2 * 3).i32(0)
                                    .raw(QByteArray("\x33\x22\x11\x66\x55\x44", 6)).raw(pad)
                                    .raw(QByteArray("\x99\x88\x77\xCC\xBB\xAA", 6)).raw(pad)
                                    .i16(0);
    EXPECT_EQ(encodeOverlay(d), expected);
}

TEST(OverlayFile, PictureRowsHoldEveryPixelInBlueGreenRedOrder)
{
    // Widths 1 to 9 cover each remainder of the division by 4, including 4 and 8, where a full
    // four pixels of padding are added.
    for (int width = 1; width <= 9; ++width) {
        const QImage picture = patternPicture(width, 3, quint32(width));
        OverlayData d;
        d.figures = {FigureRow{12, 0, 0, 10, 10, 0, 0, 0, 0, 0}};
        d.pictures = {picture};
        const int rowWidth = width + 4 - width % 4;
        QByteArray rows;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < rowWidth; ++x) {
                // Columns past the picture's own width are padding and must be zero bytes.
                const QRgb p = x < width ? picture.pixel(x, y) : 0;
                rows.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
            }
        }
        const QByteArray bytes = encodeOverlay(d);
        // The terms are the first Int16, the figure count, one row of ten Int32, the picture
        // count, the three sizes and the 10-byte array header, so the pixels start at byte 68.
        const qsizetype pixels = 2 + 2 + 40 + 2 + 12 + 10;
        EXPECT_EQ(bytes.mid(pixels, rows.size()), rows) << "width " << width;
        // The reader has to drop the padding again to get an equal picture. If none was read,
        // value(0) gives a null image and the check fails without an access outside the list.
        EXPECT_EQ(readBinaryOverlay(bytes).data.pictures.value(0), picture) << "width " << width;
    }
}

TEST(OverlayFile, PictureOfWidth104IsStoredWithRowWidth108)
{
    OverlayData d;
    d.figures = {FigureRow{12, 0, 0, 1560, 75, 0, 0, 0, 0, 0}};
    d.pictures = {patternPicture(104, 5, 7)};
    const QByteArray bytes = encodeOverlay(d);
    const qsizetype record = 2 + 2 + 40 + 2; // first Int16, FigureCount, one row, PictureCount
    // A record has 22 bytes before its pixels: 12 for the sizes and 10 for the array header. The
    // check must stop the test here, since the reads below would otherwise run past the end of a
    // short result.
    ASSERT_GE(bytes.size(), record + 22);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + record), 104);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + record + 4), 108);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + record + 8), 5);
    // The byte count is at 14 because the 12 bytes of sizes and the Int16 that opens the array
    // header come first.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + record + 14), 108u * 5 * 3);
    // The final 2 bytes are the alpha count, so nothing else may follow the 1620 bytes of pixels.
    EXPECT_EQ(bytes.size(), record + 22 + 108 * 5 * 3 + 2);
}

TEST(OverlayFile, EntriesNoRowRefersToAreWrittenWithZeroSizes)
{
    OverlayData d;
    // The first row has 0 in column 6, but kind 4 draws no picture, so it doesn't count as a
    // reference to picture 0. The kind 12 row refers to picture 1, the only one to be stored with
    // pixels.
    d.figures = {FigureRow{4, 0, 0, 10, 10, 1, 0, 0, 0, 0}, FigureRow{12, 0, 0, 45, 45, 0, 1, 0, 0, 0}};
    d.pictures = {patternPicture(3, 3, 1), patternPicture(3, 3, 2), patternPicture(3, 3, 3)};
    d.alphas = {patternPicture(2, 2, 4)};
    // An unused entry takes 14 bytes: three zero sizes and an Int16 of 0 in place of the array,
    // with no byte count after it.
    const QByteArray empty = Bytes().i32(0).i32(0).i32(0).i16(0);
    const QByteArray bytes = encodeOverlay(d);

    const qsizetype pictures = 2 + 2 + 2 * 40;
    EXPECT_EQ(bytes.mid(pictures, 2), QByteArray(Bytes().i16(3)));
    EXPECT_EQ(bytes.mid(pictures + 2, empty.size()), empty); // picture 0: no row
    // Width 3 is stored as 4 pixels per row, so the full record takes 12 + 10 + 36 = 58 bytes and
    // picture 2 starts at byte 84 + 2 + 14 + 58 = 158.
    const qsizetype picture1 = 12 + 10 + 4 * 3 * 3;
    const qsizetype picture2 = pictures + 2 + empty.size() + picture1;
    EXPECT_EQ(bytes.mid(picture2, empty.size()), empty);
    EXPECT_EQ(bytes.mid(picture2 + empty.size()), QByteArray(Bytes().i16(1).raw(empty))); // the alpha: no kind-51 row

    // Unused entries come back as null images and are not left out. Otherwise picture 1 would move
    // to index 0 and the figure row would point at the wrong one.
    const ReadResult back = readBinaryOverlay(bytes);
    ASSERT_TRUE(back.complete);
    ASSERT_EQ(back.data.pictures.size(), 3);
    EXPECT_TRUE(back.data.pictures[0].isNull());
    EXPECT_EQ(back.data.pictures[1], d.pictures[1]);
    EXPECT_TRUE(back.data.pictures[2].isNull());
    ASSERT_EQ(back.data.alphas.size(), 1);
    EXPECT_TRUE(back.data.alphas[0].isNull());
}

TEST(OverlayFile, EveryKindOfItemSurvivesWriteAndRead)
{
    // The lists are compared for equality, so the sample may only hold values the format keeps
    // exactly: a position of 1000.5 or a picture no row refers to would come back changed.
    const OverlayData d = everyKindOfItem();
    const ReadResult back = readBinaryOverlay(encodeOverlay(d));
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.format, OverlayFormat::Current);
    EXPECT_EQ(back.data.texts, d.texts);
    EXPECT_EQ(back.data.rotations, d.rotations);
    EXPECT_EQ(back.data.figures, d.figures);
    EXPECT_EQ(back.data.pictures, d.pictures);
    EXPECT_EQ(back.data.alphas, d.alphas);
}

TEST(OverlayFile, PicturesOfOtherFormatsAreWrittenAsTheirColours)
{
    QImage argb(3, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 20, 30, 255));
    // The colour under a fully transparent pixel is stored as it is, neither blackened nor
    // blended, so 40, 50, 60 must come back.
    argb.setPixel(1, 0, qRgba(40, 50, 60, 0)); // alpha is not part of the record
    argb.setPixel(2, 0, qRgba(70, 80, 90, 128));
    QImage rgb888 = patternPicture(4, 2, 9).convertToFormat(QImage::Format_RGB888);
    OverlayData d;
    d.figures = {FigureRow{12, 0, 0, 1, 1, 0, 0, 0, 0, 0}, FigureRow{12, 0, 0, 1, 1, 0, 1, 0, 0, 0}};
    d.pictures = {argb, rgb888};
    const ReadResult back = readBinaryOverlay(encodeOverlay(d));
    ASSERT_EQ(back.data.pictures.size(), 2);
    const QImage& a = back.data.pictures[0];
    EXPECT_EQ(a.format(), QImage::Format_RGB32);
    EXPECT_EQ(a.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(a.pixel(1, 0), qRgb(40, 50, 60));
    EXPECT_EQ(a.pixel(2, 0), qRgb(70, 80, 90));
    // Pictures are read as RGB32, so the source is converted to that format before the comparison.
    EXPECT_EQ(back.data.pictures[1], rgb888.convertToFormat(QImage::Format_RGB32));
}

TEST(OverlayFile, FileWithFirstValue3IsReadInTheEarlierLayout)
{
    const QByteArray font = Bytes().array(kMinchoCp932);
    // Here the first value is the plain text count, without the 10000. Figure rows are eight Int16
    // values, not ten Int32, while the text and picture records have the same form as in the
    // current layout.
    const QByteArray bytes = Bytes()
                                 .i16(3)
                                 .array("one").raw(font).i16s({12, 0, 0, 0, 0}).i32(0).i16s({100, 200, 0})
                                 .array("two").raw(font).i16s({10, -1, -1, 0, 0}).i32(255).i16s({300, 400, 2})
                                 .array("three").raw(font).i16s({14, 0, 0, -1, -1}).i32(0xFF00).i16s({500, 600, 1090})
                                 .i16(2)
                                 .i16s({4, 100, 200, 300, 400, 2, 1, 3})
                                 .i16s({12, 1000, 1000, -1, 32767, 0, 0, -5})
                                 .i16(1)
                                 .i32(2).i32(4).i32(1).i16(1).u32(12).i32(0)
                                 .raw(QByteArray("\x01\x02\x03\x04\x05\x06", 6)).raw(QByteArray(6, '\0'))
                                 // An alpha section would follow in the current layout; here it is not read.
                                 .i16(5);
    const ReadResult r = readBinaryOverlay(bytes);
    // The Int16 left over after the pictures doesn't make the result incomplete.
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.format, OverlayFormat::Earlier);
    ASSERT_EQ(r.data.texts.size(), 3);
    EXPECT_EQ(r.data.texts[1].caption, QStringLiteral("two"));
    EXPECT_EQ(r.data.texts[1].fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_TRUE(r.data.texts[1].bold);
    EXPECT_TRUE(r.data.texts[1].italic);
    EXPECT_FALSE(r.data.texts[1].underline);
    EXPECT_EQ(r.data.texts[1].color, 255u);
    EXPECT_EQ(r.data.texts[2].left, 500.0f);
    EXPECT_EQ(r.data.texts[2].top, 600.0f);
    EXPECT_TRUE(r.data.texts[2].strikethrough);
    // One file may mix both ways of storing an angle: 2 is a code for 180, and 1090 is 90 with
    // 1000 added.
    EXPECT_EQ(r.data.rotations, (QList<qint16>{0, 180, 90}));
    // The two columns the earlier rows lack are filled with 0, and negative values such as -1 and
    // -5 keep their sign when widened to Int32.
    EXPECT_EQ(r.data.figures, (QList<FigureRow>{FigureRow{4, 100, 200, 300, 400, 2, 1, 3, 0, 0},
                                                FigureRow{12, 1000, 1000, -1, 32767, 0, 0, -5, 0, 0}}));
    ASSERT_EQ(r.data.pictures.size(), 1);
    EXPECT_EQ(r.data.pictures[0].size(), QSize(2, 1));
    EXPECT_EQ(r.data.pictures[0].pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(r.data.pictures[0].pixel(1, 0), qRgb(6, 5, 4));
    EXPECT_TRUE(r.data.alphas.isEmpty());
}

struct StoredRotationCase {
    qint16 stored;
    qint16 degrees;
};

class StoredRotation : public ::testing::TestWithParam<StoredRotationCase> {};

// Values from 1000 up are degrees plus 1000, so 1001 means 1. Below that, 1, 2 and 3 are codes for
// 270, 180 and 90, and 45 is taken as plain degrees. The added 1000 is what lets an angle of 1
// degree be told from code 1.
TEST_P(StoredRotation, OpensAsTheAngleItMeans)
{
    const QByteArray bytes = Bytes()
                                 .i16(10001)
                                 .textRecord("x", "Arial", 12, 0, 0, 0, 0, 0, 10, 20, GetParam().stored)
                                 .i16s({0, 0, 0});
    const ReadResult r = readBinaryOverlay(bytes);
    ASSERT_EQ(r.data.rotations.size(), 1);
    EXPECT_EQ(r.data.rotations[0], GetParam().degrees);
}

INSTANTIATE_TEST_SUITE_P(OverlayFile, StoredRotation,
                         ::testing::Values(StoredRotationCase{2, 180}, StoredRotationCase{1270, 270},
                                           StoredRotationCase{1, 270}, StoredRotationCase{3, 90},
                                           StoredRotationCase{0, 0}, StoredRotationCase{1000, 0},
                                           StoredRotationCase{1001, 1}, StoredRotationCase{1359, 359},
                                           StoredRotationCase{45, 45}));

TEST(OverlayFile, AnglesOutsideTheStorableRangeKeepTheirDirection)
{
    EXPECT_EQ(storedRotation(0), 1000);
    EXPECT_EQ(storedRotation(90), 1090);
    EXPECT_EQ(storedRotation(359), 1359);
    EXPECT_EQ(storedRotation(-90), 1270);
    EXPECT_EQ(storedRotation(-360), 1000);
    // 31767 + 1000 is exactly the largest Int16. One degree more would overflow, so the angle is
    // first reduced to 31768 % 360 = 88 and stored as 1088.
    EXPECT_EQ(storedRotation(31767), 32767);
    EXPECT_EQ(storedRotation(31768), 1000 + 31768 % 360);
}

// The text count shares the first Int16 with the 10000, which leaves room for 32767 - 10000 =
// 22767 texts. With one more the sum would no longer fit, so encodeOverlay returns no bytes and
// reasonNotWritable gives the reason.
TEST(OverlayFile, TooManyTextsAreRefusedRatherThanWrittenWrong)
{
    OverlayData d;
    d.texts = QList<TextItem>(kMaxTextCount + 1, textItem(QStringLiteral("x"), 0, 0));
    EXPECT_TRUE(reasonNotWritable(d).has_value());
    EXPECT_TRUE(encodeOverlay(d).isEmpty());
    d.texts.resize(kMaxTextCount);
    EXPECT_FALSE(reasonNotWritable(d).has_value());
    // A full list still has to be written, with the first value at its upper limit.
    EXPECT_EQ(qFromLittleEndian<qint16>(encodeOverlay(d).constData()), 32767);
}
