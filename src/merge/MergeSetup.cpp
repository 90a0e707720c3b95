/*
 * Keeps the choices for a merge print and works out whether they can be printed. A changed path or
 * encoding drops the table and zeroes the range, so both have to be set before setTable, which
 * selects all rows of the new table. printBlockedReason works from the current state at each call,
 * and canPrint and rowsToPrint rest on it.
 */
#include "merge/MergeSetup.h"

#include <algorithm>
#include <vector>

namespace tw::merge {

MergeSetup::MergeSetup(QStringList fieldNames) : m_fields(std::move(fieldNames)) {}

void MergeSetup::setFilePath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    clearTable();
}

void MergeSetup::setEncoding(csv::CsvEncoding encoding)
{
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    clearTable();
}

void MergeSetup::setTable(std::shared_ptr<const csv::CsvTable> table, csv::CsvEncoding readIn)
{
    m_table = std::move(table);
    m_readIn = readIn;
    selectAllRows();
}

// m_readIn keeps its old value here, so readEncoding() describes a table only while hasTable() is
// true.
void MergeSetup::clearTable()
{
    m_table.reset();
    m_first = m_last = 0;
}

bool MergeSetup::fieldHasColumn(const QString& field) const
{
    return m_table && m_table->columnIndex(field) >= 0;
}

QStringList MergeSetup::missingFields() const
{
    QStringList missing;
    for (const QString& field : m_fields) {
        if (!fieldHasColumn(field))
            missing << field;
    }
    return missing;
}

QStringList MergeSetup::unusedColumns() const
{
    QStringList unused;
    if (!m_table)
        return unused;
    // A field matches the first column of its name (columnIndex), so a second column of the
    // same name is unused too.
    const QStringList& columns = m_table->columns();
    // One flag per column position, not per name: with columns 氏名, 住所, 氏名 and the field 氏名, only
    // position 0 is marked, and 住所 and the second 氏名 are returned.
    std::vector<bool> used(size_t(columns.size()), false);
    for (const QString& field : m_fields) {
        if (const int c = m_table->columnIndex(field); c >= 0)
            used[size_t(c)] = true;
    }
    for (int c = 0; c < columns.size(); ++c) {
        if (!used[size_t(c)])
            unused << columns[c];
    }
    return unused;
}

// Needs at least one row, since std::clamp requires low <= high; the setters check that first.
// With 12 rows, 0 becomes 1 and 20 becomes 12.
qsizetype MergeSetup::clampRow(qsizetype row) const
{
    return std::clamp<qsizetype>(row, 1, rowCount());
}

void MergeSetup::setFirstRow(qsizetype row)
{
    if (rowCount() > 0)
        m_first = clampRow(row);
}

void MergeSetup::setLastRow(qsizetype row)
{
    if (rowCount() > 0)
        m_last = clampRow(row);
}

void MergeSetup::selectAllRows()
{
    const qsizetype rows = rowCount();
    m_first = rows > 0 ? 1 : 0;
    m_last = rows;
}

// The first obstacle found is the one reported, and the null check has to precede the uses of
// m_table.
QString MergeSetup::printBlockedReason() const
{
    if (m_fields.isEmpty())
        return QStringLiteral("この文字データには差し込み項目（{{項目名}}）がありません。");
    if (m_path.isEmpty())
        return QStringLiteral("CSVファイルを選択してください。");
    if (!m_table)
        return QStringLiteral("CSVファイルが読み込まれていません。");
    if (m_table->rowCount() == 0)
        return QStringLiteral("CSVファイルにデータの行がありません。");
    const QStringList missing = missingFields();
    if (!missing.isEmpty())
        return QStringLiteral("CSVファイルに列がない差し込み項目があります: %1").arg(missing.join(QStringLiteral("、")));
    if (m_first > m_last)
        return QStringLiteral("開始行が終了行より後になっています。");
    return {};
}

} // namespace tw::merge
