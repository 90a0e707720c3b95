// The main window while the start-up printer is asked on its own thread, and once it has answered.
#include "document/GatedPrinterDriver.h"
#include "document/SessionFixture.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/PageDecorations.h"
#include "app/PrintCommands.h"
#include "app/ToolBars.h"
#include "copier/CopierCommands.h"
#include "copier/CopierPanel.h"
#include "copier/CopierControls.h"
#include "document/PrinterArrival.h"
#include "print/PaperNames.h"
#include "render/PageCanvas.h"

#include <QLineEdit>
#include <QTest>

using namespace tw;
using namespace tw::app;
using namespace tw::document;
using tw::test::GatedPrinterDriver;
using tw::test::processEventsUntil;

namespace {

class PrinterArrivalWindow : public SessionFixture {
protected:
    PrinterArrivalWindow()
    {
        auto gated = tw::test::gatedOfficePrinter();
        driver = gated.get();
        installPrinterDriver(*session, std::move(gated));
    }

    // As the program starts: the window is built and shown, then the printer is asked.
    void startWindow()
    {
        loadSessionForFirstPaint(*session);
        window = std::make_unique<MainWindow>(*session);
        window->resize(1000, 700);
        window->show();
        QObject::connect(window.get(), &MainWindow::printerShown, [this] { ++shown; });
        askPrinterInBackground(*session);
    }

    QString paperBox() const { return window->toolBars().txtPaper->text(); }
    QString glass() const { return window->copierPanel()->glass()->accessibleDescription(); }
    bool linesDrawn() const { return window->canvas()->findChild<PageDecorations*>()->linesDrawn(); }

    GatedPrinterDriver* driver = nullptr;
    std::unique_ptr<MainWindow> window;
    int shown = 0;
};

} // namespace

TEST_F(PrinterArrivalWindow, ShowsNoPrinterUntilItAnswersAndThenItsNamePaperAndLines)
{
    startWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(paperBox(), QString());
    EXPECT_FALSE(glass().contains("Office"));
    EXPECT_FALSE(linesDrawn());

    driver->open();
    ASSERT_TRUE(processEventsUntil([this] { return shown > 0; }));
    EXPECT_EQ(paperBox(), print::paperBoxText(QString(), print::kA4PaperCode, 1));
    EXPECT_TRUE(glass().contains("Office"));
    EXPECT_TRUE(linesDrawn());
}

TEST_F(PrinterArrivalWindow, APageLaidOutForTheStoredLandscapePaperTurnsWhenThePrinterSaysPortrait)
{
    // The stored settings are of a printer that is gone; the default printer's are portrait.
    print::PrinterSettingsRecord landscape;
    landscape.dmOrientation = 2;
    ASSERT_TRUE(print::SavePrinterSettings(*settings, "Gone", landscape));
    settings->write("Startup", "NowPrinter", "Gone");
    startWindow();
    const QSize landscapePage = window->canvas()->size();
    EXPECT_GT(landscapePage.width(), landscapePage.height());

    driver->open();
    ASSERT_TRUE(processEventsUntil([this] { return shown > 0; }));
    EXPECT_EQ(session->printing->setup.printerName(), "Office");
    EXPECT_EQ(session->paper.orientation, 1);
    EXPECT_EQ(window->canvas()->size(), landscapePage.transposed());
}

TEST_F(PrinterArrivalWindow, ThePreviewWaitsForThePrintersPaper)
{
    startWindow();
    driver->openAfter(50);
    MainWindowPrintView view(*window, *session);
    PreviewCommand(*session, view);
    EXPECT_TRUE(printerKnown(*session));
    EXPECT_TRUE(session->previewActive);
    // The preview was laid out on the paper measured at 300 dpi, not on the one assumed before.
    EXPECT_EQ(session->paper.paperWidth, 11904);
    EXPECT_EQ(shown, 1);
}

TEST_F(PrinterArrivalWindow, CopiesSetOnTheCopierBeforeThePrinterAnsweredAreKept)
{
    startWindow();
    driver->openAfter(50);
    // The counter's up arrow, clicked twice: the first release waits for the printer.
    QTest::mouseClick(window->copierPanel()->upArrow(), Qt::LeftButton);
    EXPECT_TRUE(printerKnown(*session));
    QTest::mouseClick(window->copierPanel()->upArrow(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(session->printing->setup.record().dmCopies, 3);
    EXPECT_EQ(window->copierPanel()->copyCount(), 3);
    EXPECT_EQ(window->copierPanel()->counter()->accessibleDescription(), "3");
}
