/*
 * Holds the colour list of the entry window and finds entries in it by colour value or by shown
 * text. The list is built on the first call and shared by reference afterwards. Its order defines
 * the indexes both searches return.
 */
#include "entry/EntryColours.h"

namespace tw::entry {

// Undoes the packing of rgbColour, with red in the low byte: 0x808000 becomes red 0, green 128,
// blue 128. The top byte is ignored.
QColor toQColor(quint32 colour)
{
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

const QList<EntryColour>& entryColours()
{
    static const QList<EntryColour> colours{
        {QStringLiteral("Kuro"), QStringLiteral("黒"), rgbColour(0, 0, 0)},
        {QStringLiteral("Kuriiro"), QStringLiteral("栗色"), rgbColour(128, 0, 0)},
        {QStringLiteral("Midori"), QStringLiteral("緑"), rgbColour(0, 128, 0)},
        {QStringLiteral("Olive"), QStringLiteral("オリーブ"), rgbColour(128, 128, 0)},
        {QStringLiteral("Noukon"), QStringLiteral("濃紺"), rgbColour(0, 0, 128)},
        {QStringLiteral("Murasaki"), QStringLiteral("紫"), rgbColour(128, 0, 128)},
        {QStringLiteral("Midoriao"), QStringLiteral("緑青"), rgbColour(0, 128, 128)},
        {QStringLiteral("Haiiro"), QStringLiteral("灰色"), rgbColour(128, 128, 128)},
        {QStringLiteral("Gin"), QStringLiteral("銀"), rgbColour(192, 192, 192)},
        {QStringLiteral("Aka"), QStringLiteral("赤"), rgbColour(255, 0, 0)},
        {QStringLiteral("Kimidori"), QStringLiteral("黄緑"), rgbColour(0, 255, 0)},
        {QStringLiteral("Ki"), QStringLiteral("黄"), rgbColour(255, 255, 0)},
        {QStringLiteral("Ao"), QStringLiteral("青"), rgbColour(0, 0, 255)},
        {QStringLiteral("A_Murasaki"), QStringLiteral("明るい紫"), rgbColour(255, 0, 255)},
        {QStringLiteral("Mizuiro"), QStringLiteral("水色"), rgbColour(0, 255, 255)},
        {QStringLiteral("Siro"), QStringLiteral("白"), rgbColour(255, 255, 255)},
    };
    return colours;
}

// All 32 bits are compared, so a value with something in its top byte is not found: 0x01000000
// gives -1, although toQColor turns it into black.
int entryColourIndex(quint32 colour)
{
    const QList<EntryColour>& colours = entryColours();
    for (int i = 0; i < colours.size(); ++i) {
        if (colours[i].colour == colour)
            return i;
    }
    return -1;
}

int entryColourIndexOfText(const QString& text)
{
    const QList<EntryColour>& colours = entryColours();
    for (int i = 0; i < colours.size(); ++i) {
        if (colours[i].text == text)
            return i;
    }
    return -1;
}

} // namespace tw::entry
