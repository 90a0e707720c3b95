// The pages of a merge: the job's page once per CSV row, the row's values in the overlay's fields.
#pragma once

#include "platform/csv/CsvTable.h"
#include "print/job/PageSequence.h"
#include "print/job/PrintJobInput.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tw::print {

// The values of one row keyed by field name: every field that has a column of that name.
// Fields without a column are left out (they stay as written on the page); none for a row
// outside the table.
QHash<QString, QString> mergeValuesOfRow(const QStringList& fieldNames, const csv::CsvTable& table, qsizetype row);

// The fields that no column of the table is named after, in the order given.
QStringList fieldsWithoutColumn(const QStringList& fieldNames, const csv::CsvTable& table);

// Pages first … last (0-based rows, inclusive; the caller checks them against the table): page k is
// `base` with row first + k in its captions. The table must outlive the sequence.
PageSequence mergeRowPages(const PrintJobInput& base, const csv::CsvTable& table, qsizetype first, qsizetype last);

} // namespace tw::print
