// The page setup dialog's working state: its own copy of the settings, the lists it shows and what OK hands back.
#include "print/dialogs/PageSetupChoices.h"

#include "print/PaperNames.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PrinterDriver.h"

namespace tw::print {

// Keeps the dialog's state as a copied settings record, two list indexes and a landscape flag,
// which are merged only when chosenRecord() is asked for. open() must run first: it notes the
// starting orientation and fills the lists. Choosing a printer or confirming its options replaces
// the copy and rebuilds the lists from it. accept() hands the merged record to PageSetup, while
// cancel() discards it.
PageSetupChoices::PageSetupChoices(PageSetup& setup, platform::Prompts& prompts)
    : m_setup(setup)
    , m_prompts(prompts)
{
}

bool PageSetupChoices::open()
{
    // Noted before the printer check and not in loadFromPageSetup(), so a printer chosen later
    // does not move the starting point accept() compares with.
    m_orientationAtOpening = m_setup.record().dmOrientation;
    if (!m_setup.hasPrinter())
        return false;
    m_printers = listedPrinters(m_setup.driver().printerNames());
    loadFromPageSetup();
    return true;
}

QString PageSetupChoices::currentPrinter() const
{
    return m_setup.printerName();
}

platform::SettingsStore& PageSetupChoices::store() const
{
    return m_setup.store();
}

void PageSetupChoices::loadFromPageSetup()
{
    m_location = m_setup.ReadPrinterLocation();
    m_copy = m_setup.record();
    fillSources();
    fillSizes();
    m_landscape = m_copy.dmOrientation == 2;
}

void PageSetupChoices::fillSources()
{
    m_sources = paperSourceChoices(m_setup.driver().paperSources(m_setup.printerName()));
    m_sourceIndex = indexOfPaperSource(m_sources, m_copy);
}

void PageSetupChoices::fillSizes()
{
    // The copy decides whether sizes are listed at all and whether 256 is among them, so m_copy
    // must be current before this call.
    m_sizes = paperSizeChoices(m_setup.driver().supportedPageSizes(m_setup.printerName()), m_copy);
    m_sizeIndex = indexOfPaperCode(m_sizes, m_copy.dmPaperSize);
}

void PageSetupChoices::chooseSize(int index)
{
    if (index >= 0 && index < m_sizes.size())
        m_sizeIndex = index;
}

bool PageSetupChoices::chooseSource(int index)
{
    if (index < 0 || index >= m_sources.size())
        return false;
    m_sourceIndex = index;
    // A record without the source field keeps its source; only the shown index moves.
    if (!(m_copy.dmFields & kFieldDefaultSource))
        return true;
    m_copy.dmDefaultSource = qint16(m_sources[index].code);
    m_copy.paperSourceName = m_sources[index].keyword;
    return true;
}

bool PageSetupChoices::choosePrinter(const QString& name)
{
    if (!m_setup.choosePrinter(name))
        return false;
    m_printerChanged = true;
    loadFromPageSetup();
    return true;
}

bool PageSetupChoices::editProperties(QWidget* parent)
{
    if (!m_setup.hasPrinter())
        return false;
    const auto edited = m_setup.driver().editProperties(m_setup.printerName(), chosenRecord(), parent);
    if (!edited)
        return false;
    m_copy = *edited;
    fillSources();
    fillSizes();
    m_landscape = m_copy.dmOrientation == 2;
    return true;
}

PrinterSettingsRecord PageSetupChoices::chosenRecord() const
{
    PrinterSettingsRecord r = m_copy;
    if ((r.dmFields & kFieldPaperSize) && m_sizeIndex >= 0) {
        const int code = m_sizes[m_sizeIndex].code;
        // The page size id is replaced only when the code differs. A paper kept under 256
        // therefore retains its own id if the user leaves it selected.
        if (code != r.dmPaperSize) {
            r.dmPaperSize = qint16(code);
            if (const auto id = pageSizeIdForPaperCode(code))
                r.pageSizeId = *id;
        }
    }
    if ((r.dmFields & kFieldDefaultSource) && m_sourceIndex >= 0) {
        r.dmDefaultSource = qint16(m_sources[m_sourceIndex].code);
        r.paperSourceName = m_sources[m_sourceIndex].keyword;
    }
    if (r.dmFields & kFieldOrientation)
        r.dmOrientation = m_landscape ? 2 : 1;
    return r;
}

PageSetupOutcome PageSetupChoices::accept()
{
    m_setup.setRecord(chosenRecord());
    m_setup.ApplyPrinterSettings();
    m_setup.WarnPaperTooLarge(m_prompts);
    return {m_setup.record(), m_setup.record().dmOrientation != m_orientationAtOpening};
}

void PageSetupChoices::cancel()
{
    if (!m_printerChanged)
        return;
    m_setup.ApplyPrinterSettings();
    m_setup.WarnPaperTooLarge(m_prompts);
}

} // namespace tw::print
