/*
 * Keeps finished rows back to back in large pages and finds a cell again by counting terminator
 * bytes. While building, openPage picks the page for the next bytes and endRow records where the
 * row began; lookups go through rowStart, which works out where a row ends. Both sides share
 * m_rowBegin, the start of the unfinished row and so the end of the finished text in the last
 * page. finish() must follow the last endRow or dropRow, because it counts everything left in the
 * last page as finished.
 */
#include "platform/csv/CsvTable.h"

#include <cstring>

namespace tw::csv {

namespace {

constexpr char kCellEnd = char(0xFF);
constexpr qsizetype kPageBytes = qsizetype(1) << 20;

} // namespace

int CsvTable::columnIndex(const QString& name) const
{
    const QString wanted = name.trimmed();
    return int(m_columns.indexOf(wanted));
}

const char* CsvTable::rowStart(qsizetype row, const char** end) const
{
    const RowRef ref = m_rows[size_t(row)];
    const QByteArray& page = m_pages[ref.page];
    // No row length is stored. A row ends where the next one on its page starts; the final row of
    // an earlier page ends with that page, and on the last page at m_rowBegin, which keeps out the
    // unfinished row.
    qsizetype stop = page.size();
    if (size_t(row) + 1 < m_rows.size() && m_rows[size_t(row) + 1].page == ref.page)
        stop = m_rows[size_t(row) + 1].offset;
    else if (ref.page + 1 == m_pages.size())
        stop = m_rowBegin;
    *end = page.constData() + stop;
    return page.constData() + ref.offset;
}

QByteArrayView CsvTable::cellUtf8(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const char* end = nullptr;
    const char* p = rowStart(row, &end);
    // A row of "ab", "" and "c" is held as ab FF FF c FF: column 1 skips one terminator and meets
    // the next at once, giving an empty view. The view points into the page and copies nothing.
    for (int c = 0; c < column; ++c) {
        p = static_cast<const char*>(std::memchr(p, kCellEnd, size_t(end - p)));
        if (!p)
            return {};
        ++p;
    }
    const auto* stop = static_cast<const char*>(std::memchr(p, kCellEnd, size_t(end - p)));
    return QByteArrayView(p, stop ? stop - p : end - p);
}

QString CsvTable::cell(qsizetype row, int column) const
{
    return QString::fromUtf8(cellUtf8(row, column));
}

QStringList CsvTable::row(qsizetype row) const
{
    QStringList cells;
    if (row < 0 || row >= rowCount())
        return cells;
    cells.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        cells.append(cell(row, c));
    return cells;
}

qint64 CsvTable::memoryBytes() const
{
    qint64 bytes = qint64(m_rows.capacity() * sizeof(RowRef));
    for (const QByteArray& page : m_pages)
        bytes += page.capacity();
    return bytes;
}

void CsvTable::setColumns(QStringList names)
{
    for (QString& name : names)
        name = name.trimmed();
    m_columns = std::move(names);
}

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
    // The old page must end with its last finished row, since rowStart takes the page size as that
    // row's end. With capacity 1,048,576, a row begun at 1,048,000 and 500 bytes long that needs
    // 101 more moves out whole.
    last.truncate(m_rowBegin);
    m_pages.push_back(std::move(fresh));
    m_rowBegin = 0;
    return m_pages.back();
}

void CsvTable::appendToCell(const char* data, qsizetype size)
{
    // The extra byte is room for the terminator, so endCell need not move the row again.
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
    if (m_pages.empty())
        openPage(0);
    m_rows.push_back({quint32(m_pages.size() - 1), quint32(m_rowBegin)});
    m_rowBegin = m_pages.back().size();
    m_pendingCells = 0;
}

void CsvTable::dropRow()
{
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
        const auto* stop = static_cast<const char*>(std::memchr(p, kCellEnd, size_t(end - p)));
        // Text not yet closed by endCell is left out.
        if (!stop)
            break;
        cells.append(QString::fromUtf8(p, stop - p));
        p = stop + 1;
    }
    return cells;
}

void CsvTable::finish()
{
    // A page left empty (a dropped last row) holds no row: rows are never empty.
    if (!m_pages.empty() && m_pages.back().isEmpty())
        m_pages.pop_back();
    if (!m_pages.empty()) {
        m_pages.back().squeeze();
        // Removing an emptied page makes the one before it the last, while m_rowBegin is still 0;
        // without this, rowStart would end that page's final row at offset 0.
        m_rowBegin = m_pages.back().size();
    }
    m_rows.shrink_to_fit();
}

} // namespace tw::csv
