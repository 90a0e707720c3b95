// The 64-byte scan record: each field by image mode, the picture and seal scans' bytes 44-59, the
// retry, and what the record asks of the scanner.
#include "formimage/ScanRecord.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tw::formimage;
using tw::scan::ScanColourMode;

namespace {

// fromHex skips characters that are not hex digits, so a slip in a table gives a shorter array and
// no error. The length check in record() catches it.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The 64 bytes as 16 groups of four, for readable expectations.
QByteArray record(std::initializer_list<const char*> groups)
{
    QByteArray out;
    for (const char* g : groups)
        out += hex(g);
    // record() returns a value, so a gtest ASSERT cannot be used here. qFatal stops the whole run
    // instead of letting a wrong table pass as an expectation.
    if (out.size() != ScanRecord::kSize) // a mistyped table, made before any test runs
        qFatal("a record of %d bytes", int(out.size()));
    return out;
}

// The tone values for grey (61, −5) and colour (70, 12) differ, so a filled record shows which
// pair the mode picked. Only the mode and the extended flag vary between calls, and tests
// overwrite single fields when they need other values.
ScanSettings settings(qint16 pixType, bool extended = false)
{
    ScanSettings s;
    s.scannerName = QStringLiteral("test:1");
    s.threshold = 100;
    s.brightGrey = 61;
    s.contrastGrey = -5;
    s.brightColour = 70;
    s.contrastColour = 12;
    s.pixType = pixType;
    s.extended = extended;
    return s;
}

// A record full of 0xAA, to show which bytes a fill leaves alone.
ScanRecord stained() { return ScanRecord::fromBytes(QByteArray(ScanRecord::kSize, '\xAA')); }

} // namespace

// One row of the mode table. In the row with `extended` set and `fromEditor` clear, the resolution
// becomes 600 and the kind 2; the other rows give 300 and 1. `expected` holds all 64 bytes, with
// aa wherever the fill must not write.
struct ModeCase {
    const char* name;
    qint16 pixType;
    bool extended;
    bool fromEditor;
    QByteArray expected;
};

class ScanRecordModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScanRecordModes, AFormScanWritesTheFieldsOfItsMode)
{
    const ModeCase& c = GetParam();
    // Starting from 0xAA and not from zeros makes a written zero differ from an untouched byte. In
    // the Grey row, group 11 reads 0000aaaa: two bytes written as 0, two left alone.
    ScanRecord r = stained();
    r.fillForFormScan(settings(c.pixType, c.extended), c.fromEditor);
    // Both sides are compared as spaced hex text, so a failure prints the bytes in readable form.
    EXPECT_EQ(r.bytes().toHex(' ').toStdString(), c.expected.toHex(' ').toStdString());
    // The name is kept beside the 64 bytes, not in them: no expected row has room for it, yet the
    // fill must still set it.
    EXPECT_EQ(r.scannerName(), QStringLiteral("test:1"));
}

// 21.0f = 00 00 a8 41, 29.7f = 9a 99 ed 41, 2.2f = cd cc 0c 40; 300 = 2c 01, 600 = 58 02.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanRecordModes,
    ::testing::Values(
        ModeCase{"BlackAndWhite", 0, false, true,
                 // only the threshold (100) of the mode's own fields
                 record({"0000aaaa", "00000000", "00000000", "0000a841", "9a99ed41", "2c010000", "aaaaaaaa", "aaaaaaaa",
                         "aaaaaaaa", "aaaa6400", "aaaaaaaa", "01000000", "0000aaaa", "00000000", "01000100", "aaaaaaaa"})},
        ModeCase{"Grey", 1, false, true,
                 // bits 8, brightness 61, contrast −5 + 300 = 295 (27 01), gamma, 255, threshold kept, 0
                 record({"0100aaaa", "00000000", "00000000", "0000a841", "9a99ed41", "2c010000", "08003d00", "2701aaaa",
                         "cdcc0c40", "ff00aaaa", "0000aaaa", "01000000", "0000aaaa", "00000000", "01000100", "aaaaaaaa"})},
        ModeCase{"ColourFromTheCopierAt600", 2, true, false,
                 // bits kept, brightness 70, contrast 12 + 300 = 312 (38 01); kind 2
                 record({"0200aaaa", "00000000", "00000000", "0000a841", "9a99ed41", "58020000", "aaaa4600", "3801aaaa",
                         "cdcc0c40", "ff00aaaa", "0000aaaa", "01000000", "0000aaaa", "00000000", "02000100", "aaaaaaaa"})},
        ModeCase{"UnknownModeWritesOnlyTheCommonFields", 5, false, true,
                 record({"0500aaaa", "00000000", "00000000", "0000a841", "9a99ed41", "2c010000", "aaaaaaaa", "aaaaaaaa",
                         "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "01000000", "0000aaaa", "00000000", "01000100", "aaaaaaaa"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanRecord, StartsAllZero)
{
    EXPECT_EQ(ScanRecord().bytes(), QByteArray(64, '\0'));
    EXPECT_TRUE(ScanRecord().scannerName().isEmpty());
}

TEST(ScanRecord, ASealScanRightAfterStartIsZeroButBytes44To59)
{
    ScanRecord r;
    r.fillForPictureScan(settings(2));
    QByteArray expected(64, '\0');
    // The groups are bytes 44-47, 48-49, 50-51, 52-55, 56-57 and 58-59. Bytes 50-51 are not
    // written by the fill; they read 0 here only because the record started at zero.
    expected.replace(44, 16, hex("01000000" "0000" "0000" "00000000" "0100" "0100"));
    EXPECT_EQ(r.bytes().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    EXPECT_EQ(r.scannerName(), QStringLiteral("test:1"));
}

TEST(ScanRecord, APictureScanAfterAFormScanKeepsBytes0To43)
{
    ScanRecord r;
    r.fillForFormScan(settings(2, true), false);
    const QByteArray before = r.bytes();
    // The record must hold kind 2 beforehand; otherwise the kind 1 expected at bytes 56-57 below
    // would not prove that the picture scan wrote it.
    ASSERT_EQ(r.int16At(ScanRecord::Kind), 2);

    // These settings differ from the form scan's in mode, resolution flag and name, so any of them
    // leaking into bytes 0-43 would show. Only the name is expected to change.
    ScanSettings other = settings(1);
    other.scannerName = QStringLiteral("test:0");
    r.fillForPictureScan(other);
    EXPECT_EQ(r.bytes().left(44), before.left(44));
    EXPECT_EQ(r.bytes().mid(44, 16).toHex(' ').toStdString(), hex("01000000000000000000000001000100").toHex(' ').toStdString());
    EXPECT_EQ(r.bytes().mid(60), before.mid(60));
    EXPECT_EQ(r.scannerName(), QStringLiteral("test:0"));
}

TEST(ScanRecord, ThePictureScanLeavesTheUnwrittenBytesAlone)
{
    ScanRecord r = stained();
    r.fillForPictureScan(settings(1));
    const QByteArray b = r.bytes();
    EXPECT_EQ(b.left(44), QByteArray(44, '\xAA'));
    // Bytes 50-51 are a gap inside the range the picture scan fills, and 60-63 follow it. A fill
    // that cleared 44-59 as one block would fail here.
    EXPECT_EQ(b.mid(50, 2), QByteArray(2, '\xAA'));
    EXPECT_EQ(b.mid(60), QByteArray(4, '\xAA'));
}

TEST(ScanRecord, TheRetryMarksKindOneWithOnePageAndNoDialog)
{
    ScanRecord r = stained();
    r.fillForFormScan(settings(2), false);
    const QByteArray first = r.bytes();
    r.prepareRetry();
    // The expectation is the first record with only bytes 44-49 and 56-57 replaced, so mode,
    // resolution, size and tones must survive the retry. A form scan already writes 44-49 this
    // way; the kind at 56 is what tells a retry apart.
    QByteArray expected = first;
    expected.replace(44, 6, hex("010000000000"));
    expected.replace(56, 2, hex("0100"));
    EXPECT_EQ(r.bytes().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    EXPECT_EQ(scanRequestFor(r).checkListed, true) << "the retry looks the source up";
}

TEST(ScanRecord, ALaterModeKeepsTheFieldsItDoesNotWrite)
{
    ScanRecord r;
    // The order matters: grey first writes bits 8 and brightness 61, then black and white writes
    // its mode and threshold and leaves those two standing. Code that reads the record must
    // therefore go by the mode, not by which fields are non-zero.
    r.fillForFormScan(settings(1), true);
    r.fillForFormScan(settings(0), true);
    EXPECT_EQ(r.int16At(ScanRecord::PixType), 0);
    EXPECT_EQ(r.int16At(ScanRecord::BitsPerPixel), 8) << "from the grey scan";
    EXPECT_EQ(r.int16At(ScanRecord::Brightness), 61);
    EXPECT_EQ(r.int16At(ScanRecord::Threshold), 100);
    EXPECT_FLOAT_EQ(r.floatAt(ScanRecord::Gamma), 2.2f);
}

// The sum is stored without clamping: 33000 − 65536 = −32536.
TEST(ScanRecord, TheContrastOffsetWrapsAt16Bits)
{
    ScanSettings s = settings(1);
    s.contrastGrey = 32700; // + 300 = 33000, which a 16-bit field holds as −32536
    ScanRecord r;
    r.fillForFormScan(s, true);
    EXPECT_EQ(r.int16At(ScanRecord::Contrast), -32536);
}

TEST(ScanRecord, ARecordFromBytesIsPaddedOrCut)
{
    // Two bytes gain 62 zeros and 70 bytes lose their last six, so a record has 64 bytes whatever
    // length it is made from.
    EXPECT_EQ(ScanRecord::fromBytes(hex("0102")).bytes(), hex("0102") + QByteArray(62, '\0'));
    EXPECT_EQ(ScanRecord::fromBytes(QByteArray(70, '\x05')).bytes(), QByteArray(64, '\x05'));
}

TEST(ScanRequestFromRecord, AGreyEditorScan)
{
    ScanRecord r;
    ScanSettings s = settings(1);
    s.brightGrey = 60;
    s.contrastGrey = 0;
    r.fillForFormScan(s, true);
    const auto q = scanRequestFor(r);
    EXPECT_EQ(q.deviceName, QStringLiteral("test:1"));
    EXPECT_EQ(q.mode, ScanColourMode::Grey);
    EXPECT_EQ(q.dpi, 300);
    // The record holds centimetres as 32-bit floats, and 29.7 has no exact float value. Times ten
    // it is only close to 297, hence the tolerance.
    EXPECT_NEAR(q.widthMm, 210.0, 1e-4);
    EXPECT_NEAR(q.heightMm, 297.0, 1e-4);
    EXPECT_EQ(q.depth, 8);
    // A neutral tone becomes an empty optional, not 0.0, so the request can tell "leave it to the
    // device" from a set value.
    EXPECT_FALSE(q.brightness.has_value()) << "60 is the device's neutral value";
    EXPECT_FALSE(q.contrast.has_value()) << "0 + 300 is neutral";
    EXPECT_TRUE(q.checkListed);
}

TEST(ScanRequestFromRecord, AColourCopierScanAt600WithToneSettings)
{
    ScanRecord r;
    ScanSettings s = settings(2, true);
    // With 60 as neutral, 90 gives (90 − 60) / 60 = 0.5. The contrast is stored as −300 + 300 = 0,
    // and against the neutral 300 that gives (0 − 300) / 300 = −1.0.
    s.brightColour = 90;     // half way to the brightest
    s.contrastColour = -300; // the lowest contrast
    r.fillForFormScan(s, false);
    const auto q = scanRequestFor(r);
    EXPECT_EQ(q.mode, ScanColourMode::Colour);
    EXPECT_EQ(q.dpi, 600);
    ASSERT_TRUE(q.brightness.has_value());
    EXPECT_DOUBLE_EQ(*q.brightness, 0.5);
    ASSERT_TRUE(q.contrast.has_value());
    EXPECT_DOUBLE_EQ(*q.contrast, -1.0);
    EXPECT_FALSE(q.checkListed) << "the copier's first try opens the stored source directly";

    s.brightColour = 1000; // beyond the scale: the device's brightest
    r.fillForFormScan(s, false);
    EXPECT_DOUBLE_EQ(*scanRequestFor(r).brightness, 1.0);
}

TEST(ScanRequestFromRecord, BlackAndWhiteCarriesTheThreshold)
{
    ScanRecord r;
    // The record still holds brightness 61, which is not neutral, when the request is made. The
    // request has to drop it because of the mode.
    r.fillForFormScan(settings(1), true); // an earlier grey scan left its tones
    r.fillForFormScan(settings(0), true);
    const auto q = scanRequestFor(r);
    EXPECT_EQ(q.mode, ScanColourMode::BlackWhite);
    EXPECT_EQ(q.threshold, 100);
    EXPECT_FALSE(q.brightness.has_value()) << "the grey scan's brightness is not for black and white";
}

TEST(ScanRequestFromRecord, ARecordNoFormScanFilledAsksForColourA4At300)
{
    ScanRecord r;
    // A picture scan leaves mode, resolution and size at zero. Mode 0 in a filled record means
    // black and white, yet colour is expected here, so the mode alone cannot decide; an unfilled
    // record has to be recognised and given the defaults.
    r.fillForPictureScan(settings(1));
    const auto q = scanRequestFor(r);
    EXPECT_EQ(q.mode, ScanColourMode::Colour);
    EXPECT_EQ(q.dpi, 300);
    EXPECT_DOUBLE_EQ(q.widthMm, 210.0);
    EXPECT_DOUBLE_EQ(q.heightMm, 297.0);
    EXPECT_FALSE(q.brightness.has_value());
    EXPECT_TRUE(q.checkListed);
    EXPECT_EQ(q.deviceName, QStringLiteral("test:1"));
}

TEST(ScanRequestFromRecord, AnUnknownModeScansGrey)
{
    ScanRecord r;
    // The fill stores mode 7 unchanged and writes only the common fields. It is the request that
    // settles on grey.
    r.fillForFormScan(settings(7), true);
    EXPECT_EQ(scanRequestFor(r).mode, ScanColourMode::Grey);
}
