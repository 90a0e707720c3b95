#include "copier/CopierCommands.h"

#include "copier/CopyCounter.h"
#include "document/Printing.h"
#include "document/Scanning.h"
#include "document/Session.h"

namespace tw::copier {

void CopierScan(document::Session& session, qint16 pixType)
{
    // These settings must be in place before ScanImage, which is handed nothing but the session.
    session.pixType = pixType;
    session.options.scanner.extended = true;
    session.scanning.fromEditor = false;
    document::ScanImage(session);
}

void CopierPrint(document::Session& session)
{
    document::PrintServices& printing = document::printServices(session);
    if (!printing.setup.anyPrinterInstalled()) {
        document::warnPrinting(session, document::kNoPrinterText);
        return;
    }
    document::printPage(session); // the job always carries the form image (IncludeFormImage)
}

void writeCopies(document::Session& session, int copyCount)
{
    // Into the printer's settings once they are there: copies set before they arrive would be lost.
    document::printServices(session).setup.setCopies(copyCount);
}

int printerCopyCount(const document::Session& session)
{
    return session.printing ? copyCountFromCopies(session.printing->setup.record().dmCopies) : kMinCopyCount;
}

} // namespace tw::copier
