/*
 * Keeps the text list and the rotation list in step, so one item number indexes both. Appending
 * sets the unsaved flag; removing and clearing leave it as it was.
 */
#include "overlay/Overlay.h"

namespace tw::overlay {

Overlay::Overlay() = default;

qint16 Overlay::addText(const TextItem& item)
{
    const qint16 number = textCount();
    m_texts.append(item);
    // The rotation list follows the count, keeping earlier entries; the new one is 0.
    m_textRotation.resize(m_texts.size());
    m_textRotation[number] = 0;
    m_dirty = true;
    return number;
}

void Overlay::removeLastTexts(int n)
{
    // A negative n removes nothing, and an n above the count removes every item.
    n = qBound(0, n, int(m_texts.size()));
    m_texts.resize(m_texts.size() - n);
    m_textRotation.resize(m_texts.size());
}

void Overlay::removeText(int i)
{
    if (i < 0 || i >= m_texts.size())
        return;
    m_texts.removeAt(i);
    // textRotation() lets callers change the list, so its length is checked first.
    if (i < m_textRotation.size())
        m_textRotation.removeAt(i);
    m_textRotation.resize(m_texts.size());
}

void Overlay::addFigure(const FigureRow& row)
{
    m_figures.append(row);
    m_dirty = true;
}

void Overlay::clear()
{
    m_texts.clear();
    resetTextRotation();
    m_pictures.clear();
    m_alphas.clear();
    m_figures.resetCount();
    m_openFileName = kNoFileName;
}

} // namespace tw::overlay
