// The session's page printed through the current printer's stored calibration: a good one moves
// the page, none or a damaged one leaves it where it lies, another printer's is not used.
#include "common/PdfInk.h"
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"

#include "document/Printing.h"
#include "print/PrintCalibration.h"

#include <QFile>
#include <QPrinter>

using namespace tw;

namespace {

// A black box from 50, 100 mm to 100, 150 mm (whole twips).
const QRectF kBox(QPointF(2835 / 56.7, 5670 / 56.7), QPointF(5670 / 56.7, 8505 / 56.7));

class PrintingCalibration : public SessionFixture {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<test::FakePrinterDriver>();
        fake->add("Office", test::measuredPrinter(test::a4At300Dpi(), "2F"));
        fake->add("Photo", test::measuredPrinter(test::a4At300Dpi(), "Lab"));
        fake->defaultName = "Office";
        document::installPrinterDriver(*session, std::move(fake));
        document::startPrinting(*session);
        ASSERT_EQ(session->printing->setup.printerName(), QStringLiteral("Office"));
        session->printing->makePrinter = [this](const QString&, const print::PrinterSettingsRecord& record) {
            auto printer = print::makeSystemPrinter(QString(), record);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
        session->overlay.addFigure({11, 2835, 5670, 5670, 8505, 1, 0, 0, 0, 0});
    }

    // The box as printed, looked for 3 mm around where it is expected.
    QRectF printedBox(const QRectF& expected)
    {
        QFile::remove(pdf);
        const print::PrintResult result = document::printPage(*session);
        EXPECT_TRUE(result.ok());
        EXPECT_TRUE(prompts.messages().isEmpty());
        return test::pdfInkMm(pdf, expected.adjusted(-3, -3, 3, 3), env.path());
    }

    QString pdf = env.path() + "/printed.pdf";
};

void expectNear(const QRectF& found, const QRectF& expected)
{
    ASSERT_FALSE(found.isNull()) << "no box";
    EXPECT_NEAR(found.left(), expected.left(), 0.1);
    EXPECT_NEAR(found.top(), expected.top(), 0.1);
    EXPECT_NEAR(found.right(), expected.right(), 0.1);
    EXPECT_NEAR(found.bottom(), expected.bottom(), 0.1);
}

} // namespace

TEST_F(PrintingCalibration, TheCurrentPrintersCalibrationMovesThePrintedPage)
{
    if (!test::havePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    const print::PrintCalibration c{1.5, 0.8, 1.004, 1.0};
    ASSERT_TRUE(print::SavePrintCalibration(*settings, "Office", c));
    expectNear(printedBox(calibrationTransformMm(c, QSizeF(210, 297)).mapRect(kBox)),
               calibrationTransformMm(c, QSizeF(210, 297)).mapRect(kBox));
}

TEST_F(PrintingCalibration, WithoutOneOrWithADamagedOneThePageLiesWhereItIs)
{
    if (!test::havePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    // Another printer's calibration is not this one's.
    ASSERT_TRUE(print::SavePrintCalibration(*settings, "Photo", print::PrintCalibration{3.0, 3.0, 1.02, 1.02}));
    expectNear(printedBox(kBox), kBox);
    // The readings of damaged values are the store's own tests; here one of each kind goes to print.
    ASSERT_TRUE(settings->write("Printer", "Office\\Calibration", QStringLiteral("1;99;0;1;1")));
    expectNear(printedBox(kBox), kBox);
    ASSERT_TRUE(settings->writeBytes("Printer", "Office\\Calibration", QByteArray("\x00\xff\x10", 3)));
    expectNear(printedBox(kBox), kBox);
}
