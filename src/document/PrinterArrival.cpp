/*
 * Finds the printer the program starts with without holding up the window. expectPrinter lays the
 * page out for an unmeasured paper, askPrinterInBackground puts the question on a thread, and the
 * answer comes back as a queued call on the window's thread. A command that needs the printer
 * sooner goes through awaitPrinter. Both ways end in takeAnswer, and printerKnown keeps the same
 * answer from being taken twice.
 */
#include "document/PrinterArrival.h"

#include "document/Printing.h"
#include "document/Session.h"
#include "platform/BusyPointer.h"
#include "platform/SettingsStore.h"
#include "print/PaperMeasurement.h"
#include "print/dialogs/QtPrinterDriver.h"

#include <QMetaObject>
#include <QObject>

namespace tw::document {

PrinterQuestion::PrinterQuestion(const print::PrinterDriver& driver, const QString& nowPrinter,
                                 print::StoredPrinterSettings stored, std::function<void()> arrived)
    : m_thread([this, &driver, nowPrinter, stored = std::move(stored), arrived = std::move(arrived)] {
        driver.beginOnOtherThread();
        m_answer = print::askStartupPrinter(driver, nowPrinter, stored);
        m_answered = true;
        if (arrived)
            arrived();
    })
{
}

PrinterQuestion::~PrinterQuestion()
{
    // The thread uses the driver and this object's members, so neither may go before it ends;
    // destroying a std::thread still joinable would also end the program.
    if (m_thread.joinable())
        m_thread.join();
}

const print::StartupPrinter& PrinterQuestion::answer()
{
    // Joining makes m_answer complete and visible here; later calls find the thread joined and
    // return at once.
    if (m_thread.joinable())
        m_thread.join();
    return m_answer;
}

namespace {

// The answer goes into the session's printing; the window is told.
void takeAnswer(Session& session, const print::StartupPrinter& answer)
{
    PrintServices& printing = *session.printing;
    const print::PaperGeometry before = session.paper;
    session.paper = printing.setup.takeStartupPrinter(answer);
    // Set before the hook runs, so that a call of printServices from there does not ask again.
    printing.printerKnown = true;
    if (session.hooks.printerArrived)
        session.hooks.printerArrived(before);
}

// On the window's thread, when the question has its answer (or at once, when it is taken already).
void takeArrivedAnswer(Session& session)
{
    PrintServices* printing = session.printing.get();
    // The queued arrival finds nothing to do when awaitPrinter took the answer before it was
    // delivered.
    if (!printing || printing->printerKnown || !printing->question)
        return;
    const std::unique_ptr<PrinterQuestion> question = std::move(printing->question);
    takeAnswer(session, question->answer());
}

} // namespace

void expectPrinter(Session& session)
{
    if (!session.printing)
        installPrinterDriver(session, std::make_unique<print::QtPrinterDriver>(session.prompts()));
    // PrintServices starts with true, which would make awaitPrinter return without asking.
    session.printing->printerKnown = false;
    const auto stored = print::LoadPrinterSettings(session.settings(), session.options.nowPrinter);
    session.paper = print::unmeasuredPaper(stored.value_or(print::PrinterSettingsRecord{}));
}

void askPrinterInBackground(Session& session)
{
    PrintServices* printing = session.printing.get();
    if (!printing || printing->printerKnown || printing->question)
        return;
    printing->driver->prepareForOtherThread();
    if (!printing->arrivalReceiver)
        printing->arrivalReceiver = std::make_unique<QObject>();
    // A QObject belongs to the thread that makes it, so the call queued to this one runs on the
    // window's thread, where the session may be changed.
    QObject* receiver = printing->arrivalReceiver.get();
    printing->question = std::make_unique<PrinterQuestion>(
        *printing->driver, session.options.nowPrinter, print::StoredPrinterSettings(session.settings()),
        [receiver, &session] {
            QMetaObject::invokeMethod(receiver, [&session] { takeArrivedAnswer(session); }, Qt::QueuedConnection);
        });
}

bool printerKnown(const Session& session)
{
    return !session.printing || session.printing->printerKnown;
}

void awaitPrinter(Session& session)
{
    PrintServices* printing = session.printing.get();
    if (!printing || printing->printerKnown)
        return;
    if (printing->question) {
        // This test decides only about the busy pointer; takeArrivedAnswer waits for the thread in
        // either case.
        if (!printing->question->answered()) {
            platform::BusyPointer busy;
            printing->question->answer();
        }
        takeArrivedAnswer(session);
        return;
    }
    takeAnswer(session, print::askStartupPrinter(*printing->driver, session.options.nowPrinter,
                                                 print::StoredPrinterSettings(session.settings())));
}

} // namespace tw::document
