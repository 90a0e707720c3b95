/*
 * Keeps the lists of recent paths as numbered keys of one settings section, a separate list for
 * each kind. Adding and removing both read the list back from the store, edit that copy and pass
 * it to storeList, which works out the keys that differ and saves them together. The store is the
 * only state, so callers need not keep a list in step with it.
 */
#include "platform/RecentFiles.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace tw::platform {

namespace {

// File names differ by letter case on Linux; Windows' do not.
constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

qsizetype indexOfPath(const QStringList& list, const QString& path)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(path, kPathCase) == 0)
            return i;
    }
    return -1;
}

// Writes the list into keys 1 … kRecentFileLimit in one save, touching only the keys whose value
// changes, so that opening the file at the top again rewrites nothing.
bool storeList(SettingsStore& store, RecentKind kind, const QStringList& list)
{
    QList<SettingsStore::Change> changes;
    // Runs to the limit rather than to the list's end, so that keys left over from a longer list
    // are removed. When three entries become two, keys 1 and 2 are compared with their new paths
    // and key 3 is dropped.
    for (int n = 1; n <= kRecentFileLimit; ++n) {
        const QString key = recentFileKey(kind, n);
        if (n <= list.size()) {
            const QString& path = list.at(n - 1);
            if (!store.contains(kRecentFilesSection, key) || store.read(kRecentFilesSection, key) != path)
                changes.append({key, path});
        } else if (store.contains(kRecentFilesSection, key)) {
            changes.append({key, std::nullopt});
        }
    }
    return store.change(kRecentFilesSection, changes);
}

} // namespace

QString recentFileKey(RecentKind kind, int n)
{
    const QString prefix = kind == RecentKind::Overlay ? QStringLiteral("Overlay") : QStringLiteral("FormImage");
    return prefix + QString::number(n);
}

QStringList recentFiles(const SettingsStore& store, RecentKind kind)
{
    QStringList list;
    for (int n = 1; n <= kRecentFileLimit; ++n) {
        const QString path = store.read(kRecentFilesSection, recentFileKey(kind, n));
        if (!path.isEmpty() && indexOfPath(list, path) < 0)
            list << path;
    }
    return list;
}

QString recentFilePath(const QString& path)
{
    // A relative path is resolved against the current folder at the time of the call. Links are
    // not followed, and the file need not exist.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool addRecentFile(SettingsStore& store, RecentKind kind, const QString& path)
{
    if (path.isEmpty())
        return true;
    const QString entry = recentFilePath(path);
    QStringList list = recentFiles(store, kind);
    const qsizetype old = indexOfPath(list, entry);
    if (old >= 0)
        list.removeAt(old);
    // With eight entries and a new path the list grows to nine here, and the loop below drops the
    // oldest.
    list.prepend(entry);
    while (list.size() > kRecentFileLimit)
        list.removeLast();
    return storeList(store, kind, list);
}

bool removeRecentFile(SettingsStore& store, RecentKind kind, const QString& path)
{
    QStringList list = recentFiles(store, kind);
    // The path is matched as given, without passing through recentFilePath, so it has to be in the
    // form the lists keep.
    const qsizetype at = indexOfPath(list, path);
    if (at < 0)
        return true;
    list.removeAt(at);
    return storeList(store, kind, list);
}

} // namespace tw::platform
