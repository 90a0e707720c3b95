// What the merge printing dialog has chosen: the CSV file, its table, the fields it fills and the rows to print.
#pragma once

#include "platform/csv/CsvEncoding.h"
#include "platform/csv/CsvTable.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tw::merge {

// The state of the dialog 差し込み印刷, without widgets.
//
// Rows here are the rows the user sees: 1-based data rows, the row of column names not counted.
// A loaded table selects all of its rows; the range is kept within the table (1 … rowCount())
// by the setters. A start after the end is kept as typed but blocks printing with its reason.
// Printing is allowed only with a table of at least one row in which every field of the overlay
// has a column of the same name (compared exactly; columns no field uses are fine).
class MergeSetup {
public:
    explicit MergeSetup(QStringList fieldNames = {});

    const QStringList& fieldNames() const { return m_fields; }

    // The chosen file and encoding; choosing either drops the table read before.
    QString filePath() const { return m_path; }
    void setFilePath(const QString& path);
    csv::CsvEncoding encoding() const { return m_encoding; }
    void setEncoding(csv::CsvEncoding encoding);

    // The table read from the file (nullptr: none) in the encoding the reader used (Utf8 or
    // Cp932, also when `encoding()` is Auto). Setting a table selects all of its rows.
    void setTable(std::shared_ptr<const csv::CsvTable> table, csv::CsvEncoding readIn);
    void clearTable();
    const std::shared_ptr<const csv::CsvTable>& table() const { return m_table; }
    bool hasTable() const { return m_table != nullptr; }
    csv::CsvEncoding readEncoding() const { return m_readIn; }
    qsizetype rowCount() const { return m_table ? m_table->rowCount() : 0; }

    // Fields with a column of their name, and those without (which block printing); both in
    // the order of fieldNames(). Without a table no field has a column.
    bool fieldHasColumn(const QString& field) const;
    QStringList missingFields() const;
    // The table's columns that no field uses, in the table's order.
    QStringList unusedColumns() const;

    // The rows to print, 1-based and inclusive; 0 and 0 without a table or rows.
    qsizetype firstRow() const { return m_first; }
    qsizetype lastRow() const { return m_last; }
    // Each is clamped to 1 … rowCount() (nothing changes without rows).
    void setFirstRow(qsizetype row);
    void setLastRow(qsizetype row);
    void selectAllRows();
    qsizetype rowsToPrint() const { return canPrint() ? m_last - m_first + 1 : 0; }

    bool canPrint() const { return printBlockedReason().isEmpty(); }
    // Why 印刷 is not allowed, for the user; "" when it is.
    QString printBlockedReason() const;

private:
    qsizetype clampRow(qsizetype row) const;

    QStringList m_fields;
    QString m_path;
    csv::CsvEncoding m_encoding = csv::CsvEncoding::Auto;
    std::shared_ptr<const csv::CsvTable> m_table;
    csv::CsvEncoding m_readIn = csv::CsvEncoding::Utf8;
    qsizetype m_first = 0;
    qsizetype m_last = 0;
};

} // namespace tw::merge
