// What the merge printing dialog is given by the window that opens it: the fields, the settings, preview, printing, help.
#pragma once

#include "platform/csv/CsvTable.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tw::platform {
class SettingsStore;
}

namespace tw::merge {

struct MergeServices {
    QStringList fieldNames;                        // the overlay's merge fields (mergeFieldNames)
    platform::SettingsStore* settings = nullptr;   // for the remembered folder; none: nothing remembered
    QString programFolder;                         // for readRememberedFolder
    // The page of a row (0-based) with that row's values, at dpi.
    std::function<QImage(const csv::CsvTable&, qsizetype row, int dpi)> preview;
    // Asked when 印刷 is pressed, before anything is printed (the print dialog, where the printer
    // and its copies are chosen); false: nothing is printed and the dialog stays open.
    std::function<bool()> choosePrinter;
    // Prints rows first..last (0-based, inclusive); progress(done, total) returns false to stop;
    // returns true when all were printed. It tells the user itself what went wrong.
    std::function<bool(const csv::CsvTable&, qsizetype first, qsizetype last,
                       const std::function<bool(qsizetype done, qsizetype total)>& progress)>
        print;
    std::function<void(int context, QWidget* opener)> showHelp;
};

} // namespace tw::merge
