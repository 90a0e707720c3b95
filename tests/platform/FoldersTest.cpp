// The temporary folder (private, chosen by Tmp, TMPDIR, system) and the program's folder.
#include "platform/Folders.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tw::platform;

namespace {

// Returns the permission bits, or 0 when the path cannot be read, so a missing folder fails any
// comparison with 0700. lstat() reports a link itself rather than its target, provided the path
// has no trailing slash.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // The mask drops the file type: a directory's 040700 becomes 0700.
    return st.st_mode & 07777;
}

// Cleaning removes the trailing slash first; without that, absolutePath() of "/b/x/" would be the
// folder itself instead of "/b".
QString parentOf(const QString& folderWithSlash)
{
    return QFileInfo(QDir::cleanPath(folderWithSlash)).absolutePath();
}

// Gives each test folders beneath its own environment's path and the name the private folder
// should have in a given base.
class FoldersTest : public ::testing::Test {
protected:
    QString makeDir(const QString& name)
    {
        const QString p = env.path() + "/" + name;
        QDir().mkpath(p);
        return p;
    }
    QString privateIn(const QString& base) const { return base + "/" + privateTempFolderName() + "/"; }

    tw::test::IsolatedEnvironment env;
};

} // namespace

TEST_F(FoldersTest, PrivateFolderIsCreatedWithOwnerOnlyAccess)
{
    const QString base = makeDir("base");
    // The arguments are Tmp, TMPDIR and the system folder, in that order; an empty string means
    // the value is not set.
    const QString folder = makeTempFolder(base, {}, {});
    EXPECT_EQ(folder, privateIn(base));
    // The effective user id is part of the name, so users who share a base folder do not meet in
    // one private folder.
    EXPECT_EQ(privateTempFolderName(), "tracewellplus-" + QString::number(::geteuid()));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(makeTempFolder(base, {}, {}), folder); // found again on the next run
}

struct BaseCase {
    const char* name;
    const char* tmp;    // "" unset, "missing" a folder that does not exist, else a folder made by the test
    const char* tmpdir;
    const char* expectedBase;
};

class TempFolderBaseTest : public FoldersTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(TempFolderBaseTest, TmpComesBeforeTmpdirBeforeTheSystemFolder)
{
    // All three candidates exist in every case, so the result shows the order of preference and
    // not merely which folder was there. The folder called "missing" is never made.
    const QString system = makeDir("system");
    makeDir("tmpA");
    makeDir("tmpdirB");
    // Turns a row's short name into a full path and keeps "" as an empty string, the sign for
    // unset.
    auto resolve = [&](const char* v) -> QString {
        const QString s = QString::fromUtf8(v);
        return s.isEmpty() ? QString() : env.path() + "/" + s;
    };
    const QString folder = makeTempFolder(resolve(GetParam().tmp), resolve(GetParam().tmpdir), system);
    EXPECT_EQ(folder, privateIn(env.path() + "/" + GetParam().expectedBase));
}

INSTANTIATE_TEST_SUITE_P(Environments, TempFolderBaseTest,
                         ::testing::Values(BaseCase{"TmpWins", "tmpA", "tmpdirB", "tmpA"},
                                           BaseCase{"TmpdirWhenTmpUnset", "", "tmpdirB", "tmpdirB"},
                                           BaseCase{"TmpdirWhenTmpMissing", "missing", "tmpdirB", "tmpdirB"},
                                           BaseCase{"SystemWhenNeitherSet", "", "", "system"},
                                           BaseCase{"SystemWhenBothMissing", "missing", "missing", "system"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FoldersTest, TmpWithTrailingSlashGivesTheSameFolder)
{
    const QString base = makeDir("base");
    // The base already ends in a slash, and the result must not contain a doubled one.
    EXPECT_EQ(makeTempFolder(base + "/", {}, {}), privateIn(base));
}

TEST_F(FoldersTest, OwnFolderWithWiderAccessIsNarrowedAndUsed)
{
    const QString base = makeDir("base");
    const QString existing = base + "/" + privateTempFolderName();
    QDir().mkpath(existing);
    // The mode left by mkpath() depends on the umask, so it is set outright. The folder belongs to
    // this user, so it is narrowed from 0755 to 0700 and kept.
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0755), 0);
    EXPECT_EQ(makeTempFolder(base, {}, {}), existing + "/");
    EXPECT_EQ(modeOf(existing), 0700u);
}

// What may already occupy the private folder's name: a link, a plain file, or a folder owned by
// someone else.
enum class Unsafe { Symlink, RegularFile, OtherOwner };

class UnsafeTempFolderTest : public FoldersTest, public ::testing::WithParamInterface<Unsafe> {};

TEST_P(UnsafeTempFolderTest, UnsafeExistingFolderIsLeftAloneForAFreshPrivateOne)
{
    const QString base = makeDir("base");
    const QString name = base + "/" + privateTempFolderName();
    const QByteArray native = QFile::encodeName(name);
    const QString elsewhere = makeDir("elsewhere");
    // Read before the call: if the link were followed, narrowing the access would change this
    // mode.
    const mode_t elsewhereMode = modeOf(elsewhere);
    switch (GetParam()) {
    case Unsafe::Symlink:
        // The link takes the private folder's name and leads to a real directory, so a check that
        // followed links would accept it.
        ASSERT_TRUE(QFile::link(elsewhere, name));
        break;
    // The braces are needed because a variable is declared inside the case; the file is closed at
    // their end.
    case Unsafe::RegularFile: {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        break;
    }
    case Unsafe::OtherOwner:
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can hand a folder to another user";
        ASSERT_TRUE(QDir().mkpath(name));
        // The mode is already right, so the owner is the only thing wrong with this folder.
        ASSERT_EQ(::chmod(native.constData(), 0700), 0);
        ASSERT_EQ(::chown(native.constData(), 54321, 54321), 0);
        break;
    }
    const QString folder = makeTempFolder(base, {}, {});
    ASSERT_FALSE(folder.isEmpty());
    // The occupied name is given up, but the new folder stays in the same base and its name starts
    // with the usual one and a hyphen.
    EXPECT_NE(QDir::cleanPath(folder), name);
    EXPECT_EQ(parentOf(folder), base);
    const QFileInfo made(QDir::cleanPath(folder));
    EXPECT_TRUE(made.fileName().startsWith(privateTempFolderName() + "-")) << folder.toStdString();
    EXPECT_TRUE(made.isDir());
    EXPECT_FALSE(made.isSymLink());
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(folder.endsWith('/'));
    // What was there is untouched.
    EXPECT_EQ(modeOf(elsewhere), elsewhereMode);
    // Nothing was created through the link either.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnsafeTempFolderTest,
                         ::testing::Values(Unsafe::Symlink, Unsafe::RegularFile, Unsafe::OtherOwner));

// Not isolated on purpose: the folder is fixed at its first use for the whole process,
// so a folder inside a test's own (later deleted) environment would outlive it.
TEST(Folders, ProcessTempFolderIsPrivateAndStaysTheSame)
{
    const QString folder = TempFolder();
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700u);
    tw::test::IsolatedEnvironment env; // points Tmp elsewhere while it lives
    // Tmp has changed since the first call, and the answer must still be the first one.
    EXPECT_EQ(TempFolder(), folder);
}

TEST(Folders, ProgramFolderHoldsTheRunningProgram)
{
    const QString folder = ProgramFolder();
    EXPECT_TRUE(folder.endsWith('/'));
    // Joined without a separator, which works because the folder ends in a slash.
    EXPECT_TRUE(QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}
