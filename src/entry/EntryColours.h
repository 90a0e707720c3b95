// The sixteen text colours of the entry window's colour list, in the list's own order.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace tw::entry {

// A colour as the program stores it: red in the low byte, then green, then blue.
constexpr quint32 rgbColour(int red, int green, int blue)
{
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

QColor toQColor(quint32 colour);

struct EntryColour {
    QString key;  // "Kuro", "Kuriiro", …
    QString text; // the text the list shows: 黒, 栗色, …
    quint32 colour = 0;
};

// The 16 entries, black first and white last.
const QList<EntryColour>& entryColours();

// The index of the entry with this colour, or -1 when the colour is not in the list.
int entryColourIndex(quint32 colour);

// The index of the entry showing this text, or -1 when no entry does.
int entryColourIndexOfText(const QString& text);

} // namespace tw::entry
