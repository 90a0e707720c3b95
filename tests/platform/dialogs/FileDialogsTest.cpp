/*
 * Drives the open and save file dialogs, and the helpers that parse filters, cut paths and
 * remember folders, with scripted answers instead of a user at the screen. A test queues the path
 * the user would pick, calls the dialog function, then checks the returned path and the request
 * the prompts object recorded. An empty queue stands for a cancelled dialog, and a refused path
 * comes back as the same empty string. Files and folders live in temporary directories, so the
 * existence checks meet a real file system. The last tests carry a chosen path into the settings
 * store and back out as the next start folder.
 */
#include "platform/dialogs/FileDialogs.h"

#include "common/NotAFile.h"
#include "platform/image/RegularFile.h"

#include "common/TestSupport.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::platform;
using tw::platform::FileFilter;
using tw::platform::ScriptedPrompts;
using tw::platform::SettingsStore;

namespace {

// Builds the double-NUL-terminated list that the string overloads of the dialog functions take.
// Parts alternate between description and patterns: {"A", "*.a"} becomes A, NUL, *.a, NUL, NUL.
// The parts arrive as separate pointers because fromUtf16 without a length stops at the first NUL,
// so a single literal with embedded NULs would lose everything after its first part.
QString nulJoined(std::initializer_list<const char16_t*> parts)
{
    QString text;
    for (const char16_t* p : parts)
        text += QString::fromUtf16(p) + QChar(u'\0');
    // The last part already carries its own NUL; this second one forms the empty entry that closes
    // the list.
    return text + QChar(u'\0');
}

// Opening for writing creates the file, or empties an existing one, and the QFile destructor
// closes it. The result is false when the parent folder doesn't exist, so callers that need the
// file assert on it.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Path limits are counted in code page 932 bytes, not in characters, so the tests measure with the
// same encoding.
int cp932Bytes(const QString& text) { return int(tw::platform::cp932::encode(text).size()); }

// A path under base whose code page 932 form is exactly `bytes` long, made of `fill` characters
// in folders short enough for any file system; the folders are created, the file when asked.
QString pathOfBytes(const QString& base, int bytes, QChar fill, const QString& suffix, bool createFile)
{
    // One for an ASCII letter, two for a kanji; the length arithmetic below depends on it.
    const int fillBytes = cp932Bytes(QString(fill));
    QString path = base;
    // Bytes still to be filled by separators, folder names and the file name without its suffix.
    // The base and suffix must leave room for these: a longer base makes this negative, and the
    // path then comes out longer than asked.
    int remaining = bytes - cp932Bytes(base) - cp932Bytes(suffix);
    // Folders of 60 characters until the file name fits in 80, so no name exceeds 255 UTF-8 bytes.
    while (remaining > 1 + 80 * fillBytes) {
        // Each round uses 61 bytes with an ASCII fill and 121 with a kanji fill, separator
        // included. The loop leaves at most 80 fill characters for the name; a kanji takes 3 bytes
        // in UTF-8, so that is 240 bytes plus the suffix.
        path += u'/' + QString(60, fill);
        remaining -= 1 + 60 * fillBytes;
        // Created even when the file itself isn't wanted, so that a save test can't be refused for
        // a missing folder when it means to test the length.
        QDir().mkpath(path);
    }
    remaining -= 1; // the separator before the file name
    // Two-byte characters can't fill an odd count, so one ASCII letter takes up the odd byte. With
    // 45 bytes left and a kanji fill, the name is "x" plus 22 kanji: 1 + 44 = 45.
    QString name = (remaining % fillBytes) ? QStringLiteral("x") : QString();
    remaining -= int(name.size());
    name += QString(remaining / fillBytes, fill);
    path += u'/' + name + suffix;
    if (createFile)
        touch(path);
    return path;
}

} // namespace

// --- CutAtNul and FolderOfPath ---------------------------------------------------------------

struct TextCase {
    // Shared by the two parameterized suites below, which each run one function from a text to a
    // text.
    QString input;
    QString expected;
};

class CutAtNulCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(CutAtNulCases, KeepsTheTextBeforeTheFirstNul)
{
    EXPECT_EQ(CutAtNul(GetParam().input), GetParam().expected);
}

// The NULs are added as QChar(0) because a QString made from a plain C string ends at the first
// NUL. The cases include a NUL in front, which leaves nothing, and a run of trailing NULs, as a
// fixed-size buffer would have.
INSTANTIATE_TEST_SUITE_P(Texts, CutAtNulCases,
                         ::testing::Values(TextCase{"", ""}, TextCase{"abc", "abc"},
                                           TextCase{QString("abc") + QChar(0) + "def", "abc"},
                                           TextCase{QString(QChar(0)) + "abc", ""},
                                           TextCase{QString("/a/b.png") + QChar(0) + QChar(0) + QChar(0), "/a/b.png"},
                                           TextCase{QStringLiteral("原稿") + QChar(0) + "x", QStringLiteral("原稿")}));

class FolderOfPathCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(FolderOfPathCases, TakesTheTextBeforeTheLastSeparator)
{
    EXPECT_EQ(FolderOfPath(GetParam().input), GetParam().expected);
}

// Both kinds of slash count as separators and the rightmost one decides, even in a mixed path. The
// separator itself is dropped, except that a file directly under "/" keeps "/", since an empty
// result would mean that the path had no folder. A drive gets no such exception: "C:\a.png" gives
// "C:".
INSTANTIATE_TEST_SUITE_P(
    Paths, FolderOfPathCases,
    ::testing::Values(TextCase{"", ""}, TextCase{"form.png", ""}, TextCase{"/home/user/forms/a.png", "/home/user/forms"},
                      TextCase{"/home/user/forms/", "/home/user/forms"}, TextCase{"/a.png", "/"},
                      TextCase{"C:\\Forms\\a.png", "C:\\Forms"}, TextCase{"C:\\a.png", "C:"},
                      TextCase{"C:\\Forms/sub\\a.png", "C:\\Forms/sub"}, TextCase{"/home/u/dir\\a.png", "/home/u/dir"},
                      TextCase{QStringLiteral("/ホーム/書式/申込書.png"), QStringLiteral("/ホーム/書式")}));

// --- Filter lists ----------------------------------------------------------------------------

TEST(FileFilterList, NulJoinedListBecomesPairsInOrder)
{
    // Ten parts make five pairs. Their order matters, as the checks below find the PDF filter at
    // index 4.
    const QString list = nulJoined({u"Form (*.PNG;*JPG;*.BMP;*.PDF)", u"*.png;*jpg;*.bmp;*.pdf", u"Form(*.PNG)", u"*.png",
                                    u"Form(*.JPG)", u"*.jpg", u"Form(*.BMP)", u"*.bmp", u"Form(*.PDF)", u"*.pdf"});
    const QList<FileFilter> filters = parseFilterList(list);
    ASSERT_EQ(filters.size(), 5);
    EXPECT_EQ(filters[0].description, "Form (*.PNG;*JPG;*.BMP;*.PDF)");
    // "*jpg" stays without its dot, as written.
    EXPECT_EQ(filters[0].patterns, QStringList({"*.png", "*jpg", "*.bmp", "*.pdf"}));
    EXPECT_EQ(filters[4].description, "Form(*.PDF)");
    EXPECT_EQ(filters[4].patterns, QStringList({"*.pdf"}));
}

TEST(FileFilterList, StopsAtTheClosingNulAndSkipsIncompletePairs)
{
    // The pattern text has a space after one semicolon, a space before the next and nothing after
    // that, yet must give exactly two patterns: entries are trimmed and empty ones dropped. The
    // two NULs in a row end the list, so the well-formed pair behind them must not appear.
    const QString list = QStringLiteral("データ(*.twl)") + QChar(0) + "*.sht; *.twl ;" + QChar(0) + QChar(0) +
                         "after" + QChar(0) + "*.x" + QChar(0);
    const QList<FileFilter> filters = parseFilterList(list);
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0].patterns, QStringList({"*.sht", "*.twl"}));

    // A description without a pattern part, or with patterns that are blank after trimming, yields
    // no filter at all rather than one with an empty pattern list.
    EXPECT_TRUE(parseFilterList("").isEmpty());
    EXPECT_TRUE(parseFilterList(QStringLiteral("no pattern")).isEmpty());
    EXPECT_TRUE(parseFilterList(QStringLiteral("empty patterns") + QChar(0) + " ; " + QChar(0) + QChar(0)).isEmpty());
}

// --- Titles by purpose code ------------------------------------------------------------------

struct TitleCase {
    int purpose;
    QString openTitle;
    QString saveTitle;
};

class DialogTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DialogTitles, OpenAndSaveDialogsCarryThePurposeTitle)
{
    const TitleCase& c = GetParam();
    ScriptedPrompts prompts;
    // Nothing is queued, so both calls end as cancelled; the requests are recorded all the same,
    // and the titles are read from there.
    ShowOpenFileDialog(prompts, QList<FileFilter>{{"All", {"*"}}}, "/tmp", c.purpose);
    ShowSaveFileDialog(prompts, QList<FileFilter>{{"All", {"*"}}}, "png", "/tmp", c.purpose);
    ASSERT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(prompts.fileDialogs()[0].title, c.openTitle);
    EXPECT_EQ(prompts.fileDialogs()[1].title, c.saveTitle);
}

// Purpose 3 has a title for opening alone and kPurposePdf for saving alone, while 0, 4 and -1 have
// neither. QString treats null and empty as equal, so an untitled dialog passes with either.
INSTANTIATE_TEST_SUITE_P(
    Codes, DialogTitles,
    ::testing::Values(TitleCase{1, QStringLiteral("原稿画像ファイルを開く"), QStringLiteral("原稿画像の保存")},
                      TitleCase{2, QStringLiteral("文字(図形・画像)データを開く"),
                                QStringLiteral("文字(図形・画像)データの保存")},
                      TitleCase{3, QStringLiteral("画像ファイルを開く"), QString()}, TitleCase{0, QString(), QString()},
                      TitleCase{4, QString(), QString()}, TitleCase{-1, QString(), QString()},
                      TitleCase{kPurposePdf, QString(), QStringLiteral("PDFとして保存")}));

// --- Open dialog -----------------------------------------------------------------------------

class OpenFileDialog : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so neither files nor queued answers carry
    // over, and the directory is removed when the fixture is destroyed.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    QString folder() const { return dir.path(); }
};

TEST_F(OpenFileDialog, PassesFiltersAndStartFolderAndReturnsTheChosenFile)
{
    const QString file = folder() + QStringLiteral("/申込書.png");
    ASSERT_TRUE(touch(file));
    prompts.queueFile(file);
    const QString filters = nulJoined({u"文字(図形・画像)データファイル(*.twl)", u"*.sht;*.twl"});
    EXPECT_EQ(ShowOpenFileDialog(prompts, filters, folder(), kPurposeOverlayData), file);
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& request = prompts.fileDialogs()[0];
    EXPECT_EQ(request.startFolder, folder());
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_EQ(request.filters[0].description, QStringLiteral("文字(図形・画像)データファイル(*.twl)"));
    EXPECT_EQ(request.filters[0].patterns, QStringList({"*.sht", "*.twl"}));
    EXPECT_TRUE(request.defaultSuffix.isEmpty());
}

TEST_F(OpenFileDialog, CancelGivesEmptyPath)
{
    // With no answer queued the dialog is cancelled. The count on the next line shows that it was
    // really shown and that the empty path didn't come from an earlier exit.
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeFormImage), QString());
    EXPECT_EQ(prompts.fileDialogs().size(), 1);
}

TEST_F(OpenFileDialog, OnlyAnExistingFileCanBeChosen)
{
    prompts.queueFile(folder() + "/missing.png");
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeFormImage), QString());
    prompts.queueFile(folder() + "/nofolder/a.png");
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeFormImage), QString());
    prompts.queueFile(folder()); // a folder is not a file
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeFormImage), QString());
}

// A device or a pipe typed into the dialog is refused with a message, in the dialog's title.
TEST_F(OpenFileDialog, APipeOrADeviceIsRefusedAndTheUserToldWhy)
{
    // Hides the fixture's directory of the same name. The special paths are made in this one,
    // while folder() still returns the fixture's as the start folder.
    QTemporaryDir dir;
    const std::vector<QString> paths = tw::test::pathsThatAreNoFile(dir, QStringLiteral("a.png"));
    for (qsizetype i = 0; i < qsizetype(paths.size()); ++i) {
        prompts.queueFile(paths[size_t(i)]);
        EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeImageFile), QString());
        // Messages pile up in the prompts object, so exactly one more is expected after each
        // refused path.
        ASSERT_EQ(prompts.messages().size(), i + 1);
        EXPECT_EQ(prompts.messages().last().text, tw::image::notRegularFileMessage(paths[size_t(i)]));
        EXPECT_EQ(prompts.messages().last().title, openDialogTitle(kPurposeImageFile));
        EXPECT_EQ(prompts.messages().last().icon, PromptIcon::Warning);
    }
    prompts.queueFile(paths.front());
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), 0), QString());
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("開く")); // as Qt titles a dialog of no purpose
    prompts.queueFile(folder() + "/missing.png");
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeFormImage), QString());
    // The loop gave one message per path and the call with purpose 0 one more; the missing file
    // must add none.
    EXPECT_EQ(prompts.messages().size(), qsizetype(paths.size()) + 1) << "a missing file says nothing, as before";
}

TEST_F(OpenFileDialog, PathIsCutAtItsFirstNul)
{
    const QString file = folder() + "/a.twl";
    ASSERT_TRUE(touch(file));
    // Only the part before the NUL names the file created above, so getting that path back shows
    // that the cut comes before the result is handed over.
    prompts.queueFile(file + QChar(0) + "garbage");
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeOverlayData), file);
}

// The byte count covers the whole path, with the temporary folder and the suffix included.
struct LimitCase {
    int bytes;
    char16_t fill;
    bool accepted;
};

// WithParamInterface adds the parameter to a fixture that already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class OpenPathLimit : public OpenFileDialog, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(OpenPathLimit, PathLongerThan256Cp932BytesCountsAsCancel)
{
    const LimitCase& c = GetParam();
    const QString path = pathOfBytes(folder(), c.bytes, QChar(c.fill), ".png", true);
    // The builder can miss its target if the temporary folder's own path is too long; this stops
    // the test before it checks the limit with the wrong length.
    ASSERT_EQ(cp932Bytes(path), c.bytes);
    // A missing file also gives an empty path, so the refused cases prove something about length
    // only if the file is there.
    ASSERT_TRUE(QFile::exists(path));
    prompts.queueFile(path);
    EXPECT_EQ(ShowOpenFileDialog(prompts, QList<FileFilter>{}, folder(), kPurposeImageFile),
              c.accepted ? path : QString());
}

// Japanese characters take two bytes each, so a path of fewer than 256 characters can be too long.
INSTANTIATE_TEST_SUITE_P(Lengths, OpenPathLimit,
                         ::testing::Values(LimitCase{256, u'a', true}, LimitCase{257, u'a', false},
                                           LimitCase{256, u'書', true}, LimitCase{258, u'書', false}));

// --- Save dialog -----------------------------------------------------------------------------

class SaveFileDialog : public OpenFileDialog {};

// The file isn't created first: unlike opening, saving accepts a name that doesn't exist yet,
// provided its folder does.
TEST_F(SaveFileDialog, PassesDefaultExtensionAndAcceptsANewFile)
{
    const QString file = folder() + "/new.twl";
    prompts.queueFile(file);
    const QString filters = nulJoined({u"文字(図形・画像)データファイル(*.twl)", u"*.twl"});
    EXPECT_EQ(ShowSaveFileDialog(prompts, filters, "twl", folder(), kPurposeOverlayData), file);
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    EXPECT_EQ(prompts.fileDialogs()[0].defaultSuffix, "twl");
    EXPECT_EQ(prompts.fileDialogs()[0].startFolder, folder());
    EXPECT_EQ(prompts.fileDialogs()[0].filters[0].patterns, QStringList({"*.twl"}));
}

TEST_F(SaveFileDialog, NameWithoutExtensionGetsTheDefaultOne)
{
    // Answers are used up in the order they were queued, one per dialog. The first name has no
    // extension and gets ".png"; the second keeps ".jpg" although the default differs.
    prompts.queueFile(folder() + "/form");
    prompts.queueFile(folder() + "/form.jpg");
    const QList<FileFilter> filters{{QStringLiteral("フォームファイル(*.PNG)"), {"*.png"}},
                                    {QStringLiteral("フォームファイル(*.JPG)"), {"*.jpg"}}};
    EXPECT_EQ(ShowSaveFileDialog(prompts, filters, "png", folder(), kPurposeFormImage), folder() + "/form.png");
    EXPECT_EQ(ShowSaveFileDialog(prompts, filters, "png", folder(), kPurposeFormImage), folder() + "/form.jpg");
}

TEST_F(SaveFileDialog, CancelMissingFolderOrFolderPathGiveEmptyPath)
{
    // Three separate causes of an empty result follow: no answer queued, a parent folder that
    // doesn't exist, and a path that names an existing folder. That folder is called "sub.png" so
    // that its name already has the default extension.
    EXPECT_EQ(ShowSaveFileDialog(prompts, QList<FileFilter>{}, "png", folder(), kPurposeFormImage), QString());
    prompts.queueFile(folder() + "/nofolder/a.png");
    EXPECT_EQ(ShowSaveFileDialog(prompts, QList<FileFilter>{}, "png", folder(), kPurposeFormImage), QString());
    ASSERT_TRUE(QDir(folder()).mkdir("sub.png"));
    prompts.queueFile(folder() + "/sub.png");
    EXPECT_EQ(ShowSaveFileDialog(prompts, QList<FileFilter>{}, "png", folder(), kPurposeFormImage), QString());
}

TEST_F(SaveFileDialog, ExistingFileIsReturnedAsChosen)
{
    // The overwrite question belongs to the dialog; a confirmed existing name comes back as is.
    const QString file = folder() + "/old.png";
    ASSERT_TRUE(touch(file));
    prompts.queueFile(file);
    EXPECT_EQ(ShowSaveFileDialog(prompts, QList<FileFilter>{}, "png", folder(), kPurposeFormImage), file);
}

class SavePathLimit : public OpenFileDialog, public ::testing::WithParamInterface<LimitCase> {};

// The save limit is seven bytes below the open limit, so a path of 250 to 256 bytes can be opened
// but not chosen for saving.
TEST_P(SavePathLimit, PathLongerThan249Cp932BytesCountsAsCancel)
{
    const LimitCase& c = GetParam();
    // The file is left out but its folders exist, so an empty result can come only from the
    // length.
    const QString path = pathOfBytes(folder(), c.bytes, QChar(c.fill), ".png", false);
    ASSERT_EQ(cp932Bytes(path), c.bytes);
    prompts.queueFile(path);
    EXPECT_EQ(ShowSaveFileDialog(prompts, QList<FileFilter>{}, "png", folder(), kPurposeFormImage),
              c.accepted ? path : QString());
}

INSTANTIATE_TEST_SUITE_P(Lengths, SavePathLimit,
                         ::testing::Values(LimitCase{249, u'a', true}, LimitCase{250, u'a', false},
                                           LimitCase{248, u'印', true}, LimitCase{250, u'印', false}));

TEST_F(SaveFileDialog, DefaultExtensionCountsTowardsTheLimit)
{
    // 246 bytes typed + ".png" = 250 bytes: one too many.
    const QString typed = pathOfBytes(folder(), 246, QChar(u'a'), "", false);
    prompts.queueFile(typed);
    EXPECT_EQ(ShowSaveFileDialog(prompts, QList<FileFilter>{}, "png", folder(), kPurposeFormImage), QString());
}

// --- Remembered folders ----------------------------------------------------------------------

class RememberedFolders : public ::testing::TestWithParam<QString> {
protected:
    // The directory member is constructed before this body runs, although it is declared below, so
    // its path can be used here.
    RememberedFolders() { QDir().mkpath(programFolder()); }
    QTemporaryDir dir;
    // A program run from a folder of the user's own, as in a build tree.
    QString programFolder() const { return dir.path() + "/program/"; }
};

TEST_P(RememberedFolders, StartFromTheProgramFolderUntilAFileIsChosen)
{
    SettingsStore store(dir.path() + "/Trawell.ini");
    // No key has been written to this new settings file, so the fallback applies. The program
    // folder is passed with a trailing slash and must come back without it.
    EXPECT_EQ(readRememberedFolder(store, GetParam(), programFolder()), dir.path() + "/program");
}

TEST_P(RememberedFolders, InstalledProgramStartsInTheDocumentsFolderUntilAFileIsChosen)
{
    // cmake --install lays out <prefix>/bin beside <prefix>/share/tracewellplus.
    QDir().mkpath(dir.path() + "/usr/bin");
    // This share folder beside bin is what sets the installed layout apart from the plain program
    // folder of the previous test.
    QDir().mkpath(dir.path() + "/usr/share/tracewellplus/help");
    QDir().mkpath(dir.path() + "/config");
    // Both variables point into the temporary directory, so the Documents folder is looked up
    // there and not in the settings or home of whoever runs the tests. The objects must stay alive
    // until the last read below.
    tw::test::ScopedEnvironmentVariable config("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    tw::test::ScopedEnvironmentVariable home("HOME", QFile::encodeName(dir.path() + "/home"));
    const QString installed = dir.path() + "/usr/bin/";

    SettingsStore store(dir.path() + "/Trawell.ini");
    EXPECT_EQ(readRememberedFolder(store, GetParam(), installed), dir.path() + "/home/Documents");
    // Nothing in this test creates the home folder, so reading the start folder must have created
    // Documents on the way.
    EXPECT_TRUE(QFileInfo(dir.path() + "/home/Documents").isDir());
    // A folder once chosen is where the next dialog starts, installed or not.
    ASSERT_TRUE(rememberFolder(store, GetParam(), dir.path() + "/forms/a.twl"));
    // The "forms" folder was never created: a remembered folder is stored and returned without a
    // check that it exists.
    EXPECT_EQ(readRememberedFolder(store, GetParam(), installed), dir.path() + "/forms");
}

TEST_P(RememberedFolders, ChosenFileStoresItsFolderAndCancelKeepsIt)
{
    const QString key = GetParam();
    SettingsStore store(dir.path() + "/Trawell.ini");
    QDir(dir.path()).mkpath("forms/2024");
    const QString file = dir.path() + "/forms/2024/a.png";
    ASSERT_TRUE(touch(file));

    ScriptedPrompts prompts;
    prompts.queueFile(file);
    // This is the full cycle a caller goes through: read the start folder, show the dialog, then
    // pass the result to rememberFolder, even when it is empty.
    QString path = ShowOpenFileDialog(prompts, QList<FileFilter>{}, readRememberedFolder(store, key, programFolder()),
                                      kPurposeFormImage);
    ASSERT_TRUE(rememberFolder(store, key, path));
    EXPECT_EQ(store.read("Startup", key), dir.path() + "/forms/2024");

    // The next dialog starts there; cancelling it leaves the key as it was.
    path = ShowSaveFileDialog(prompts, QList<FileFilter>{}, "png", readRememberedFolder(store, key, programFolder()),
                              kPurposeFormImage);
    EXPECT_EQ(prompts.fileDialogs().last().startFolder, dir.path() + "/forms/2024");
    ASSERT_TRUE(path.isEmpty());
    // An empty path counts as success but writes nothing, so callers need no separate branch for a
    // cancelled dialog.
    ASSERT_TRUE(rememberFolder(store, key, path));
    EXPECT_EQ(readRememberedFolder(store, key, programFolder()), dir.path() + "/forms/2024");

    // The store keeps it across runs.
    SettingsStore again(dir.path() + "/Trawell.ini");
    EXPECT_EQ(readRememberedFolder(again, key, programFolder()), dir.path() + "/forms/2024");
}

// Each key runs through the three tests above with a fresh directory and settings file, so a value
// left under one key can't help another pass.
INSTANTIATE_TEST_SUITE_P(Keys, RememberedFolders,
                         ::testing::Values(kPicPathKey, kTxtPathKey, kClipPathKey, kStampPathKey, kStampPicPathKey));

TEST(RememberedFolder, WindowsStyleRootFileStoresTheDriveAlone)
{
    QTemporaryDir dir;
    SettingsStore store(dir.path() + "/Trawell.ini");
    // The path is handled purely as text, so the drive needn't exist. The stored value ends at the
    // colon, matching the "C:\a.png" case of FolderOfPath.
    ASSERT_TRUE(rememberFolder(store, kTxtPathKey, "C:\\a.twl"));
    EXPECT_EQ(store.read("Startup", kTxtPathKey), "C:");
}
