// Vertical and boxed texts printed by GoPrint5 into a PDF: where the characters land, their forms, their text.
#include "PrintJobTestSupport.h"
#include "WritingChecks.h"

#include "print/job/PageExport.h"
#include "print/job/PrintJob.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

bool ipaGothicInstalled()
{
    return QFontDatabase::families().contains(QStringLiteral("IPAGothic"));
}

} // namespace

TEST(PrintJob, BoxedDigitsAndAVerticalAddressLandInTheirCellsAndReadBackAsText)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    QTemporaryDir dir;
    PrintJobInput in = a4Input(240, 240);
    addWritingPage(in);
    const QString pdf = dir.filePath(QStringLiteral("writing.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(GoPrint5(in, printer).ok());
    if (!checkWritingPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
}

TEST(PageExport, BoxedDigitsAndAVerticalAddressExportAsOnPaper)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    QTemporaryDir dir;
    PrintJobInput in = a4Input(0, 0);
    addWritingPage(in);
    const QString pdf = dir.filePath(QStringLiteral("export.pdf"));
    ASSERT_TRUE(exportPagePdf(in, pdf).ok);
    if (!checkWritingPagePdf(pdf, dir.path()))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) is not installed";
}
