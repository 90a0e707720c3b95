// The rows of a CSV file held compactly: column names, then every row's cells as UTF-8 in large pages.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tw::csv {

// A table of rows that all have exactly as many cells as there are columns.
//
// One QString per cell would cost about four times the file's size (object, heap block and
// UTF-16 text for every cell), so the cells are kept as UTF-8 in pages of about 1 MiB, each
// cell followed by the byte 0xFF and each row by 0xFE, neither of which occurs in UTF-8. A row
// never straddles two pages. Only every 32nd row's place is kept; a row is found from the one
// before it that is kept, by its terminators. The whole table takes about the size of its text
// plus one byte per cell and 1.25 bytes per row, so a file of very short rows stays within
// twice its size.
class CsvTable {
public:
    CsvTable() = default;
    CsvTable(CsvTable&&) noexcept = default;
    CsvTable& operator=(CsvTable&&) noexcept = default;
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;

    // Column names from the first row, blanks around them removed.
    const QStringList& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // The first column with this name (compared exactly, after removing blanks around it), or −1.
    // Found in constant time, however many columns there are.
    int columnIndex(const QString& name) const;

    // Data rows, not counting the row of column names nor the rows skipped for holding nothing.
    qsizetype rowCount() const { return m_rowCount; }
    // Rows of the file whose cells were all empty (",,", which spreadsheets write for empty
    // lines), left out of the table.
    qsizetype skippedEmptyRows() const { return m_skippedEmptyRows; }
    // A cell's text as it was in the file (quotes removed, line breaks kept as written).
    // Empty for a row or column out of range.
    QString cell(qsizetype row, int column) const;
    QByteArrayView cellUtf8(qsizetype row, int column) const;
    // Every cell of a row, found in one pass over it (columnCount() views; none out of range).
    std::vector<QByteArrayView> rowUtf8(qsizetype row) const;
    QStringList row(qsizetype row) const;

    // Bytes the table holds (pages and row index), for measuring.
    qint64 memoryBytes() const;

    // Building, used by the reader: set the columns, then append a row's cells one by one and
    // close it with endRow(); dropRow() forgets an unfinished row.
    void setColumns(QStringList names);
    void appendToCell(const char* data, qsizetype size);
    void endCell();
    void endRow();
    void dropRow();
    void countSkippedEmptyRow() { ++m_skippedEmptyRows; }
    // Returns the spare room of the last page to the allocator once building is over.
    void finish();

    // The cells of the row being built, for the reader's checks and for the column-name row.
    int pendingCellCount() const { return m_pendingCells; }
    QStringList pendingCells() const;

private:
    struct RowRef {
        quint32 page;
        quint32 offset;
    };

    QByteArray& openPage(qsizetype needed);
    // The row's cells, from its first byte up to its row terminator.
    QByteArrayView rowBytes(qsizetype row) const;

    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // first column of each name
    std::vector<QByteArray> m_pages;
    std::vector<RowRef> m_kept;        // rows 0, 32, 64 …
    qsizetype m_rowCount = 0;
    qsizetype m_skippedEmptyRows = 0;
    qsizetype m_rowBegin = 0; // offset of the unfinished row in the last page
    int m_pendingCells = 0;
};

} // namespace tw::csv
