// The current printer and its settings: choosing it, loading and storing its settings, measuring its paper.
#pragma once

#include "print/PaperGeometry.h"
#include "print/PaperMeasurement.h"
#include "print/PrinterSettingsRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tw::platform {
class Prompts;
class SettingsStore;
} // namespace tw::platform

namespace tw::print {

class PrinterDriver;

constexpr int kMaxPrinterLocationLength = 255;

// The location text shown under 場所：: cut at the first NUL and to 255 characters.
QString printerLocationText(const QString& raw);
// The printers the dialogs list: every installed one except "Rendering Subsystem".
QStringList listedPrinters(const QStringList& installed);

// The paper as the driver measures it for a printer and its settings, with the driver's name for it.
struct MeasuredPaper {
    std::optional<PrinterMeasurements> measured; // nullopt: no printer, or it cannot be measured
    QString driverName;                          // "" when the driver gives none
};
MeasuredPaper measurePaper(const PrinterDriver& driver, const QString& printer, const PrinterSettingsRecord& record);

// The printer the program starts with, its settings and its paper: everything the start-up asks
// of the driver. Asked apart from the settings store (a copy of the stored records is given), so
// that it can be asked on a thread of its own while the window is built.
struct StartupPrinter {
    QString printer;              // "NowPrinter" when installed, else the system's default; "" for none
    std::optional<PrinterSettingsRecord> record; // the stored settings, else the driver's; nullopt
                                                 // when the printer cannot be opened
    MeasuredPaper paper;
};
StartupPrinter askStartupPrinter(const PrinterDriver& driver, const QString& nowPrinter,
                                 const StoredPrinterSettings& stored);

// The owner of `PageSetup`: the current printer's device name, its settings record and the paper
// measured from it. Driver calls that fail leave the state as it was.
class PageSetup {
public:
    PageSetup(PrinterDriver& driver, platform::SettingsStore& store);

    PrinterDriver& driver() const { return m_driver; }
    // The settings store the printer's settings (and its calibration) are kept in.
    platform::SettingsStore& store() const { return m_store; }

    // Start-up asked and taken at once, on this thread: the installed printer named `nowPrinter`,
    // else the system's default printer, else none; its settings as LoadPrinterSettings chooses
    // them; its paper measured (takeStartupPrinter of askStartupPrinter, the program's own path).
    const PaperGeometry& chooseAtStartUp(const QString& nowPrinter);
    // Start-up with the answer asked beforehand: the printer, its settings, its paper measured
    // (the paper box text with it), as ApplyPrinterSettings leaves them.
    const PaperGeometry& takeStartupPrinter(const StartupPrinter& answer);
    // A printer chosen in a dialog becomes current, "NowPrinter" is stored at once and its settings
    // are loaded. A printer that is not installed or cannot be opened changes nothing (false).
    bool choosePrinter(const QString& name);

    QString printerName() const { return m_printer; }
    bool hasPrinter() const { return !m_printer.isEmpty(); }
    // Whether any printer is installed at all.
    bool anyPrinterInstalled() const;

    const PrinterSettingsRecord& record() const { return m_record; }
    void setRecord(const PrinterSettingsRecord& record) { m_record = record; }
    void setCopies(int copies);

    // The settings stored under the printer's name, else the driver's current ones. False (and
    // nothing changed) when there is no current printer or it cannot be opened.
    bool LoadPrinterSettings();
    // Writes the record under the printer's name in section "Printer".
    bool SavePrinterSettings();
    // The printer's own options dialog over the record; true when the user changed it.
    bool EditPrinterProperties(QWidget* parent);

    // Measures the paper with the record (16900 × 16900 without a usable printer) and sets the
    // paper box text: the printer's name for the paper, else the program's, then the orientation.
    const PaperGeometry& ApplyPrinterSettings();
    const PaperGeometry& geometry() const { return m_geometry; }
    QString paperText() const { return m_paperText; }

    // Paper wider or higher than 16900 twips.
    bool paperTooLarge() const;
    // Tells the user when the paper is too large; true when it did.
    bool WarnPaperTooLarge(platform::Prompts& prompts) const;

    // Where the current printer is, for 場所： ("" when unknown).
    QString ReadPrinterLocation() const;
    // The printer's resolution with the current settings, in dots per inch; nullopt without one.
    std::optional<int> resolutionDpi() const;

private:
    const PaperGeometry& takePaper(const MeasuredPaper& paper);

    PrinterDriver& m_driver;
    platform::SettingsStore& m_store;
    QString m_printer;
    PrinterSettingsRecord m_record;
    PaperGeometry m_geometry = PaperGeometry::a4Default();
    QString m_paperText;
};

} // namespace tw::print
