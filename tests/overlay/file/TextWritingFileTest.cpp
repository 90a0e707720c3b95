// Vertical writing and character boxes in the overlay file: the face-name mark, the box block
// after the last section, the golden files, and what readers without them make of such files.
#include "FileBytes.h"
#include "SampleDocument.h"

#include "overlay/file/OverlayFile.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tw::overlay;
using namespace tw::overlay::file;
using namespace tw::overlay::file::test;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(TW_FIXTURES_DIR "/") + QLatin1String(name);
}

// The caption, position, font and size must stay as they are, since the encoded document is
// compared with the golden file byte for byte.
OverlayData verticalDocument()
{
    OverlayData d;
    TextItem item = textItem(QStringLiteral("東京都千代田区一ー二（本社）"), 2835, 1701);
    item.writing.vertical = true;
    d.texts = {item};
    d.rotations = {0};
    return d;
}

// Pairs a plain text with a boxed one, so the tests can tell whether the box values reach the
// right item. The seven boxes match the seven digits.
OverlayData boxedDocument()
{
    OverlayData d;
    TextItem mark = textItem(QStringLiteral("〒"), 1134, 1701);
    mark.fontName = QStringLiteral("ＭＳ ゴシック");
    TextItem code = textItem(QStringLiteral("1234567"), 1701, 1701);
    code.fontName = QStringLiteral("ＭＳ ゴシック");
    code.writing.pitchTenths = 50;
    code.writing.boxCount = 7;
    d.texts = {mark, code};
    d.rotations = {0, 0};
    return d;
}

// The sections of a current-layout file with texts only, as every reader reads them.
qsizetype sectionsEnd(const QByteArray& file)
{
    // Without the mark the whole size is returned. The first match counts, so the sample captions
    // must not contain these letters.
    return file.indexOf("TWLBOXES") < 0 ? file.size() : file.indexOf("TWLBOXES");
}

} // namespace

// The mark counts towards the stored length of the face name: one byte for "@" and nine for the
// face give 0x0A. The expected bytes contain zeros, so their length of 20 is passed explicitly;
// otherwise the string would end at the first zero.
TEST(OverlayFile, VerticalTextIsWrittenAsTheGoldenFileWithTheFaceNameMarked)
{
    const QByteArray golden = readAll(fixture("vertical-text.twl"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(encodeOverlay(verticalDocument()), golden);
    // "@ＭＳ 明朝": the mark, then the face in code page 932.
    EXPECT_TRUE(golden.contains(QByteArray("\x01\x00\x0A\x00\x00\x00\x00\x00\x00\x00@\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", 20)));

    const ReadResult read = readOverlayBytes(golden, QString());
    ASSERT_TRUE(read.complete);
    ASSERT_EQ(read.data.texts.size(), 1);
    // Reading takes the mark off again and turns it into the vertical flag, so the name can be
    // used as an ordinary face.
    EXPECT_EQ(read.data.texts[0].fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_TRUE(read.data.texts[0].writing.vertical);
    EXPECT_EQ(read.data, verticalDocument());
}

TEST(OverlayFile, BoxedTextIsWrittenAsTheGoldenFileWithABlockAfterTheLastSection)
{
    const QByteArray golden = readAll(fixture("boxed-text.twl"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(encodeOverlay(boxedDocument()), golden);
    const ReadResult read = readOverlayBytes(golden, QString());
    ASSERT_TRUE(read.complete);
    EXPECT_EQ(read.data, boxedDocument());
    EXPECT_EQ(read.data.texts[1].writing.pitchTenths, 50);
    EXPECT_EQ(read.data.texts[1].writing.boxCount, 7);
    EXPECT_FALSE(read.data.texts[0].writing.boxed());
}

TEST(OverlayFile, FilesWithoutVerticalOrBoxedTextsKeepTheirBytes)
{
    const QByteArray bytes = encodeOverlay(everyKindOfItem());
    // The block is left out when no text is boxed, which keeps such files identical to those
    // without the feature.
    EXPECT_FALSE(bytes.contains("TWLBOXES"));
    const OverlayData read = readOverlayBytes(bytes, QString()).data;
    EXPECT_EQ(read, everyKindOfItem());
    EXPECT_EQ(encodeOverlay(read), bytes);
}

TEST(OverlayFile, ReaderThatStopsAfterTheLastSectionOpensTheBoxedFileAsPlainText)
{
    // What a reader without the block sees: the same sections, the text unspaced.
    const QByteArray golden = readAll(fixture("boxed-text.twl"));
    ASSERT_FALSE(golden.isEmpty());
    const QByteArray sections = golden.first(sectionsEnd(golden));
    // Proves that a block was found and cut off. Without this check, a golden file lacking the
    // block would be compared whole.
    ASSERT_LT(sections.size(), golden.size());
    const ReadResult older = readOverlayBytes(sections, QString());
    ASSERT_TRUE(older.complete);
    OverlayData expected = boxedDocument();
    // The default writing is what remains of the boxed text once its block is gone; caption, font
    // and position come from the sections.
    expected.texts[1].writing = {};
    EXPECT_EQ(older.data, expected);
}

TEST(OverlayFile, VerticalAndBoxedTogetherSurviveSaveAndOpenWithEveryKindOfItem)
{
    OverlayData d = everyKindOfItem();
    // The mixture covers a vertical text with box values, a horizontal one with box values and a
    // vertical one without, while texts[1] stays plain between them.
    d.texts[0].writing = {true, 123, 9};
    d.texts[2].writing = {false, 1, 0};
    d.texts[3].writing.vertical = true;
    const QByteArray bytes = encodeOverlay(d);
    const ReadResult read = readOverlayBytes(bytes, QString());
    ASSERT_TRUE(read.complete);
    EXPECT_EQ(read.data, d);
}

// A named edit made in place on a fresh copy of the boxed golden file.
struct DamagedBlock {
    const char* name;
    std::function<void(QByteArray&)> damage;
};

class DamagedBoxBlock : public ::testing::TestWithParam<DamagedBlock> {};

TEST_P(DamagedBoxBlock, IsLeftUnreadLikeOtherBytesAfterTheLastSection)
{
    QByteArray bytes = readAll(fixture("boxed-text.twl"));
    ASSERT_FALSE(bytes.isEmpty());
    GetParam().damage(bytes);
    const ReadResult read = readOverlayBytes(bytes, QString());
    // Damage to the block does not make the read incomplete, because the sections before it are
    // intact. Both texts must be there, the second without its boxes.
    ASSERT_TRUE(read.complete);
    ASSERT_EQ(read.data.texts.size(), 2);
    EXPECT_EQ(read.data.texts[1].caption, QStringLiteral("1234567"));
    EXPECT_FALSE(read.data.texts[1].writing.boxed());
}

// The first case flips one bit in the last checksum byte, and the second removes the checksum and
// one byte before it. The third changes the text count, which follows the eight-letter mark, to 3
// in a file of two texts. The last replaces the block with eight other bytes and seven letters of
// the mark, so the mark is never complete.
INSTANTIATE_TEST_SUITE_P(
    OverlayFile, DamagedBoxBlock,
    ::testing::Values(
        DamagedBlock{"WrongChecksum", [](QByteArray& b) { b[b.size() - 1] = char(b[b.size() - 1] ^ 0x01); }},
        DamagedBlock{"CutShort", [](QByteArray& b) { b.chop(3); }},
        DamagedBlock{"OtherTextCount", [](QByteArray& b) { b[sectionsEnd(b) + 8] = 3; }},
        DamagedBlock{"LeftoverBytesOfAnOlderLongerFile",
                     [](QByteArray& b) {
                         b.truncate(sectionsEnd(b));
                         b.append(QByteArray("\x0B\x00\x00\x00\x64\x00\x00\x00TWLBOXE", 15));
                     }}),
    [](const ::testing::TestParamInfo<DamagedBlock>& info) { return std::string(info.param.name); });

TEST(OverlayFile, BlockEntryWithAPitchOutOfRangeIsPassedOver)
{
    OverlayData d = boxedDocument();
    // Gives the first text a valid pitch, so that entry 0 describes a boxed text before it is
    // spoiled.
    d.texts[0].writing.pitchTenths = 20;
    QByteArray bytes = encodeOverlay(d);
    // Entry 0's pitch becomes 0, and the checksum is made right again as a future writer would.
    const qsizetype block = sectionsEnd(bytes);
    // The pitch is a 16-bit number 14 bytes into the block, and both of its bytes are cleared.
    bytes[block + 14] = 0;
    bytes[block + 15] = 0;
    // The sum runs from the first letter of the mark up to the last two bytes, which hold the sum
    // itself, low byte first: 0x12AB would be stored as AB 12. With a stale sum the whole block
    // would be ignored and the pitch check never reached.
    const quint16 sum = qChecksum(QByteArrayView(bytes).sliced(block, bytes.size() - block - 2));
    bytes[bytes.size() - 2] = char(sum & 0xFF);
    bytes[bytes.size() - 1] = char(sum >> 8);
    const ReadResult read = readOverlayBytes(bytes, QString());
    EXPECT_FALSE(read.data.texts[0].writing.boxed());
    // The second text keeps its pitch, which shows that one bad entry is skipped without giving up
    // the rest of the block.
    EXPECT_EQ(read.data.texts[1].writing.pitchTenths, 50);
}

TEST(OverlayFile, OlderTextFileFaceWithTheMarkOpensVertical)
{
    const QByteArray file = QByteArray("\"VuviFile\",1\r\n\"縦\",\"@ＭＳ 明朝\",12,0,0,0,0,0,100,200\r\n");
    // The literal is UTF-8 in the source, so it is converted to code page 932 before being read.
    // The same entry point handles this text format and the binary one.
    const ReadResult read = readOverlayBytes(tw::platform::cp932::encode(QString::fromUtf8(file)), QString());
    ASSERT_EQ(read.data.texts.size(), 1);
    EXPECT_TRUE(read.data.texts[0].writing.vertical);
    EXPECT_EQ(read.data.texts[0].fontName, QStringLiteral("ＭＳ 明朝"));
}
