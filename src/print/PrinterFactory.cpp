/*
 * Creates a high-resolution QPrinter that the caller owns, choosing the named printer, if any,
 * before applying the settings record to it.
 */
#include "print/PrinterFactory.h"

#include <QPrinter>

namespace tw::print {

std::unique_ptr<QPrinter> makeSystemPrinter(const QString& printerName, const PrinterSettingsRecord& record)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer->setPrinterName(printerName);
    applyRecordToPrinter(record, *printer);
    return printer;
}

} // namespace tw::print
