// A printer driver for the tests: printers described by the test, no print system involved.
#pragma once

#include "print/dialogs/PrinterDriver.h"

#include <QMap>

#include <functional>
#include <utility>

namespace tw::test {

// Answers printer queries from plain data that a test fills in, keyed by printer name. A test adds
// a printer with add(), may go on changing the stored entry, and hands the driver to the code
// under test. currentSettings() and measure() refuse an unknown printer and one that is not
// openable, while the text and list queries fall back to a default-made entry. measure() works out
// landscape from the portrait figures, and editProperties() passes the record to a function that
// plays the user.
struct FakePrinter {
    bool openable = true;
    print::PrinterSettingsRecord settings;    // what the driver reports as current
    // Unset makes measure() fail although the printer still opens and reports its settings.
    std::optional<print::PrinterMeasurements> portrait; // swapped for landscape settings
    QString paperName;
    QList<QPageSize::PageSizeId> pageSizes{QPageSize::A4, QPageSize::A5, QPageSize::Letter};
    QList<print::PaperSource> sources;
    QString location;
};

// A printer that measures as given, at a location.
inline FakePrinter measuredPrinter(const print::PrinterMeasurements& portrait, const QString& location = {})
{
    FakePrinter printer;
    printer.portrait = portrait;
    printer.location = location;
    return printer;
}

// A4 at 600 dpi: 4961 × 7016 pixels, 100-pixel unprintable edges.
inline print::PrinterMeasurements a4At600Dpi()
{
    // The printable 4761 × 6816 is the paper less both edges: 4961 − 2 × 100 and 7016 − 2 × 100.
    return {4961, 7016, 100, 100, 4761, 6816, 600, 600};
}

// A4 at 300 dpi: 2480 × 3508 pixels, 50-pixel unprintable edges.
inline print::PrinterMeasurements a4At300Dpi()
{
    return {2480, 3508, 50, 50, 2380, 3408, 300, 300};
}

class FakePrinterDriver : public print::PrinterDriver {
public:
    QMap<QString, FakePrinter> printers;
    QStringList order; // listing order; printers added with add()
    QString defaultName;
    // Answers the options dialog; nullopt (cancel) when unset.
    std::function<std::optional<print::PrinterSettingsRecord>(const print::PrinterSettingsRecord&)> properties;
    int propertiesOpened = 0;

    // Adding a name twice replaces the printer but lists the name twice. The reference is to the
    // stored entry, so settings changed through it reach later queries.
    FakePrinter& add(const QString& name, FakePrinter printer = {})
    {
        order.append(name);
        return printers[name] = std::move(printer);
    }

    QStringList printerNames() const override { return order; }
    QString defaultPrinterName() const override { return defaultName; }

    std::optional<print::PrinterSettingsRecord> currentSettings(const QString& name) const override
    {
        const auto it = printers.find(name);
        if (it == printers.end() || !it->openable)
            return std::nullopt;
        return it->settings;
    }
    std::optional<print::PrinterMeasurements> measure(const QString& name,
                                                      const print::PrinterSettingsRecord& record) const override
    {
        const auto it = printers.find(name);
        if (it == printers.end() || !it->openable || !it->portrait)
            return std::nullopt;
        print::PrinterMeasurements m = *it->portrait;
        // 2 is landscape. The record passed in decides, not the printer's own settings, so an
        // unsaved orientation can be measured: 4961 × 7016 becomes 7016 × 4961.
        if (record.dmOrientation == 2) {
            std::swap(m.paperWidthPx, m.paperHeightPx);
            std::swap(m.printableWidthPx, m.printableHeightPx);
            std::swap(m.offsetXPx, m.offsetYPx);
        }
        return m;
    }
    QString paperName(const QString& name, const print::PrinterSettingsRecord&) const override
    {
        return printers.value(name).paperName;
    }
    QList<QPageSize::PageSizeId> supportedPageSizes(const QString& name) const override
    {
        return printers.value(name).pageSizes;
    }
    QList<print::PaperSource> paperSources(const QString& name) const override
    {
        return printers.value(name).sources;
    }
    QString location(const QString& name) const override { return printers.value(name).location; }
    std::optional<print::PrinterSettingsRecord> editProperties(const QString&, const print::PrinterSettingsRecord& record,
                                                               QWidget*) override
    {
        // Counted before the answer, so a cancelled dialog counts too.
        ++propertiesOpened;
        return properties ? properties(record) : std::nullopt;
    }
};

} // namespace tw::test
