// A program run from an installation: the converter from libexec, file dialogs in the user's documents folder.
#include "document/SessionFixture.h"

#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/OverlayCommands.h"
#include "document/PageConverterCopy.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tw::app;
using tw::document::pageConverterName;

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folders cmake --install lays out under a prefix, and a home folder of the user's own.
class InstalledProgram : public SessionFixture {
protected:
    InstalledProgram()
    {
        EXPECT_TRUE(writeBytes(prefix() + "/bin/tracewellplus", "program"));
        EXPECT_TRUE(writeBytes(prefix() + "/share/tracewellplus/help/index.html", "<html></html>"));
        EXPECT_TRUE(writeBytes(prefix() + "/libexec/tracewellplus/" + pageConverterName(), "converter"));
        QDir().mkpath(home());
        session->programFolder = prefix() + "/bin/";
    }

    QString prefix() const { return env.path() + "/usr"; }
    QString home() const { return env.path() + "/home"; }

    // XDG_CONFIG_HOME is the test's own (no user-dirs.dirs there): documents is ~/Documents.
    tw::test::ScopedEnvironmentVariable homeVariable{"HOME", QFile::encodeName(env.path() + "/home")};
};

} // namespace

TEST_F(InstalledProgram, StartUpCopiesTheConverterFromTheInstallationsLibexecFolder)
{
    tw::document::preparePageConverter(*session);
    EXPECT_EQ(readBytes(session->tempFolder + tw::pdf::pdfConverterCopyName()), QByteArray("converter"));
}

TEST_F(InstalledProgram, OverlayAndFormImageDialogsStartInTheDocumentsFolder)
{
    OpenOverlay(*session); // cancelled: the scripted prompts have no file queued
    SaveOverlay(*session);
    OpenFormImage(*session);
    const auto& dialogs = prompts.fileDialogs();
    ASSERT_EQ(dialogs.size(), 3);
    for (const auto& dialog : dialogs)
        EXPECT_EQ(dialog.startFolder, home() + "/Documents") << dialog.title.toStdString();
    EXPECT_TRUE(QFileInfo(home() + "/Documents").isDir());
    // Nothing was written among the programs.
    EXPECT_EQ(QDir(prefix() + "/bin").entryList(QDir::Files), QStringList{"tracewellplus"});
}

TEST_F(InstalledProgram, AFolderChosenOnceIsWhereTheNextDialogStarts)
{
    const QString forms = env.path() + "/forms";
    ASSERT_TRUE(writeBytes(forms + "/order.twl", QByteArray::fromHex("1027000000000000")));
    prompts.queueFile(forms + "/order.twl");
    OpenOverlay(*session);
    OpenOverlay(*session);
    ASSERT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(prompts.fileDialogs().at(1).startFolder, forms);
}
