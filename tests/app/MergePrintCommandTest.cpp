// 差し込み印刷(&G)... on the real main window: offered only with merge fields, and ten rows of a
// spreadsheet's CSV printed as one job of ten pages through the print dialog.
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"
#include "print/job/PrintJobTestSupport.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "document/Printing.h"
#include "merge/MergeDialog.h"
#include "platform/Cp932.h"
#include "print/dialogs/PrintDialog.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using namespace tw;
using namespace tw::print::testsupport;

namespace {

// Runs merge printing with a fake printer driver and a real QPrinter that writes a PDF, so the
// tests can count jobs and read the printed pages back. The dialogs are real too and are worked
// through the scripted prompts' modal handler.
class MergePrintCommand : public SessionFixture {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<test::FakePrinterDriver>();
        fake->add("Office", test::measuredPrinter(test::a4At300Dpi(), "2F"));
        fake->defaultName = "Office";
        // The driver is handed over to the session before the session is loaded and the window is
        // built, so both find the one printer, Office, as the default.
        document::installPrinterDriver(*session, std::move(fake));
        app::loadSession(*session);
        window = std::make_unique<app::MainWindow>(*session);
        window->resize(1000, 700);
        window->show();
        // Takes the place of the session's printer factory. It counts a job, keeps the settings
        // chosen in the dialog, ignores the printer name and sends the output to a PDF in the
        // test's folder.
        session->printing->makePrinter = [this](const QString&, const print::PrinterSettingsRecord& record) {
            ++jobs;
            auto printer = print::makeSystemPrinter(QString(), record);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output());
            return printer;
        };
    }

    QString output() const { return env.path() + QStringLiteral("/merged.pdf"); }

    // Opens the ファイル menu as the user does, which brings its entries up to date.
    QAction* mergeEntryAsShown()
    {
        QMenu* file = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"));
        // Qt signals are public, so the test can emit this one itself and needs no menu on the
        // screen.
        emit file->aboutToShow();
        return window->action("mnuMergePrint");
    }

    // A CSV as Excel saves "CSV (コンマ区切り)": cp932 and CR LF.
    QString writeExcelCsv(int rows)
    {
        QString text = QStringLiteral("氏名,受講日\r\n");
        for (int i = 1; i <= rows; ++i)
            text += QStringLiteral("受講者%1,2026年12月%2日\r\n").arg(i).arg(i);
        const QString path = env.path() + QStringLiteral("/certificates.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes when this function returns, which writes out buffered bytes before the
        // merge dialog reads it.
        file.write(platform::cp932::encode(text));
        return path;
    }

    std::unique_ptr<app::MainWindow> window;
    // Counts the calls to makePrinter, one for each job started.
    int jobs = 0;
};

TEST_F(MergePrintCommand, IsOfferedOnlyWhileATextItemHoldsAField)
{
    QAction* entry = mergeEntryAsShown();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("差し込み印刷(&G)..."));
    EXPECT_FALSE(entry->isEnabled());
    session->overlay.addText(textItem(QStringLiteral("{氏名} 様"), 2268, 2268)); // a lone brace is text
    EXPECT_FALSE(mergeEntryAsShown()->isEnabled());
    // Doubled braces make a field. The menu has to be shown again before the check, because that
    // is when the entry is brought up to date.
    session->overlay.addText(textItem(QStringLiteral("{{氏名}} 様"), 2268, 3402));
    EXPECT_TRUE(mergeEntryAsShown()->isEnabled());
}

TEST_F(MergePrintCommand, TenRowsOfAnExcelCsvPrintAsOneJobOfTenPagesWithEachRowsValues)
{
    session->overlay.addText(textItem(QStringLiteral("{{氏名}} 殿"), 2268, 2268, 14.0f, QStringLiteral("DejaVu Sans")));
    session->overlay.addText(textItem(QStringLiteral("{{受講日}}"), 2268, 4536, 12.0f, QStringLiteral("DejaVu Sans")));
    // Adding texts marks the overlay as changed. Clearing the flag here lets the last check show
    // that printing does not set it again.
    session->overlay.setDirty(false);
    const QString csvPath = writeExcelCsv(10);
    QStringList opened;
    // Plays the user for each modal dialog. It is entered a second time from inside itself: the
    // click on the merge dialog's print button opens the print dialog before the click returns,
    // hence the order of titles expected below.
    prompts.modalHandler = [&](QDialog& dialog) {
        opened << dialog.windowTitle();
        if (auto* merge = qobject_cast<merge::MergeDialog*>(&dialog)) {
            merge->loadFile(csvPath);
            // The file is not read at once. The wait keeps the event loop running for up to ten
            // seconds until the reading ends.
            EXPECT_TRUE(QTest::qWaitFor([merge] { return !merge->isReading(); }, 10000));
            EXPECT_TRUE(merge->printButton()->isEnabled());
            merge->printButton()->click();
        } else if (auto* print = qobject_cast<print::PrintDialog*>(&dialog)) {
            print->okButton()->click();
        }
        return dialog.result();
    };
    // Showing the menu enables the entry, and a disabled action would ignore the trigger.
    ASSERT_TRUE(mergeEntryAsShown()->isEnabled());
    window->action("mnuMergePrint")->trigger();

    EXPECT_EQ(opened, (QStringList{"差し込み印刷", "印刷"}));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(jobs, 1);
    ASSERT_TRUE(QFile::exists(output()));
    ASSERT_EQ(pdfPageCount(output()), 10);
    // First, middle and last page. The text after the number matters: 受講者1 followed by 殿 cannot
    // match row 10, and neither can 月1日 match 月10日.
    for (int page : {1, 7, 10}) {
        const QString text = pdfPageText(output(), page);
        EXPECT_TRUE(text.contains(QStringLiteral("受講者%1 殿").arg(page))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2026年12月%1日").arg(page))) << text.toStdString();
    }
    // The overlay keeps its fields and stays saved.
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("{{氏名}} 殿"));
    EXPECT_FALSE(session->overlay.dirty());
}

TEST_F(MergePrintCommand, CancelledPrintDialogPrintsNothingAndLeavesTheMergeDialogOpen)
{
    session->overlay.addText(textItem(QStringLiteral("{{氏名}}"), 2268, 2268));
    const QString csvPath = writeExcelCsv(3);
    int mergeShown = 0;
    bool stayedOpen = false;
    prompts.modalHandler = [&](QDialog& dialog) {
        if (auto* merge = qobject_cast<merge::MergeDialog*>(&dialog)) {
            ++mergeShown;
            merge->loadFile(csvPath);
            EXPECT_TRUE(QTest::qWaitFor([merge] { return !merge->isReading(); }, 10000));
            merge->printButton()->click();
            // By now the print dialog has been opened and rejected inside the click. Had that
            // closed the merge dialog as a success, its result would be Accepted here, before the
            // cancel button ends it.
            stayedOpen = merge->result() != QDialog::Accepted;
            merge->cancelButton()->click();
        } else if (qobject_cast<print::PrintDialog*>(&dialog)) {
            dialog.reject();
        }
        return dialog.result();
    };
    ASSERT_TRUE(mergeEntryAsShown()->isEnabled());
    window->action("mnuMergePrint")->trigger();
    // The handler must have run exactly once for the merge dialog. Otherwise the checks for no job
    // and no file would pass without anything having been tried.
    EXPECT_EQ(mergeShown, 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(jobs, 0);
    EXPECT_FALSE(QFile::exists(output()));
}

} // namespace
