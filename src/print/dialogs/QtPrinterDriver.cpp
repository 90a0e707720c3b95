// The printer driver calls over Qt's printing support and the print system's queues.
#include "print/dialogs/QtPrinterDriver.h"

#include "platform/Prompts.h"
#include "print/dialogs/CupsQueue.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace tw::print {

namespace {

// A printer object for the queue carrying the settings; null when the queue is unknown.
std::unique_ptr<QPrinter> printerWith(const QString& name, const PrinterSettingsRecord* record)
{
    // The queue is looked up afresh on each call, so a printer removed since the list was read
    // ends in null here, and callers turn that into nullopt or an empty result.
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return nullptr;
    // Without a record the object keeps the queue's own defaults, which is what currentSettings
    // reads.
    if (record)
        applyRecordToPrinter(*record, *printer);
    return printer;
}

} // namespace

// Only a reference is kept, so the prompts must outlive the driver.
QtPrinterDriver::QtPrinterDriver(platform::Prompts& prompts)
    : m_prompts(prompts)
{
}

QStringList QtPrinterDriver::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterDriver::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::optional<PrinterSettingsRecord> QtPrinterDriver::currentSettings(const QString& printer) const
{
    const auto device = printerWith(printer, nullptr);
    if (!device)
        return std::nullopt;
    PrinterSettingsRecord record = recordFromPrinter(*device);
    // The source counts as carried only when the queue names trays; with none, the bit is left as
    // recordFromPrinter set it.
    if (!paperSources(printer).isEmpty())
        record.dmFields |= kFieldDefaultSource; // 0 and no name: the queue's own default tray
    return record;
}

std::optional<PrinterMeasurements> QtPrinterDriver::measure(const QString& printer,
                                                            const PrinterSettingsRecord& record) const
{
    // The settings go onto a temporary printer object, so measuring changes neither the queue nor
    // the caller's record.
    const auto device = printerWith(printer, &record);
    if (!device)
        return std::nullopt;
    return measurePrinter(*device);
}

QString QtPrinterDriver::paperName(const QString& printer, const PrinterSettingsRecord& record) const
{
    const auto device = printerWith(printer, &record);
    if (!device)
        return {};
    const QPageSize chosen = device->pageLayout().pageSize();
    // Sizes are compared by dimensions, not by name or id, so a paper the printer calls something
    // else is still found. The first match in the printer's order gives the name.
    for (const QPageSize& size : QPrinterInfo::printerInfo(printer).supportedPageSizes())
        if (size.isEquivalentTo(chosen))
            return size.name();
    return {};
}

QList<QPageSize::PageSizeId> QtPrinterDriver::supportedPageSizes(const QString& printer) const
{
    QList<QPageSize::PageSizeId> ids;
    // Sizes without a standard id are dropped, and an id listed twice is kept once, at its first
    // place: A4, Custom, A5, A4 gives A4, A5.
    for (const QPageSize& size : QPrinterInfo::printerInfo(printer).supportedPageSizes())
        if (size.id() != QPageSize::Custom && !ids.contains(size.id()))
            ids.append(size.id());
    return ids;
}

QList<PaperSource> QtPrinterDriver::paperSources(const QString& printer) const
{
    const auto queue = readCupsQueue(printer);
    return queue ? queue->sources : QList<PaperSource>();
}

QString QtPrinterDriver::location(const QString& printer) const
{
    // Qt's location is asked only when the queue cannot be read; a queue that was read but has
    // neither text nor address gives "".
    if (const auto queue = readCupsQueue(printer))
        return queue->location.isEmpty() ? queue->deviceUri : queue->location;
    return QPrinterInfo::printerInfo(printer).location();
}

void QtPrinterDriver::prepareForOtherThread()
{
    // An empty name asks the print system nothing; the support is loaded for it.
    QPrinterInfo::printerInfo(QString());
}

void QtPrinterDriver::beginOnOtherThread() const
{
    refuseCupsPasswordsOnThisThread();
}

std::optional<PrinterSettingsRecord> QtPrinterDriver::editProperties(const QString& printer,
                                                                     const PrinterSettingsRecord& record,
                                                                     QWidget* parent)
{
    const auto device = printerWith(printer, &record);
    if (!device)
        return std::nullopt;
    // The dialog works on the printer object through a plain pointer; declared after it, the
    // dialog is destroyed first.
    QPageSetupDialog dialog(device.get(), parent);
    if (m_prompts.runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The dialog writes the user's choices into the printer object, so they are read back from
    // there.
    PrinterSettingsRecord edited = recordFromPrinter(*device);
    // What the dialog does not show stays as it was.
    edited.dmFields |= record.dmFields;
    // Code and keyword describe the same tray, so they are carried over together.
    edited.dmDefaultSource = record.dmDefaultSource;
    edited.paperSourceName = record.paperSourceName;
    edited.dmCopies = record.dmCopies;
    return edited;
}

} // namespace tw::print
