// The seal list in section "StampName": registering, deleting, the entry chosen after a registration, sideways scrolling.
#include "inserts/SealList.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tw::inserts;
using tw::platform::SettingsStore;

namespace {

using KeyValues = QList<QPair<QString, QString>>;

// Every save writes a new file and renames it over the old one. A second link to the old file
// keeps its inode alive, so the path names another inode exactly when the file was written.
ino_t inodeOf(const QString& path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_ino : 0;
}

bool rewrittenSince(const QString& file, const QString& link) { return inodeOf(file) != inodeOf(link); }

struct RegisterCase {
    const char* name;
    KeyValues before;
    QString path;
    KeyValues after;
    bool fileRewritten;
};

void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.name; }

class RegisteringASeal : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisteringASeal, WritesTheListAgainWithThePathLastOrNothing)
{
    const RegisterCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("Trawell.ini");
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.write("Startup", "PixType", "1")); // the file exists in every case
        for (const auto& [key, value] : c.before)
            ASSERT_TRUE(store.write(kSealListSection, key, value));
    }
    const QString link = dir.filePath("old-link");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const QByteArray bytesBefore = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    SettingsStore store(file);
    EXPECT_TRUE(RegisterSeal(store, c.path));

    EXPECT_EQ(SettingsStore(file).listSection(kSealListSection), c.after);
    EXPECT_EQ(rewrittenSince(file, link), c.fileRewritten);
    if (!c.fileRewritten) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytesBefore);
    }
    EXPECT_EQ(SettingsStore(file).read("Startup", "PixType"), "1"); // other sections stay
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisteringASeal,
    ::testing::Values(
        RegisterCase{"FirstEntry", {}, "/seals/a.png", {{"1", "/seals/a.png"}}, true},
        RegisterCase{"ExactPathWritesNothing",
                     {{"1", "/seals/a.png"}, {"2", "/seals/b.png"}},
                     "/seals/b.png",
                     {{"1", "/seals/a.png"}, {"2", "/seals/b.png"}},
                     false},
        RegisterCase{"OtherLetterCaseIsANewEntry",
                     {{"1", "/seals/a.png"}, {"2", "/seals/b.png"}},
                     "/seals/B.png",
                     {{"1", "/seals/a.png"}, {"2", "/seals/b.png"}, {"3", "/seals/B.png"}},
                     true},
        // A hand-edited section: values in stored order come back under 1 … n.
        RegisterCase{"OddKeysAreNumberedAgain",
                     {{"7", "/x.png"}, {"a", "/y.png"}},
                     "/z.png",
                     {{"1", "/x.png"}, {"2", "/y.png"}, {"3", "/z.png"}},
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SealList, DeletingTheMiddleOfThreeLeavesKeysOneAndTwo)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("Trawell.ini"));
    for (const char* path : {"/s/1.png", "/s/2.png", "/s/3.png"})
        ASSERT_TRUE(RegisterSeal(store, QString::fromLatin1(path)));

    ASSERT_TRUE(removeSealEntry(store, 1));

    const KeyValues expected{{"1", "/s/1.png"}, {"2", "/s/3.png"}};
    EXPECT_EQ(SettingsStore(dir.filePath("Trawell.ini")).listSection(kSealListSection), expected);
    EXPECT_FALSE(removeSealEntry(store, 2)); // beyond the list: nothing changes
    EXPECT_EQ(readSealList(store), (QStringList{"/s/1.png", "/s/3.png"}));
}

TEST(SealList, TheRegisteredPathIsSelectedBeforeAnEntryThatOnlyBeginsLikeIt)
{
    const QStringList entries{"/s/Seal.png.old", "/s/SEAL.png", "/s/seal.png"};
    EXPECT_EQ(sealEntryFor(entries, "/s/seal.png"), 2);  // exact
    EXPECT_EQ(sealEntryFor(entries, "/s/Seal.PNG"), 0);  // first beginning with it, any case
    EXPECT_EQ(sealEntryFor(entries, "/t/seal.png"), -1);
    EXPECT_EQ(sealEntryFor(entries, ""), -1);
}

TEST(SealList, ScrollsSidewaysSevenPixelsPerCharacterPastThirtyTwo)
{
    EXPECT_EQ(sealListScrollRange({}), 0);
    EXPECT_EQ(sealListScrollRange({QString(32, u'x'), "short"}), 0);
    EXPECT_EQ(sealListScrollRange({"short", QString(33, u'印')}), 33 * 7);
}

} // namespace
