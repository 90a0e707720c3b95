/*
 * Feeds cut, empty, damaged and very large input to the overlay reader and checks that it keeps
 * the whole records before the trouble and reports whether it reached the end. Byte strings go
 * straight to readBinaryOverlay, while readOverlayFile is given real paths, so opening and reading
 * in pieces are tested as well. A good document encoded by encodeOverlay, or bytes built field by
 * field, supplies the input.
 */
#include "FileBytes.h"
#include "SampleDocument.h"
#include "common/NotAFile.h"
#include "common/TestSupport.h"

#include "overlay/file/OverlayFile.h"

#include <gtest/gtest.h>

using namespace tw::overlay;
using namespace tw::overlay::file;
using namespace tw::overlay::file::test;

namespace {

// Checks that `part` holds whole leading records of `whole`, in order.
void expectLeadingRecords(const OverlayData& part, const OverlayData& whole)
{
    // The size checks must be fatal, because the indexing and first() below need a count within
    // the whole document. A failure here leaves this helper but not the calling test.
    ASSERT_LE(part.texts.size(), whole.texts.size());
    for (qsizetype i = 0; i < part.texts.size(); ++i) {
        EXPECT_EQ(part.texts[i], whole.texts[i]);
        EXPECT_EQ(part.rotations[i], whole.rotations[i]);
    }
    ASSERT_LE(part.figures.size(), whole.figures.size());
    EXPECT_EQ(part.figures, whole.figures.first(part.figures.size()));
    ASSERT_LE(part.pictures.size(), whole.pictures.size());
    EXPECT_EQ(part.pictures, whole.pictures.first(part.pictures.size()));
    ASSERT_LE(part.alphas.size(), whole.alphas.size());
    EXPECT_EQ(part.alphas, whole.alphas.first(part.alphas.size()));
}

} // namespace

TEST(OverlayFile, EveryTruncationReadsTheWholeRecordsBeforeTheCut)
{
    OverlayData d = everyKindOfItem();
    const QByteArray bytes = encodeOverlay(d);
    // Tries each length from 0 to one byte short of the end, so cuts fall between records as well
    // as inside counts, strings and pixel rows.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        const ReadResult r = readBinaryOverlay(QByteArrayView(bytes).first(length));
        ASSERT_FALSE(r.complete) << length;
        expectLeadingRecords(r.data, d);
        // A fatal failure inside the helper does not end this loop, so it is tested here, and the
        // message names the length that failed.
        if (HasFatalFailure())
            FAIL() << "at length " << length;
    }
    EXPECT_TRUE(readBinaryOverlay(bytes).complete);
}

TEST(OverlayFile, MissingOrEmptyFileReadsAsEmpty)
{
    tw::test::IsolatedEnvironment env;
    const ReadResult missing = readOverlayFile(env.path() + "/none.twl");
    // Both flags are false for a path that does not exist, which tells it apart from a pipe or
    // device, where notAFile is true.
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(missing.notAFile);
    EXPECT_EQ(missing.data, OverlayData{});

    ASSERT_TRUE(writeAll(env.path() + "/empty.twl", {}));
    const ReadResult empty = readOverlayFile(env.path() + "/empty.twl");
    EXPECT_TRUE(empty.opened);
    // Zero bytes open normally but lack even the first count, so the read is not complete.
    EXPECT_FALSE(empty.complete);
    EXPECT_EQ(empty.data, OverlayData{});
}

// /dev/zero says it holds nothing and was read without end; a pipe nobody writes to was waited on
// for ever. Neither is opened; a file that says it holds nothing is read up to 4 MiB.
TEST(OverlayFile, APipeADeviceOrAFolderIsNotOpened)
{
    QTemporaryDir dir;
    for (const QString& path : tw::test::pathsThatAreNoFile(dir, QStringLiteral("a.twl"))) {
        const ReadResult read = tw::test::withoutWaiting([&] { return readOverlayFile(path); }, {path});
        EXPECT_FALSE(read.opened) << path.toStdString();
        EXPECT_TRUE(read.notAFile) << path.toStdString();
        EXPECT_EQ(read.data, OverlayData{});
    }
    // The kernel reports size 0 for this file although reading it yields text, so a reported size
    // of zero must not be taken as a reason to refuse it.
    const ReadResult proc = readOverlayFile(QStringLiteral("/proc/self/status"));
    EXPECT_TRUE(proc.opened);
    EXPECT_FALSE(proc.notAFile);
}

// One damaged input and what must be left of it. A case can be complete despite odd values, as
// when a negative count stands for an empty section.
struct DamagedCase {
    const char* name;
    QByteArray bytes;
    int texts;    // records expected after the read
    int figures;
    int pictures;
    bool complete;
};

// Makes a failing case print its name rather than a dump of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, StopsWithWhatWasReadSoFar)
{
    const DamagedCase& c = GetParam();
    const ReadResult r = readBinaryOverlay(c.bytes);
    EXPECT_EQ(r.data.texts.size(), c.texts);
    // Rotations must match the texts in number even when the read stops inside a text record.
    EXPECT_EQ(r.data.rotations.size(), c.texts);
    EXPECT_EQ(r.data.figures.size(), c.figures);
    EXPECT_EQ(r.data.pictures.size(), c.pictures);
    EXPECT_EQ(r.complete, c.complete);
}

namespace {

QByteArray goodText() { return Bytes().textRecord("ok", "Arial", 12, 0, 0, 0, 0, 0, 1, 2, 1000); }
// A figure count of 1 followed by a row of ten 32-bit numbers. A case that needs another count
// drops the first two bytes with mid(2).
QByteArray oneRow() { return Bytes().i16(1).i32(4).i32(0).i32(0).i32(9).i32(9).i32(1).i32(0).i32(0).i32(0).i32(0); }

// The first number is 10000 plus the text count, so 10002 promises two texts and 32767 promises
// 22767. The smaller value -3 leads to the earlier layout, whose figure row is eight 16-bit
// numbers. Then come figures, pictures and alphas, each section with its own count. A picture is
// width, row width, height and a byte array: 10, 12, 10 with 5 bytes is too short, and 8, 4, 1 has
// a row narrower than the picture. A picture of 0, 0, 0 with a dimension count of 0 is a whole,
// empty record and is counted.
std::vector<DamagedCase> damagedCases()
{
    return {
        {"ArrayLongerThanTheFile", Bytes().i16(10002).raw(goodText()).i16(1).u32(0xFFFFFFFF).i32(0).raw("abc"), 1, 0, 0,
         false},
        {"ArrayWithTwoDimensions", Bytes().i16(10001).i16(2).u32(1).i32(0).u32(1).i32(0).raw("ab"), 0, 0, 0, false},
        {"ArrayWithNegativeDimensions", Bytes().i16(10001).i16(-1).raw(QByteArray(64, 'x')), 0, 0, 0, false},
        {"NegativeCountsHaveNoRecords", Bytes().i16(10001).raw(goodText()).i16(-5).i16(-1).i16(-32768), 1, 0, 0, true},
        {"NegativeTextCountOfTheEarlierLayout", Bytes().i16s({-3, 1}).i16s({4, 0, 0, 9, 9, 1, 0, 0}).i16(0), 0, 1, 0, true},
        {"PictureLargerThanItsBytes",
         Bytes().i16(10001).raw(goodText()).raw(oneRow()).i16(1).i32(10).i32(12).i32(10).i16(1).u32(5).i32(0).raw("12345"),
         1, 1, 0, false},
        {"PictureOfHugeSizeWithFewBytes",
         Bytes().i16(10000).raw(oneRow()).i16(2).i32(0).i32(0).i32(0).i16(0)
             .i32(2000000000).i32(2000000004).i32(2000000000).i16(1).u32(12).i32(0).raw(QByteArray(12, 'p')),
         0, 1, 1, false},
        {"PictureRowNarrowerThanThePicture",
         Bytes().i16(10000).i16(0).i16(1).i32(8).i32(4).i32(1).i16(1).u32(12).i32(0).raw(QByteArray(12, 'p')), 0, 0, 0,
         false},
        {"PictureOfNegativeHeight",
         Bytes().i16(10000).i16(0).i16(1).i32(4).i32(8).i32(-1).i16(1).u32(0).i32(0), 0, 0, 0, false},
        {"PictureCountBeyondTheRecords", Bytes().i16(10000).i16(0).i16(32767).i32(0).i32(0).i32(0).i16(0), 0, 0, 1, false},
        {"FigureCountBeyondTheRows", Bytes().i16(10000).i16(32767).raw(oneRow().mid(2)), 0, 1, 0, false},
        {"TextCountBeyondTheRecords", Bytes().i16(32767).raw(goodText()), 1, 0, 0, false},
        {"BytesAfterTheLastSectionAreIgnored", Bytes().i16s({10000, 0, 0, 0}).raw("trailing"), 0, 0, 0, true},
    };
}

} // namespace

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(OverlayFile, DamagedFile, ::testing::ValuesIn(damagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(OverlayFile, LargeFileReadsLikeTheSameBytesInMemory)
{
    OverlayData d = everyKindOfItem();
    d.pictures[0] = patternPicture(2000, 1100, 21); // about 6.6 MB of rows: read piece by piece
    const QByteArray bytes = encodeOverlay(d);
    // Makes sure the file is over 4 MiB; a smaller one would not test reading in pieces.
    ASSERT_GT(bytes.size(), 4 << 20);
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/large.twl";
    ASSERT_TRUE(writeAll(path, bytes));

    const ReadResult fromFile = readOverlayFile(path);
    EXPECT_TRUE(fromFile.complete);
    EXPECT_EQ(fromFile.data, d);

    // Cut inside the large picture: the records before it stay, the read ends there.
    const qsizetype cut = bytes.size() - 1024 * 1024;
    // The records after picture 0 take far less than 1 MiB, so removing that much from the end
    // lands inside it. The rest must still exceed 4 MiB to be read in pieces.
    ASSERT_GT(cut, 4 << 20);
    ASSERT_TRUE(writeAll(path, bytes.first(cut)));
    const ReadResult cutFile = readOverlayFile(path);
    const ReadResult cutMemory = readBinaryOverlay(QByteArrayView(bytes).first(cut));
    EXPECT_FALSE(cutFile.complete);
    // File and memory must stop at the same record, whatever the piece boundaries are.
    EXPECT_EQ(cutFile.data, cutMemory.data);
    EXPECT_EQ(cutFile.data.texts, d.texts);
    EXPECT_EQ(cutFile.data.figures, d.figures);
    // The cut picture is the first in its section, so none is left, while texts and figures come
    // earlier in the file and survive.
    EXPECT_TRUE(cutFile.data.pictures.isEmpty());
}
