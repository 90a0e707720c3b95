/*
 * Holds the session's printer and sends its page there. Commands reach the printer through
 * printServices, which starts the printing on first use or waits for the start-up printer, so
 * session.paper is settled once it returns. printPage then collects the session's values with
 * printJobInput, adds the calibration, hands the job to GoPrint5 and tells the user what went
 * wrong.
 */
#include "document/Printing.h"

#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "formimage/FormImageState.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "print/dialogs/QtPrinterDriver.h"
#include "print/PaperNames.h"
#include "print/PrintCalibration.h"

#include <QImageReader>
#include <QPrinter>

namespace tw::document {

const QString kNoPrinterText = QStringLiteral("プリンタがありません。");
const QString kFormImageLeftOutText = QStringLiteral("原稿画像が大き過ぎるため、原稿画像を除いて印刷しました。");

namespace {

const QString kPrintTitle = QStringLiteral("印刷");

// A form image wider than high, read from the store file as the page was set up from it.
bool storedFormImageWide(const QString& path)
{
    // Asks for the size without decoding the picture. A 3508 × 2480 image is wide, a square one is
    // not, and an unreadable file counts as not wide.
    const QSize size = QImageReader(path).size();
    return size.isValid() && size.height() < size.width();
}

} // namespace

// The setup works on the driver given first, so `driver` has to stay declared before `setup`:
// members are made in that order and destroyed in reverse.
PrintServices::PrintServices(std::unique_ptr<print::PrinterDriver> printerDriver, platform::SettingsStore& store)
    : driver(std::move(printerDriver))
    , setup(*driver, store)
    , makePrinter(&makeSystemPrinter)
{
}

PrintServices& installPrinterDriver(Session& session, std::unique_ptr<print::PrinterDriver> driver)
{
    // printerKnown is true in the new services, so no start-up printer is asked for until
    // startPrinting or expectPrinter sets it to false.
    session.printing = std::make_shared<PrintServices>(std::move(driver), session.settings());
    session.hooks.storePrinterSettings = [&session] {
        // A printer that never arrived was never changed: there is nothing of it to store.
        if (session.printing && session.printing->printerKnown)
            session.printing->setup.SavePrinterSettings();
    };
    return *session.printing;
}

void startPrinting(Session& session)
{
    if (!session.printing)
        installPrinterDriver(session, std::make_unique<print::QtPrinterDriver>(session.prompts()));
    // The same question the start-up asks on its own thread, asked here and waited for.
    session.printing->printerKnown = false;
    // Takes the answer of a question already under way on its thread, else asks on this one.
    awaitPrinter(session);
}

PrintServices& printServices(Session& session)
{
    if (!session.printing)
        startPrinting(session);
    else
        awaitPrinter(session);
    return *session.printing;
}

QString paperText(const Session& session)
{
    if (session.printing)
        return session.printing->setup.paperText();
    return print::paperBoxText(QString(), session.paper.paperSizeCode, session.paper.orientation);
}

QString printFailureReason(print::PrintResult::Status status, const print::PageSetup& setup)
{
    switch (status) {
    case print::PrintResult::Status::PrinterNotStarted:
        // From the general to the particular: no printer at all, none chosen, then the chosen one
        // by name, so the name is used only where there is one.
        if (!setup.anyPrinterInstalled())
            return kNoPrinterText;
        if (!setup.hasPrinter())
            return QStringLiteral("プリンタが選ばれていません。");
        return QStringLiteral("プリンタ「%1」を開けませんでした。").arg(setup.printerName());
    case print::PrintResult::Status::Ok:
        break;
    }
    return {};
}

void warnPrinting(Session& session, const QString& text)
{
    session.prompts().message({text, kPrintTitle, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
}

// Does not wait for the printer itself: a caller that needs the measured paper calls printServices
// first, as printPage does.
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
    // Without printing services the job's own default number of copies stays.
    if (session.printing)
        in.copies = session.printing->setup.record().dmCopies;
    return in;
}

print::PrintResult printPage(Session& session)
{
    PrintServices& printing = printServices(session);
    DeselectAll(session);
    print::PrintResult result;
    // Without a current printer nothing is sent: the print system's default is not the user's choice.
    if (printing.setup.hasPrinter()) {
        // Ends with this block, so the warnings below appear with the normal pointer.
        platform::BusyPointer busy;
        print::PrintJobInput in = printJobInput(session);
        // The printer's calibration, if one is stored and readable; a damaged one is left out.
        in.calibration = print::LoadPrintCalibration(session.settings(), printing.setup.printerName());
        const std::unique_ptr<QPrinter> printer = printing.makePrinter(printing.setup.printerName(), printing.setup.record());
        // Where no printer could be made, `result` stays as constructed and is reported below like
        // any other failure.
        if (printer)
            result = print::GoPrint5(in, *printer, printing.limits);
    }
    if (!result.ok())
        warnPrinting(session, QStringLiteral("印刷できませんでした。\n") + printFailureReason(result.status, printing.setup));
    else if (result.formImageLeftOut)
        warnPrinting(session, kFormImageLeftOutText);
    return result;
}

} // namespace tw::document
