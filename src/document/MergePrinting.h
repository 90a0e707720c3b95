// Merge printing: one page per row of a CSV table, the row's values in the overlay's fields, as one print job.
#pragma once

#include "platform/csv/CsvTable.h"
#include "print/job/PageSequence.h"
#include "print/job/PrintJob.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw::document {

class Session;

struct MergeRows {
    qsizetype first = 0; // 0-based data rows, inclusive
    qsizetype last = 0;
};

// Whether the rows are a range of the table's data rows.
bool rowsInTable(const csv::CsvTable& table, MergeRows rows);

// One page per row of the range: `base` with the row's values in the fields.
print::PageSequence mergePages(const print::PrintJobInput& base, const csv::CsvTable& table, MergeRows rows);

// The values of one row keyed by field name: every field that has a column of that name.
// Fields without a column are left out (they stay as written on the page).
QHash<QString, QString> mergeRowValues(const QStringList& fieldNames, const csv::CsvTable& table, qsizetype row);

// The row's page as the print preview shows it (the form image when shown, the figures, the texts
// with the row's values), at `dpi`, without any printer's calibration. Null when the row is not in
// the table or the page cannot be made.
QImage mergeRowPreview(const Session& session, const csv::CsvTable& table, qsizetype row, int dpi);

struct MergePrintResult {
    print::PrintResult::Status status = print::PrintResult::Status::PrinterNotStarted;
    qsizetype pagesPrinted = 0;
    qsizetype pagesAsked = 0;        // rows in the range asked for
    bool cancelled = false;          // the progress callback asked to stop
    bool formImageLeftOut = false;
    bool rowsOutOfRange = false;     // the range was empty or outside the table; nothing was sent
    bool ok() const { return status == print::PrintResult::Status::Ok; }
};

// Prints rows.first..rows.last on the session's current printer with its settings, copies and
// calibration, the form image when the session shows one (as printPage does): one job named after
// the overlay, one page per row. progress(done, total) is called on the calling thread after each
// page; returning false stops the job after that page. The session's overlay is never changed.
MergePrintResult printMergeRows(Session& session, const csv::CsvTable& table, MergeRows rows,
                                const std::function<bool(qsizetype done, qsizetype total)>& progress);

// Tells the user what went wrong, or what was sent when the run was stopped, through the session's
// prompts as printPage does; nothing after a full print.
void warnMergePrintResult(Session& session, const MergePrintResult& result);

} // namespace tw::document
