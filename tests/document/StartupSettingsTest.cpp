/*
 * Checks how the program's options pass to and from the "Startup" section of a settings file.
 * Tests of reading put values into a store and compare what readStartupOptions() returns, with
 * missing or unusable values falling back to defaults. Tests of writing call the functions that
 * store the window placement or the font and look at the raw text, or read it back through a
 * second store. Each test that uses a store opens it in an isolated environment of its own, so no
 * setting passes from one test to another. The placement test uses no file and works on the
 * options alone.
 */
#include "common/TestSupport.h"
#include "document/StartupSettings.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

using namespace tw::document;
using tw::platform::SettingsStore;

TEST(StartupSettings, WithoutStoredSettingsEveryOptionHasItsDefault)
{
    tw::test::IsolatedEnvironment env;
    SettingsStore store(env.path() + "/Trawell.ini");
    const StartupOptions o = readStartupOptions(store);
    EXPECT_EQ(o.formState, WindowState::Maximised);
    EXPECT_EQ(o.formWidth, 9600);
    EXPECT_EQ(o.formHeight, 6735);
    // 100000 isn't a real position: placeWindow() takes it as the order to centre the window, as a
    // later test shows.
    EXPECT_EQ(o.formLeft, 100000);
    EXPECT_EQ(o.formTop, 100000);
    // The defaults for left and top are the same numbers as those for width and height.
    EXPECT_EQ(o.entryLeft, 10980);
    EXPECT_EQ(o.entryTop, 3180);
    EXPECT_EQ(o.entryWidth, 10980);
    EXPECT_EQ(o.entryHeight, 3180);
    EXPECT_TRUE(o.entryHasDefaultSize());
    EXPECT_TRUE(o.entryAtInputPoint);
    EXPECT_TRUE(o.menuBarShow);
    EXPECT_FALSE(o.userFont);
    EXPECT_EQ(o.userFontValues, tw::render::EntryFont{});
    EXPECT_EQ(o.userFontValues.name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(o.scanner.scannerName, "");
    EXPECT_EQ(o.scanner.threshold, 128);
    EXPECT_EQ(o.scanner.brightGrey, 60);
    EXPECT_EQ(o.scanner.brightColour, 60);
    EXPECT_EQ(o.scanner.contrastColour, 0);
    EXPECT_EQ(o.scanner.contrastGrey, 0);
    EXPECT_EQ(o.scanner.storedPixType, 1);
    EXPECT_FALSE(o.scanner.extended);
    EXPECT_EQ(o.nowPrinter, "");
}

TEST(StartupSettings, StoredValuesAreRead)
{
    tw::test::IsolatedEnvironment env;
    SettingsStore store(env.path() + "/Trawell.ini");
    // The names in the file differ from the fields: WinSizeW fills entryWidth, WinPlace fills
    // entryAtInputPoint and Extended fills scanner.extended. Most values differ from the defaults,
    // so a key that is not read shows up.
    const QList<QPair<QString, QString>> values{
        {"FormState", "0"},      {"FormWidth", "12000"},   {"FormHeight", "9000"}, {"FormLeft", "-300"},
        {"FormTop", "450"},      {"WinSizeW", "8000"},     {"WinPlace", "False"},  {"MenuBarShow", "False"},
        {"UserFont", "True"},    {"FontName", "ＭＳ ゴシック"}, {"FontSize", "10.5"},   {"FontBold", "True"},
        {"ForeColor", "255"},    {"ScanThreshold", "100"}, {"Extended", "True"},   {"NowPrinter", "Office_Laser"},
        {"ScannerName", "test:0"}};
    for (const auto& [key, value] : values)
        store.write("Startup", key, value);
    const StartupOptions o = readStartupOptions(store);
    EXPECT_EQ(o.formState, WindowState::Normal);
    EXPECT_EQ(o.formWidth, 12000);
    EXPECT_EQ(o.formHeight, 9000);
    // Negative positions are valid and must not be taken for garbled values.
    EXPECT_EQ(o.formLeft, -300);
    EXPECT_EQ(o.formTop, 450);
    EXPECT_EQ(o.entryWidth, 8000);
    // Only the width was stored; one changed dimension is enough for the size to count as not the
    // default.
    EXPECT_FALSE(o.entryHasDefaultSize());
    EXPECT_FALSE(o.entryAtInputPoint);
    EXPECT_FALSE(o.menuBarShow);
    EXPECT_TRUE(o.userFont);
    EXPECT_EQ(o.userFontValues.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_DOUBLE_EQ(o.userFontValues.size, 10.5);
    EXPECT_TRUE(o.userFontValues.bold);
    EXPECT_EQ(o.userFontValues.colour, 255u);
    EXPECT_EQ(o.scanner.threshold, 100);
    EXPECT_TRUE(o.scanner.extended);
    EXPECT_EQ(o.nowPrinter, "Office_Laser");
    EXPECT_EQ(o.scanner.scannerName, "test:0");
}

struct GarbledCase {
    const char* key;
    const char* value;
};

// Each case spoils a single key. The fields compared below must all equal those of fresh options,
// so a bad value may neither be half used nor disturb its neighbours.
class GarbledSetting : public ::testing::TestWithParam<GarbledCase> {};

TEST_P(GarbledSetting, LeavesTheDefault)
{
    tw::test::IsolatedEnvironment env;
    SettingsStore store(env.path() + "/Trawell.ini");
    store.write("Startup", GetParam().key, GetParam().value);
    const StartupOptions read = readStartupOptions(store);
    StartupOptions defaults;
    EXPECT_EQ(read.formState, defaults.formState);
    EXPECT_EQ(read.formWidth, defaults.formWidth);
    EXPECT_EQ(read.formLeft, defaults.formLeft);
    EXPECT_EQ(read.entryWidth, defaults.entryWidth);
    EXPECT_EQ(read.entryLeft, defaults.entryLeft);
    EXPECT_EQ(read.entryAtInputPoint, defaults.entryAtInputPoint);
    EXPECT_EQ(read.userFont, defaults.userFont);
    EXPECT_EQ(read.userFontValues, defaults.userFontValues);
    EXPECT_EQ(read.scanner.threshold, defaults.scanner.threshold);
}

// The cases cover numbers outside the known states, text, trailing characters ("12x" is refused as
// a whole, not read as 12) and numbers too large, such as 3000000000, which is above the 32-bit
// limit of 2147483647. Limits depend on the key: 40000 is refused as an entry width, while 100000
// is a regular value for the window's left. Booleans other than True and False, such as "yes" and
// "1", leave the default too.
INSTANTIATE_TEST_SUITE_P(Values, GarbledSetting,
                         ::testing::Values(GarbledCase{"FormState", "7"}, GarbledCase{"FormState", "-1"},
                                           GarbledCase{"FormState", "maximised"}, GarbledCase{"FormWidth", "abc"},
                                           GarbledCase{"FormWidth", "12x"}, GarbledCase{"FormWidth", ""},
                                           GarbledCase{"FormLeft", "1e40"}, GarbledCase{"WinSizeW", "40000"},
                                           GarbledCase{"WinSizeL", "3000000000"}, GarbledCase{"WinPlace", "yes"},
                                           GarbledCase{"UserFont", "1"}, GarbledCase{"FontSize", "big"},
                                           GarbledCase{"ForeColor", "-5"}, GarbledCase{"ScanThreshold", "99999"}));

TEST(StartupSettings, HeightWrittenAtCloseIsReadAtStartWhateverTheCase)
{
    tw::test::IsolatedEnvironment env;
    SettingsStore store(env.path() + "/Trawell.ini");
    storeWindowPlacement(store, WindowState::Normal, QRect(150, 300, 11000, 8000));
    // A second store on the same file stands for the next start of the program, so the values must
    // have reached the file and not just the first store.
    SettingsStore reopened(env.path() + "/Trawell.ini");
    const StartupOptions o = readStartupOptions(reopened);
    EXPECT_EQ(o.formState, WindowState::Normal);
    EXPECT_EQ(o.formWidth, 11000);
    EXPECT_EQ(o.formHeight, 8000);
    EXPECT_EQ(o.formLeft, 150);
    EXPECT_EQ(o.formTop, 300);
}

struct PlacementCase {
    WindowState state;
    // The expected values are text because the test compares what stands in the file, before any
    // conversion or fallback on reading.
    const char* storedState;
    const char* width;
    const char* height;
    const char* left;
    const char* top;
};

class ClosingPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ClosingPlacement, StoresStateAndSizeOrTheDefaults)
{
    const PlacementCase c = GetParam();
    tw::test::IsolatedEnvironment env;
    SettingsStore store(env.path() + "/Trawell.ini");
    // The same rectangle is passed in all states, so the differences in the file come from the
    // state alone.
    storeWindowPlacement(store, c.state, QRect(150, 300, 11000, 8000));
    EXPECT_EQ(store.read("Startup", "FormState", "?"), c.storedState);
    EXPECT_EQ(store.read("Startup", "FormWidth", "?"), c.width);
    EXPECT_EQ(store.read("Startup", "FormHeight", "?"), c.height);
    EXPECT_EQ(store.read("Startup", "FormLeft", "?"), c.left);
    EXPECT_EQ(store.read("Startup", "FormTop", "?"), c.top);
}

// Only a normal window keeps its rectangle. The other two store the default size with 100000 for
// left and top, so a later normal window is centred. Minimised is stored as 0, the normal state,
// so the program doesn't start minimised.
INSTANTIATE_TEST_SUITE_P(States, ClosingPlacement,
                         ::testing::Values(PlacementCase{WindowState::Normal, "0", "11000", "8000", "150", "300"},
                                           PlacementCase{WindowState::Maximised, "2", "9600", "6735", "100000", "100000"},
                                           PlacementCase{WindowState::Minimised, "0", "9600", "6735", "100000", "100000"}));

TEST(StartupSettings, LeftAndTopOf100000CentreTheWindowOtherValuesStand)
{
    StartupOptions o;
    const QSize screen(28800, 16200);
    // With the default size this is left (28800 - 9600) / 2 = 9600 and top (16200 - 6735) / 2 =
    // 4732, the half cut off by the integer division.
    EXPECT_EQ(placeWindow(o, screen), QRect((28800 - 9600) / 2, (16200 - 6735) / 2, 9600, 6735));
    o.formLeft = -450;
    // One below the special value and far outside the screen: the comparison is exact, and other
    // positions are neither centred nor moved into view.
    o.formTop = 99999;
    EXPECT_EQ(placeWindow(o, screen), QRect(-450, 99999, 9600, 6735));
}

TEST(StartupSettings, DefaultFontStoresTheProportionalFaceAndPlainStyles)
{
    tw::test::IsolatedEnvironment env;
    SettingsStore store(env.path() + "/Trawell.ini");
    // Size, colour and all four styles differ from what the default font stores, so any key that
    // storeDefaultFont() left alone would keep the user's value and fail below.
    tw::render::EntryFont user{QStringLiteral("IPAGothic"), 18, true, true, true, true, 255, {}};
    storeUserFont(store, user);
    storeDefaultFont(store);
    EXPECT_EQ(store.read("Startup", "UserFont", "?"), "False");
    // This is the proportional face, not the ＭＳ 明朝 that the options hold when no font is stored.
    // Storing the default font is therefore not the same as having no stored font.
    EXPECT_EQ(store.read("Startup", "FontName", "?"), QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(store.read("Startup", "FontSize", "?"), "12");
    for (const char* key : {"FontBold", "FontItalic", "FontStrikethru", "FontUnderline"})
        EXPECT_EQ(store.read("Startup", key, "?"), "False") << key;
    EXPECT_EQ(store.read("Startup", "ForeColor", "?"), "0");
}
