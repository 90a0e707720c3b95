// The start-up printer asked on a thread of its own: what shows until it answers, what waits for it.
#include "document/GatedPrinterDriver.h"
#include "document/SessionFixture.h"

#include "document/PdfExport.h"
#include "document/PrinterArrival.h"
#include "document/Printing.h"
#include "print/PaperNames.h"

#include <QFileInfo>

using namespace tw;
using namespace tw::document;
using tw::test::GatedPrinterDriver;
using tw::test::processEventsUntil;

namespace {

class PrinterArrivalTest : public SessionFixture {
protected:
    PrinterArrivalTest()
    {
        auto gated = tw::test::gatedOfficePrinter();
        driver = gated.get();
        installPrinterDriver(*session, std::move(gated));
        session->hooks.printerArrived = [this](const print::PaperGeometry& paperBefore) {
            ++arrivals;
            before = paperBefore;
        };
    }

    // "NowPrinter" and its stored settings: B5 (JIS) landscape.
    void storeLandscapeB5()
    {
        print::PrinterSettingsRecord record;
        record.dmOrientation = 2;
        record.dmPaperSize = 13;
        ASSERT_TRUE(print::SavePrinterSettings(*settings, "Office", record));
        session->options.nowPrinter = "Office";
    }

    GatedPrinterDriver* driver = nullptr;
    int arrivals = 0;
    print::PaperGeometry before;
};

// A4 at 300 dpi, measured: 2480 × 3508 pixels are 11904 × 16838 twips.
constexpr int kMeasuredA4Width = 11904;

} // namespace

TEST_F(PrinterArrivalTest, UntilThePrinterAnswersThePageIsLaidOutForTheStoredPaperAndNoPrinterIsShown)
{
    storeLandscapeB5();
    expectPrinter(*session);
    EXPECT_FALSE(printerKnown(*session));
    // B5 (JIS) is 182 × 257 mm: 14570 × 10318 twips across.
    EXPECT_EQ(session->paper.orientation, 2);
    EXPECT_EQ(session->paper.paperSizeCode, 13);
    EXPECT_EQ(session->paper.paperWidth, 14570);
    EXPECT_EQ(session->paper.paperHeight, 10318);
    EXPECT_EQ(paperText(*session), QString());
    EXPECT_EQ(session->printing->setup.printerName(), QString());

    askPrinterInBackground(*session);
    QCoreApplication::processEvents();
    EXPECT_FALSE(printerKnown(*session)); // the print system has not answered
    EXPECT_EQ(arrivals, 0);

    driver->open();
    ASSERT_TRUE(processEventsUntil([this] { return arrivals > 0; }));
    EXPECT_TRUE(printerKnown(*session));
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(session->printing->setup.printerName(), "Office");
    // The stored settings are the ones in force, measured by the printer.
    EXPECT_EQ(session->printing->setup.record().dmOrientation, 2);
    EXPECT_EQ(session->paper.orientation, 2);
    EXPECT_EQ(session->paper.paperHeight, kMeasuredA4Width);
    EXPECT_EQ(before.paperWidth, 14570);
    EXPECT_EQ(paperText(*session), print::paperBoxText(QString(), 13, 2));
}

TEST_F(PrinterArrivalTest, TheQuestionIsPreparedOnTheWindowsThreadAndAskedOnAnother)
{
    expectPrinter(*session);
    askPrinterInBackground(*session);
    driver->open();
    ASSERT_TRUE(processEventsUntil([this] { return arrivals > 0; }));
    EXPECT_EQ(driver->preparedOn(), std::this_thread::get_id());
    EXPECT_NE(driver->askedOn(), std::this_thread::get_id());
    EXPECT_EQ(driver->begunOn(), driver->askedOn());
    EXPECT_EQ(driver->timesAsked(), 1);
}

TEST_F(PrinterArrivalTest, ACommandThatNeedsThePrinterWaitsForItsAnswer)
{
    expectPrinter(*session);
    askPrinterInBackground(*session);
    driver->openAfter(100);
    // Nothing has been delivered to this thread yet: the command waits for the question itself.
    PrintServices& printing = printServices(*session);
    EXPECT_TRUE(printerKnown(*session));
    EXPECT_EQ(printing.setup.printerName(), "Office");
    EXPECT_EQ(session->paper.paperWidth, kMeasuredA4Width);
    EXPECT_EQ(arrivals, 1);
    // The arrival posted meanwhile finds the answer taken: the window is told once.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(driver->timesAsked(), 1);
}

// PDFとして保存 lays the page out on the printer's paper: a save before the printer answered waits for it.
TEST_F(PrinterArrivalTest, APdfSavedBeforeThePrinterAnsweredWaitsForItsPaper)
{
    expectPrinter(*session);
    askPrinterInBackground(*session);
    driver->openAfter(100);
    const QString path = env.path() + QStringLiteral("/page.pdf");
    const PdfExportResult written = writeSessionPdf(*session, path, PdfExportChoice{});
    EXPECT_TRUE(written.ok());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(printerKnown(*session));
    EXPECT_EQ(session->paper.paperWidth, kMeasuredA4Width);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(PrinterArrivalTest, APrinterNeededBeforeItWasAskedIsAskedAtOnceAndOnlyOnce)
{
    expectPrinter(*session);
    driver->open();
    printServices(*session);
    EXPECT_TRUE(printerKnown(*session));
    EXPECT_EQ(session->printing->setup.printerName(), "Office");
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(driver->askedOn(), std::this_thread::get_id());
    askPrinterInBackground(*session); // after the first paint: nothing left to ask
    QCoreApplication::processEvents();
    EXPECT_EQ(driver->timesAsked(), 1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(PrinterArrivalTest, WithoutAnyPrinterTheAnswerIsTheUnprintablePaper)
{
    auto none = std::make_unique<GatedPrinterDriver>();
    none->open();
    installPrinterDriver(*session, std::move(none));
    expectPrinter(*session);
    askPrinterInBackground(*session);
    ASSERT_TRUE(processEventsUntil([this] { return arrivals > 0; }));
    EXPECT_FALSE(session->printing->setup.hasPrinter());
    EXPECT_EQ(session->paper.paperWidth, print::kNoPrinterPaperTwips);
    EXPECT_EQ(paperText(*session), print::paperBoxText(QString(), print::kA4PaperCode, 1));
}

TEST_F(PrinterArrivalTest, SettingsOfAPrinterThatNeverArrivedAreNotStored)
{
    expectPrinter(*session);
    session->hooks.storePrinterSettings();
    EXPECT_TRUE(settings->listSection("Printer").isEmpty());
    driver->open();
    printServices(*session).setup.setCopies(3);
    session->hooks.storePrinterSettings();
    ASSERT_TRUE(print::LoadPrinterSettings(*settings, "Office"));
    EXPECT_EQ(print::LoadPrinterSettings(*settings, "Office")->dmCopies, 3);
}

TEST_F(PrinterArrivalTest, ASessionThatEndsWhileThePrinterIsAskedWaitsForTheQuestion)
{
    expectPrinter(*session);
    askPrinterInBackground(*session);
    driver->openAfter(50);
    session.reset(); // the question's thread still uses the driver: it is waited for
    QCoreApplication::processEvents(); // and its arrival, posted meanwhile, reaches nothing
    EXPECT_EQ(arrivals, 0);
}
