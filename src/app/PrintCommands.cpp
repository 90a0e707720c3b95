// The print commands: the current printer at start-up, page setup, printing, the preview's print and entering the preview.
#include "app/PrintCommands.h"

#include "app/BusyPointer.h"
#include "app/DocumentCommands.h"
#include "app/MainWindow.h"
#include "app/OptionCommands.h"
#include "app/Session.h"
#include "app/dialogs/HelpWindows.h"
#include "formimage/FormImageState.h"
#include "platform/Prompts.h"
#include "print/PaperNames.h"
#include "print/dialogs/DialogPlacement.h"
#include "print/dialogs/PageSetupDialog.h"
#include "print/dialogs/PrintDialog.h"
#include "print/dialogs/QtPrinterDriver.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QApplication>
#include <QImageReader>
#include <QPrinter>

namespace tw::app {

namespace {

const QString kPreviewPrint = QStringLiteral("mnuPreviewPrint");

PrintServices& services(Session& session)
{
    if (!session.printing)
        startPrinting(session);
    return *session.printing;
}

// The paper the dialogs measured becomes the page's paper.
void takeMeasuredPaper(Session& session, PrintWindow& window)
{
    session.paper = session.printing->setup.geometry();
    window.paperChanged();
}

// A form image wider than high, read from the store file as the page was set up from it.
bool storedFormImageWide(const QString& path)
{
    const QSize size = QImageReader(path).size();
    return size.isValid() && size.height() < size.width();
}

const QString kPrintTitle = QStringLiteral("印刷");
const QString kNoPrinter = QStringLiteral("プリンタがありません。");
const QString kFormImageLeftOut = QStringLiteral("原稿画像が大き過ぎるため、原稿画像を除いて印刷しました。");

void warn(Session& session, const QString& text)
{
    session.prompts().message({text, kPrintTitle, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
}

QString failureReason(const print::PrintResult& result, const print::PageSetup& setup)
{
    switch (result.status) {
    case print::PrintResult::Status::PageImageFailed:
        return QStringLiteral("印刷する画像を作るためのメモリが足りません。");
    case print::PrintResult::Status::PrinterNotStarted:
        if (!setup.anyPrinterInstalled())
            return kNoPrinter;
        if (!setup.hasPrinter())
            return QStringLiteral("プリンタが選ばれていません。");
        return QStringLiteral("プリンタ「%1」を開けませんでした。").arg(setup.printerName());
    case print::PrintResult::Status::Ok:
        break;
    }
    return {};
}

// The print dialog over the main window; OK prints the page.
void runPrintDialog(Session& session, PrintWindow& window)
{
    PrintServices& printing = services(session);
    // With no printer installed the dialog could offer nothing to print on.
    if (!printing.setup.anyPrinterInstalled()) {
        warn(session, kNoPrinter);
        return;
    }
    QWidget* owner = window.dialogOwner();
    print::PrintDialog dialog(printing.setup, session.prompts(), owner);
    QObject::connect(&dialog, &print::PrintDialog::printerChanged, &dialog, [&](bool orientationChanged) {
        takeMeasuredPaper(session, window);
        if (orientationChanged)
            window.ApplyPageSetup();
    });
    QObject::connect(&dialog, &print::PrintDialog::propertiesChanged, &dialog, [&](bool applyPageSetup) {
        takeMeasuredPaper(session, window);
        if (applyPageSetup)
            window.ApplyPageSetup();
    });
    QObject::connect(&dialog, &print::PrintDialog::helpRequested, &dialog,
                     [&](int context) { window.showHelp(context, &dialog); });
    if (owner)
        print::centreOver(dialog, *owner->window());
    if (session.prompts().runModal(dialog) != QDialog::Accepted)
        return;
    dialog.hide();
    printPage(session);
    window.pageRedrawn();
}

} // namespace

std::unique_ptr<QPrinter> makeSystemPrinter(const QString& printerName, const print::PrinterSettingsRecord& record)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer->setPrinterName(printerName);
    print::applyRecordToPrinter(record, *printer);
    return printer;
}

PrintServices::PrintServices(std::unique_ptr<print::PrinterDriver> printerDriver, platform::SettingsStore& store)
    : driver(std::move(printerDriver))
    , setup(*driver, store)
    , makePrinter(&makeSystemPrinter)
{
}

PrintServices& installPrinterDriver(Session& session, std::unique_ptr<print::PrinterDriver> driver)
{
    session.printing = std::make_shared<PrintServices>(std::move(driver), session.settings());
    session.hooks.storePrinterSettings = [&session] {
        if (session.printing)
            session.printing->setup.SavePrinterSettings();
    };
    return *session.printing;
}

void startPrinting(Session& session)
{
    if (!session.printing)
        installPrinterDriver(session, std::make_unique<print::QtPrinterDriver>(session.prompts()));
    print::PageSetup& setup = session.printing->setup;
    setup.chooseAtStartUp(session.options.nowPrinter);
    session.paper = setup.ApplyPrinterSettings();
}

QString paperText(const Session& session)
{
    if (session.printing)
        return session.printing->setup.paperText();
    return print::paperBoxText(QString(), session.paper.paperSizeCode, session.paper.orientation);
}

MainWindowPrintView::MainWindowPrintView(MainWindow& window, Session& session)
    : m_window(window)
    , m_session(session)
{
}

QWidget* MainWindowPrintView::dialogOwner() { return &m_window; }

void MainWindowPrintView::paperChanged()
{
    setPrintableLinesShown(m_session, true);
    m_window.action(QStringLiteral("mnuLinesShow"))->setChecked(true);
    m_window.action(QStringLiteral("mnuLinesHide"))->setChecked(false);
    m_window.FormResize();
    m_window.refreshStatus();
}

void MainWindowPrintView::ApplyPageSetup() { m_window.ApplyPageSetup(); }

void MainWindowPrintView::pageRedrawn()
{
    m_window.canvas()->update();
    m_window.refreshStatus();
}

void MainWindowPrintView::showHelp(int context, QWidget* opener)
{
    m_window.helpWindows()->showContext(context, opener);
    m_session.helpOpened = true;
}

void MainWindowPrintView::showPreview() { m_window.showPreview(); }

void PageSetupCommand(Session& session, PrintWindow& window)
{
    ClosePalettes(session);
    PrintServices& printing = services(session);
    // The dialog asks the driver for its printers, papers and trays: busy until it is ready.
    const auto dialog = [&] {
        BusyPointer busy;
        auto d = std::make_unique<print::PageSetupDialog>(printing.setup, session.prompts(), window.dialogOwner());
        print::centreOnScreen(*d);
        return d;
    }();
    session.prompts().runModal(*dialog);
    const std::optional<print::PageSetupOutcome> outcome = dialog->outcome();
    // キャンセル keeps a printer chosen meanwhile, with its paper measured; otherwise nothing changed.
    if (!outcome && !dialog->printerChanged())
        return;
    if (outcome && outcome->orientationChanged) {
        session.formImage.magnification = 100;
        session.formImage.shiftXmm = 0.0;
        session.formImage.shiftYmm = 0.0;
    }
    takeMeasuredPaper(session, window);
    window.ApplyPageSetup();
}

void PrintCommand(Session& session, PrintWindow& window)
{
    CommandChr(session); // closes the palettes, returns to the text tool and redraws the page
    window.pageRedrawn();
    runPrintDialog(session, window);
}

void PreviewPrintCommand(Session& session, PrintWindow& window)
{
    if (!previewPrintEnabled(session))
        return;
    runPrintDialog(session, window);
}

bool previewPrintEnabled(const Session& session)
{
    return !session.overlay.isEmpty();
}

void PreviewCommand(Session& session, PrintWindow& window)
{
    ClosePalettes(session);
    BusyPointer busy;
    session.commands.setEnabled(kPreviewPrint, previewPrintEnabled(session));
    window.showPreview();
}

print::PrintJobInput printJobInput(const Session& session)
{
    print::PrintJobInput in;
    in.overlay = session.overlay;
    in.formImagePath = formimage::storeFilePath(session.tempFolder);
    in.formImagePresent = session.formImage.present;
    in.IncludeFormImage = true;
    in.formImageWide = session.formImage.present && storedFormImageWide(in.formImagePath);
    in.magnification = session.formImage.magnification;
    in.shiftXmm = session.formImage.shiftXmm;
    in.shiftYmm = session.formImage.shiftYmm;
    in.geometry = session.paper;
    in.twipsPerPixelX = session.twipsPerPixelX;
    in.twipsPerPixelY = session.twipsPerPixelY;
    in.documentName = session.overlay.printDocumentName();
    if (session.printing)
        in.copies = session.printing->setup.record().dmCopies;
    return in;
}

print::PrintResult printPage(Session& session)
{
    PrintServices& printing = services(session);
    DeselectAll(session);
    print::PrintResult result;
    // Without a current printer nothing is sent: the print system's default is not the user's choice.
    if (printing.setup.hasPrinter()) {
        BusyPointer busy;
        const print::PrintJobInput in = printJobInput(session);
        const std::unique_ptr<QPrinter> printer = printing.makePrinter(printing.setup.printerName(), printing.setup.record());
        if (printer)
            result = print::GoPrint5(in, *printer, printing.limits);
    }
    if (!result.ok())
        warn(session, QStringLiteral("印刷できませんでした。\n") + failureReason(result, printing.setup));
    else if (result.formImageLeftOut)
        warn(session, kFormImageLeftOut);
    return result;
}

} // namespace tw::app
