// The list of registered seal files: settings section "StampName", keys "1" … "n" holding full paths.
#pragma once

#include <QString>
#include <QStringList>

namespace tw::platform { class SettingsStore; }

namespace tw::inserts {

// The section of the settings store that holds the seal list.
inline const QString kSealListSection = QStringLiteral("StampName");

// The paths of the list, in the order the store keeps them.
QStringList readSealList(const platform::SettingsStore& store);

// Rewrites the whole section: the old keys go, the paths come under "1" … "n". False when the
// store could not be written.
bool writeSealList(platform::SettingsStore& store, const QStringList& paths);

// Adds a path to the list. A value equal to the path (letter case counts) writes nothing; else the
// list is written again with the path as its last entry. False only when the store could not be
// written.
bool RegisterSeal(platform::SettingsStore& store, const QString& path);

// Removes entry `index` (0-based) and writes the rest again under "1" … "n-1". False when the
// index is outside the list or the store could not be written.
bool removeSealEntry(platform::SettingsStore& store, int index);

// The entry to select after a path was registered: the entry equal to the path, else the first
// that begins with it regardless of letter case; −1 when none does.
int sealEntryFor(const QStringList& entries, const QString& path);

// The list's horizontal scroll range: 7 pixels per character of the longest entry when that entry
// has more than 32 characters, else 0 (no sideways scrolling).
int sealListScrollRange(const QStringList& entries);

} // namespace tw::inserts
