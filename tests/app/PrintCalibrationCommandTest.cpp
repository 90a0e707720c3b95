// A printer calibrated from 印刷用紙の設定 on the real main window, then a page printed through it.
#include "common/PdfInk.h"
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "document/Printing.h"
#include "print/PrintCalibration.h"
#include "print/dialogs/CalibrationDialog.h"
#include "print/dialogs/PageSetupDialog.h"
#include "print/dialogs/PrintDialog.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using namespace tw;

namespace {

// A black box from 50, 100 mm to 100, 150 mm (whole twips).
const QRectF kBox(QPointF(2835 / 56.7, 5670 / 56.7), QPointF(5670 / 56.7, 8505 / 56.7));

// Runs the real window, dialogs and print code against a fake printer driver, with the printer
// factory replaced so that each job ends in a numbered PDF that can be measured.
class PrintCalibrationCommand : public SessionFixture {
protected:
    void SetUp() override
    {
        // The driver must be installed before loadSession, which picks the start-up printer from
        // it, and the window is built on the loaded session.
        auto fake = std::make_unique<test::FakePrinterDriver>();
        fake->add("Office", test::measuredPrinter(test::a4At300Dpi(), "2F"));
        fake->defaultName = "Office";
        document::installPrinterDriver(*session, std::move(fake));
        app::loadSession(*session);
        window = std::make_unique<app::MainWindow>(*session);
        window->resize(1000, 700);
        window->show();
        // Jobs and calibration sheets go to PDF files instead of the printer.
        session->printing->makePrinter = [this](const QString& name, const print::PrinterSettingsRecord& record) {
            // The name is appended before the file name is formed, so the numbers start at 1: the
            // first job is out1.pdf, the second out2.pdf.
            sentTo << name;
            auto printer = print::makeSystemPrinter(QString(), record);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QStringLiteral("%1/out%2.pdf").arg(env.path()).arg(sentTo.size()));
            return printer;
        };
        // The same box as kBox, in twips: 50 mm × 56.7 = 2835 and 150 mm × 56.7 = 8505. The two
        // must be changed together.
        session->overlay.addFigure({11, 2835, 5670, 5670, 8505, 1, 0, 0, 0, 0});
    }

    QString output(int n) const { return QStringLiteral("%1/out%2.pdf").arg(env.path()).arg(n); }

    std::unique_ptr<app::MainWindow> window;
    QStringList sentTo;
};

} // namespace

TEST_F(PrintCalibrationCommand, CalibratedInPageSetupThePrintedPageLandsAsTheCalibrationAsks)
{
    // 印刷用紙の設定 → 印刷位置の補正... → 補正用紙を印刷, the four lengths, OK; then the page setup's OK.
    QStringList opened;
    // The handler is entered again while it runs: clicking the calibration button opens the second
    // dialog inside the first one's turn. It stays installed for the later print command. No
    // dialog is executed; the click on OK sets the result that is returned.
    prompts.modalHandler = [&](QDialog& dialog) {
        opened << dialog.windowTitle();
        if (auto* setup = qobject_cast<print::PageSetupDialog*>(&dialog)) {
            setup->calibrationButton()->click();
            setup->okButton()->click();
        } else if (auto* calibration = qobject_cast<print::CalibrationDialog*>(&dialog)) {
            calibration->printSheetButton()->click();
            // Typed in the order of the CalibrationField values, one text for each field, so the
            // list must be as long as kCalibrationFieldCount.
            const QStringList lengths{"21.5", "20.8", "170.68", "257"};
            for (int i = 0; i < print::kCalibrationFieldCount; ++i)
                QTest::keyClicks(calibration->field(print::CalibrationField(i)), lengths[i]);
            calibration->okButton()->click();
        } else if (auto* print = qobject_cast<print::PrintDialog*>(&dialog)) {
            print->okButton()->click();
        }
        return dialog.result();
    };
    window->action("mnuPageSetup")->trigger();
    EXPECT_EQ(opened, (QStringList{"印刷用紙の設定", "印刷位置の補正"}));
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The sheet went to the current printer.
    EXPECT_EQ(sentTo, QStringList{"Office"});
    EXPECT_TRUE(QFile::exists(output(1)));
    // Read back from the settings under the printer's name, which shows that OK stored the
    // calibration before anything is printed with it.
    const std::optional<print::PrintCalibration> stored = print::LoadPrintCalibration(*settings, "Office");
    ASSERT_TRUE(stored.has_value());

    window->action("mnuPrint")->trigger();
    EXPECT_EQ(sentTo, (QStringList{"Office", "Office"}));
    ASSERT_TRUE(QFile::exists(output(2)));
    // The skip leaves the test here, after the checks that need no outside tool have run.
    if (!test::havePdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed";
    const QRectF expected = print::calibrationTransformMm(*stored, QSizeF(210, 297)).mapRect(kBox);
    // Ink is looked for only within 3 mm around the expected box. A page printed without the
    // correction may fall outside it or miss the 0.1 mm tolerance below.
    const QRectF found = test::pdfInkMm(output(2), expected.adjusted(-3, -3, 3, 3), env.path());
    ASSERT_FALSE(found.isNull());
    EXPECT_NEAR(found.left(), expected.left(), 0.1);
    EXPECT_NEAR(found.top(), expected.top(), 0.1);
    EXPECT_NEAR(found.right(), expected.right(), 0.1);
    EXPECT_NEAR(found.bottom(), expected.bottom(), 0.1);
    // On the printer as measured, the box lands where it lies on the page.
    EXPECT_NEAR(stored->printedPositionMm(found.topLeft()).x(), kBox.left(), 0.1);
    // printedPositionMm gives the place where the measured printer puts a point sent to it, so its
    // error and the correction have to cancel out, back to kBox.
    EXPECT_NEAR(stored->printedPositionMm(found.topLeft()).y(), kBox.top(), 0.1);
}
