// The current printer and its settings: choosing it, loading and storing its settings, measuring its paper.
#include "print/dialogs/PageSetup.h"

#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "print/PaperMeasurement.h"
#include "print/PaperNames.h"
#include "print/dialogs/PrinterDriver.h"

namespace tw::print {

namespace {

const QString kStartupSection = QStringLiteral("Startup");
const QString kNowPrinterKey = QStringLiteral("NowPrinter");
const QString kHiddenPrinter = QStringLiteral("Rendering Subsystem");

// "NowPrinter" when it is installed, else the system's default printer ("" when there is none).
QString startupPrinterName(const PrinterDriver& driver, const QString& nowPrinter)
{
    if (!nowPrinter.isEmpty() && driver.printerNames().contains(nowPrinter))
        return nowPrinter;
    return driver.defaultPrinterName();
}

// The settings a printer is used with: those stored under its name, else the driver's current
// ones; nullopt when the printer cannot be opened.
std::optional<PrinterSettingsRecord> settingsFor(const PrinterDriver& driver, const QString& printer,
                                                 const std::optional<PrinterSettingsRecord>& stored)
{
    const auto driverSettings = driver.currentSettings(printer);
    if (!driverSettings)
        return std::nullopt;
    return stored.value_or(*driverSettings);
}

} // namespace

MeasuredPaper measurePaper(const PrinterDriver& driver, const QString& printer, const PrinterSettingsRecord& record)
{
    MeasuredPaper paper;
    if (printer.isEmpty())
        return paper;
    paper.measured = driver.measure(printer, record);
    if (paper.measured && paper.measured->usable())
        paper.driverName = driver.paperName(printer, record);
    return paper;
}

StartupPrinter askStartupPrinter(const PrinterDriver& driver, const QString& nowPrinter,
                                 const StoredPrinterSettings& stored)
{
    StartupPrinter answer;
    answer.printer = startupPrinterName(driver, nowPrinter);
    if (answer.printer.isEmpty())
        return answer;
    answer.record = settingsFor(driver, answer.printer, stored.find(answer.printer));
    // A printer that cannot be opened is measured with the settings the program starts with.
    answer.paper = measurePaper(driver, answer.printer, answer.record.value_or(PrinterSettingsRecord{}));
    return answer;
}

QString printerLocationText(const QString& raw)
{
    const qsizetype nul = raw.indexOf(QChar(0));
    return (nul < 0 ? raw : raw.left(nul)).left(kMaxPrinterLocationLength);
}

QStringList listedPrinters(const QStringList& installed)
{
    QStringList names;
    for (const QString& name : installed)
        if (name != kHiddenPrinter)
            names.append(name);
    return names;
}

PageSetup::PageSetup(PrinterDriver& driver, platform::SettingsStore& store)
    : m_driver(driver)
    , m_store(store)
{
}

const PaperGeometry& PageSetup::chooseAtStartUp(const QString& nowPrinter)
{
    return takeStartupPrinter(askStartupPrinter(m_driver, nowPrinter, StoredPrinterSettings(m_store)));
}

const PaperGeometry& PageSetup::takeStartupPrinter(const StartupPrinter& answer)
{
    m_printer = answer.printer;
    if (answer.record)
        m_record = *answer.record;
    return takePaper(answer.paper);
}

bool PageSetup::choosePrinter(const QString& name)
{
    if (name.isEmpty() || !m_driver.printerNames().contains(name))
        return false;
    const QString previous = m_printer;
    m_printer = name;
    if (!LoadPrinterSettings()) {
        m_printer = previous;
        return false;
    }
    m_store.write(kStartupSection, kNowPrinterKey, name);
    return true;
}

bool PageSetup::anyPrinterInstalled() const
{
    return !m_driver.printerNames().isEmpty();
}

void PageSetup::setCopies(int copies)
{
    m_record.dmCopies = qint16(qBound(1, copies, 32767));
}

bool PageSetup::LoadPrinterSettings()
{
    if (m_printer.isEmpty())
        return false;
    const auto settings = settingsFor(m_driver, m_printer, print::LoadPrinterSettings(m_store, m_printer));
    if (!settings)
        return false;
    m_record = *settings;
    return true;
}

bool PageSetup::SavePrinterSettings()
{
    return print::SavePrinterSettings(m_store, m_printer, m_record);
}

bool PageSetup::EditPrinterProperties(QWidget* parent)
{
    if (m_printer.isEmpty())
        return false;
    const auto edited = m_driver.editProperties(m_printer, m_record, parent);
    if (!edited)
        return false;
    m_record = *edited;
    return true;
}

const PaperGeometry& PageSetup::ApplyPrinterSettings()
{
    return takePaper(measurePaper(m_driver, m_printer, m_record));
}

const PaperGeometry& PageSetup::takePaper(const MeasuredPaper& paper)
{
    m_geometry = paperGeometryFor(paper.measured, m_record, m_geometry);
    m_paperText = paperBoxText(paper.driverName, m_record.dmPaperSize, m_record.dmOrientation);
    return m_geometry;
}

bool PageSetup::paperTooLarge() const
{
    return m_geometry.paperWidth > kNoPrinterPaperTwips || m_geometry.paperHeight > kNoPrinterPaperTwips;
}

bool PageSetup::WarnPaperTooLarge(platform::Prompts& prompts) const
{
    if (!paperTooLarge())
        return false;
    prompts.message({QStringLiteral("用紙のサイズが大き過ぎます。"), QStringLiteral("警告"),
                     platform::PromptIcon::Warning, platform::PromptButtons::Ok});
    return true;
}

QString PageSetup::ReadPrinterLocation() const
{
    if (m_printer.isEmpty())
        return {};
    return printerLocationText(m_driver.location(m_printer));
}

std::optional<int> PageSetup::resolutionDpi() const
{
    if (m_printer.isEmpty())
        return std::nullopt;
    const auto measured = m_driver.measure(m_printer, m_record);
    if (!measured || measured->dpiX <= 0)
        return std::nullopt;
    return measured->dpiX;
}

} // namespace tw::print
