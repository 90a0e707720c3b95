// A printer's saved settings: byte round trip, damaged bytes, the "Printer" section, and a Qt printer's options.
#include "print/PrinterSettingsRecord.h"

#include "common/TestSupport.h"
#include "platform/SettingsStore.h"
#include "print/PaperNames.h"

#include <QPrinter>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tw::print;
using tw::platform::SettingsStore;

namespace {

// Every field away from its default, so a field that is not written or read back shows.
PrinterSettingsRecord everyFieldSet()
{
    // Fields left at their default would hide a loss in the round trip, so a field added to the
    // record needs a value here too, or the equality test can't notice that it was dropped.
    PrinterSettingsRecord r;
    r.dmFields = kFieldOrientation | kFieldPaperSize | kFieldDefaultSource;
    r.dmOrientation = 2;
    r.dmPaperSize = 263;
    r.dmCopies = 7;
    r.dmDefaultSource = 15;
    r.pageSizeId = QPageSize::Custom;
    // 100.5 and 148.25 are exact in binary, so comparing the record after a round trip needs no
    // tolerance for rounding.
    r.customSizeMm = QSizeF(100.5, 148.25);
    r.duplexMode = QPrinter::DuplexLongSide;
    r.colorMode = QPrinter::GrayScale;
    r.resolutionDpi = 600;
    // Six characters that take 18 UTF-8 bytes, so a length counted in characters where bytes are
    // meant would spoil the round trip.
    r.paperSourceName = QStringLiteral("手差しトレイ");
    return r;
}

constexpr int kVersionOffset = 4; // after the magic "TWPS"

TEST(PrinterSettingsRecord, EveryFieldSurvivesTheRoundTrip)
{
    const PrinterSettingsRecord r = everyFieldSet();
    const auto back = PrinterSettingsRecord::deserialise(r.serialise());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);
    // Guards the equality above: two records that both sat at their defaults would also compare
    // equal.
    EXPECT_NE(*back, PrinterSettingsRecord());
}

TEST(PrinterSettingsRecord, BytesStartWithMagicAndVersion)
{
    const QByteArray bytes = everyFieldSet().serialise();
    EXPECT_TRUE(bytes.startsWith("TWPS"));
    // Reads bytes 4 and 5 as little endian whatever the host's byte order, so version 1 has to be
    // stored as 01 00. Changing the version number means changing this test and the list of
    // refused versions below.
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + kVersionOffset), 1);
}

TEST(PrinterSettingsRecord, EveryTruncationIsRejected)
{
    const QByteArray bytes = everyFieldSet().serialise();
    // Runs from the empty array up to one byte short of the whole record, so a cut inside any
    // field is tried, including one between the two bytes of a number.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(PrinterSettingsRecord::deserialise(bytes.left(n)), std::nullopt) << n;
}

TEST(PrinterSettingsRecord, TrailingBytesAreRejected)
{
    // The zero is a char, so exactly one byte is appended; as an empty C string it would add
    // nothing and the record would still be valid.
    EXPECT_EQ(PrinterSettingsRecord::deserialise(everyFieldSet().serialise() + '\0'), std::nullopt);
}

TEST(PrinterSettingsRecord, WrongMagicIsRejected)
{
    QByteArray bytes = everyFieldSet().serialise();
    // The rest of the record stays valid, so the rejection can come only from the magic.
    bytes[0] = 'X';
    EXPECT_EQ(PrinterSettingsRecord::deserialise(bytes), std::nullopt);
    // A text value read back as bytes, as the store gives for a key written as text.
    EXPECT_EQ(PrinterSettingsRecord::deserialise(QByteArrayLiteral("Canon LBP")), std::nullopt);
}

TEST(PrinterSettingsRecord, OtherVersionsAreRejected)
{
    // The values on either side of version 1 and the largest that 16 bits hold. The bytes are
    // built afresh for each, so just the version differs from a good record.
    for (quint16 version : {0, 2, 0xFFFF}) {
        QByteArray bytes = everyFieldSet().serialise();
        qToLittleEndian<quint16>(version, bytes.data() + kVersionOffset);
        EXPECT_EQ(PrinterSettingsRecord::deserialise(bytes), std::nullopt) << version;
    }
}

TEST(PrinterSettingsRecord, OverlongSourceNameCountIsRejected)
{
    PrinterSettingsRecord r = everyFieldSet();
    // With an empty name the record ends in its two-byte count, so chopping two bytes below
    // removes the count and nothing else.
    r.paperSourceName.clear();
    QByteArray bytes = r.serialise();
    // The count is the last field; claim 300 bytes and supply them.
    bytes.chop(2);
    QByteArray count(2, '\0');
    // 300 is 0x012C, stored as 2C 01. The bytes that follow match the count exactly, so the record
    // is neither short nor too long and the count itself has to be refused.
    qToLittleEndian<quint16>(300, count.data());
    bytes += count + QByteArray(300, 'a');
    EXPECT_EQ(PrinterSettingsRecord::deserialise(bytes), std::nullopt);
}

TEST(PrinterSettingsRecord, LongSourceNameIsCutAtACharacterBoundary)
{
    PrinterSettingsRecord r;
    // 200 characters need 600 bytes, more than the 255 a name may take; the 85 that are kept fill
    // those 255 bytes exactly. Saving such a name must still give a readable record, not one that
    // is rejected for its count.
    r.paperSourceName = QString(200, QChar(0x30C8)); // ト: three UTF-8 bytes each
    const auto back = PrinterSettingsRecord::deserialise(r.serialise());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->paperSourceName, QString(85, QChar(0x30C8))); // 255 / 3
}

// The lambdas in the list capture nothing, which is what lets them convert to the plain function
// pointer; a case that captured something would not compile.
struct BadValueCase {
    const char* what;
    void (*spoil)(PrinterSettingsRecord&);
};

class PrinterSettingsRecordBadValue : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(PrinterSettingsRecordBadValue, IsRejected)
{
    PrinterSettingsRecord r = everyFieldSet();
    // One value is spoilt in a record that otherwise reads back, as the round trip test shows, so
    // the rejection is due to that value.
    GetParam().spoil(r);
    EXPECT_EQ(PrinterSettingsRecord::deserialise(r.serialise()), std::nullopt) << GetParam().what;
}

// Qt's colour modes are 0 and 1 and its duplex modes 0 to 3, so 2 and 9 lie outside them. The size
// cases spoil one side and leave the other good, so width and height both need their own check.
INSTANTIATE_TEST_SUITE_P(
    Values, PrinterSettingsRecordBadValue,
    ::testing::Values(
        BadValueCase{"page size id", [](PrinterSettingsRecord& r) { r.pageSizeId = QPageSize::PageSizeId(5000); }},
        BadValueCase{"negative width", [](PrinterSettingsRecord& r) { r.customSizeMm.setWidth(-1); }},
        BadValueCase{"infinite height",
                     [](PrinterSettingsRecord& r) { r.customSizeMm.setHeight(std::numeric_limits<double>::infinity()); }},
        BadValueCase{"duplex", [](PrinterSettingsRecord& r) { r.duplexMode = 9; }},
        BadValueCase{"colour", [](PrinterSettingsRecord& r) { r.colorMode = 2; }},
        BadValueCase{"resolution", [](PrinterSettingsRecord& r) { r.resolutionDpi = -300; }}));

class PrinterSettingsInStore : public ::testing::Test {
protected:
    // Gives the same file on every call within a test, so a second store opened on it sees what
    // the first one saved.
    QString iniPath() const { return env.path() + "/Trawell.ini"; }
    tw::test::IsolatedEnvironment env;
};

TEST_F(PrinterSettingsInStore, SavedSettingsComeBackInANewStore)
{
    // The printer's name serves as the key in the settings file, so it has a space, brackets and
    // non-ASCII characters to show that such names survive.
    const QString printer = QStringLiteral("Canon_LBP3000 (事務所)");
    {
        // The inner block destroys this store before the file is opened again, so the settings
        // must come from the file and not from the first store's memory.
        SettingsStore store(iniPath());
        ASSERT_TRUE(SavePrinterSettings(store, printer, everyFieldSet()));
    }
    SettingsStore reopened(iniPath());
    EXPECT_EQ(LoadPrinterSettings(reopened, printer), everyFieldSet());
    EXPECT_EQ(reopened.readBytes("Printer", printer), everyFieldSet().serialise());
}

TEST_F(PrinterSettingsInStore, EachPrinterKeepsItsOwnSettings)
{
    SettingsStore store(iniPath());
    PrinterSettingsRecord other;
    other.dmPaperSize = 13;
    ASSERT_TRUE(SavePrinterSettings(store, "PrinterA", everyFieldSet()));
    ASSERT_TRUE(SavePrinterSettings(store, "PrinterB", other));
    // Both are read after both saves, so a second save that overwrote the first would show here.
    EXPECT_EQ(LoadPrinterSettings(store, "PrinterA"), everyFieldSet());
    EXPECT_EQ(LoadPrinterSettings(store, "PrinterB"), other);
}

TEST_F(PrinterSettingsInStore, PrinterSeenForTheFirstTimeHasNoSettings)
{
    SettingsStore store(iniPath());
    // The result is nullopt and not a default record, so a caller can tell a new printer from one
    // whose saved settings happen to be the defaults.
    EXPECT_EQ(LoadPrinterSettings(store, "NewPrinter"), std::nullopt);
}

TEST_F(PrinterSettingsInStore, TextValueUnderThePrinterIsIgnored)
{
    SettingsStore store(iniPath());
    // The text starts with the magic on purpose: a check of the first four letters alone would
    // take it for a record.
    ASSERT_TRUE(store.write("Printer", "OldPrinter", "TWPS not a record"));
    EXPECT_EQ(LoadPrinterSettings(store, "OldPrinter"), std::nullopt);
}

TEST_F(PrinterSettingsInStore, PrinterWithoutNameIsNeitherSavedNorLoaded)
{
    SettingsStore store(iniPath());
    EXPECT_FALSE(SavePrinterSettings(store, QString(), everyFieldSet()));
    // The refused save must also leave no entry with an empty key behind.
    EXPECT_TRUE(store.listSection("Printer").isEmpty());
    EXPECT_EQ(LoadPrinterSettings(store, QString()), std::nullopt);
}

TEST(PrinterSettingsOnQtPrinter, AppliedSettingsReadBack)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // dmFields keeps its default, which has to flag orientation and paper size: with the flags
    // cleared, neither would be applied. pageSizeId is not set either, so the A5 read back below
    // follows from paper code 11.
    PrinterSettingsRecord r;
    r.dmPaperSize = 11; // A5
    r.dmOrientation = 2;
    r.dmCopies = 3;
    r.duplexMode = QPrinter::DuplexLongSide;
    r.colorMode = QPrinter::GrayScale;
    r.resolutionDpi = 600;
    applyRecordToPrinter(r, printer);

    const PrinterSettingsRecord back = recordFromPrinter(printer);
    EXPECT_EQ(back.dmPaperSize, 11);
    EXPECT_EQ(back.pageSizeId, QPageSize::A5);
    EXPECT_EQ(back.dmOrientation, 2);
    EXPECT_EQ(back.dmCopies, 3);
    EXPECT_EQ(back.colorMode, QPrinter::GrayScale);
    EXPECT_EQ(back.resolutionDpi, 600);
    // Masked because recordFromPrinter may flag further fields; these two are the ones required.
    EXPECT_EQ(back.dmFields & (kFieldOrientation | kFieldPaperSize), kFieldOrientation | kFieldPaperSize);
}

TEST(PrinterSettingsOnQtPrinter, SizeWithoutCodeIsUserDefinedAndKeepsItsMillimetres)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QSizeF(123, 187), QPageSize::Millimeter));
    const PrinterSettingsRecord r = recordFromPrinter(printer);
    EXPECT_EQ(r.dmPaperSize, kUserDefinedPaperCode);
    EXPECT_EQ(r.pageSizeId, QPageSize::Custom);
    // 0.01 mm is far finer than a point (about 0.35 mm). A size rounded to whole points would
    // fail: 123 mm is 348.66 points, and 349 points make 123.12 mm.
    EXPECT_NEAR(r.customSizeMm.width(), 123, 0.01);
    EXPECT_NEAR(r.customSizeMm.height(), 187, 0.01);

    // A fresh printer, so its size can come only from the record.
    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    applyRecordToPrinter(r, other);
    const QSizeF mm = other.pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 123, 0.01);
    EXPECT_NEAR(mm.height(), 187, 0.01);
}

TEST(PrinterSettingsOnQtPrinter, FieldsNotFlaggedPresentLeaveThePrinterAlone)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    PrinterSettingsRecord r;
    // With no flag set, the A5 code and the landscape orientation below must be ignored, and the
    // A4 portrait set on the printer must remain.
    r.dmFields = 0;
    r.dmPaperSize = 11;
    r.dmOrientation = 2;
    applyRecordToPrinter(r, printer);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

} // namespace
