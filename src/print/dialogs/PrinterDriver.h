// What the program asks of the installed printers and their drivers: the calls behind the printer dialogs.
#pragma once

#include "print/PaperMeasurement.h"
#include "print/PrinterSettingsRecord.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tw::print {

// One paper source (tray) of a printer: the driver's keyword, the text shown for it and the
// code the settings record carries for it (its place in the printer's list, from 1).
struct PaperSource {
    int code = 0;
    QString keyword;
    QString label;

    bool operator==(const PaperSource&) const = default;
};

class PrinterDriver {
public:
    virtual ~PrinterDriver() = default;

    // Device names of every installed printer, and the system's default one ("" when none).
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;

    // The driver's current settings of the printer; nullopt when it cannot be opened.
    virtual std::optional<PrinterSettingsRecord> currentSettings(const QString& printer) const = 0;
    // The paper as the printer reports it with these settings; nullopt when it cannot be measured.
    virtual std::optional<PrinterMeasurements> measure(const QString& printer,
                                                       const PrinterSettingsRecord& record) const = 0;
    // The printer's own name for the record's paper; "" when it gives none.
    virtual QString paperName(const QString& printer, const PrinterSettingsRecord& record) const = 0;

    // The page sizes the printer really offers, and whether it takes sizes of the user's own.
    virtual QList<QPageSize::PageSizeId> supportedPageSizes(const QString& printer) const = 0;
    // The printer's paper sources in its own order; empty when it names none.
    virtual QList<PaperSource> paperSources(const QString& printer) const = 0;
    // Where the queue is: its location text, else its device address; "" when unreadable.
    virtual QString location(const QString& printer) const = 0;

    // The printer's own options dialog over the settings; the edited settings when the user
    // confirms, nullopt when cancelled or the printer cannot be opened.
    virtual std::optional<PrinterSettingsRecord> editProperties(const QString& printer,
                                                                const PrinterSettingsRecord& record,
                                                                QWidget* parent) = 0;

    // The calls above that take no parent may be made from another thread while the window's
    // thread leaves the driver alone (the start-up asks for its printer so). Before that, on the
    // window's thread: whatever has to belong to that thread is set up.
    virtual void prepareForOtherThread() {}
    // On the other thread, before its first call: that thread must never show a window.
    virtual void beginOnOtherThread() const {}
};

} // namespace tw::print
