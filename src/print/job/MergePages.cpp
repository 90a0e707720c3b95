/*
 * Builds merged pages from a job and a CSV table. Fields are matched to columns by name, and each
 * page's overlay is filled in only when the sequence asks for that page.
 */
#include "print/job/MergePages.h"

#include "overlay/MergeFields.h"

namespace tw::print {

QHash<QString, QString> mergeValuesOfRow(const QStringList& fieldNames, const csv::CsvTable& table, qsizetype row)
{
    QHash<QString, QString> values;
    if (row < 0 || row >= table.rowCount())
        return values;
    for (const QString& name : fieldNames) {
        const int column = table.columnIndex(name);
        if (column >= 0)
            values.insert(name, table.cell(row, column));
    }
    return values;
}

QStringList fieldsWithoutColumn(const QStringList& fieldNames, const csv::CsvTable& table)
{
    QStringList missing;
    for (const QString& name : fieldNames) {
        if (table.columnIndex(name) < 0)
            missing << name;
    }
    return missing;
}

PageSequence mergeRowPages(const PrintJobInput& base, const csv::CsvTable& table, qsizetype first, qsizetype last)
{
    const QStringList names = overlay::mergeFieldNames(base.overlay);
    // Rows 2 to 4 give 3 pages, and page 2 reads row 4. Each call changes a fresh copy, so base
    // keeps its fields for the next page.
    return {last - first + 1, [base, names, &table, first](qsizetype page) {
                PrintJobInput in = base;
                overlay::substituteMergeFields(in.overlay, mergeValuesOfRow(names, table, first + page));
                return in;
            }};
}

} // namespace tw::print
