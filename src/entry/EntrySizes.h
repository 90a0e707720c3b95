// The size list of the entry window: its sixteen fixed entries and how a size is selected.
#pragma once

#include <QString>
#include <QStringList>

namespace tw::entry {

// " 8", " 9", "10", … "72": the list as the window starts with it.
QStringList entrySizeTexts();

// The number an entry stands for (" 8" → 8, "10.5" → 10.5); 0 for a text that is no number.
double entrySizeNumber(const QString& text);

// Finds the entry for a font size: the first whose number equals the size rounded half up
// to a whole number. When none does, the size itself ("13", "13.4") is appended.
// Returns the index to select.
int selectEntrySize(QStringList& entries, double sizePoints);

} // namespace tw::entry
