// The page setup dialog's logic: its own copy, choosing a printer, the properties dialog and what OK reports.
#include "FakePrinterDriver.h"

#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PageSetupChoices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::print;
using tw::platform::ScriptedPrompts;
using tw::platform::SettingsStore;
using tw::test::FakePrinter;
using tw::test::FakePrinterDriver;

namespace {

// Drives PageSetupChoices against a PageSetup with two fake printers, Office and Label, and checks
// when a choice reaches the page setup. The fixture adds the printers, starts up on Office and has
// its paper measured; a test then opens the choices, changes them and ends with accept() or
// cancel(). Size, source and orientation wait in the dialog's copy until accept(), whereas
// choosing a printer changes the page setup and the store at once. Tests that alter a printer in
// the driver do so before open(), so that the lists follow the change.
class PageSetupChoicesTest : public ::testing::Test {
protected:
    PageSetupChoicesTest()
    {
        FakePrinter office = tw::test::measuredPrinter(tw::test::a4At600Dpi(), "2階");
        // Without this bit a chosen source is not taken over into the record.
        office.settings.dmFields |= kFieldDefaultSource;
        office.sources = {{1, "auto", "自動"}, {2, "manual", "手差し"}};
        driver.add("Office", office);
        FakePrinter label = tw::test::measuredPrinter(tw::test::a4At600Dpi(), "受付");
        label.pageSizes = {QPageSize::A5};
        // Paper code 11 is A5, the one size Label offers, and orientation 2 is landscape.
        label.settings.dmPaperSize = 11;
        label.settings.dmOrientation = 2;
        driver.add("Label", label);
        // Both calls are needed: the first picks the printer and its settings, the second measures
        // its paper for geometry() and paperText().
        setup.chooseAtStartUp("Office");
        setup.ApplyPrinterSettings();
    }

    // Declaration order matters: the store's path comes from dir, and setup is given driver and
    // store, so those must be built first.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("Trawell.ini")};
    FakePrinterDriver driver;
    ScriptedPrompts prompts;
    PageSetup setup{driver, store};
};

TEST_F(PageSetupChoicesTest, OpeningShowsTheCurrentPrintersListsAndOrientation)
{
    PageSetupChoices choices(setup, prompts);
    ASSERT_TRUE(choices.open());
    EXPECT_EQ(choices.printers(), QStringList({"Office", "Label"}));
    EXPECT_EQ(choices.location(), "2階");
    ASSERT_EQ(choices.sizes().size(), 3); // A4, A5, Letter
    EXPECT_EQ(choices.sizes()[choices.sizeIndex()].code, 9);
    EXPECT_EQ(choices.sources()[choices.sourceIndex()].keyword, "auto");
    EXPECT_FALSE(choices.landscape());
}

TEST_F(PageSetupChoicesTest, NoPrinterOpensEmpty)
{
    FakePrinterDriver none;
    PageSetup empty(none, store);
    empty.chooseAtStartUp("");
    PageSetupChoices choices(empty, prompts);
    EXPECT_FALSE(choices.open());
    EXPECT_TRUE(choices.sizes().isEmpty());
    EXPECT_TRUE(choices.printers().isEmpty());
}

TEST_F(PageSetupChoicesTest, LandscapeAndOkReportsTheOrientationChange)
{
    PageSetupChoices choices(setup, prompts);
    choices.open();
    choices.setLandscape(true);
    const PageSetupOutcome outcome = choices.accept();
    EXPECT_TRUE(outcome.orientationChanged);
    EXPECT_EQ(outcome.record.dmOrientation, 2);
    EXPECT_EQ(setup.record().dmOrientation, 2);
    // The paper is measured again in the new orientation.
    EXPECT_TRUE(setup.geometry().landscape());
    // The long side now lies across: 7016 px × 1440 / 600 dpi = 16838.4, which gives 16838 twips.
    EXPECT_EQ(setup.geometry().paperWidth, 16838);
    EXPECT_EQ(setup.paperText(), QStringLiteral("A4 210×297 mm 横印刷"));
}

TEST_F(PageSetupChoicesTest, OkWithTheSameOrientationReportsNoChange)
{
    PageSetupChoices choices(setup, prompts);
    choices.open();
    choices.chooseSize(1); // A5
    const PageSetupOutcome outcome = choices.accept();
    EXPECT_FALSE(outcome.orientationChanged);
    EXPECT_EQ(setup.record().dmPaperSize, 11);
    EXPECT_EQ(setup.record().pageSizeId, QPageSize::A5);
}

// The page setup keeps A4 (9) and portrait (1) through three changes, and accept() then moves them
// over together.
TEST_F(PageSetupChoicesTest, ChosenSizeSourceAndOrientationStayInTheCopyUntilOk)
{
    PageSetupChoices choices(setup, prompts);
    choices.open();
    choices.chooseSize(1);
    choices.chooseSource(1);
    choices.setLandscape(true);
    EXPECT_EQ(setup.record().dmPaperSize, 9);
    EXPECT_EQ(setup.record().dmOrientation, 1);
    choices.accept();
    EXPECT_EQ(setup.record().dmPaperSize, 11);
    EXPECT_EQ(setup.record().paperSourceName, "manual");
    EXPECT_EQ(setup.record().dmDefaultSource, 2);
    EXPECT_EQ(setup.record().dmOrientation, 2);
}

TEST_F(PageSetupChoicesTest, SourceIsNotTakenWhenTheSettingsCarryNone)
{
    // The fixture has already loaded Office with the bit set, so clearing it takes effect after
    // the settings are loaded again.
    driver.printers["Office"].settings.dmFields &= ~kFieldDefaultSource;
    setup.LoadPrinterSettings();
    PageSetupChoices choices(setup, prompts);
    choices.open();
    choices.chooseSource(1);
    choices.accept();
    EXPECT_EQ(setup.record().paperSourceName, QString());
    EXPECT_EQ(setup.record().dmDefaultSource, 0);
}

TEST_F(PageSetupChoicesTest, ChoosingAPrinterRefillsTheDialogAndStaysWhenCancelled)
{
    {
        PageSetupChoices choices(setup, prompts);
        choices.open();
        ASSERT_TRUE(choices.choosePrinter("Label"));
        EXPECT_EQ(choices.location(), "受付");
        ASSERT_EQ(choices.sizes().size(), 1);
        EXPECT_EQ(choices.sizes()[0].code, 11);
        EXPECT_TRUE(choices.landscape());
        // Label names no sources, so the list holds the single default entry.
        EXPECT_EQ(choices.sources()[0].label, QStringLiteral("規定値"));
        // Cancel drops the copy but does not go back to Office; the printer was changed when it
        // was chosen.
        choices.cancel();
    }
    EXPECT_EQ(setup.printerName(), "Label");
    // The chosen printer's paper is measured: Label prints A5 landscape.
    EXPECT_TRUE(setup.geometry().landscape());
    EXPECT_EQ(setup.paperText(), QStringLiteral("A5 148×210 mm 横印刷"));
    EXPECT_EQ(store.read("Startup", "NowPrinter"), "Label");
}

TEST_F(PageSetupChoicesTest, PropertiesWorkOnTheChosenValuesAndComeBackIntoTheCopy)
{
    PrinterSettingsRecord seen;
    // Gives code 13 an entry in the size list. Without one the selection would fall back to the
    // first size.
    driver.printers["Office"].pageSizes.append(QPageSize::JisB5);
    driver.properties = [&seen](PrinterSettingsRecord r) -> std::optional<PrinterSettingsRecord> {
        seen = r;
        r.dmPaperSize = 13;
        r.pageSizeId = QPageSize::JisB5;
        r.dmOrientation = 2;
        return r;
    };
    PageSetupChoices choices(setup, prompts);
    choices.open();
    choices.chooseSize(1); // A5
    ASSERT_TRUE(choices.editProperties(nullptr));
    // The properties dialog is handed the copy with A5, not the page setup's record, which is
    // still A4.
    EXPECT_EQ(seen.dmPaperSize, 11);
    EXPECT_EQ(seen.dmOrientation, 1);
    EXPECT_EQ(choices.sizes()[choices.sizeIndex()].code, 13);
    EXPECT_TRUE(choices.landscape());
    EXPECT_EQ(setup.record().dmPaperSize, 9); // PageSetup changes only by OK
}

TEST_F(PageSetupChoicesTest, CancelledPropertiesKeepTheDialogsChoices)
{
    PageSetupChoices choices(setup, prompts);
    choices.open();
    choices.chooseSize(1);
    // With no properties function set, the fake driver answers as if the user cancelled.
    EXPECT_FALSE(choices.editProperties(nullptr));
    EXPECT_EQ(driver.propertiesOpened, 1);
    EXPECT_EQ(choices.sizeIndex(), 1);
}

TEST_F(PageSetupChoicesTest, OkWarnsWhenThePaperIsTooLarge)
{
    // At 1440 dpi one pixel is one twip, so both sides exceed the limit of 16900.
    driver.printers["Office"].portrait = PrinterMeasurements{17000, 24000, 0, 0, 17000, 24000, 1440, 1440};
    PageSetupChoices choices(setup, prompts);
    choices.open();
    choices.accept();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("用紙のサイズが大き過ぎます。"));
}

} // namespace
