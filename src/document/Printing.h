// The printing side of the session: the current printer and its settings, and the page printed on it.
#pragma once

#include "document/PrinterArrival.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PrinterDriver.h"
#include "print/job/PrintJob.h"
#include "print/job/PrintJobInput.h"
#include "print/PrinterFactory.h"
#include "print/PrinterSettingsRecord.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace tw::document {

class Session;

// The printer a job is sent to (print::makeSystemPrinter unless a test points jobs elsewhere).
using print::PrinterFactory;
using print::makeSystemPrinter;

// The printer driver, the current printer's settings and where jobs go.
struct PrintServices {
    PrintServices(std::unique_ptr<print::PrinterDriver> printerDriver, platform::SettingsStore& store);

    std::unique_ptr<print::PrinterDriver> driver;
    print::PageSetup setup;
    PrinterFactory makePrinter; // makeSystemPrinter unless a test points jobs elsewhere
    print::ComposeLimits limits;

    // The start-up printer (PrinterArrival.h): false until its answer is taken; the question while
    // it is asked on its own thread, and the object its arrival is posted to on the window's
    // thread (destroyed after the question, so no arrival is delivered once the session is gone).
    bool printerKnown = true;
    std::unique_ptr<QObject> arrivalReceiver;
    std::unique_ptr<PrinterQuestion> question;
};

// Gives the session its printer driver (replacing any before); the close-down then stores the
// current printer's settings.
PrintServices& installPrinterDriver(Session& session, std::unique_ptr<print::PrinterDriver> driver);

// Start-up: the installed printer named "NowPrinter", else the system's default, else none; its
// stored settings; the paper measured from them (16900 × 16900 twips without a printer). Uses the
// print system's driver unless one was installed before. Asked on this thread and waited for
// (the program's start-up asks on a thread of its own: PrinterArrival.h).
void startPrinting(Session& session);

// The session's print services, started on first use; the start-up printer's answer is waited for
// when it has not arrived yet.
PrintServices& printServices(Session& session);

// The paper box text: the paper's name and " 縦印刷" or " 横印刷".
QString paperText(const Session& session);

// "プリンタがありません。", said instead of opening a print dialog with nothing to print on.
extern const QString kNoPrinterText;
// A warning titled "印刷".
void warnPrinting(Session& session, const QString& text);
// Why a job with this status could not print, for the user (empty for Ok).
QString printFailureReason(print::PrintResult::Status status, const print::PageSetup& setup);
// Said when the form image was too large to print and the page went without it.
extern const QString kFormImageLeftOutText;

// Everything the job reads, taken from the session with the form image included.
print::PrintJobInput printJobInput(const Session& session);
// Prints the page on the current printer with a busy pointer; without one nothing is printed. The
// page goes through the printer's stored calibration when it has a readable one. A failure is
// told to the user, and so is a form image too large to print, left out of the page.
print::PrintResult printPage(Session& session);

} // namespace tw::document
