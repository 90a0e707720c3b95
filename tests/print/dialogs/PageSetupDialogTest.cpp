// The page setup dialog's widgets: what its lists offer, the orientation options and picture, OK and cancel.
#include "AccessibleNames.h"
#include "FakePrinterDriver.h"

#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PageSetupDialog.h"
#include "print/dialogs/SheetPicture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tw::print;
using tw::platform::ScriptedPrompts;
using tw::platform::SettingsStore;
using tw::test::FakePrinter;
using tw::test::FakePrinterDriver;

namespace {

// Works the real page setup dialog through its widgets and compares what they show with the page
// setup behind them. The fixture's driver has three printers, of which Rendering Subsystem must
// not be listed, and Office is current with its paper measured. Tests click the options and
// buttons or set a list entry and emit its activated signal, then look at the dialog's result, its
// outcome, the record and the store. entries() turns a combo box into a string list so that a
// whole list is compared at once. SheetPicture is tested apart from the dialog by painting it and
// reading pixels.
QStringList entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

class PageSetupDialogTest : public ::testing::Test {
protected:
    PageSetupDialogTest()
    {
        FakePrinter office = tw::test::measuredPrinter(tw::test::a4At600Dpi(), "3F");
        // The printer has A3 and JIS B4, so their absence from the size list is the dialog's
        // doing.
        office.pageSizes = {QPageSize::A3, QPageSize::A4, QPageSize::JisB4, QPageSize::JisB5};
        driver.add("Office", office);
        driver.add("Rendering Subsystem");
        // Leaves the page sizes at the fake's default of A4, A5 and Letter.
        driver.add("Photo", tw::test::measuredPrinter(tw::test::a4At300Dpi(), "Lab"));
        setup.chooseAtStartUp("Office");
        setup.ApplyPrinterSettings();
    }

    // dir, store and driver come before setup because members are built in this order and setup is
    // given the store and driver.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("Trawell.ini")};
    FakePrinterDriver driver;
    ScriptedPrompts prompts;
    PageSetup setup{driver, store};
};

TEST_F(PageSetupDialogTest, ListsOfferThePrintersAndSizesButNeverA3OrB4)
{
    PageSetupDialog dialog(setup, prompts);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("印刷用紙の設定"));
    EXPECT_EQ(entries(dialog.printerList()), QStringList({"Office", "Photo"}));
    EXPECT_EQ(dialog.printerList()->currentText(), "Office");
    EXPECT_EQ(entries(dialog.sizeList()), QStringList({QStringLiteral("A4 210×297 mm"), QStringLiteral("B5 (JIS) 182 x 257 mm")}));
    EXPECT_EQ(dialog.sizeList()->currentText(), QStringLiteral("A4 210×297 mm"));
    EXPECT_EQ(entries(dialog.sourceList()), QStringList({QStringLiteral("規定値")}));
    EXPECT_EQ(dialog.locationLabel()->text(), "3F");
    EXPECT_TRUE(dialog.portraitOption()->isChecked());
    EXPECT_FALSE(dialog.sheetPicture()->lying());
}

TEST_F(PageSetupDialogTest, LandscapeThenOkReportsTheOrientationChange)
{
    PageSetupDialog dialog(setup, prompts);
    dialog.show(); // laid out, so that a click lands on the option
    QTest::mouseClick(dialog.landscapeOption(), Qt::LeftButton);
    EXPECT_TRUE(dialog.sheetPicture()->lying());
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Fatal on failure, since the next line reads through the optional.
    ASSERT_TRUE(dialog.outcome().has_value());
    EXPECT_TRUE(dialog.outcome()->orientationChanged);
    EXPECT_EQ(setup.record().dmOrientation, 2);
    EXPECT_EQ(setup.paperText(), QStringLiteral("A4 210×297 mm 横印刷"));
}

TEST_F(PageSetupDialogTest, CancelLeavesThePageSetupAsItWas)
{
    // A copy, so that it keeps the old values whatever happens to the page setup.
    const PrinterSettingsRecord before = setup.record();
    PageSetupDialog dialog(setup, prompts);
    dialog.show(); // laid out, so that a click lands on the option
    QTest::mouseClick(dialog.landscapeOption(), Qt::LeftButton);
    dialog.sizeList()->setCurrentIndex(1);
    // QComboBox emits activated() for a user's choice, not for setCurrentIndex(), so the test
    // emits it to make the dialog take the new size.
    emit dialog.sizeList()->activated(1);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A cancelled dialog has no outcome at all, not one that reports no change.
    EXPECT_FALSE(dialog.outcome().has_value());
    EXPECT_EQ(setup.record(), before);
}

TEST_F(PageSetupDialogTest, ChoosingAPrinterRefillsTheControlsAndStoresNowPrinter)
{
    PageSetupDialog dialog(setup, prompts);
    QSignalSpy chosen(&dialog, &PageSetupDialog::printerChosen);
    dialog.printerList()->setCurrentIndex(1);
    // Index 1 is Photo, as Rendering Subsystem has no entry. The signal has to be emitted by hand
    // here too.
    emit dialog.printerList()->activated(1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_TRUE(dialog.printerChanged());
    EXPECT_EQ(dialog.locationLabel()->text(), "Lab");
    EXPECT_EQ(entries(dialog.sizeList()),
              QStringList({QStringLiteral("A4 210×297 mm"), QStringLiteral("A5 148×210 mm"), QStringLiteral("Letter 8 1/2 x 11 in")}));
    EXPECT_EQ(store.read("Startup", "NowPrinter"), "Photo");
}

TEST_F(PageSetupDialogTest, EveryControlHasAnAccessibleName)
{
    PageSetupDialog dialog(setup, prompts);
    EXPECT_EQ(tw::test::controlsWithoutAccessibleName(dialog, {"tw::print::SheetPicture"}), QStringList());
    EXPECT_EQ(dialog.printerList()->accessibleName(), QStringLiteral("プリンタ名"));
    EXPECT_EQ(dialog.sizeList()->accessibleName(), QStringLiteral("サイズ"));
    EXPECT_EQ(dialog.sourceList()->accessibleName(), QStringLiteral("給紙方法"));
}

TEST(SheetPicture, DrawsAnUprightOrALyingSheet)
{
    SheetPicture picture;
    // grab() paints the widget without showing it. Both pictures come from the same widget, so one
    // width and height serve for the points in both.
    const QImage upright = picture.grab().toImage();
    picture.setLying(true);
    const QImage lying = picture.grab().toImage();
    // The sheet is white, the rest of the picture is not. Upright, a point near the middle of the
    // top edge is paper and one near the middle of the left edge is not; lying, the reverse.
    const int w = upright.width();
    const int h = upright.height();
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(upright.pixel(w / 2, 6), white);
    EXPECT_NE(upright.pixel(5, h / 2), white);
    EXPECT_EQ(lying.pixel(5, h / 2), white);
    EXPECT_NE(lying.pixel(w / 2, 6), white);
}

} // namespace
