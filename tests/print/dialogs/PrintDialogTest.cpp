// The print dialog: printer list, location, resolution, the copies box and its arrows, the landscape label.
#include "AccessibleNames.h"
#include "FakePrinterDriver.h"

#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PrintDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tw::print;
using tw::platform::ScriptedPrompts;
using tw::platform::SettingsStore;
using tw::test::FakePrinter;
using tw::test::FakePrinterDriver;

namespace {

// Works the print dialog through its widgets and follows the effect into the PageSetup it shares
// with the fixture. Opening shows the current printer's values and holds the copy count to 999;
// typing or stepping the copies writes the record straight away, without waiting for OK. Choosing
// a printer or confirming its properties measures the paper again and emits a signal whose
// argument says whether the page is landscape. Laser starts as current with two copies, and Photo
// differs by its 300 dpi, landscape and empty location.
class PrintDialogTest : public ::testing::Test {
protected:
    PrintDialogTest()
    {
        FakePrinter laser = tw::test::measuredPrinter(tw::test::a4At600Dpi(), "2階 事務室");
        laser.settings.dmCopies = 2;
        driver.add("Laser", laser);
        // Must not appear in the list, which puts Photo at index 1.
        driver.add("Rendering Subsystem");
        FakePrinter photo = tw::test::measuredPrinter(tw::test::a4At300Dpi());
        photo.settings.dmOrientation = 2;
        driver.add("Photo", photo);
        setup.chooseAtStartUp("Laser");
        setup.ApplyPrinterSettings();
    }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath("Trawell.ini")};
    FakePrinterDriver driver;
    ScriptedPrompts prompts;
    PageSetup setup{driver, store};
};

TEST_F(PrintDialogTest, OpensWithTheCurrentPrintersLocationResolutionAndCopies)
{
    PrintDialog dialog(setup, prompts);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("印刷"));
    QStringList listed;
    for (int i = 0; i < dialog.printerList()->count(); ++i)
        listed.append(dialog.printerList()->itemText(i));
    EXPECT_EQ(listed, QStringList({"Laser", "Photo"}));
    EXPECT_EQ(dialog.printerList()->currentText(), "Laser");
    EXPECT_EQ(dialog.locationLabel()->text(), QStringLiteral("2階 事務室"));
    EXPECT_EQ(dialog.resolutionLabel()->text(), "600 DPI");
    EXPECT_EQ(dialog.copiesBox()->text(), "2");
    EXPECT_EQ(dialog.copyCount(), 2);
    // isHidden() tells whether the label itself was hidden. isVisible() would be false here
    // anyway, as the dialog is not shown.
    EXPECT_TRUE(dialog.landscapeLabel()->isHidden());
    EXPECT_EQ(dialog.propertiesButton()->text(), QStringLiteral("プロバティ..."));
}

TEST(PrintDialogResolution, ShowsDotsPerInchOrNothing)
{
    EXPECT_EQ(resolutionText(600), "600 DPI");
    EXPECT_EQ(resolutionText(360), "360 DPI");
    // A printer that could not be measured has no resolution, which is shown as empty text.
    EXPECT_EQ(resolutionText(std::nullopt), QString());
}

TEST_F(PrintDialogTest, LandscapeLabelShowsOnlyForOrientationTwo)
{
    PrintDialog dialog(setup, prompts);
    EXPECT_TRUE(dialog.landscapeLabel()->isHidden());
    PrinterSettingsRecord r = setup.record();
    r.dmOrientation = 2;
    // The record changes outside the dialog, so refresh() is called to bring the label up to date.
    setup.setRecord(r);
    dialog.refresh();
    EXPECT_FALSE(dialog.landscapeLabel()->isHidden());
    EXPECT_EQ(dialog.landscapeLabel()->text(), QStringLiteral("(横印刷）"));
}

TEST_F(PrintDialogTest, ChoosingAPrinterStoresItMeasuresItAndTellsTheCaller)
{
    PrintDialog dialog(setup, prompts);
    QSignalSpy changed(&dialog, &PrintDialog::printerChanged);
    dialog.printerList()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which stands for a user's choice, so the test
    // emits it.
    emit dialog.printerList()->activated(1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0][0].toBool()); // Photo prints landscape
    EXPECT_EQ(setup.printerName(), "Photo");
    EXPECT_EQ(store.read("Startup", "NowPrinter"), "Photo");
    EXPECT_EQ(dialog.resolutionLabel()->text(), "300 DPI");
    EXPECT_FALSE(dialog.landscapeLabel()->isHidden());
    EXPECT_EQ(dialog.locationLabel()->text(), QString());
    EXPECT_TRUE(setup.geometry().landscape());
}

TEST_F(PrintDialogTest, CopiesBoxTakesOnlyDigitsAndBackspace)
{
    PrintDialog dialog(setup, prompts);
    QLineEdit* box = dialog.copiesBox();
    box->clear();
    // Of these keys 1, 2 and 5 get through; the letter, minus, full stop and space are dropped.
    QTest::keyClicks(box, "1a-2. 5");
    // A full-width digit comes from the keyboard as text only.
    QKeyEvent fullWidth(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("３"));
    // QChar::isDigit() would accept this character, so the box has to test for 0 to 9 itself.
    QApplication::sendEvent(box, &fullWidth);
    EXPECT_EQ(box->text(), "125");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(dialog.copyCount(), 12);
    // The record already holds the new count although OK was not pressed.
    EXPECT_EQ(setup.record().dmCopies, 12);
}

TEST_F(PrintDialogTest, CopiesBoxRefusesPasting)
{
    PrintDialog dialog(setup, prompts);
    QLineEdit* box = dialog.copiesBox();
    QGuiApplication::clipboard()->setText("55");
    // setText() still works; it is the paste shortcuts Ctrl+V and Shift+Insert that must leave the
    // 3 alone.
    box->setText("3");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), "3");
}

TEST_F(PrintDialogTest, EmptyCopiesBoxMeansOneCopy)
{
    PrintDialog dialog(setup, prompts);
    QSignalSpy copies(&dialog, &PrintDialog::copyCountChanged);
    QLineEdit* box = dialog.copiesBox();
    // Backspace deletes the character before the cursor, so the cursor goes behind the 2.
    box->setCursorPosition(box->text().size());
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QString());
    // The box stays empty while the count and the record go to 1, so copyCount() cannot be had by
    // just reading the text as a number.
    EXPECT_EQ(dialog.copyCount(), 1);
    EXPECT_EQ(setup.record().dmCopies, 1);
    ASSERT_FALSE(copies.isEmpty());
    EXPECT_EQ(copies.last()[0].toInt(), 1);
}

struct ArrowCase {
    const char* label;
    QString start;
    bool up;
    int presses;
    QString shown;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from PrintDialogTest.
class PrintDialogArrows : public PrintDialogTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(PrintDialogArrows, StepWithinOneAnd999)
{
    const ArrowCase& c = GetParam();
    PrintDialog dialog(setup, prompts);
    dialog.copiesBox()->setText(c.start);
    for (int i = 0; i < c.presses; ++i)
        QTest::mouseClick(c.up ? dialog.upArrow() : dialog.downArrow(), Qt::LeftButton);
    EXPECT_EQ(dialog.copiesBox()->text(), c.shown);
    EXPECT_EQ(dialog.copyCount(), c.shown.toInt());
    EXPECT_EQ(setup.record().dmCopies, c.shown.toInt());
}

// 998 goes to 999 and stays there for two more clicks; 2 goes to 1 and stays; an empty box counts
// as 1, so one click up gives 2; 5 goes to 3 in two clicks.
INSTANTIATE_TEST_SUITE_P(Cases, PrintDialogArrows,
                         ::testing::Values(ArrowCase{"UpStopsAt999", "998", true, 3, "999"},
                                           ArrowCase{"DownStopsAtOne", "2", false, 3, "1"},
                                           ArrowCase{"UpFromEmptyCountsFromOne", "", true, 1, "2"},
                                           ArrowCase{"DownFromFive", "5", false, 2, "3"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PrintDialogWithoutPrinters, ArrowsDoNothing)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("Trawell.ini"));
    FakePrinterDriver none;
    ScriptedPrompts prompts;
    PageSetup setup(none, store);
    setup.chooseAtStartUp("");
    PrintDialog dialog(setup, prompts);
    EXPECT_EQ(dialog.copiesBox()->text(), "1");
    // With a printer this click would give 2.
    QTest::mouseClick(dialog.upArrow(), Qt::LeftButton);
    EXPECT_EQ(dialog.copiesBox()->text(), "1");
    EXPECT_EQ(dialog.resolutionLabel()->text(), QString());
    EXPECT_FALSE(dialog.propertiesButton()->isEnabled());
}

TEST_F(PrintDialogTest, HelpAsksForContext56AndOkMeansPrintNow)
{
    PrintDialog dialog(setup, prompts);
    QSignalSpy help(&dialog, &PrintDialog::helpRequested);
    QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0][0].toInt(), 56);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintDialogTest, PropertiesTellTheCallerToApplyThePageWhenLandscape)
{
    driver.properties = [](PrinterSettingsRecord r) -> std::optional<PrinterSettingsRecord> {
        r.dmOrientation = 2;
        return r;
    };
    PrintDialog dialog(setup, prompts);
    QSignalSpy changed(&dialog, &PrintDialog::propertiesChanged);
    QTest::mouseClick(dialog.propertiesButton(), Qt::LeftButton);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    // The changed orientation has been measured, not just stored in the record.
    EXPECT_TRUE(setup.geometry().landscape());
    EXPECT_FALSE(dialog.landscapeLabel()->isHidden());
}

TEST_F(PrintDialogTest, CancelledPropertiesChangeNothing)
{
    PrintDialog dialog(setup, prompts);
    QSignalSpy changed(&dialog, &PrintDialog::propertiesChanged);
    QTest::mouseClick(dialog.propertiesButton(), Qt::LeftButton);
    // Shows that the click did open the dialog, so the missing signal is due to the cancel.
    EXPECT_EQ(driver.propertiesOpened, 1);
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(PrintDialogTest, OpensCentredOverTheMainWindow)
{
    QWidget mainWindow;
    mainWindow.setGeometry(137, 91, 900, 700);
    // The frame is part of frameGeometry() once the window is shown, so both windows are shown
    // before being measured.
    mainWindow.show();
    PrintDialog dialog(setup, prompts, &mainWindow);
    dialog.show();
    const QRect owner = mainWindow.frameGeometry();
    const QRect placed = dialog.frameGeometry();
    // The offset uses the main window's inner width but counts from its frame's corner: with a
    // dialog 400 wide it is (900 − 400) / 2 = 250.
    EXPECT_EQ(placed.topLeft(), QPoint(owner.left() + (mainWindow.width() - placed.width()) / 2,
                                       owner.top() + (mainWindow.height() - placed.height()) / 2));
}

TEST_F(PrintDialogTest, CopiesBeyond999FromTheDriverAreHeldTo999)
{
    PrinterSettingsRecord r = setup.record();
    r.dmCopies = 1500;
    setup.setRecord(r);
    PrintDialog dialog(setup, prompts);
    EXPECT_EQ(dialog.copiesBox()->text(), "999");
    // Opening the dialog is enough to write the held value back; 1500 does not survive in the
    // record.
    EXPECT_EQ(setup.record().dmCopies, 999);
}

TEST_F(PrintDialogTest, EveryControlHasAnAccessibleName)
{
    PrintDialog dialog(setup, prompts);
    EXPECT_EQ(tw::test::controlsWithoutAccessibleName(dialog), QStringList());
    EXPECT_EQ(dialog.upArrow()->accessibleName(), QStringLiteral("∧"));
    EXPECT_EQ(dialog.copiesBox()->accessibleName(), QStringLiteral("印刷部数："));
}

} // namespace
