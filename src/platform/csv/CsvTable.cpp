/*
 * Stores the rows of a table as terminated UTF-8 cells in large pages and finds them again by
 * scanning for the terminators. Building runs setColumns, then appendToCell and endCell for each
 * cell, then endRow or dropRow for the row, and finish once at the end. These steps share
 * m_rowBegin, the place in the last page where the unfinished row starts. Reading jumps to the
 * nearest kept row at or before the wanted one and walks on from there. The byte views handed out
 * point into the pages, so they must not outlive the table's contents.
 */
#include "platform/csv/CsvTable.h"

#include <cstring>

namespace tw::csv {

namespace {

constexpr char kCellEnd = char(0xFF);
constexpr char kRowEnd = char(0xFE);
constexpr qsizetype kPageBytes = qsizetype(1) << 20;
constexpr qsizetype kRowsPerKeptRow = 32;

// Null when the byte is absent, so callers that step past the result rely on the terminator being
// there.
const char* find(const char* from, const char* end, char byte)
{
    return static_cast<const char*>(std::memchr(from, byte, size_t(end - from)));
}

} // namespace

int CsvTable::columnIndex(const QString& name) const
{
    return m_columnIndex.value(name.trimmed(), -1);
}

// The row must be in range; callers check that. Row 70, for example, starts from kept entry 70 /
// 32 = 2, which is row 64, and skips 6 rows.
QByteArrayView CsvTable::rowBytes(qsizetype row) const
{
    const RowRef kept = m_kept[size_t(row / kRowsPerKeptRow)];
    size_t page = kept.page;
    const char* p = m_pages[page].constData() + kept.offset;
    // The rows after the kept one follow it; a row that did not fit in a page starts the next.
    for (qsizetype skip = row % kRowsPerKeptRow; skip > 0; --skip) {
        const QByteArray& bytes = m_pages[page];
        p = find(p, bytes.constData() + bytes.size(), kRowEnd) + 1;
        if (p == bytes.constData() + bytes.size())
            p = m_pages[++page].constData();
    }
    const QByteArray& bytes = m_pages[page];
    const char* end = find(p, bytes.constData() + bytes.size(), kRowEnd);
    return QByteArrayView(p, end - p);
}

QByteArrayView CsvTable::cellUtf8(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const QByteArrayView bytes = rowBytes(row);
    const char* p = bytes.data();
    const char* end = bytes.data() + bytes.size();
    for (int c = 0; c < column; ++c)
        p = find(p, end, kCellEnd) + 1;
    return QByteArrayView(p, find(p, end, kCellEnd) - p);
}

std::vector<QByteArrayView> CsvTable::rowUtf8(qsizetype row) const
{
    std::vector<QByteArrayView> cells;
    if (row < 0 || row >= rowCount())
        return cells;
    const QByteArrayView bytes = rowBytes(row);
    const char* p = bytes.data();
    const char* end = bytes.data() + bytes.size();
    cells.reserve(size_t(columnCount()));
    // Each cell, the last one too, ends in its own terminator, so empty cells at the end still
    // count: "a,," gives three views.
    while (p < end) {
        const char* stop = find(p, end, kCellEnd);
        cells.emplace_back(p, stop - p);
        p = stop + 1;
    }
    return cells;
}

QString CsvTable::cell(qsizetype row, int column) const
{
    return QString::fromUtf8(cellUtf8(row, column));
}

QStringList CsvTable::row(qsizetype row) const
{
    QStringList cells;
    const std::vector<QByteArrayView> bytes = rowUtf8(row);
    cells.reserve(qsizetype(bytes.size()));
    for (QByteArrayView cell : bytes)
        cells.append(QString::fromUtf8(cell));
    return cells;
}

qint64 CsvTable::memoryBytes() const
{
    qint64 bytes = qint64(m_kept.capacity() * sizeof(RowRef));
    for (const QByteArray& page : m_pages)
        bytes += page.capacity();
    return bytes;
}

void CsvTable::setColumns(QStringList names)
{
    m_columnIndex.clear();
    m_columnIndex.reserve(names.size());
    for (qsizetype c = 0; c < names.size(); ++c) {
        names[c] = names[c].trimmed();
        if (!m_columnIndex.contains(names[c]))
            m_columnIndex.insert(names[c], int(c)); // the first of a name wins
    }
    m_columns = std::move(names);
}

// Returns the last page, ready to take the given number of bytes for the current row. Suppose a
// page with room for 1,048,576 bytes holds 1,048,500 and the unfinished row began at 1,048,000:
// asking for 101 more moves those 500 bytes to a fresh page and cuts the old one back to
// 1,048,000, so it ends with a whole row.
QByteArray& CsvTable::openPage(qsizetype needed)
{
    if (m_pages.empty()) {
        m_pages.emplace_back();
        m_pages.back().reserve(qMax(kPageBytes, needed));
        m_rowBegin = 0;
        return m_pages.back();
    }
    QByteArray& last = m_pages.back();
    if (last.size() + needed <= last.capacity() || m_rowBegin == 0)
        return last; // fits, or the row fills the page alone and the page grows with it
    // The unfinished row moves to a fresh page so that rows stay whole within one page.
    const qsizetype rowBytes = last.size() - m_rowBegin;
    QByteArray fresh;
    fresh.reserve(qMax(kPageBytes, rowBytes + needed));
    fresh.append(last.constData() + m_rowBegin, rowBytes);
    last.truncate(m_rowBegin);
    m_pages.push_back(std::move(fresh));
    m_rowBegin = 0;
    return m_pages.back();
}

void CsvTable::appendToCell(const char* data, qsizetype size)
{
    if (size > 0)
        openPage(size + 1).append(data, size);
}

void CsvTable::endCell()
{
    openPage(1).append(kCellEnd);
    ++m_pendingCells;
}

void CsvTable::endRow()
{
    // The terminator goes in first: it may move the row to a fresh page, which is where it is kept.
    openPage(1).append(kRowEnd);
    // m_rowCount is still this row's own index here, so the count may only go up afterwards.
    if (m_rowCount % kRowsPerKeptRow == 0)
        m_kept.push_back({quint32(m_pages.size() - 1), quint32(m_rowBegin)});
    ++m_rowCount;
    m_rowBegin = m_pages.back().size();
    m_pendingCells = 0;
}

void CsvTable::dropRow()
{
    // Completed rows end at m_rowBegin and stay untouched. If the dropped row had moved to a fresh
    // page, that page is left empty for the next row.
    if (!m_pages.empty())
        m_pages.back().truncate(m_rowBegin);
    m_pendingCells = 0;
}

QStringList CsvTable::pendingCells() const
{
    QStringList cells;
    if (m_pages.empty())
        return cells;
    const QByteArray& page = m_pages.back();
    const char* p = page.constData() + m_rowBegin;
    const char* end = page.constData() + page.size();
    while (p < end) {
        const char* stop = find(p, end, kCellEnd);
        if (!stop)
            break;
        cells.append(QString::fromUtf8(p, stop - p));
        p = stop + 1;
    }
    return cells;
}

// The last row must be closed or dropped first, because m_rowBegin is set to the end of the last
// page.
void CsvTable::finish()
{
    // A page left empty (a dropped last row) holds no row: rows are never empty.
    if (!m_pages.empty() && m_pages.back().isEmpty())
        m_pages.pop_back();
    if (!m_pages.empty()) {
        m_pages.back().squeeze();
        m_rowBegin = m_pages.back().size();
    }
    m_kept.shrink_to_fit();
}

} // namespace tw::csv
