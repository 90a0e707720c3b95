// The printer the program starts with, asked of the print system on a thread of its own so that nothing waits for it.
#pragma once

#include "print/dialogs/PageSetup.h"

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace tw::print {
class PrinterDriver;
}

namespace tw::document {

class Session;

// The question on a thread of its own: the driver's calls for the start-up printer (see
// print::askStartupPrinter). `arrived` runs on that thread when the answer is there.
class PrinterQuestion {
public:
    PrinterQuestion(const print::PrinterDriver& driver, const QString& nowPrinter,
                    print::StoredPrinterSettings stored, std::function<void()> arrived);
    ~PrinterQuestion(); // waits for the thread
    PrinterQuestion(const PrinterQuestion&) = delete;
    PrinterQuestion& operator=(const PrinterQuestion&) = delete;

    bool answered() const { return m_answered; }
    // The answer, once the thread has given it (waits for it).
    const print::StartupPrinter& answer();

private:
    print::StartupPrinter m_answer;
    std::atomic<bool> m_answered = false;
    std::thread m_thread;
};

// The start-up before the first paint: the session's printing is made without asking the print
// system. Until the printer is known the paper box and the copier's printer line are blank, and
// the page is laid out for the paper the stored settings of "NowPrinter" ask for (A4 portrait
// without any), the printable-area lines hidden. Uses the print system's driver unless one was
// installed before.
void expectPrinter(Session& session);

// After the first paint: the print system is asked on a thread of its own; its answer is taken on
// the window's thread when it arrives, and hooks.printerArrived tells the window. Nothing when
// the printer is known already.
void askPrinterInBackground(Session& session);

// Whether the printer and its paper are known: the start-up's answer was taken (or the session's
// printing was started at once).
bool printerKnown(const Session& session);

// The start-up's answer taken now: waited for (with the busy pointer) while it is being asked,
// asked here when it was not asked yet. printServices calls it, so every command that uses the
// printer or its paper has them.
void awaitPrinter(Session& session);

} // namespace tw::document
