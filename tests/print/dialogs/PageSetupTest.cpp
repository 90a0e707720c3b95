// The current printer and its settings: choice at start-up, stored and driver settings, paper measurement, warnings.
#include "FakePrinterDriver.h"

#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "print/dialogs/PageSetup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::print;
using tw::platform::PromptIcon;
using tw::platform::ScriptedPrompts;
using tw::platform::SettingsStore;
using tw::test::FakePrinterDriver;

namespace {

// Checks PageSetup on its own against a fake driver and a settings file in a temporary directory.
// Settings come from the stored record of a printer if there is a valid one, else from the driver;
// ApplyPrinterSettings() then has the paper measured and turns pixels into twips. setRecord()
// followed by SavePrinterSettings() carries a changed record to the next run, which a test plays
// by reading the file through a second SettingsStore. driverSettings() makes the records to
// compare, with one copy unless told otherwise.
PrinterSettingsRecord driverSettings(qint16 paper, qint16 orientation, qint16 copies = 1)
{
    PrinterSettingsRecord r;
    r.dmPaperSize = paper;
    r.dmOrientation = orientation;
    r.dmCopies = copies;
    return r;
}

class PageSetupTest : public ::testing::Test {
protected:
    QString iniPath() const { return dir.filePath(QStringLiteral("Trawell.ini")); }

    // Must stand before store, whose initializer calls iniPath() and so reads dir.
    QTemporaryDir dir;
    SettingsStore store{iniPath()};
    FakePrinterDriver driver;
    ScriptedPrompts prompts;
};

// The driver's settings count until a record has been saved for the printer; after that the saved
// one wins, here A4 portrait with 7 copies over the driver's A5 landscape with 3.
TEST_F(PageSetupTest, PrinterSeenTheFirstTimeGetsTheDriversSettingsThenItsStoredOnes)
{
    driver.add("Office").settings = driverSettings(11, 2, 3);
    {
        PageSetup first(driver, store);
        first.chooseAtStartUp("Office");
        EXPECT_EQ(first.record(), driverSettings(11, 2, 3));
        PrinterSettingsRecord changed = first.record();
        changed.dmPaperSize = 9;
        changed.dmOrientation = 1;
        changed.dmCopies = 7;
        first.setRecord(changed);
        ASSERT_TRUE(first.SavePrinterSettings());
    }
    // The next run reads the file afresh; the driver still reports its own settings.
    SettingsStore reread(iniPath());
    PageSetup next(driver, reread);
    next.chooseAtStartUp("Office");
    EXPECT_EQ(next.record().dmPaperSize, 9);
    EXPECT_EQ(next.record().dmOrientation, 1);
    EXPECT_EQ(next.record().dmCopies, 7);
}

TEST_F(PageSetupTest, StoredValueThatIsNotARecordGivesTheDriversSettings)
{
    driver.add("Office").settings = driverSettings(11, 2);
    // Settings are kept as bytes in section Printer under the printer's name. The length is given
    // as 9: two control bytes and the seven letters of garbage.
    ASSERT_TRUE(store.writeBytes("Printer", "Office", QByteArray("\x01\x02garbage", 9)));
    PageSetup setup(driver, store);
    setup.chooseAtStartUp("Office");
    EXPECT_EQ(setup.record(), driverSettings(11, 2));
}

// label becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. An empty expected means that no printer is chosen.
struct StartUpCase {
    const char* label;
    QStringList installed;
    QString defaultPrinter;
    QString nowPrinter;
    QString expected;
};

// Does not build on PageSetupTest, so the test makes its own directory, store and driver.
class PageSetupStartUp : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(PageSetupStartUp, TakesNowPrinterElseTheDefaultElseNone)
{
    const StartUpCase& c = GetParam();
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("Trawell.ini"));
    FakePrinterDriver driver;
    for (const QString& name : c.installed)
        driver.add(name);
    driver.defaultName = c.defaultPrinter;
    PageSetup setup(driver, store);
    setup.chooseAtStartUp(c.nowPrinter);
    EXPECT_EQ(setup.printerName(), c.expected);
    EXPECT_EQ(setup.hasPrinter(), !c.expected.isEmpty());
}

// Old is not installed, so the default A is taken; an empty name goes to the default B; with
// nothing installed even the name B gives no printer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageSetupStartUp,
    ::testing::Values(StartUpCase{"NowPrinterInstalled", {"A", "B"}, "A", "B", "B"},
                      StartUpCase{"NowPrinterGone", {"A", "B"}, "A", "Old", "A"},
                      StartUpCase{"NowPrinterEmpty", {"A", "B"}, "B", "", "B"},
                      StartUpCase{"NoPrinterAtAll", {}, "", "B", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PageSetupTest, ChoosingAPrinterStoresNowPrinterAtOnceAndLoadsItsSettings)
{
    driver.add("A").settings = driverSettings(9, 1);
    driver.add("B").settings = driverSettings(11, 2);
    PageSetup setup(driver, store);
    setup.chooseAtStartUp("A");

    ASSERT_TRUE(setup.choosePrinter("B"));
    EXPECT_EQ(setup.printerName(), "B");
    EXPECT_EQ(setup.record(), driverSettings(11, 2));
    // Read by a new store from the file, which shows that the name was written at once. The key is
    // in lower case, so case must not matter in the lookup.
    EXPECT_EQ(SettingsStore(iniPath()).read("Startup", "nowprinter"), "B");
}

TEST_F(PageSetupTest, PrinterThatCannotBeOpenedLeavesEverythingAsItWas)
{
    driver.add("A").settings = driverSettings(9, 1, 4);
    driver.add("Broken").openable = false;
    PageSetup setup(driver, store);
    setup.chooseAtStartUp("A");

    EXPECT_FALSE(setup.choosePrinter("Broken"));
    // A missing printer fails in the same way as one that does not open: the driver reports no
    // settings for either.
    EXPECT_FALSE(setup.choosePrinter("Not installed"));
    EXPECT_EQ(setup.printerName(), "A");
    EXPECT_EQ(setup.record(), driverSettings(9, 1, 4));
    // Starting up on A did not store it either; NowPrinter is written by a successful choice.
    EXPECT_FALSE(store.contains("Startup", "NowPrinter"));
}

TEST_F(PageSetupTest, A4PortraitWithoutADriverPaperNameShowsTheProgramsName)
{
    driver.add("A", tw::test::measuredPrinter(tw::test::a4At600Dpi())).settings = driverSettings(9, 1);
    PageSetup setup(driver, store);
    setup.chooseAtStartUp("A");
    const PaperGeometry& g = setup.ApplyPrinterSettings();
    EXPECT_EQ(setup.paperText(), QStringLiteral("A4 210×297 mm 縦印刷"));
    EXPECT_EQ(g.paperWidth, 11906); // 4961 px at 2.4 twips per pixel
    EXPECT_EQ(g.paperHeight, 16838);
    // The 100-pixel edge is 100 × 2.4 = 240 twips.
    EXPECT_EQ(g.offsetX, 240);
    EXPECT_FALSE(g.landscape());
}

TEST_F(PageSetupTest, DriverPaperNameAndLandscapeGoIntoThePaperBox)
{
    // A reference, because a copy would leave the driver's entry unchanged.
    auto& printer = driver.add("A", tw::test::measuredPrinter(tw::test::a4At600Dpi()));
    printer.settings = driverSettings(9, 2);
    printer.paperName = "A4";
    PageSetup setup(driver, store);
    setup.chooseAtStartUp("A");
    const PaperGeometry& g = setup.ApplyPrinterSettings();
    EXPECT_EQ(setup.paperText(), QStringLiteral("A4 横印刷"));
    // Width is the measured 7016 px, turned by the driver for orientation 2: 7016 × 2.4 = 16838.4.
    EXPECT_EQ(g.paperWidth, 16838);
    EXPECT_TRUE(g.landscape());
}

TEST_F(PageSetupTest, WithoutAUsablePrinterThePaperIs16900SquareAndNoWarningIsGiven)
{
    PageSetup none(driver, store);
    none.chooseAtStartUp("");
    const PaperGeometry& g = none.ApplyPrinterSettings();
    EXPECT_EQ(g.paperWidth, 16900);
    EXPECT_EQ(g.paperHeight, 16900);
    // The text comes from the record, still A4 portrait, and not from the square fallback size.
    EXPECT_EQ(none.paperText(), QStringLiteral("A4 210×297 mm 縦印刷"));
    EXPECT_FALSE(none.WarnPaperTooLarge(prompts));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

struct LargePaperCase {
    int widthPx;
    int heightPx;
    bool warned;
};

class PaperTooLarge : public ::testing::TestWithParam<LargePaperCase> {};

TEST_P(PaperTooLarge, WarnsOnlyAbove16900Twips)
{
    const LargePaperCase c = GetParam();
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("Trawell.ini"));
    FakePrinterDriver driver;
    // 1440 dpi: one pixel is one twip.
    driver.add("Plotter", tw::test::measuredPrinter({c.widthPx, c.heightPx, 0, 0, c.widthPx, c.heightPx, 1440, 1440}));
    ScriptedPrompts prompts;
    PageSetup setup(driver, store);
    setup.chooseAtStartUp("Plotter");
    setup.ApplyPrinterSettings();
    EXPECT_EQ(setup.WarnPaperTooLarge(prompts), c.warned);
    // Fatal, so that messages()[0] below is not read from an empty list.
    ASSERT_EQ(prompts.messages().size(), c.warned ? 1 : 0);
    if (c.warned) {
        EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("用紙のサイズが大き過ぎます。"));
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("警告"));
        EXPECT_EQ(prompts.messages()[0].icon, PromptIcon::Warning);
    }
}

// 16900 itself passes on both sides, and one twip more on either side alone is enough to warn.
INSTANTIATE_TEST_SUITE_P(Sides, PaperTooLarge,
                         ::testing::Values(LargePaperCase{16900, 16900, false}, LargePaperCase{16901, 11907, true},
                                           LargePaperCase{11907, 16901, true}, LargePaperCase{11907, 16840, false}));

TEST_F(PageSetupTest, PropertiesDialogReplacesTheSettingsOnlyWhenConfirmed)
{
    driver.add("A").settings = driverSettings(9, 1);
    PageSetup setup(driver, store);
    setup.chooseAtStartUp("A");

    // No properties function is set yet, so the dialog counts as cancelled.
    EXPECT_FALSE(setup.EditPrinterProperties(nullptr));
    EXPECT_EQ(setup.record(), driverSettings(9, 1));

    driver.properties = [](PrinterSettingsRecord r) -> std::optional<PrinterSettingsRecord> {
        r.dmOrientation = 2;
        return r;
    };
    EXPECT_TRUE(setup.EditPrinterProperties(nullptr));
    EXPECT_EQ(setup.record().dmOrientation, 2);
    EXPECT_EQ(driver.propertiesOpened, 2);
}

TEST(PrinterLocation, IsCutAtTheFirstNulAndTo255Characters)
{
    // The NUL is put in as a QChar, so the string really holds text after it that must be dropped.
    EXPECT_EQ(printerLocationText(QStringLiteral("2階 事務室") + QChar(0) + "junk"), QStringLiteral("2階 事務室"));
    EXPECT_EQ(printerLocationText(QString(300, QChar(u'x'))).size(), 255);
    EXPECT_EQ(printerLocationText(QString()), QString());
}

TEST_F(PageSetupTest, LocationComesFromTheCurrentPrinter)
{
    driver.add("A").location = "ipp://printer.local/ipp/print";
    PageSetup setup(driver, store);
    EXPECT_EQ(setup.ReadPrinterLocation(), QString()); // no printer yet
    setup.chooseAtStartUp("A");
    EXPECT_EQ(setup.ReadPrinterLocation(), "ipp://printer.local/ipp/print");
}

TEST(PrinterList, LeavesOutRenderingSubsystem)
{
    EXPECT_EQ(listedPrinters({"Office", "Rendering Subsystem", "PDF"}), QStringList({"Office", "PDF"}));
}

} // namespace
