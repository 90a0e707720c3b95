// Making the printer a job or a calibration sheet is sent to, from a printer's name and settings.
#pragma once

#include "print/PrinterSettingsRecord.h"

#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

namespace tw::print {

// The printer a job is sent to, made from the current printer's name and settings; tests point
// jobs at files instead.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString& printerName,
                                                               const PrinterSettingsRecord& record)>;

// The named printer at high resolution with the record's paper, orientation and copies.
std::unique_ptr<QPrinter> makeSystemPrinter(const QString& printerName, const PrinterSettingsRecord& record);

} // namespace tw::print
