/*
 * Keeps the list of seal files in one section of the settings store and answers questions about
 * its entries. Adding and removing both read the whole list, change it in memory and write it back
 * through writeSealList, so the keys run from 1 without gaps. The last two functions work on a
 * list passed to them and do not touch the store.
 */
#include "inserts/SealList.h"

#include "platform/SettingsStore.h"

namespace tw::inserts {

namespace {

constexpr int kScrollFreeCharacters = 32;
constexpr int kPixelsPerCharacter = 7;

} // namespace

QStringList readSealList(const platform::SettingsStore& store)
{
    QStringList paths;
    // The keys are dropped here; an entry's index is its position in the store's order, not its
    // key.
    for (const auto& entry : store.listSection(kSealListSection))
        paths.append(entry.second);
    return paths;
}

bool writeSealList(platform::SettingsStore& store, const QStringList& paths)
{
    // Keys left by a hand-edited file ("a", "7") would otherwise stay beside the new numbering.
    if (!store.deleteSection(kSealListSection))
        return false;
    bool written = true;
    // The write stands before "&& written", so a failed entry does not stop the later ones from
    // being written, yet the result stays false.
    for (qsizetype i = 0; i < paths.size(); ++i)
        written = store.write(kSealListSection, QString::number(i + 1), paths[i]) && written;
    return written;
}

bool RegisterSeal(platform::SettingsStore& store, const QString& path)
{
    QStringList paths = readSealList(store);
    if (paths.contains(path, Qt::CaseSensitive))
        return true;
    paths.append(path);
    return writeSealList(store, paths);
}

bool removeSealEntry(platform::SettingsStore& store, int index)
{
    QStringList paths = readSealList(store);
    if (index < 0 || index >= paths.size())
        return false;
    paths.removeAt(index);
    return writeSealList(store, paths);
}

int sealEntryFor(const QStringList& entries, const QString& path)
{
    // Each string starts with an empty one, so without this test an empty path would select the
    // first entry.
    if (path.isEmpty())
        return -1;
    const int exact = int(entries.indexOf(path));
    if (exact >= 0)
        return exact;
    // The prefix search comes second, so an exact match further down wins over an earlier longer
    // entry. "C:\seal" finds "c:\Seals\a.png".
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].startsWith(path, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

int sealListScrollRange(const QStringList& entries)
{
    qsizetype longest = 0;
    for (const QString& entry : entries)
        longest = std::max(longest, entry.size());
    // An entry of 32 characters gives 0, one of 33 gives 33 × 7 = 231.
    return longest > kScrollFreeCharacters ? int(longest) * kPixelsPerCharacter : 0;
}

} // namespace tw::inserts
