// Scanning and the copier panel on the real main window: the commands, the progress window, the
// page after a scan, closing the window in the middle of a scan, the panel's place and what the
// print commands and the close-down do with it.
#include "common/SaneTestConfig.h"
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/PageFrame.h"
#include "copier/CopierArtwork.h"
#include "copier/CopierControls.h"
#include "copier/CopierPanel.h"
#include "document/Printing.h"
#include "document/Scanning.h"
#include "document/ToolState.h"
#include "inserts/ScaleDialog.h"
#include "platform/ButtonLook.h"
#include "platform/scan/Scanner.h"
#include "print/dialogs/PageSetupDialog.h"
#include "print/dialogs/PrintDialog.h"
#include "render/PageCanvas.h"
#include "scanning/ProgressScanRunner.h"
#include "scanning/ScanProgressDialog.h"
#include "scanning/ScannerSettingsDialog.h"

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tw;
using namespace tw::app;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;

namespace {

// Tests sample the middle of black or white squares, so a grey limit of 100 out of 255 leaves
// ample room on both sides.
bool dark(QRgb p) { return qGray(p) < 100; }

// Has the shape the scan runner expects, so a test can put it in place of the usual scan. The
// resolution in a copy of the request is lowered to 50 dpi, which keeps a scan with delayed reads
// short; the rest passes through unchanged.
scan::ScanResult scanAt50Dpi(const scan::ScanRequest& request, scan::ScanControl* control)
{
    scan::ScanRequest slow = request;
    slow.dpi = 50;
    return scan::scanPage(slow, control);
}

} // namespace

class ScannerOnWindow : public SessionFixture {
protected:
    void SetUp() override
    {
        // The backend configuration is one shared instance. Setting it for every test undoes the
        // slow backend that one of them installs.
        SaneTestConfig::instance().useTestBackend();
        auto fake = std::make_unique<tw::test::FakePrinterDriver>();
        // The raw pointer is taken before the driver is moved into the session, which owns it from
        // then on.
        driver = fake.get();
        // Both printers have the same paper measurements and differ in name and place, so a switch
        // to Annex shows up as a changed name.
        driver->add(QStringLiteral("Office"), tw::test::measuredPrinter(tw::test::a4At300Dpi(), "2F"));
        driver->add(QStringLiteral("Annex"), tw::test::measuredPrinter(tw::test::a4At300Dpi(), "3F"));
        driver->defaultName = QStringLiteral("Office");
        // The fake goes in before the session is loaded and the window built, so the printers they
        // find are these two.
        document::installPrinterDriver(*session, std::move(fake));
        loadSession(*session);
        // Set after loadSession so that this test's own folder has the last word.
        session->tempFolder = env.tmp() + "/";
        window = std::make_unique<MainWindow>(*session);
        window->resize(1400, 1000);
        window->show();
        // Lets the pending show and layout events run before a test reads positions or visibility.
        QCoreApplication::processEvents();
        // The progress window runs for real; other windows are answered by `others`.
        prompts.modalHandler = [this](QDialog& d) {
            // exec() spins an event loop in which the scan can advance. The zero timer is queued
            // before it and fires inside that loop, so duringScan meets a window that is already
            // running. With the window as the timer's context, the call is dropped if the window
            // goes first.
            if (auto* progress = qobject_cast<scanning::ScanProgressDialog*>(&d)) {
                ++progressWindows;
                if (duringScan)
                    QTimer::singleShot(0, progress, [this, progress] { duringScan(*progress); });
                return progress->exec();
            }
            // A dialog no test has asked for is never run; it counts as cancelled.
            return others ? others(d) : int(QDialog::Rejected);
        };
    }

    copier::CopierPanel* panel() const { return window->copierPanel(); }
    // Clicks on the copier are aimed at the middle of the drawn button face, in the button's own
    // coordinates.
    QPoint face() const { return copier::kButtonFace.center(); }

    tw::test::FakePrinterDriver* driver = nullptr;
    // As a member of the derived class the window is destroyed before the fixture's session, to
    // which it holds on.
    std::unique_ptr<MainWindow> window;
    int progressWindows = 0;
    // Optional; called once for each progress window, from inside its event loop.
    std::function<void(scanning::ScanProgressDialog&)> duringScan;
    std::function<int(QDialog&)> others;
};

TEST_F(ScannerOnWindow, TheCopierPanelSitsUnderTheToolBarsAndLeavesDuringThePreview)
{
    EXPECT_EQ(panel()->parentWidget(), window->body());
    // The top edge is given in twips: at 15 twips a pixel, 840 comes to 56 pixels. Width and
    // height are already pixels.
    EXPECT_EQ(panel()->geometry(), QRect(0, 840 / session->twipsPerPixelY, 466, 375));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_LE(panel()->geometry().right(), window->pageFrame()->geometry().left()) << "beside the page, not over it";
    window->showPreview();
    EXPECT_FALSE(panel()->isVisible());
    window->leavePreview();
    EXPECT_TRUE(panel()->isVisible());
    for (const char* id : {"mnuScanForm", "mnuScanner", "mnuPictureScanner"})
        EXPECT_TRUE(window->action(QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(panel()->adjustButton()->isEnabled());
}

TEST_F(ScannerOnWindow, AScanFromTheMenuShowsItsProgressAndPutsTheGridOnThePage)
{
    // Starts at -1, so a progress window that never finishes can't pass for a full bar.
    int barAtEnd = -1;
    duringScan = [&](scanning::ScanProgressDialog& progress) {
        // The value is read as the window finishes, because the dialog may no longer exist once
        // the command returns.
        QObject::connect(&progress, &QDialog::finished, [&] { barAtEnd = progress.bar()->value(); });
    };
    // The command returns only when the modal progress window has ended, so the checks below see
    // the finished scan.
    window->action("mnuScanForm")->trigger();

    EXPECT_EQ(progressWindows, 1);
    EXPECT_EQ(barAtEnd, scanning::ScanProgressDialog::kBarSteps);
    EXPECT_TRUE(prompts.messages().isEmpty());
    ASSERT_TRUE(session->formImage.present);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_TRUE(window->action("mnuSaveFormImage")->isEnabled());
    EXPECT_TRUE(window->button("FormAjust")->isEnabled());
    // The page: squares of 10 mm (37.8 pixels at 96 dpi), the first white, the next black.
    const QImage page = session->scene.background();
    ASSERT_FALSE(page.isNull());
    // 10 mm × 56.7 twips / 15 gives 37.8 pixels. The samples are square centres: half a square is
    // pixel 18, one and a half is 56. Column 10, row 20 has an even sum and so is white like the
    // first; being far from the corner, it would show an error in scale that the near squares
    // hide.
    const double square = 10 * 56.7 / session->twipsPerPixelX;
    EXPECT_FALSE(dark(page.pixel(int(square / 2), int(square / 2))));
    EXPECT_TRUE(dark(page.pixel(int(square * 1.5), int(square / 2))));
    EXPECT_TRUE(dark(page.pixel(int(square / 2), int(square * 1.5))));
    EXPECT_FALSE(dark(page.pixel(int(square * 10.5), int(square * 20.5))));
}

TEST_F(ScannerOnWindow, ClosingTheWindowInTheMiddleOfAScanStopsTheScanFirst)
{
    SaneTestBackend slow;
    slow.readDelay = true;
    // 200000 microseconds hold back the reads by a fifth of a second, so the scan is still running
    // when the bar first moves.
    slow.readDelayMicroseconds = 200000;
    SaneTestConfig::instance().useTestBackend(slow);
    window->scanRunner()->setScanFunction(&scanAt50Dpi, std::chrono::seconds(15));
    bool runningAtClose = false;
    duringScan = [&](scanning::ScanProgressDialog& progress) {
        QObject::connect(progress.bar(), &QProgressBar::valueChanged, &progress, [&](int v) {
            // Waits for real progress and acts once. Closing can move the bar again, and the flag
            // keeps that from calling close() a second time.
            if (v <= 0 || runningAtClose)
                return;
            // Noted before close(), which stops the scan.
            runningAtClose = window->scanRunner()->isRunning();
            window->close();
        });
    };
    window->action("mnuScanForm")->trigger();

    EXPECT_TRUE(runningAtClose);
    EXPECT_FALSE(window->scanRunner()->isRunning());
    EXPECT_FALSE(window->isVisible()) << "the close went on once the scan had stopped";
    EXPECT_TRUE(prompts.messages().isEmpty()) << "a stopped scan is no failure";
    // Nothing of the half-read page may remain, neither in the session nor as a file in the store.
    EXPECT_FALSE(session->formImage.present);
    EXPECT_FALSE(QFile::exists(formimage::storeFilePath(session->tempFolder)));
}

TEST_F(ScannerOnWindow, ColourOnTheCopierIsStoredAtExit)
{
    // One click scans at once, at 600 dpi and in colour, and the test then follows those settings
    // into the store.
    QTest::mouseClick(panel()->colourButton(), Qt::LeftButton, {}, face());
    EXPECT_EQ(progressWindows, 1);
    EXPECT_TRUE(session->formImage.present);
    EXPECT_EQ(session->scanning.dpiX, 600);

    prompts.queueAnswer(platform::PromptAnswer::No); // the scanned form image is not saved
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Colour is stored as PixType 2 and 600 dpi goes with Extended True; the next test ends with 1
    // and False for grey at 300 dpi.
    EXPECT_EQ(stored("PixType"), QStringLiteral("2"));
    EXPECT_EQ(stored("Extended"), QStringLiteral("True"));
}

TEST_F(ScannerOnWindow, ScannerSettingsBringTheEditorsScansBackTo300DpiAfterTheCopiersColour)
{
    QAction* command = window->action("mnuScannerSettings");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("スキャナの設定...(&S)"));
    EXPECT_TRUE(command->isEnabled());

    // The copier's colour button leaves 600 dpi and colour in the session, the state the settings
    // dialog has to show and then change.
    QTest::mouseClick(panel()->colourButton(), Qt::LeftButton, {}, face());
    ASSERT_EQ(session->scanning.dpiX, 600);
    int dialogs = 0;
    others = [&](QDialog& d) {
        auto* settings = qobject_cast<scanning::ScannerSettingsDialog*>(&d);
        if (!settings)
            return int(QDialog::Rejected);
        ++dialogs;
        EXPECT_TRUE(settings->dpi600()->isChecked()); // what カラー left
        EXPECT_TRUE(settings->colour()->isChecked());
        settings->dpi300()->click();
        settings->grey()->click();
        // The dialog isn't run with exec(): the click on OK sets its result, which is handed back
        // as though a user had closed it.
        settings->okButton()->click();
        return settings->result();
    };
    command->trigger();
    EXPECT_EQ(dialogs, 1);

    prompts.queueAnswer(platform::PromptAnswer::No); // the copied page is not saved first
    window->action("mnuScanForm")->trigger();
    EXPECT_EQ(session->scanning.dpiX, 300);
    EXPECT_TRUE(session->scene.background().isGrayscale());

    // The second scan made the form image dirty again, so the close asks once more and needs its
    // own answer.
    prompts.queueAnswer(platform::PromptAnswer::No);
    window->close();
    EXPECT_EQ(stored("Extended"), QStringLiteral("False"));
    EXPECT_EQ(stored("PixType"), QStringLiteral("1"));
}

TEST_F(ScannerOnWindow, TheCopiersExitClosesTheWindowThroughItsCloseDown)
{
    prompts.queueAnswer(platform::PromptAnswer::Cancel);
    // The flag alone brings up the question, so no scan is needed here.
    session->formImage.dirty = true;
    QTest::mouseClick(panel()->exitButton(), Qt::LeftButton, {}, face());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("閉じる前に表示中の原稿画像を保存しますか？"));
    EXPECT_TRUE(window->isVisible()) << "Cancel keeps the window";
}

TEST_F(ScannerOnWindow, APictureFromTheScannerIsLeftToBePlaced)
{
    int scaleAsked = 0;
    // Accepts the scale dialog as it opens. The call to accept() and the returned code must agree,
    // since the return value stands in for that of exec().
    others = [&](QDialog& d) {
        if (qobject_cast<inserts::ScaleDialog*>(&d)) {
            ++scaleAsked;
            d.accept();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    window->action("mnuPictureScanner")->trigger();
    EXPECT_EQ(progressWindows, 1);
    EXPECT_EQ(scaleAsked, 1);
    // The scan isn't on the page yet: the tool waits for a place, and the handover names the
    // scanned file, which therefore has to stay on disk.
    EXPECT_EQ(session->toolMode, document::Mode::PlacePicture);
    EXPECT_EQ(session->pictureHandover.picturePath, document::scanFilePath(session->tempFolder));
    EXPECT_TRUE(QFile::exists(document::scanFilePath(session->tempFolder)));
    EXPECT_FALSE(session->formImage.present) << "a picture scan leaves the form image alone";
}

TEST_F(ScannerOnWindow, ThePrintDialogsCopiesAndPrinterReachTheCopierPanel)
{
    session->printing->setup.setCopies(4);
    // The panel doesn't see the new number by itself here; this call makes it take the 4 from the
    // printer setup.
    panel()->takePrinterCopies();
    ASSERT_EQ(panel()->copyCount(), 4);
    QWidget* pressedWhileHeld = nullptr;
    int countAfterArrows = 0;
    others = [&](QDialog& d) {
        auto* dialog = qobject_cast<print::PrintDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        // Press and release are sent apart so that the held look can be read in between. This is
        // one step up and the click after it another: 4 + 1 + 1 = 6.
        QTest::mousePress(dialog->upArrow(), Qt::LeftButton);
        pressedWhileHeld = platform::pressedButtonLook();
        QTest::mouseRelease(dialog->upArrow(), Qt::LeftButton);
        QTest::mouseClick(dialog->upArrow(), Qt::LeftButton);
        countAfterArrows = panel()->copyCount();
        dialog->printerList()->setCurrentIndex(dialog->printerList()->findText(QStringLiteral("Annex")));
        // Qt emits activated for a user's choice, not for setCurrentIndex, so the signal is sent
        // by hand.
        emit dialog->printerList()->activated(dialog->printerList()->currentIndex());
        return int(QDialog::Rejected);
    };
    window->action("mnuPrint")->trigger();
    EXPECT_NE(pressedWhileHeld, nullptr) << "the ∧ looks pressed while held";
    EXPECT_EQ(countAfterArrows, 6) << "the counter follows the dialog's arrows";
    EXPECT_EQ(platform::pressedButtonLook(), nullptr);
    // The dialog was rejected, yet the chosen printer stays and the panel agrees with the copies
    // in the setup's record.
    EXPECT_EQ(panel()->copyCount(), session->printing->setup.record().dmCopies);
    EXPECT_TRUE(panel()->glass()->accessibleDescription().contains(QStringLiteral("プリンタ\nAnnex")));
}

TEST_F(ScannerOnWindow, PageSetupRedrawsTheGlassWithTheChosenPrinter)
{
    others = [&](QDialog& d) {
        auto* dialog = qobject_cast<print::PageSetupDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        // The printer is changed directly in the setup while the dialog is open. The panel has to
        // pick it up when the command returns after OK.
        session->printing->setup.choosePrinter(QStringLiteral("Annex"));
        dialog->okButton()->click();
        return dialog->result();
    };
    window->action("mnuPageSetup")->trigger();
    EXPECT_TRUE(panel()->glass()->accessibleDescription().contains(QStringLiteral("プリンタ\nAnnex")));
}

TEST_F(ScannerOnWindow, TheToolButtonFormAjustPutsTheAdjustNoticeOnTheGlass)
{
    window->action("mnuScanForm")->trigger();
    ASSERT_TRUE(session->formImage.present);
    QString glassMeanwhile;
    // Takes any dialog: what matters is the text on the glass while one is open. Rejecting it is
    // the cancel after which the normal text must return.
    others = [&](QDialog&) {
        glassMeanwhile = panel()->glass()->accessibleDescription();
        return int(QDialog::Rejected);
    };
    window->button("FormAjust")->trigger();
    EXPECT_EQ(glassMeanwhile, QStringLiteral("調整中･･･\n設定を完了してください。"));
    EXPECT_TRUE(panel()->glass()->accessibleDescription().startsWith(QStringLiteral("スキャナ"))) << "キャンセル redraws it";
}
