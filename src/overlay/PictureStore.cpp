/*
 * Hands out picture numbers in order of adding, with the count deciding which are taken.
 */
#include "overlay/PictureStore.h"

namespace tw::overlay {

qint16 PictureStore::add(const QImage& picture)
{
    const qint16 index = m_count;
    // Makes the list `index` long so the append lands there.
    m_pictures.resize(index);
    m_pictures.append(picture);
    ++m_count;
    return index;
}

QImage PictureStore::picture(int index) const
{
    if (index < 0 || index >= m_count || index >= m_pictures.size())
        return {};
    return m_pictures.at(index);
}

void PictureStore::clear()
{
    m_pictures.clear();
    m_count = 0;
}

} // namespace tw::overlay
