/*
 * Keeps figure rows in a list with a separate count that decides which of them are live, since a
 * reset leaves old rows stored. Adding a row first trims the list to that count. Rows that enter
 * through append, insert or assign have picture corners limited on the way in.
 */
#include "overlay/FigureTable.h"

#include <algorithm>

namespace tw::overlay {

bool FigureKind::isPicture(qint32 kind)
{
    return kind == Picture || kind == AlphaPicture || kind == PngKeyedPicture || kind == GifKeyedPicture
        || kind == StampedPicture || kind == OldPicture;
}

FigureRow FigureTable::clampedForKind(FigureRow row)
{
    if (FigureKind::isPicture(row[0])) {
        // Only the upper side is limited: 40000 becomes 32767, a negative value stays.
        row[3] = std::min(row[3], MaxPictureCoordinate);
        row[4] = std::min(row[4], MaxPictureCoordinate);
    }
    return row;
}

void FigureTable::append(const FigureRow& row)
{
    // Rows beyond the count (left over after a reset) are dropped so the new row is the last.
    m_rows.resize(m_count);
    m_rows.append(clampedForKind(row));
    ++m_count;
}

void FigureTable::insert(int index, const FigureRow& row)
{
    m_rows.resize(m_count);
    index = std::clamp(index, 0, int(m_count));
    m_rows.insert(index, clampedForKind(row));
    ++m_count;
}

void FigureTable::remove(int index)
{
    if (index < 0 || index >= m_count)
        return;
    if (m_count == 1) {
        // The blank row is stored but not counted; the next append or insert trims it away.
        m_rows = {FigureRow{}};
        m_count = 0;
        return;
    }
    m_rows.resize(m_count);
    m_rows.removeAt(index);
    --m_count;
}

void FigureTable::assign(const QList<FigureRow>& rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const FigureRow& r : rows)
        m_rows.append(clampedForKind(r));
    m_count = qint16(m_rows.size());
}

} // namespace tw::overlay
