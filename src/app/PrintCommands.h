// The print commands: the current printer at start-up, page setup, printing, the preview's print and entering the preview.
#pragma once

#include "print/PrinterSettingsRecord.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PrinterDriver.h"
#include "print/job/PrintJob.h"
#include "print/job/PrintJobInput.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace tw::app {

class MainWindow;
class Session;

// The printer a job is sent to, made from the current printer's name and settings.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString& printerName,
                                                               const print::PrinterSettingsRecord& record)>;

// The named printer at high resolution with the record's paper, orientation and copies.
std::unique_ptr<QPrinter> makeSystemPrinter(const QString& printerName, const print::PrinterSettingsRecord& record);

// The printing side of the session: the printer driver, the current printer's settings and where jobs go.
struct PrintServices {
    PrintServices(std::unique_ptr<print::PrinterDriver> printerDriver, platform::SettingsStore& store);

    std::unique_ptr<print::PrinterDriver> driver;
    print::PageSetup setup;
    PrinterFactory makePrinter; // makeSystemPrinter unless a test points jobs elsewhere
    print::ComposeLimits limits;
};

// Gives the session its printer driver (replacing any before); the close-down then stores the
// current printer's settings.
PrintServices& installPrinterDriver(Session& session, std::unique_ptr<print::PrinterDriver> driver);

// Start-up: the installed printer named "NowPrinter", else the system's default, else none; its
// stored settings; the paper measured from them (16900 × 16900 twips without a printer). Uses the
// print system's driver unless one was installed before.
void startPrinting(Session& session);

// The paper box text: the paper's name and " 縦印刷" or " 横印刷".
QString paperText(const Session& session);

// What the print commands need of the main window.
class PrintWindow {
public:
    virtual ~PrintWindow() = default;

    // The window the dialogs open over and belong to.
    virtual QWidget* dialogOwner() = 0;
    // session.paper changed: the paper box, the printable-area lines (shown again, 表示 checked)
    // and the editing view laid out for the orientation.
    virtual void paperChanged() = 0;
    virtual void ApplyPageSetup() = 0;
    // The page and the status bar after the tool changed.
    virtual void pageRedrawn() = 0;
    virtual void showHelp(int context, QWidget* opener) = 0;
    virtual void showPreview() = 0;
};

// The main window as the print commands see it.
class MainWindowPrintView : public PrintWindow {
public:
    MainWindowPrintView(MainWindow& window, Session& session);

    QWidget* dialogOwner() override;
    void paperChanged() override;
    void ApplyPageSetup() override;
    void pageRedrawn() override;
    void showHelp(int context, QWidget* opener) override;
    void showPreview() override;

private:
    MainWindow& m_window;
    Session& m_session;
};

// 印刷用紙の設定(&A)...: the page setup dialog in the middle of the screen; OK puts the chosen
// paper in force, and a new orientation returns the form image to 100 % without shift.
void PageSetupCommand(Session& session, PrintWindow& window);

// 印刷(&P)... of the editing view: the palettes close and the text tool redraws the page first.
// Both print commands say "プリンタがありません。" instead of opening the dialog when no printer is installed.
void PrintCommand(Session& session, PrintWindow& window);
// 印刷(&P)... of the preview: the print dialog over the preview as it is.
void PreviewPrintCommand(Session& session, PrintWindow& window);
// Whether the preview's 印刷(&P)... has something to print.
bool previewPrintEnabled(const Session& session);

// 印刷プレビュー(&V): the preview at its fit view.
void PreviewCommand(Session& session, PrintWindow& window);

// Everything the job reads, taken from the session with the form image included.
print::PrintJobInput printJobInput(const Session& session);
// Prints the page on the current printer with a busy pointer; without one nothing is printed. A
// failure is told to the user, and so is a form image too large to print, left out of the page.
print::PrintResult printPage(Session& session);

} // namespace tw::app
