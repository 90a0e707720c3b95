/*
 * Supplies the palette's fixed choices as spans over static arrays, which are built on the first
 * call and last until the program ends. Callers refer to an entry by its 1-based position, which
 * entryText turns into the text.
 */
#include "render/PaletteLists.h"

#include <array>

namespace tw::render {

namespace {

PaletteEntry entry(const char* key, const char* text, int picture)
{
    return {QString::fromUtf8(key), QString::fromUtf8(text), picture};
}

} // namespace

std::span<const PaletteEntry> widthEntries()
{
    // Position, key and picture number are separate things: position 7 has key "5d" and picture 8.
    static const std::array<PaletteEntry, 7> entries{
        entry("0d", "1.0 Dot", 1),   entry("1d", "2.0 Dot", 2), entry("3/2d", "3.0 Dot", 3),
        entry("2d", "4.0 Dot", 4),   entry("3d", "5.0 Dot", 5), entry("4d", "6.0 Dot", 6),
        entry("5d", "8.0 Dot", 8),
    };
    return entries;
}

std::span<const PaletteEntry> styleEntries()
{
    // The solid line must stay first, since the palette state falls back to entry 1 when it rules
    // out a broken style.
    static const std::array<PaletteEntry, 5> entries{
        entry("Zissen", " 実線", 1),     entry("Hasen", " 破線", 5),
        entry("Tensen", " 点線", 6),     entry("Itten", " 一点鎖線", 7),
        entry("Nitten", " 二点鎖線", 8),
    };
    return entries;
}

std::span<const PaletteEntry> colourEntries()
{
    static const std::array<PaletteEntry, 15> entries{
        entry("Kuro", "黒", 1),          entry("Kuriiro", "栗色", 2),
        entry("Midori", "緑", 3),        entry("Olive", "オリーブ", 4),
        entry("Noukon", "濃紺", 5),      entry("Murasaki", "紫", 6),
        entry("Midoriao", "緑青", 7),    entry("Haiiro", "灰色", 8),
        entry("Gin", "銀", 9),           entry("Aka", "赤", 10),
        entry("Kimidori", "黄緑", 11),   entry("Ki", "黄", 12),
        entry("Ao", "青", 13),           entry("A_Murasaki", "明るい紫", 14),
        entry("Mizuiro", "水色", 15),
    };
    return entries;
}

QString entryText(std::span<const PaletteEntry> entries, int entry)
{
    if (entries.empty())
        return {};
    // For the widths, 7 gives "8.0 Dot", while 0 and 8 both give "1.0 Dot".
    if (entry < 1 || entry > static_cast<int>(entries.size()))
        entry = 1;
    return entries[static_cast<size_t>(entry - 1)].text;
}

} // namespace tw::render
