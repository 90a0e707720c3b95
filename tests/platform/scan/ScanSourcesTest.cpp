// The source list in the chooser's text form, from SANE's test backend, and the chooser's reading.
#include "common/SaneTestConfig.h"

#include "platform/scan/ScanSources.h"

#include <gtest/gtest.h>

using namespace tw::scan;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;

// One list text and what the chooser must read from it: the name before the first comma, then the
// names after it.
struct ParseCase {
    const char* name;
    QString text;
    QString defaultSource;
    QStringList sources;
};

class ScanSourceParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScanSourceParse, TheChooserReadsTheDefaultAndTheCommaEndedEntries)
{
    const ParseCase& c = GetParam();
    const ScanSourceChoice choice = parseScanSourceList(c.text);
    EXPECT_EQ(choice.defaultSource, c.defaultSource);
    EXPECT_EQ(choice.sources, c.sources);
}

// An entry counts only once its comma is seen: "A,B,C" gives the default A and the source B, and a
// lone "A" gives nothing. An empty default is allowed, but an empty entry later ends the list, so
// C in "A,B,,C," is not read. Spaces are kept as part of a name.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScanSourceParse,
    ::testing::Values(
        ParseCase{"ThreeNames", "A,B,C,", "A", {"B", "C"}},
        ParseCase{"OneNameWithoutComma", "A", "", {}},
        ParseCase{"Empty", "", "", {}},
        ParseCase{"OnlyTheDefault", "A,", "A", {}},
        ParseCase{"LastEntryWithoutComma", "A,B,C", "A", {"B"}},
        ParseCase{"StopsAtAnEmptyEntry", "A,B,,C,", "A", {"B"}},
        ParseCase{"EmptyDefault", ",B,C,", "", {"B", "C"}},
        ParseCase{"NamesWithSpacesAndColons", "net:host:epson2:libusb:001:004,net:host:epson2:libusb:001:004, test:1 ,",
                  "net:host:epson2:libusb:001:004", {"net:host:epson2:libusb:001:004", " test:1 "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanSourceParse, ALongListIsReadWhole)
{
    // 40 names of 30 characters: past the 1024 characters an old buffer held.
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("backend:device-with-long-name-%1").arg(i, 2, 10, QLatin1Char('0'));
    // The first name is written twice, so 40 names give 41 entries; at 33 characters each with the
    // comma that is 1353.
    const QString text = scanSourceListText(names);
    ASSERT_GT(text.size(), 1024);
    const ScanSourceChoice choice = parseScanSourceList(text);
    EXPECT_EQ(choice.defaultSource, names.first());
    EXPECT_EQ(choice.sources, names) << "no name cut in half, none lost";
}

TEST(ScanSourceList, TheDefaultSourceComesFirstThenEverySource)
{
    EXPECT_EQ(scanSourceListText({"A", "B", "C"}), QStringLiteral("A,A,B,C,"));
    EXPECT_EQ(scanSourceListText({}), QString());
    // A name the comma-ended form could not carry is left out rather than split in two.
    EXPECT_EQ(scanSourceListText({"a,b", "C"}), QStringLiteral("C,C,"));
}

TEST(ScanSourceList, ListsTheTestBackendsDevices)
{
    SaneTestConfig::instance().useTestBackend();
    EXPECT_EQ(listScanSources(), QStringList({"test:0", "test:1"}));
    const QString text = scanSourceListText();
    EXPECT_EQ(text, QStringLiteral("test:0,test:0,test:1,"));
    const ScanSourceChoice choice = parseScanSourceList(text);
    EXPECT_EQ(choice.defaultSource, QStringLiteral("test:0"));
    EXPECT_EQ(choice.sources, QStringList({"test:0", "test:1"}));

    // A second setup in the same process must show in the next listing, so a list kept from the
    // first would fail here.
    SaneTestBackend three;
    three.devices = 3;
    SaneTestConfig::instance().useTestBackend(three);
    EXPECT_EQ(listScanSources().size(), 3);
}

TEST(ScanSourceList, IsEmptyWithoutAnyScanner)
{
    SaneTestConfig::instance().useNoBackend();
    EXPECT_TRUE(listScanSources().isEmpty());
    // With no names the text is empty, not a lone comma, and reads back as no default and no
    // sources.
    EXPECT_TRUE(scanSourceListText().isEmpty());
    const ScanSourceChoice choice = parseScanSourceList(scanSourceListText());
    EXPECT_TRUE(choice.defaultSource.isEmpty());
    EXPECT_TRUE(choice.sources.isEmpty());
}
