// The print commands on the real main window: start-up printer, close-down, page setup, print, preview.
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/PrintCommands.h"
#include "app/ToolBars.h"
#include "platform/dialogs/HelpWindows.h"
#include "print/dialogs/PageSetupDialog.h"
#include "print/dialogs/PrintDialog.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>

using namespace tw;
using namespace tw::app;
using namespace tw::document;
using namespace tw::platform;
using tw::test::FakePrinterDriver;

namespace {

// A4 at 300 dpi in twips: 2480 px → 11904, 3508 px → 16838.
constexpr int kA4WidthAt300 = 11904;
// These are slightly less than the nominal A4 of 11907 × 16840, so a test can tell whether a size
// came from the printer or from the paper's name.
constexpr int kA4HeightAt300 = 16838;

class PrintCommandsTest : public SessionFixture {
protected:
    // Starts with a driver that has no printers. The session takes ownership and `driver` keeps a
    // plain pointer into it, so that tests can add printers afterwards. The pointer is good for as
    // long as this driver stays installed; the test that installs its own drivers does not use it.
    void SetUp() override
    {
        auto fake = std::make_unique<FakePrinterDriver>();
        driver = fake.get();
        installPrinterDriver(*session, std::move(fake));
    }

    // Adding a printer does not make it the default; a test sets defaultName itself. Orientation 1
    // is portrait and 2 is landscape.
    void addPrinter(const QString& name, qint16 orientation = 1)
    {
        tw::test::FakePrinter& printer = driver->add(name, tw::test::measuredPrinter(tw::test::a4At300Dpi(), "2F"));
        printer.settings.dmOrientation = orientation;
    }

    // Printers, the default name and stored settings have to be in place before this call, because
    // loadSession chooses the printer and the window shows the paper that results.
    void startWindow()
    {
        loadSession(*session);
        window = std::make_unique<MainWindow>(*session);
        window->resize(1000, 700);
        window->show();
    }

    // Jobs go to a PDF file instead of a printer.
    void printToPdf(const QString& path)
    {
        // The path is captured by value, so the factory outlives the caller's string. The name is
        // noted as soon as a printer is asked for, so printedOn also counts a job that later fails
        // to start.
        session->printing->makePrinter = [this, path](const QString& name, const print::PrinterSettingsRecord& record) {
            printedOn << name;
            auto printer = makeSystemPrinter(QString(), record);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        };
    }

    void addText(const QString& caption)
    {
        // The text also makes the overlay non-empty, which the preview's print command needs in
        // order to be enabled.
        overlay::TextItem t;
        t.caption = caption;
        t.left = 2000;
        t.top = 3000;
        session->overlay.addText(t);
    }

    QString paperBox() const { return window->toolBars().txtPaper->text(); }

    FakePrinterDriver* driver = nullptr;
    std::unique_ptr<MainWindow> window;
    QStringList printedOn;
};

// OK of a dialog run through the prompts.
int clickOk(QDialog& dialog)
{
    // The dialog is never executed; the click alone sets its result. A dialog of another type is
    // left untouched and returns its initial result, Rejected.
    if (auto* print = qobject_cast<print::PrintDialog*>(&dialog))
        print->okButton()->click();
    else if (auto* setup = qobject_cast<print::PageSetupDialog*>(&dialog))
        setup->okButton()->click();
    return dialog.result();
}

QString pdfText(const QString& pdf)
{
    // An empty result covers a missing tool as well as a PDF without text, and the caller skips
    // its text check on it. The "-" argument makes the tool write to standard output instead of a
    // file.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(PrintCommandsTest, StartUpTakesNowPrinterElseTheDefaultElseNone)
{
    struct Case {
        QString nowPrinter;
        QString expected;
    };
    // "Gone" is not among the installed printers, so the remembered name is passed over and the
    // default Office is taken.
    const QList<Case> cases{{"Second", "Second"}, {"Gone", "Office"}, {"", "Office"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nowPrinter.toStdString());
        auto fake = std::make_unique<FakePrinterDriver>();
        fake->add("Office", tw::test::measuredPrinter(tw::test::a4At300Dpi()));
        fake->add("Second", tw::test::measuredPrinter(tw::test::a4At300Dpi()));
        fake->defaultName = "Office";
        // Each case gets a fresh driver and setting, both in place before loadSession reads them,
        // so no choice carries over from the case before.
        installPrinterDriver(*session, std::move(fake));
        settings->write("Startup", "NowPrinter", c.nowPrinter);
        loadSession(*session);
        EXPECT_EQ(session->printing->setup.printerName(), c.expected);
        EXPECT_EQ(session->paper.paperWidth, kA4WidthAt300);
        EXPECT_EQ(session->paper.paperHeight, kA4HeightAt300);
    }
}

TEST_F(PrintCommandsTest, StartUpUsesTheSettingsStoredUnderThePrinterForPaperBoxAndPage)
{
    addPrinter("Office");
    print::PrinterSettingsRecord stored;
    stored.dmOrientation = 2;
    // Saved under the same name that NowPrinter holds; the record is looked up by the printer's
    // name.
    ASSERT_TRUE(print::SavePrinterSettings(*settings, "Office", stored));
    settings->write("Startup", "NowPrinter", "Office");
    startWindow();
    EXPECT_EQ(session->paper.orientation, 2);
    // Landscape swaps the measured sides, so the width is now 16838. The canvas below still
    // follows the nominal A4 size: 16840 / 15 = 1122.7 → 1123 pixels.
    EXPECT_EQ(session->paper.paperWidth, kA4HeightAt300);
    EXPECT_EQ(paperBox(), QStringLiteral("A4 210×297 mm 横印刷"));
    EXPECT_EQ(window->canvas()->size(), QSize(1123, 794)); // 16840 × 11907 twips
}

TEST_F(PrintCommandsTest, StartUpWithoutAnyPrinterKeepsAnA4PageOnA16900Paper)
{
    startWindow();
    EXPECT_FALSE(session->printing->setup.hasPrinter());
    // The paper falls back to a 16900 square while the page itself stays A4, so the canvas and the
    // paper box do not follow these numbers.
    EXPECT_EQ(session->paper.paperWidth, 16900);
    EXPECT_EQ(session->paper.paperHeight, 16900);
    EXPECT_EQ(window->canvas()->size(), QSize(794, 1123)); // 11907 × 16840 twips
    EXPECT_EQ(paperBox(), QStringLiteral("A4 210×297 mm 縦印刷"));
    // Print stays enabled without a printer, because the command itself tells the user that there
    // is none.
    EXPECT_TRUE(window->action("mnuPrint")->isEnabled());
}

TEST_F(PrintCommandsTest, CloseDownStoresThePrinterSettingsUnderItsName)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    loadSession(*session);
    session->printing->setup.setCopies(4);
    // Asserted, because the record is written on the way to Close; with another outcome the lines
    // below would test nothing.
    ASSERT_EQ(closeDown(*session, {WindowState::Normal, QRect(0, 0, 9600, 6735)}), CloseOutcome::Close);
    // A new store is opened on the ini file, so the check sees what reached the disk and not
    // values held in memory.
    const auto stored = print::LoadPrinterSettings(platform::SettingsStore(env.path() + "/Trawell.ini"), "Office");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->dmCopies, 4);
}

TEST_F(PrintCommandsTest, CtrlPInAFigureToolReturnsToTheTextToolAndRedrawsBeforeTheDialogOpens)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    QAction* print = window->action("mnuPrint");
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    session->toolMode = 3;
    const QPoint spot(300, 300);
    // The clean colour is read before the black square is painted, to have something to compare
    // with after the redraw.
    const QRgb blank = session->scene.drawing().pixel(spot);
    {
        // The inner block ends the painter before the command runs, since the scene has to paint
        // on the same image again.
        QPainter painter(&session->scene.drawing());
        painter.fillRect(QRect(spot, QSize(4, 4)), Qt::black);
    }
    int dialogs = 0;
    prompts.modalHandler = [&](QDialog& dialog) {
        ++dialogs;
        EXPECT_NE(qobject_cast<print::PrintDialog*>(&dialog), nullptr);
        // Checked inside the handler, because the order matters: tool and drawing must already be
        // restored when the dialog comes up, not merely after it closes.
        EXPECT_EQ(session->toolMode, 0);
        EXPECT_EQ(session->scene.drawing().pixel(spot), blank);
        return int(QDialog::Rejected);
    };
    printToPdf(env.path() + "/never.pdf");
    print->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(printedOn.isEmpty()); // キャンセル prints nothing
    EXPECT_FALSE(QFile::exists(env.path() + "/never.pdf"));
}

TEST_F(PrintCommandsTest, ThePrintDialogOpensCentredOverTheMainWindowWhereverItIs)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    // Two positions are tried, so that a dialog placed at a fixed spot or centred on the screen
    // cannot pass both.
    for (const QPoint at : {QPoint(0, 0), QPoint(140, 60)}) {
        window->move(at);
        QPoint expected, actual;
        prompts.modalHandler = [&](QDialog& dialog) {
            const QRect owner = window->frameGeometry();
            const QSize size = dialog.frameGeometry().size();
            // The offset starts at the window's outer corner but uses its inner size. For a 1000 ×
            // 700 window, a dialog of 400 × 300 would be placed 300 right and 200 down from that
            // corner.
            expected = owner.topLeft() + QPoint((window->width() - size.width()) / 2, (window->height() - size.height()) / 2);
            actual = dialog.frameGeometry().topLeft();
            return int(QDialog::Rejected);
        };
        window->action("mnuPrint")->trigger();
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(PrintCommandsTest, ThePreviewsPrintIsVisibleButDisabledWithAnEmptyOverlay)
{
    startWindow();
    QAction* previewPrint = window->action("mnuPreviewPrint");
    // Outside the preview the command is hidden altogether; inside it is visible, and the overlay
    // decides whether it is enabled.
    EXPECT_FALSE(previewPrint->isVisible());
    window->action("mnuPreview")->trigger();
    ASSERT_TRUE(session->previewActive);
    EXPECT_TRUE(previewPrint->isVisible());
    EXPECT_FALSE(previewPrint->isEnabled());
    // The preview is left and entered again, the second time by the tool button, so both ways in
    // are covered.
    window->action("mnuReturn")->trigger();

    addText("A");
    window->button("Preview")->trigger();
    ASSERT_TRUE(session->previewActive);
    EXPECT_TRUE(previewPrint->isVisible());
    EXPECT_TRUE(previewPrint->isEnabled());
}

TEST_F(PrintCommandsTest, PrintingWritesThePageWithItsTextsAndTheRecordsCopies)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    addText("TRACEWELL");
    session->overlay.setPrintDocumentName("見積書");
    const QString pdf = env.path() + "/page.pdf";
    printToPdf(pdf);
    prompts.modalHandler = [&](QDialog& dialog) {
        // One click on the arrow raises the copies from 1 to 2, and the record checked below must
        // show it.
        static_cast<print::PrintDialog&>(dialog).upArrow()->click();
        return clickOk(dialog);
    };
    window->action("mnuPrint")->trigger();

    EXPECT_EQ(printedOn, QStringList{"Office"});
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(session->printing->setup.record().dmCopies, 2);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The signature shows that a PDF was really written, even where the text cannot be extracted
    // and the test ends as skipped.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    const QString text = pdfText(pdf);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_TRUE(text.contains("TRACEWELL")) << text.toStdString();
}

TEST_F(PrintCommandsTest, PrintingFromThePreviewLeavesThePreviewShown)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    addText("PREVIEW");
    // A figure tool is chosen on purpose: printing from the main window would set it back to 0, as
    // the Ctrl+P test shows.
    session->toolMode = 3;
    const QString pdf = env.path() + "/preview.pdf";
    printToPdf(pdf);
    window->action("mnuPreview")->trigger();
    prompts.modalHandler = clickOk;
    window->action("mnuPreviewPrint")->trigger();
    EXPECT_EQ(printedOn.size(), 1);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(session->previewActive);
    EXPECT_EQ(session->toolMode, 3); // the preview's print leaves the tool alone
}

TEST_F(PrintCommandsTest, AJobThatCannotStartIsToldToTheUser)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    addText("A");
    // The folder does not exist, so the PDF cannot be opened and the job fails at its start, after
    // the dialog was accepted.
    printToPdf(env.path() + "/no/such/folder/page.pdf");
    prompts.modalHandler = clickOk;
    window->action("mnuPrint")->trigger();
    // Asserted, because first() below must not be called on an empty list.
    ASSERT_EQ(prompts.messages().size(), 1);
    const platform::MessageRequest& told = prompts.messages().first();
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("印刷できませんでした。")));
    EXPECT_TRUE(told.text.contains("Office"));
    EXPECT_EQ(told.icon, platform::PromptIcon::Warning);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the busy pointer is gone again
}

TEST_F(PrintCommandsTest, WithNoPrinterInstalledBothPrintCommandsSayThereIsNoPrinterInsteadOfTheDialog)
{
    startWindow();
    addText("A");
    printToPdf(env.path() + "/never.pdf");
    int dialogs = 0;
    // The handler accepts and counts, so a dialog opened by mistake would show up both in the
    // count and as a printed job.
    prompts.modalHandler = [&](QDialog&) {
        ++dialogs;
        return int(QDialog::Accepted);
    };
    window->action("mnuPrint")->trigger();
    window->action("mnuPreview")->trigger();
    window->action("mnuPreviewPrint")->trigger();

    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(printedOn.isEmpty());
    // One message for each of the two print commands; opening the preview adds none.
    ASSERT_EQ(prompts.messages().size(), 2);
    for (const platform::MessageRequest& told : prompts.messages()) {
        EXPECT_EQ(told.text, QStringLiteral("プリンタがありません。"));
        EXPECT_EQ(told.title, QStringLiteral("印刷"));
        EXPECT_EQ(told.icon, platform::PromptIcon::Warning);
    }
}

TEST_F(PrintCommandsTest, OkWithoutAChosenPrinterPrintsNothingAndSaysSo)
{
    addPrinter("Office"); // installed, but neither the default nor remembered
    startWindow();
    // This is what sets the case apart from having no printer at all: the dialog does open here,
    // and the refusal comes only after its OK.
    ASSERT_FALSE(session->printing->setup.hasPrinter());
    addText("A");
    printToPdf(env.path() + "/never.pdf");
    prompts.modalHandler = clickOk;
    window->action("mnuPrint")->trigger();

    EXPECT_TRUE(printedOn.isEmpty()); // not sent to whatever the print system's default is
    EXPECT_FALSE(QFile::exists(env.path() + "/never.pdf"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("印刷できませんでした。\nプリンタが選ばれていません。"));
}

TEST_F(PrintCommandsTest, AFormImageTooLargeToPrintIsLeftOutAndTheUserIsToldAfterPrinting)
{
    struct Case {
        qint64 maxImageBytes;
        bool toldLeftOut;
    };
    // The wide image is turned for portrait paper: its turned copy needs 1500 × 3000 × 4 bytes.
    const QList<Case> cases{{qint64(1588) * 2245 * 4, true}, {qint64(1500) * 3000 * 4, false}};
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    session->tempFolder = env.tmp() + "/";
    QImage wide(3000, 1500, QImage::Format_RGB32);
    wide.fill(Qt::red);
    // A form image consists of the stored file and the `present` flag, and the test sets up both
    // by hand.
    ASSERT_TRUE(wide.save(formimage::storeFilePath(session->tempFolder), "BMP"));
    session->formImage.present = true;
    addText("A");
    prompts.modalHandler = clickOk;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxImageBytes);
        // Messages pile up over the cases, so each case compares with the count from before its
        // own print.
        const qsizetype toldBefore = prompts.messages().size();
        printedOn.clear();
        // The flag becomes 1 or 0 in the name, giving each case its own file; the second cannot
        // pass on the PDF left by the first.
        const QString pdf = env.path() + QStringLiteral("/form%1.pdf").arg(c.toldLeftOut);
        printToPdf(pdf);
        session->printing->limits.maxImageBytes = c.maxImageBytes;
        window->action("mnuPrint")->trigger();

        EXPECT_EQ(printedOn, QStringList{"Office"});
        // Leaving out the image does not cancel the job: the page is printed in both cases.
        EXPECT_TRUE(QFile::exists(pdf));
        ASSERT_EQ(prompts.messages().size(), toldBefore + (c.toldLeftOut ? 1 : 0));
        if (!c.toldLeftOut)
            continue;
        const platform::MessageRequest& told = prompts.messages().last();
        EXPECT_EQ(told.text, QStringLiteral("原稿画像が大き過ぎるため、原稿画像を除いて印刷しました。"));
        EXPECT_EQ(told.title, QStringLiteral("印刷"));
        EXPECT_EQ(told.icon, platform::PromptIcon::Warning);
    }
}

TEST_F(PrintCommandsTest, TheJobReadsTheSessionWithTheFormImageIncluded)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    loadSession(*session);
    session->tempFolder = env.tmp() + "/";
    // Wider than it is high, 300 × 200, which is what formImageWide has to report.
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    ASSERT_TRUE(wide.save(formimage::storeFilePath(session->tempFolder), "BMP"));
    session->formImage.present = true;
    session->formImage.magnification = 150;
    session->formImage.shiftXmm = 10.0;
    // The two values differ, so an exchange of x and y in the job input would be noticed.
    session->twipsPerPixelX = 12;
    session->twipsPerPixelY = 16;
    session->overlay.setPrintDocumentName("請求書");
    session->printing->setup.setCopies(3);

    const print::PrintJobInput in = printJobInput(*session);
    EXPECT_TRUE(in.IncludeFormImage);
    EXPECT_TRUE(in.printsFormImage());
    EXPECT_TRUE(in.formImageWide);
    EXPECT_EQ(in.formImagePath, formimage::storeFilePath(session->tempFolder));
    EXPECT_EQ(in.magnification, 150);
    EXPECT_EQ(in.shiftXmm, 10.0);
    EXPECT_EQ(in.twipsPerPixelX, 12);
    EXPECT_EQ(in.twipsPerPixelY, 16);
    EXPECT_EQ(in.documentName, QStringLiteral("請求書"));
    EXPECT_EQ(in.copies, 3);
    EXPECT_EQ(in.geometry.paperWidth, kA4WidthAt300);
}

TEST_F(PrintCommandsTest, HelpFromThePrintDialogOpensContext56)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    QString page;
    prompts.modalHandler = [&](QDialog& dialog) {
        static_cast<print::PrintDialog&>(dialog).helpButton()->click();
        // The help window is looked up while the dialog is still open. If none had opened, `page`
        // would stay empty and the comparison below would fail.
        const QList<HelpWindow*> open = window->helpWindows()->openWindows();
        if (!open.isEmpty())
            page = open.first()->pageName();
        return int(QDialog::Rejected);
    };
    window->action("mnuPrint")->trigger();
    EXPECT_EQ(page, QStringLiteral("56.html"));
    EXPECT_TRUE(session->helpOpened);
}

TEST_F(PrintCommandsTest, PageSetupOkResetsMagnificationAndShiftOnlyWhenTheOrientationChanges)
{
    struct Case {
        bool landscape;
        int magnification;
        double shiftX;
        QString paper;
        QSize canvas;
    };
    const QList<Case> cases{{false, 150, 10.0, "A4 210×297 mm 縦印刷", QSize(794, 1123)},
                            {true, 100, 0.0, "A4 210×297 mm 横印刷", QSize(1123, 794)}};
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape);
        // Record, magnification and shift are set back for each case, so the landscape case does
        // not start from what the portrait case left behind.
        session->printing->setup.setRecord(print::PrinterSettingsRecord{});
        session->formImage.magnification = 150;
        session->formImage.shiftXmm = 10.0;
        session->formImage.shiftYmm = -5.0;
        prompts.modalHandler = [&](QDialog& dialog) {
            auto& setup = static_cast<print::PageSetupDialog&>(dialog);
            (c.landscape ? setup.landscapeOption() : setup.portraitOption())->setChecked(true);
            return clickOk(dialog);
        };
        window->action("mnuPageSetup")->trigger();
        // Confirming portrait again keeps 150 % and 10 mm; turning to landscape brings back 100 %
        // and 0.
        EXPECT_EQ(session->formImage.magnification, c.magnification);
        EXPECT_EQ(session->formImage.shiftXmm, c.shiftX);
        EXPECT_EQ(session->paper.landscape(), c.landscape);
        EXPECT_EQ(paperBox(), c.paper);
        EXPECT_EQ(window->canvas()->size(), c.canvas);
        EXPECT_TRUE(window->action("mnuLinesShow")->isChecked());
    }
}

TEST_F(PrintCommandsTest, PageSetupCancelChangesNothing)
{
    addPrinter("Office");
    driver->defaultName = "Office";
    startWindow();
    session->formImage.magnification = 150;
    prompts.modalHandler = [&](QDialog& dialog) {
        // The option is changed but the dialog is rejected, so a choice that took effect before OK
        // would be caught here.
        static_cast<print::PageSetupDialog&>(dialog).landscapeOption()->setChecked(true);
        return int(QDialog::Rejected);
    };
    // The tool button opens the same page setup as the menu command used above.
    window->button("Limit")->trigger();
    EXPECT_EQ(session->formImage.magnification, 150);
    EXPECT_FALSE(session->paper.landscape());
    EXPECT_EQ(paperBox(), QStringLiteral("A4 210×297 mm 縦印刷"));
}
