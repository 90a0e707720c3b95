/*
 * Turns rows of a CSV table into pages and prints them as one job, or renders a single row as an
 * image. Both ways start from the session's print input and go through mergePages, so preview and
 * print are built from the same pages. printMergeRows gathers the outcome in a MergePrintResult
 * without showing any message; warnMergePrintResult turns that result into prompts afterwards.
 */
#include "document/MergePrinting.h"

#include "document/Printing.h"
#include "document/Session.h"
#include "platform/Prompts.h"
#include "print/PrintCalibration.h"
#include "print/job/MergePages.h"
#include "print/job/PageExport.h"

#include <QPrinter>

namespace tw::document {

// For a table of 5 rows, 0 to 4 passes, while 0 to 5 and 3 to 2 fail. An empty table has no valid
// range, as last would have to be below 0.
bool rowsInTable(const csv::CsvTable& table, MergeRows rows)
{
    return rows.first >= 0 && rows.first <= rows.last && rows.last < table.rowCount();
}

print::PageSequence mergePages(const print::PrintJobInput& base, const csv::CsvTable& table, MergeRows rows)
{
    return print::mergeRowPages(base, table, rows.first, rows.last);
}

QHash<QString, QString> mergeRowValues(const QStringList& fieldNames, const csv::CsvTable& table, qsizetype row)
{
    return print::mergeValuesOfRow(fieldNames, table, row);
}

QImage mergeRowPreview(const Session& session, const csv::CsvTable& table, qsizetype row, int dpi)
{
    // mergePages hands its range on unchecked, so the row is tested first.
    if (row < 0 || row >= table.rowCount())
        return {};
    const print::PageSequence pages = mergePages(printJobInput(session), table, {row, row});
    const print::ComposeLimits limits = session.printing ? session.printing->limits : print::ComposeLimits{};
    // The range holds one row, so its page is number 0 whatever the row's number in the table.
    return print::renderPageImage(pages.input(0), dpi, limits);
}

MergePrintResult printMergeRows(Session& session, const csv::CsvTable& table, MergeRows rows,
                                const std::function<bool(qsizetype done, qsizetype total)>& progress)
{
    MergePrintResult result;
    if (!rowsInTable(table, rows)) {
        result.rowsOutOfRange = true;
        return result;
    }
    // Both ends count: rows 2 to 4 ask for 3 pages.
    result.pagesAsked = rows.last - rows.first + 1;
    PrintServices& printing = printServices(session);
    // Without a current printer nothing is sent: the print system's default is not the user's choice.
    if (!printing.setup.hasPrinter())
        return result;
    print::PrintJobInput base = printJobInput(session);
    // The calibration is looked up by printer name and set on this local input, which is why the
    // preview goes without it.
    base.calibration = print::LoadPrintCalibration(session.settings(), printing.setup.printerName());
    const std::unique_ptr<QPrinter> printer = printing.makePrinter(printing.setup.printerName(), printing.setup.record());
    if (!printer)
        return result;
    const print::PagesResult printed = print::printPages(mergePages(base, table, rows), *printer, progress, printing.limits);
    result.status = printed.status;
    result.pagesPrinted = printed.pagesPrinted;
    result.cancelled = printed.cancelled;
    result.formImageLeftOut = printed.formImageLeftOut;
    return result;
}

void warnMergePrintResult(Session& session, const MergePrintResult& result)
{
    // Tested first, because such a result also carries the initial PrinterNotStarted and would
    // otherwise be reported as a printer failure.
    if (result.rowsOutOfRange) {
        warnPrinting(session, QStringLiteral("印刷できませんでした。\n印刷する行の範囲が表にありません。"));
        return;
    }
    // What reached the printer when the job ended early: those sheets will come out.
    const QString sent = result.pagesPrinted > 0
        ? QStringLiteral("\n全 %1 件のうち %2 件を印刷に送りました。").arg(result.pagesAsked).arg(result.pagesPrinted)
        : QString();
    // A failure ends the messages here. After a job with status Ok, the notices about stopping and
    // about the form image are independent, and both can appear.
    if (!result.ok()) {
        warnPrinting(session, QStringLiteral("印刷できませんでした。\n") +
                                  printFailureReason(result.status, printServices(session).setup) + sent);
        return;
    }
    if (result.cancelled)
        warnPrinting(session, QStringLiteral("印刷を中止しました。") + sent);
    if (result.formImageLeftOut)
        warnPrinting(session, kFormImageLeftOutText);
}

} // namespace tw::document
