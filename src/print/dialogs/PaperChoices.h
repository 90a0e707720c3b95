// The entries of the page setup dialog's size and paper source lists for a printer.
#pragma once

#include "print/PrinterSettingsRecord.h"
#include "print/dialogs/PrinterDriver.h"

#include <QList>
#include <QPageSize>
#include <QString>

namespace tw::print {

struct PaperChoice {
    int code = 0;
    QString name;

    bool operator==(const PaperChoice&) const = default;
};

// The offered paper codes, in their order, whose page size the printer has. Where several codes
// stand for one size (Letter and Letter Small, A4 and A4 Small) only the code the program reads
// that size as is listed. "ﾕｰｻﾞｰ定義ｻｲｽﾞ" (256) appears only while the record's paper is a size
// without a code of its own. Empty when the record does not carry a paper size.
QList<PaperChoice> paperSizeChoices(const QList<QPageSize::PageSizeId>& supported,
                                    const PrinterSettingsRecord& record);

// The source list: the printer's sources, or the single entry "規定値" (code 0) when it names none.
QList<PaperSource> paperSourceChoices(const QList<PaperSource>& printerSources);

// The entry to select: the one carrying the code, else the first (0); -1 for an empty list.
int indexOfPaperCode(const QList<PaperChoice>& choices, int code);
// The source the record names (by keyword, else by code), else the first; -1 for an empty list.
int indexOfPaperSource(const QList<PaperSource>& choices, const PrinterSettingsRecord& record);

} // namespace tw::print
