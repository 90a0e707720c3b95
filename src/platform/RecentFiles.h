// The files used lately, newest first, kept in the settings file's section "RecentFiles".
#pragma once

#include <QString>
#include <QStringList>

namespace tw::platform {

class SettingsStore;

inline const QString kRecentFilesSection = QStringLiteral("RecentFiles");
// The longest list of each kind: the menu gives its entries the access keys 1 … 8.
inline constexpr int kRecentFileLimit = 8;

// Overlay files ("Overlay1" … "Overlay8") and form image files ("FormImage1" … "FormImage8").
enum class RecentKind { Overlay, FormImage };

// The key of entry n (1-based): "Overlay3".
QString recentFileKey(RecentKind kind, int n);

// The list, newest first. Keys are read in order 1 … 8; an absent or empty key is skipped, and a
// path named twice is kept once (where it stands first). Other keys of the section are ignored.
QStringList recentFiles(const SettingsStore& store, RecentKind kind);

// The path as the lists keep it: absolute, with "." and ".." resolved.
QString recentFilePath(const QString& path);

// Puts the path at the top of its list (taking it out of its older place) and drops what falls
// beyond kRecentFileLimit. Only the keys of that list change; every other key of the file stays as
// it was. False when the settings file could not be written.
bool addRecentFile(SettingsStore& store, RecentKind kind, const QString& path);

// Takes the path out of its list; the entries after it move up.
bool removeRecentFile(SettingsStore& store, RecentKind kind, const QString& path);

} // namespace tw::platform
