// A real page through CUPS: run by tools/cups-print-check against a private cupsd and a PDF queue.
#include "PrintJobTestSupport.h"

#include "print/PaperMeasurement.h"
#include "print/PrinterSettingsRecord.h"
#include "print/job/PrintJob.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// True once the file ends with the PDF trailer's end-of-file mark.
bool pdfComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}

// The first PDF the queue's backend finishes in `folder`: complete and no longer growing.
QString waitForPdf(const QString& folder, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const QFileInfoList pdfs = QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        if (!pdfs.isEmpty()) {
            const qint64 size = pdfs.first().size();
            if (size == lastSize && pdfComplete(pdfs.first().filePath()))
                return pdfs.first().filePath();
            lastSize = size;
        }
        QThread::msleep(500);
    }
    return {};
}

} // namespace

TEST(CupsQueue, PagePrintedThroughTheQueueLandsWhereItLiesOnTheA4Sheet)
{
    const QString queue = qEnvironmentVariable("TW_CUPS_CHECK_PRINTER");
    const QString outputFolder = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || outputFolder.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    ASSERT_TRUE(printer.isValid());
    ASSERT_EQ(printer.printerName(), queue);
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);

    // The queue's own physical offsets, as the program measures them for the paper geometry.
    const PaperGeometry geometry = paperGeometryFor(measurePrinter(printer), recordFromPrinter(printer));
    PrintJobInput in = knownPage(geometry.offsetX, geometry.offsetY);
    in.geometry = geometry;
    in.documentName = QStringLiteral("cups-print-check");

    const PrintResult result = GoPrint5(in, printer);
    ASSERT_TRUE(result.ok());

    const QString pdf = waitForPdf(outputFolder, 60);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << outputFolder.toStdString();
    QTemporaryDir work;
    // cups-pdf remakes the PDF from PostScript: the texts stay fonts, their characters are lost.
    ASSERT_TRUE(checkKnownPagePdf(pdf, work.path(), true)) << "poppler-utils are needed";
}
