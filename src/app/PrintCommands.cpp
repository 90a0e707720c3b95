// The print commands: the current printer at start-up, page setup, printing, the preview's print and entering the preview.
#include "app/PrintCommands.h"

#include "app/MainWindow.h"
#include "app/OptionCommands.h"
#include "document/DocumentCommands.h"
#include "document/MergePrinting.h"
#include "document/Session.h"
#include "formimage/FormImageState.h"
#include "merge/MergeDialog.h"
#include "overlay/MergeFields.h"
#include "platform/BusyPointer.h"
#include "platform/dialogs/HelpWindows.h"
#include "platform/Prompts.h"
#include "print/dialogs/DialogPlacement.h"
#include "print/dialogs/PageSetupDialog.h"
#include "print/dialogs/PrintDialog.h"
#include "print/dialogs/QtPrinterDriver.h"
#include "print/PaperNames.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QApplication>
#include <QImageReader>
#include <QPrinter>

namespace tw::app {

namespace {

const QString kPreviewPrint = QStringLiteral("mnuPreviewPrint");

// The paper the dialogs measured becomes the page's paper.
void takeMeasuredPaper(document::Session& session, PrintWindow& window)
{
    session.paper = session.printing->setup.geometry();
    window.paperChanged();
}

void showCopierDisplay(document::Session& session)
{
    if (session.hooks.showCopierDisplay)
        session.hooks.showCopierDisplay();
}

// The print dialog over the main window, where the printer and its copies are chosen; true on OK.
// With no printer installed the dialog could offer nothing to print on: that is said instead.
bool choosePrinting(document::Session& session, PrintWindow& window)
{
    document::PrintServices& printing = printServices(session);
    if (!printing.setup.anyPrinterInstalled()) {
        warnPrinting(session, document::kNoPrinterText);
        return false;
    }
    QWidget* owner = window.dialogOwner();
    print::PrintDialog dialog(printing.setup, session.prompts(), owner);
    QObject::connect(&dialog, &print::PrintDialog::printerChanged, &dialog, [&](bool orientationChanged) {
        takeMeasuredPaper(session, window);
        showCopierDisplay(session);
        if (orientationChanged)
            window.ApplyPageSetup();
    });
    // The copier's counter follows the copies of the box and the arrows.
    QObject::connect(&dialog, &print::PrintDialog::copyCountChanged, &dialog, [&session] {
        if (session.hooks.showCopierCounter)
            session.hooks.showCopierCounter();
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
    return session.prompts().runModal(dialog) == QDialog::Accepted;
}

// The print dialog over the main window; OK prints the page.
void runPrintDialog(document::Session& session, PrintWindow& window)
{
    if (!choosePrinting(session, window))
        return;
    printPage(session);
    window.pageRedrawn();
}

// What the merge printing dialog is given: the overlay's fields, the remembered folder, the row
// preview, the print dialog, and printing the rows.
merge::MergeServices mergeServices(document::Session& session, PrintWindow& window)
{
    merge::MergeServices services;
    services.fieldNames = overlay::mergeFieldNames(session.overlay);
    services.settings = &session.settings();
    services.programFolder = session.programFolder;
    services.preview = [&session](const csv::CsvTable& table, qsizetype row, int dpi) {
        return document::mergeRowPreview(session, table, row, dpi);
    };
    services.choosePrinter = [&session, &window] { return choosePrinting(session, window); };
    services.print = [&session](const csv::CsvTable& table, qsizetype first, qsizetype last,
                                const std::function<bool(qsizetype, qsizetype)>& progress) {
        const document::MergePrintResult result = document::printMergeRows(session, table, {first, last}, progress);
        document::warnMergePrintResult(session, result);
        return result.ok() && !result.cancelled && result.pagesPrinted == last - first + 1;
    };
    services.showHelp = [&window](int context, QWidget* opener) { window.showHelp(context, opener); };
    return services;
}

} // namespace

MainWindowPrintView::MainWindowPrintView(MainWindow& window, document::Session& session)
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

void PageSetupCommand(document::Session& session, PrintWindow& window)
{
    ClosePalettes(session);
    document::PrintServices& printing = printServices(session);
    // The dialog asks the driver for its printers, papers and trays: busy until it is ready.
    const auto dialog = [&] {
        platform::BusyPointer busy;
        auto d = std::make_unique<print::PageSetupDialog>(printing.setup, session.prompts(), window.dialogOwner());
        d->setPrinterFactory(printing.makePrinter); // the calibration sheet goes where the jobs go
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
    showCopierDisplay(session);
    window.ApplyPageSetup();
}

void MergePrintCommand(document::Session& session, PrintWindow& window)
{
    CommandChr(session); // closes the palettes, returns to the text tool and redraws the page
    window.pageRedrawn();
    if (!overlay::hasMergeFields(session.overlay))
        return;
    printServices(session); // the rows' pages are laid out on the printer's paper
    merge::runMergeDialog(session.prompts(), mergeServices(session, window), window.dialogOwner());
}

void PrintCommand(document::Session& session, PrintWindow& window)
{
    CommandChr(session); // closes the palettes, returns to the text tool and redraws the page
    window.pageRedrawn();
    runPrintDialog(session, window);
}

void PreviewPrintCommand(document::Session& session, PrintWindow& window)
{
    if (!previewPrintEnabled(session))
        return;
    runPrintDialog(session, window);
}

bool previewPrintEnabled(const document::Session& session)
{
    return !session.overlay.isEmpty();
}

void PreviewCommand(document::Session& session, PrintWindow& window)
{
    ClosePalettes(session);
    platform::BusyPointer busy;
    printServices(session); // the preview shows the page on the printer's paper
    session.commands.setEnabled(kPreviewPrint, previewPrintEnabled(session));
    window.showPreview();
}

} // namespace tw::app
