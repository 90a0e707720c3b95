// The printer driver calls over Qt's printing support and the print system's queues.
#pragma once

#include "print/dialogs/PrinterDriver.h"

namespace tw::platform {
class Prompts;
}

namespace tw::print {

class QtPrinterDriver : public PrinterDriver {
public:
    // The options dialog runs through the prompts, like every modal window.
    explicit QtPrinterDriver(platform::Prompts& prompts);

    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::optional<PrinterSettingsRecord> currentSettings(const QString& printer) const override;
    std::optional<PrinterMeasurements> measure(const QString& printer,
                                               const PrinterSettingsRecord& record) const override;
    QString paperName(const QString& printer, const PrinterSettingsRecord& record) const override;
    QList<QPageSize::PageSizeId> supportedPageSizes(const QString& printer) const override;
    QList<PaperSource> paperSources(const QString& printer) const override;
    QString location(const QString& printer) const override;
    // Qt's page setup dialog for the printer (paper, orientation and the queue's own options).
    std::optional<PrinterSettingsRecord> editProperties(const QString& printer, const PrinterSettingsRecord& record,
                                                        QWidget* parent) override;
    // Loads Qt's print support on the window's thread: it gives CUPS the password dialog of the
    // thread it is loaded on, which must be the window's.
    void prepareForOtherThread() override;
    // CUPS's password questions on the calling thread are answered with none.
    void beginOnOtherThread() const override;

private:
    platform::Prompts& m_prompts;
};

} // namespace tw::print
