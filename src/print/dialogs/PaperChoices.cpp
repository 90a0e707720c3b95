// The entries of the page setup dialog's size and paper source lists for a printer.
#include "print/dialogs/PaperChoices.h"

#include "print/PaperNames.h"

namespace tw::print {

namespace {

// The single code a size is read as, so that one paper is listed once.
bool isCodeOfItsSize(int code, QPageSize::PageSizeId id)
{
    // Goes from the size back to a code. When two codes share a page size, the size leads back to
    // just one of them and the other fails this test.
    return paperCodeForPageSizeId(id) == code;
}

} // namespace

QList<PaperChoice> paperSizeChoices(const QList<QPageSize::PageSizeId>& supported,
                                    const PrinterSettingsRecord& record)
{
    QList<PaperChoice> choices;
    if (!(record.dmFields & kFieldPaperSize))
        return choices;
    for (int code : offeredPaperCodes()) {
        if (code == kUserDefinedPaperCode) {
            // Tested against the record, not the printer's sizes. Were it missing while the record
            // holds 256, indexOfPaperCode() would select entry 0 and OK would change the paper.
            if (record.dmPaperSize == kUserDefinedPaperCode)
                choices.append({code, PaperName(code)});
            continue;
        }
        const auto id = pageSizeIdForPaperCode(code);
        if (id && isCodeOfItsSize(code, *id) && supported.contains(*id))
            choices.append({code, PaperName(code)});
    }
    return choices;
}

QList<PaperSource> paperSourceChoices(const QList<PaperSource>& printerSources)
{
    // Keeps the list from being empty, so there is an entry 0 to select.
    if (printerSources.isEmpty())
        return {PaperSource{0, QString(), QStringLiteral("規定値")}};
    return printerSources;
}

int indexOfPaperCode(const QList<PaperChoice>& choices, int code)
{
    if (choices.isEmpty())
        return -1;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].code == code)
            return i;
    // With codes 8 and 9 listed, looking for 11 selects entry 0, the paper with code 8.
    return 0;
}

int indexOfPaperSource(const QList<PaperSource>& choices, const PrinterSettingsRecord& record)
{
    if (choices.isEmpty())
        return -1;
    // An empty name is skipped because it would match an entry with an empty keyword, such as 規定値,
    // before the code is tried.
    if (!record.paperSourceName.isEmpty())
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].keyword == record.paperSourceName)
                return i;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].code == record.dmDefaultSource)
            return i;
    return 0;
}

} // namespace tw::print
