// The three lists of the figure palette: line width, line style and figure colour.
#pragma once

#include <QString>

#include <span>

namespace tw::render {

// One list entry: its key, the text the palette hands to the figure tools, and its picture number.
struct PaletteEntry {
    QString key;
    QString text;
    int picture = 0;
};

// Line width (罫線のサイズ): seven entries, "1.0 Dot" … "8.0 Dot".
std::span<const PaletteEntry> widthEntries();
// Line style (罫線の種類): five entries, " 実線" … " 二点鎖線" (each text starts with a blank).
std::span<const PaletteEntry> styleEntries();
// Figure colour (図形の色): fifteen entries, 黒 … 水色; white is not offered.
std::span<const PaletteEntry> colourEntries();

// The text of a 1-based entry; the text of entry 1 for a number outside the list.
QString entryText(std::span<const PaletteEntry> entries, int entry);

} // namespace tw::render
