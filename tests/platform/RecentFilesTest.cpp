// The lists of files used lately: newest first, eight at most, a path once, the rest of the settings file untouched.
#include "platform/RecentFiles.h"
#include "platform/SettingsStore.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tw::platform;

namespace {

// The settings file lives in the isolated folder. The overlay paths are only names: no test
// creates these files, so a list must not depend on their existence.
class RecentFilesTest : public ::testing::Test {
protected:
    QString iniPath() const { return env.path() + "/Trawell.ini"; }
    QString file(int n) const { return env.path() + QStringLiteral("/overlay%1.twl").arg(n); }
    tw::test::IsolatedEnvironment env;
};

} // namespace

TEST_F(RecentFilesTest, NewestComesFirstAndReopeningMovesAFileUpWithoutRepeatingIt)
{
    SettingsStore store(iniPath());
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(addRecentFile(store, RecentKind::Overlay, file(n)));
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), (QStringList{file(3), file(2), file(1)}));

    ASSERT_TRUE(addRecentFile(store, RecentKind::Overlay, file(1)));
    // File 1 moves from the end to the front and the others keep their order: 3, 2, 1 becomes 1,
    // 3, 2.
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), (QStringList{file(1), file(3), file(2)}));
    // Kept in the file: a new store reads the same list.
    EXPECT_EQ(recentFiles(SettingsStore(iniPath()), RecentKind::Overlay), (QStringList{file(1), file(3), file(2)}));
    // The key number is the place in the list, counted from 1, so Overlay1 is the newest.
    EXPECT_EQ(SettingsStore(iniPath()).read("RecentFiles", "Overlay1"), file(1));
}

TEST_F(RecentFilesTest, TheNinthFileDropsTheOldestAndNoKeyBeyondEightIsWritten)
{
    SettingsStore store(iniPath());
    for (int n = 1; n <= 9; ++n)
        ASSERT_TRUE(addRecentFile(store, RecentKind::Overlay, file(n)));
    // Nine were added, so files 9 down to 2 remain and file 1, the oldest, is gone.
    QStringList expected;
    for (int n = 9; n >= 2; --n)
        expected << file(n);
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), expected);
    // Counts the keys really stored, as reading the list back could hide a ninth one.
    EXPECT_EQ(store.listSection("RecentFiles").size(), kRecentFileLimit);
    EXPECT_FALSE(store.contains("RecentFiles", "Overlay9"));
}

TEST_F(RecentFilesTest, RemovingAFileMovesTheLaterOnesUpAndFreesTheLastKey)
{
    SettingsStore store(iniPath());
    for (int n = 1; n <= 3; ++n)
        addRecentFile(store, RecentKind::Overlay, file(n));
    ASSERT_TRUE(removeRecentFile(store, RecentKind::Overlay, file(2)));
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), (QStringList{file(3), file(1)}));
    // The keys are renumbered without a gap: Overlay2 held file 2 and now holds file 1, which
    // leaves Overlay3 unused and removed.
    EXPECT_EQ(store.read("RecentFiles", "Overlay2"), file(1));
    EXPECT_FALSE(store.contains("RecentFiles", "Overlay3"));
    // A path that is not in the list changes nothing.
    EXPECT_TRUE(removeRecentFile(store, RecentKind::Overlay, file(7)));
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), (QStringList{file(3), file(1)}));
}

TEST_F(RecentFilesTest, OverlaysAndFormImagesKeepListsOfTheirOwn)
{
    SettingsStore store(iniPath());
    const QString form = env.path() + "/form.png";
    addRecentFile(store, RecentKind::Overlay, file(1));
    addRecentFile(store, RecentKind::FormImage, form);
    // Both kinds share the RecentFiles section and are told apart by the key's prefix, each
    // numbered from 1.
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), QStringList{file(1)});
    EXPECT_EQ(recentFiles(store, RecentKind::FormImage), QStringList{form});
    EXPECT_EQ(store.read("RecentFiles", "FormImage1"), form);
}

TEST_F(RecentFilesTest, RelativeAndRoundaboutPathsAreKeptAbsoluteAndOnce)
{
    SettingsStore store(iniPath());
    // The current folder belongs to the whole process, so it is saved here and put back before the
    // check.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env.path()));
    addRecentFile(store, RecentKind::Overlay, "overlay1.twl");
    // The folder sub does not exist, so the path has to be tidied as text, without help from the
    // file system.
    addRecentFile(store, RecentKind::Overlay, env.path() + "/sub/../overlay1.twl");
    QDir::setCurrent(previous);
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), QStringList{file(1)});
}

TEST_F(RecentFilesTest, HandEditedGapsEmptyValuesAndRepeatsReadAsOneCleanList)
{
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Key 1 is missing, overlay2 is in lower case, key 3 is empty, key 5 repeats file 2 and key 12
    // is beyond the limit. What remains is file 2, then file 4.
    ini.write(QStringLiteral("[RecentFiles]\noverlay2=%1\nOverlay3=\nOverlay4=%2\nOverlay5=%1\nOverlay12=%3\n")
                  .arg(file(2), file(4), file(9))
                  .toUtf8());
    ini.close();
    SettingsStore store(iniPath());
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), (QStringList{file(2), file(4)}));
    // The next change writes the list back clean, from key 1.
    addRecentFile(store, RecentKind::Overlay, file(1));
    EXPECT_EQ(recentFiles(store, RecentKind::Overlay), (QStringList{file(1), file(2), file(4)}));
    EXPECT_EQ(store.read("RecentFiles", "Overlay3"), file(4));
    // Three files now fill keys 1 to 3, so the old keys 4 and 5 must go, or their files would be
    // read again.
    EXPECT_FALSE(store.contains("RecentFiles", "Overlay4"));
    EXPECT_FALSE(store.contains("RecentFiles", "Overlay5"));
}

TEST_F(RecentFilesTest, EveryOtherKeyOfTheSettingsFileKeepsItsValueAndPlace)
{
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Startup]\nFormState=2\nPicPath=/home/user/forms\n[RecentFiles]\nNote=kept\n"
              "[StampName]\nStamp1=/home/user/seal.bmp\n");
    ini.close();
    const SettingsStore before(iniPath());
    SettingsStore store(iniPath());
    addRecentFile(store, RecentKind::Overlay, file(1));
    addRecentFile(store, RecentKind::FormImage, file(2));
    removeRecentFile(store, RecentKind::Overlay, file(1));
    const SettingsStore after(iniPath());
    for (const char* section : {"Startup", "StampName"})
        EXPECT_EQ(after.listSection(section), before.listSection(section)) << section;
    EXPECT_EQ(after.read("RecentFiles", "Note"), "kept");
    // The overlay was added and removed again, so only Note and FormImage1 are left in the
    // section.
    EXPECT_EQ(after.listSection("RecentFiles").size(), 2);
}

TEST_F(RecentFilesTest, OpeningTheNewestFileAgainDoesNotRewriteTheSettingsFile)
{
    SettingsStore store(iniPath());
    addRecentFile(store, RecentKind::Overlay, file(1));
    addRecentFile(store, RecentKind::Overlay, file(2));
    ASSERT_TRUE(QFile::remove(iniPath())); // any write would bring the file back
    // Success is reported although nothing is saved. The store must answer from what it holds in
    // memory: an empty list read from the missing file would lead to a write.
    EXPECT_TRUE(addRecentFile(store, RecentKind::Overlay, file(2)));
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// The list moves down by one key per file added, all in one save: a save that fails (a full disk)
// leaves the old list in the file whole, not half moved with a file lost.
TEST_F(RecentFilesTest, AFailedSaveLeavesTheOldListWhole)
{
    // Seven long names and a short last one: only the last step of the move makes the file longer.
    const auto longName = [&](int n) { return env.path() + "/" + QString(150, QChar(u'a')) + QString::number(n) + ".twl"; };
    SettingsStore store(iniPath());
    // Added first, the short name is pushed down to key 8 by the seven long ones.
    ASSERT_TRUE(addRecentFile(store, RecentKind::Overlay, env.path() + "/s.twl"));
    for (int n = 7; n >= 1; --n)
        ASSERT_TRUE(addRecentFile(store, RecentKind::Overlay, longName(n)));
    const QStringList before = recentFiles(store, RecentKind::Overlay);
    ASSERT_EQ(before.size(), kRecentFileLimit);
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytesBefore = file.readAll();
    file.close();
    bool stored = true;
    {
        // Adding one more long name swaps long for equally long in keys 1 to 7, but key 8 changes
        // from s.twl to a name 150 characters longer. That exceeds the 64 bytes of room, so the
        // save fails at its very end.
        tw::test::FileSizeLimit limit(bytesBefore.size() + 64);
        ASSERT_TRUE(limit.active());
        stored = addRecentFile(store, RecentKind::Overlay, longName(0));
    }
    EXPECT_FALSE(stored);
    // A new store reads the file itself, so this checks what is on disk and not what the first
    // store has in memory.
    EXPECT_EQ(recentFiles(SettingsStore(iniPath()), RecentKind::Overlay), before);
}
