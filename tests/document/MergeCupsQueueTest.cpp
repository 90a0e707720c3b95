// A merge printed through a real print queue: run by tools/cups-print-check (give it this test
// program) against a private cupsd and a PDF queue.
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"
#include "print/job/PrintJobTestSupport.h"
#include "print/job/WritingChecks.h"

#include "document/MergePrinting.h"
#include "document/Printing.h"
#include "platform/csv/CsvReader.h"
#include "print/PaperMeasurement.h"
#include "print/job/PageExport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>

using namespace tw;
using namespace tw::print::testsupport;

namespace {

// Used both for drawing the expected page and for rasterising the printed one, so the two pictures
// are measured on the same grid.
constexpr int kDpi = 300;
// At 300 dpi this is about 2.4 pixels (0.2 / 25.4 * 300), which leaves room for rounding and edge
// smoothing but not for a shifted field.
constexpr double kWithinMm = 0.2;

// Builds a new printer at each call, once for measuring and again whenever the program asks for
// one to print with. Both get the same A4 portrait page, so the measurements fit the job.
std::unique_ptr<QPrinter> queuePrinter(const QString& queue)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(queue);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    return printer;
}

// The finished PDF whose name holds `token`, waiting for the queue to write it.
QString waitForPdf(const QString& folder, const QString& token)
{
    const QDeadlineTimer deadline(60000);
    // No file has this size, so a PDF is never accepted at the first look.
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const QFileInfoList pdfs = QDir(folder).entryInfoList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files);
        if (!pdfs.isEmpty()) {
            QFile file(pdfs.first().filePath());
            // The end marker is looked for in the last 64 bytes: a file of 1000 bytes is read from
            // 936, and one of 40 bytes from 0 because of the max.
            const bool complete = file.open(QIODevice::ReadOnly) && file.size() > 16 &&
                                  file.seek(std::max<qint64>(0, file.size() - 64)) && file.readAll().contains("%%EOF");
            // The end marker must be there and the size must equal that of the look before, 300 ms
            // or more earlier. A file that is still growing gets another round.
            if (complete && pdfs.first().size() == lastSize)
                return pdfs.first().filePath();
            lastSize = pdfs.first().size();
        }
        QThread::msleep(300);
    }
    // After 60 seconds without a finished file the path is empty, which the tests check before
    // they open anything.
    return {};
}

} // namespace

// Prints through a real queue while the program's list of printers comes from a fake driver. The
// fake one reports the measurements taken from the queue, and makePrinter then hands out real
// printers for it, so only the choice of printer is simulated.
class CupsQueue : public SessionFixture {
protected:
    // The session's printer is the queue, measured as the program measures a printer.
    void printOnQueue(const QString& queue)
    {
        const std::optional<print::PrinterMeasurements> measured = print::measurePrinter(*queuePrinter(queue));
        ASSERT_TRUE(measured.has_value());
        auto fake = std::make_unique<test::FakePrinterDriver>();
        fake->add(queue, test::measuredPrinter(*measured));
        fake->defaultName = queue;
        document::installPrinterDriver(*session, std::move(fake));
        document::startPrinting(*session);
        // Set after startPrinting, since it goes through session->printing. The queue name is
        // captured by value because the function outlives this call.
        session->printing->makePrinter = [queue](const QString&, const print::PrinterSettingsRecord&) {
            return queuePrinter(queue);
        };
    }
};

// Compares each printed page with a picture of the same sheet drawn by the program with that row's
// values typed in. Ink positions are compared, not pixels, so differences in smoothing between the
// two renderers do not matter.
TEST_F(CupsQueue, AThreeRowMergeIsOneJobOfThreePagesWithEachRowsValuesWhereItsFieldsAre)
{
    const QString queue = qEnvironmentVariable("TW_CUPS_CHECK_PRINTER");
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";

    printOnQueue(queue);
    // A failed ASSERT inside printOnQueue leaves only that helper, so the test makes sure here
    // that a printer was really set up.
    ASSERT_TRUE(session->printing->setup.hasPrinter());

    // Becomes the document name of the job, and waitForPdf finds the file by it. Each test has its
    // own token so that it does not pick up the other's PDF.
    const QString token = QStringLiteral("twcheckMerge");
    session->overlay.addText(textItem(QStringLiteral("{{name}} san"), 2268, 2268, 14.0f, QStringLiteral("DejaVu Sans")));
    session->overlay.addText(textItem(QStringLiteral("No. {{code}}"), 2268, 3402, 12.0f, QStringLiteral("DejaVu Sans")));
    session->overlay.addText(textItem(QStringLiteral("{{code}}"), 8505, 8505, 16.0f, QStringLiteral("DejaVu Sans")));
    // Turns the third text, so the length of its value shows in the height of its ink and not in
    // the width.
    session->overlay.textRotation()[2] = 90;
    session->overlay.setPrintDocumentName(token);
    // The same rows as in the CSV below, kept apart to type in the expected values. Their lengths
    // differ, so a page with another row's values ends its ink elsewhere.
    const QList<QStringList> rows{{"Yamada", "A-001"}, {"Sato Hanako", "B-0002222"}, {"Suzuki", "C3"}};
    const csv::CsvReadResult read =
        csv::readCsvBytes("name,code\r\nYamada,A-001\r\nSato Hanako,B-0002222\r\nSuzuki,C3\r\n");
    ASSERT_TRUE(read.ok());

    // The range counts from 0 and includes its end: 0 to 2 is all three rows, and the header line
    // is not counted.
    const document::MergePrintResult result = document::printMergeRows(*session, read.table, {0, 2}, {});
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.pagesPrinted, 3);

    const QString pdf = waitForPdf(outputFolder, token);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << outputFolder.toStdString();
    if (findTool(QStringLiteral("pdftoppm")).isEmpty() || findTool(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils are needed";
    // One job: all three pages in the one PDF the queue wrote for it.
    ASSERT_EQ(pdfPageCount(pdf), 3);
    // One area per field in millimetres, as left, top, width and height. The third is narrow and
    // tall because its text is turned.
    const QRectF areas[] = {QRectF(35, 35, 120, 15), QRectF(35, 55, 120, 12), QRectF(140, 60, 25, 95)};
    QTemporaryDir work;
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        // The row's values typed in: where the program draws them on the sheet.
        print::PrintJobInput typed = document::printJobInput(*session);
        // For the second page (page = 1) the three captions become "Sato Hanako san", "No.
        // B-0002222" and "B-0002222".
        typed.overlay.text(0).caption = rows[page][0] + QStringLiteral(" san");
        typed.overlay.text(1).caption = QStringLiteral("No. ") + rows[page][1];
        typed.overlay.text(2).caption = rows[page][1];
        const QImage expected = print::renderPageImage(typed, kDpi);
        // The loop counts from 0 but the rasteriser is given page numbers from 1.
        const QImage printed = rasterisePdfPage(pdf, page + 1, kDpi, work.path());
        ASSERT_FALSE(printed.isNull());
        for (const QRectF& area : areas) {
            const QRectF want = inkRectMm(expected, kDpi, area);
            const QRectF got = inkRectMm(printed, kDpi, area);
            // An expected picture without ink in the area would mean the area or the fonts are
            // wrong, not the print, so it is checked first.
            ASSERT_FALSE(want.isNull());
            ASSERT_FALSE(got.isNull()) << "nothing printed in " << area.left() << ", " << area.top();
            EXPECT_NEAR(got.left(), want.left(), kWithinMm);
            EXPECT_NEAR(got.top(), want.top(), kWithinMm);
            EXPECT_NEAR(got.right(), want.right(), kWithinMm);
            EXPECT_NEAR(got.bottom(), want.bottom(), kWithinMm);
        }
    }
}

// Same way through the queue as the test above, but the field is a postcode whose digits must fall
// into their boxes. Here the check is made on the printed page alone, without an expected picture.
TEST_F(CupsQueue, APostcodeColumnMergedThroughTheQueueFillsItsBoxesOnEveryPage)
{
    const QString queue = qEnvironmentVariable("TW_CUPS_CHECK_PRINTER");
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";
    printOnQueue(queue);
    ASSERT_TRUE(session->printing->setup.hasPrinter());
    const QString token = QStringLiteral("twcheckPostcode");
    session->overlay.addText(postcodeField());
    session->overlay.setPrintDocumentName(token);
    const csv::CsvReadResult read = csv::readCsvBytes("code\r\n1000001\r\n5300001\r\n");
    ASSERT_TRUE(read.ok());
    // Replaces the field's own caption with the placeholder. This has to happen before the merge,
    // which fills in 1000001 on the first page and 5300001 on the second.
    session->overlay.text(0).caption = QStringLiteral("{{code}}");
    ASSERT_TRUE(document::printMergeRows(*session, read.table, {0, 1}, {}).ok());

    const QString pdf = waitForPdf(outputFolder, token);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << outputFolder.toStdString();
    if (findTool(QStringLiteral("pdftoppm")).isEmpty() || findTool(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils are needed";
    ASSERT_EQ(pdfPageCount(pdf), 2);
    QTemporaryDir work;
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        // Rasterised at 600 dpi, twice as fine as in the other test. The check below must be given
        // the same figure to turn pixels into positions.
        const QImage printed = rasterisePdfPage(pdf, page + 1, 600, work.path());
        ASSERT_FALSE(printed.isNull());
        expectPostcodeInBoxes(printed, 600);
    }
}
