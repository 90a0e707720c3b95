// Where the program finds its help, sample form and page converter, built or installed, and where file dialogs start.
#include "platform/InstallFolders.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tw::platform;

namespace {

// Opening a file does not create its folders, so they are made first. A failed mkpath needs no
// check of its own, since the open then fails and gives false.
bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// A build tree (the program with its help folder beside it) and an installation under a prefix
// (bin, libexec/tracewellplus, share/tracewellplus), as cmake --install lays them out.
class InstallFolders : public ::testing::Test {
protected:
    // The checks are EXPECT because ASSERT returns from the function, which a constructor does not
    // allow. The temporary folder is a member, so it exists before this body runs.
    InstallFolders()
    {
        QDir().mkpath(build());
        QDir().mkpath(bin());
        EXPECT_TRUE(touch(build() + "/tracewellplus"));
        EXPECT_TRUE(touch(build() + "/help/index.html"));
        EXPECT_TRUE(touch(build() + "/toimg2"));
        EXPECT_TRUE(touch(bin() + "/tracewellplus"));
        EXPECT_TRUE(touch(prefix() + "/share/tracewellplus/help/index.html"));
        EXPECT_TRUE(touch(prefix() + "/share/tracewellplus/samples/blank-form.png"));
        EXPECT_TRUE(touch(prefix() + "/libexec/tracewellplus/toimg2"));
    }

    QString build() const { return dir.path() + "/build/src"; }
    QString prefix() const { return dir.path() + "/prefix"; }
    QString bin() const { return prefix() + "/bin"; }

    // Each test gets a new fixture and so a new tree, which is removed with it. Files that one
    // test adds are not seen by the next.
    QTemporaryDir dir;
};

} // namespace

TEST_F(InstallFolders, BuildTreeFindsEverythingBesideTheProgram)
{
    // Program folders are passed with a trailing slash, while the folders that come back have
    // none.
    const QString programFolder = build() + "/";
    EXPECT_EQ(dataFolders(programFolder).constFirst(), build());
    EXPECT_EQ(findFileIn(dataFolders(programFolder), "help/index.html"), build() + "/help/index.html");
    EXPECT_EQ(findFileIn(helperProgramFolders(programFolder), "toimg2"), build() + "/toimg2");
    EXPECT_FALSE(isInstalledProgramFolder(programFolder));
}

TEST_F(InstallFolders, InstalledProgramFindsItsDataAndConverterUnderItsPrefix)
{
    // The prefix is the parent of bin: data is found under its share folder and the converter
    // under libexec, although neither lies beside the program.
    const QString programFolder = bin() + "/";
    EXPECT_EQ(findFileIn(dataFolders(programFolder), "help/index.html"),
              prefix() + "/share/tracewellplus/help/index.html");
    EXPECT_EQ(findFileIn(dataFolders(programFolder), "samples/blank-form.png"),
              prefix() + "/share/tracewellplus/samples/blank-form.png");
    EXPECT_EQ(findFileIn(helperProgramFolders(programFolder), "toimg2"),
              prefix() + "/libexec/tracewellplus/toimg2");
    EXPECT_TRUE(isInstalledProgramFolder(programFolder));
}

TEST_F(InstallFolders, ProgramFolderComesFirstThenItsInstallationThenTheBuiltForPrefix)
{
    const QStringList data = dataFolders(bin() + "/");
    // Only two entries are certain. A third, for the prefix the program was built for, may be
    // absent, and no folder may be listed twice.
    ASSERT_GE(data.size(), 2);
    EXPECT_EQ(data.at(0), bin());
    EXPECT_EQ(data.at(1), prefix() + "/share/tracewellplus");
    for (const QString& folder : data)
        EXPECT_EQ(data.count(folder), 1) << folder.toStdString();
    if (data.size() > 2) {
        // The test does not know the built-for prefix, so it checks only the last part of that
        // path.
        EXPECT_TRUE(data.at(2).endsWith("/tracewellplus"));
    }

    const QStringList helpers = helperProgramFolders(bin() + "/");
    ASSERT_GE(helpers.size(), 2);
    EXPECT_EQ(helpers.at(0), bin());
    EXPECT_EQ(helpers.at(1), prefix() + "/libexec/tracewellplus");
}

TEST_F(InstallFolders, AFileBesideTheProgramWinsOverTheInstalledOne)
{
    // The fixture puts the converter under libexec only. With a second one in bin both exist, and
    // the order of the folder list decides.
    ASSERT_TRUE(touch(bin() + "/toimg2"));
    EXPECT_EQ(findFileIn(helperProgramFolders(bin() + "/"), "toimg2"), bin() + "/toimg2");
}

TEST_F(InstallFolders, AFolderOfTheNameOrNothingFoundGivesNoFile)
{
    // This makes a folder with the name of the wanted file, so a check for mere existence would
    // wrongly accept it.
    QDir().mkpath(build() + "/samples/blank-form.png");
    EXPECT_EQ(findFileIn({build()}, "samples/blank-form.png"), QString());
    EXPECT_EQ(findFileIn({build(), bin()}, "no-such-file"), QString());
    EXPECT_EQ(findFileIn({}, "toimg2"), QString());
}

// --- the folder file dialogs start in ------------------------------------------------------------

TEST_F(InstallFolders, FileDialogsStartInTheProgramFolderOfABuildTree)
{
    // The documents folder is passed in, so the test does not touch the real one of the user
    // running it.
    const QString documents = dir.path() + "/home/Documents";
    EXPECT_EQ(defaultFileFolder(build() + "/", documents), build());
    EXPECT_FALSE(QFileInfo::exists(documents)); // not made when not needed
}

TEST_F(InstallFolders, FileDialogsOfAnInstalledProgramStartInTheDocumentsFolderMadeWhenMissing)
{
    const QString documents = dir.path() + "/home/文書";
    ASSERT_FALSE(QFileInfo::exists(documents));
    EXPECT_EQ(defaultFileFolder(bin() + "/", documents), documents);
    // Its parent, home, did not exist either, so the whole path has to be created.
    EXPECT_TRUE(QFileInfo(documents).isDir());
    // An existing documents folder is used as it is.
    EXPECT_EQ(defaultFileFolder(bin() + "/", documents + "/"), documents);
}

TEST_F(InstallFolders, AProgramFolderTheUserCannotWriteToSendsFileDialogsToTheDocumentsFolder)
{
    const QString documents = dir.path() + "/home/Documents";
    // A folder that does not exist cannot take a file either.
    EXPECT_EQ(defaultFileFolder(dir.path() + "/gone/", documents), documents);
    // The skip comes after the case of the missing folder, so that one is still checked when
    // running as root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder; the mode check needs an ordinary user";
    const QString locked = dir.path() + "/locked";
    QDir().mkpath(locked);
    // Mode 0555 keeps reading and entering but takes writing away. It is set back at the end so
    // that the folder is ordinary again before cleanup.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    EXPECT_FALSE(isWritableFolder(locked));
    EXPECT_EQ(defaultFileFolder(locked + "/", documents), documents);
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(InstallFolders, DocumentsFolderThatCannotBeMadeFallsBackToHome)
{
    // A plain file stands where a parent folder would have to be, so creating the path fails for
    // every user, root included.
    ASSERT_TRUE(touch(dir.path() + "/a-file"));
    tw::test::ScopedEnvironmentVariable home("HOME", QFile::encodeName(dir.path() + "/home"));
    QDir().mkpath(dir.path() + "/home");
    EXPECT_EQ(defaultFileFolder(bin() + "/", dir.path() + "/a-file/Documents"), dir.path() + "/home");
}

TEST_F(InstallFolders, UsersDocumentsFolderIsTheOneTheDesktopNames)
{
    tw::test::IsolatedEnvironment env; // XDG_CONFIG_HOME without user-dirs.dirs: ~/Documents
    tw::test::ScopedEnvironmentVariable home("HOME", QFile::encodeName(dir.path() + "/home"));
    // Without a second argument the function looks up the documents folder itself, here under the
    // HOME set above.
    EXPECT_EQ(defaultFileFolder(bin() + "/"), dir.path() + "/home/Documents");
    EXPECT_TRUE(QFileInfo(dir.path() + "/home/Documents").isDir());

    // A desktop in Japanese names its own documents folder.
    QFile dirs(env.configHome() + "/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME is written literally into the file and has to be expanded when it is read.
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n");
    dirs.close();
    // The same call now gives another folder, so the desktop's setting has to be looked up again
    // and not remembered from the first call.
    EXPECT_EQ(defaultFileFolder(bin() + "/"), dir.path() + "/home/ドキュメント");
    EXPECT_TRUE(QFileInfo(dir.path() + "/home/ドキュメント").isDir());
}
