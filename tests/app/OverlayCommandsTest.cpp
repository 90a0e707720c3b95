/*
 * Tests opening, saving and dropping overlay files, from the command down to the bytes on disk. A
 * scripted user answers questions and file dialogs from queues, and a dialog with nothing queued
 * counts as cancelled. The tests then compare the overlay's data, the page drawn from it, the
 * remembered folder, the unsaved flag and the messages. A rule runs through them: an operation
 * that is cancelled or fails while saving leaves the current overlay and its unsaved flag as they
 * were.
 */
#include "document/SessionFixture.h"
#include "common/NotAFile.h"
#include "platform/image/RegularFile.h"

#include "app/OverlayCommands.h"
#include "document/DocumentCommands.h"
#include "overlay/file/OverlayFile.h"
#include "platform/dialogs/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace tw::app;
using namespace tw::document;
using namespace tw::platform;
using tw::overlay::FigureKind::Box;
using tw::overlay::FigureKind::Picture;
using tw::overlay::file::OverlayData;
using tw::overlay::file::takeFromOverlay;
using tw::platform::PromptAnswer;
using tw::platform::PromptButtons;
using tw::platform::PromptIcon;

namespace {

tw::overlay::TextItem textAt(const QString& caption, float left, float top)
{
    tw::overlay::TextItem t;
    t.caption = caption;
    t.fontName = QStringLiteral("ＭＳ 明朝");
    t.fontSize = 12.0f;
    t.left = left;
    t.top = top;
    return t;
}

// A picture of 4 by 3 pixels in which no two pixels share a colour, so a shifted or mirrored
// drawing would show.
QImage smallPicture()
{
    QImage picture(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
    }
    return picture;
}

// QImage's comparison counts images of different pixel formats as different, so both sides are
// brought to one format before they are compared.
QImage asRgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Succeeds only if the whole array was accepted. The folder has to exist already.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class OverlayCommands : public SessionFixture {
protected:
    OverlayCommands()
    {
        // 240 pixels at 15 twips each make a page of 3600 by 3600 twips, enough for the figures of
        // fillDocument, which end at 3060.
        session->scene.setPageSizePixels(QSize(240, 240));
        // Connects the session's save hook to the real command, so answering Yes to the question
        // about unsaved changes runs the same save as the menu does.
        session->hooks.saveOverlay = [this] { return SaveOverlay(*session); };
    }

    // Two texts (the second rotated, over two lines), a box, a filled box and a picture.
    void fillDocument()
    {
        auto& o = session->overlay;
        tw::overlay::TextItem first = textAt(QStringLiteral("ABC"), 150, 300);
        first.bold = true;
        first.color = 0x0000FF;
        o.addText(first);
        tw::overlay::TextItem second = textAt(QStringLiteral("縦書き\r\n二行目"), 1500, 600);
        second.fontName = QStringLiteral("ＭＳ ゴシック");
        second.fontSize = 14.0f;
        second.italic = true;
        o.addText(second);
        // Rotations are kept apart from the texts and matched by index: entry 1 belongs to the
        // second text.
        o.textRotation()[1] = 90;
        // In pixels the box runs from (10, 100) to (80, 180). The tests look for its left edge at
        // (10, 140).
        o.addFigure({Box, 150, 1500, 1200, 2700, 2, 0, 0, 0, 0});
        o.addFigure({11, 2400, 2400, 2700, 2700, 1, 0, 4, 0, 0});
        // The figure refers to its picture by the index that add() returns, so the picture has to
        // be added first.
        const qint16 index = o.pictures().add(smallPicture());
        // 60 by 45 twips are 4 by 3 pixels, so the picture is drawn at its own size with its
        // corner at (200, 10).
        o.addFigure({Picture, 3000, 150, 3060, 195, 0, index, 0, 0, 0});
        // Draws the new items on the page, so tests can compare the drawing before and after.
        session->redrawPage();
    }

    QString savePath(const QString& name) const { return env.path() + QStringLiteral("/") + name; }

    // Saves the current overlay to `path` through the save command.
    bool saveTo(const QString& path)
    {
        prompts.queueFile(path);
        return SaveOverlay(*session);
    }

    // A file holding one text, written by the file layer directly.
    QString writeOneTextFile(const QString& name, const QString& caption)
    {
        // Skips the commands, so writing the file touches neither the session nor the settings and
        // prompts. Rotations run parallel to the texts, hence one entry for the one text.
        OverlayData data;
        data.texts.append(textAt(caption, 300, 300));
        data.rotations.append(0);
        const QString path = savePath(name);
        EXPECT_TRUE(tw::overlay::file::saveOverlayFile(path, data).ok);
        return path;
    }
};

TEST_F(OverlayCommands, SavedDocumentOpensWithEveryFieldAndTheRebuiltPage)
{
    fillDocument();
    const OverlayData before = takeFromOverlay(session->overlay);
    // A deep copy, which what is drawn on the page later cannot change.
    const QImage drawnBefore = session->scene.drawing().copy();
    const QString path = savePath("doc.twl");
    ASSERT_TRUE(saveTo(path));

    prompts.queueFile(path);
    // The save has just cleared the unsaved flag, so opening goes straight to the file dialog
    // without a question.
    OpenOverlay(*session);

    const OverlayData after = takeFromOverlay(session->overlay);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.rotations, before.rotations);
    EXPECT_EQ(after.figures, before.figures);
    ASSERT_EQ(after.pictures.size(), 1);
    // Pictures are compared apart from the other fields, after conversion, because only their
    // pixels have to match and not their in-memory format.
    EXPECT_EQ(asRgb32(after.pictures.at(0)), asRgb32(before.pictures.at(0)));
    EXPECT_TRUE(after.alphas.isEmpty());

    auto& scene = session->scene;
    EXPECT_TRUE(scene.label(0).visible);
    EXPECT_EQ(scene.label(0).caption, QStringLiteral("ABC"));
    EXPECT_FALSE(scene.label(0).rectTwips.isEmpty());
    EXPECT_FALSE(scene.label(1).visible); // rotated: shown by its image
    EXPECT_EQ(scene.label(1).caption, QStringLiteral("縦書き\r\n二行目"));
    ASSERT_TRUE(scene.hasRotatedImage(1));
    EXPECT_TRUE(scene.rotatedImage(1).visible);
    EXPECT_FALSE(scene.rotatedImage(1).picture.isNull());

    // Figures and the picture are back on the drawing layer exactly as they were drawn.
    const QImage& drawing = scene.drawing();
    EXPECT_NE(drawing.pixel(10, 140), qRgb(255, 255, 255)); // left edge of the box
    // The picture's corner is at pixel (200, 10), so row 11 of the page is row 1 of the picture.
    EXPECT_EQ(drawing.pixel(200, 11), smallPicture().pixel(0, 1));
    EXPECT_EQ(drawing, drawnBefore);
}

TEST_F(OverlayCommands, SaveShowsTheOverlayDialogAndCancelBeepsAndKeepsTxtPath)
{
    fillDocument();
    // Nothing is queued for the file dialog, so this save is cancelled.
    EXPECT_FALSE(SaveOverlay(*session));

    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(stored(kTxtPathKey), QStringLiteral("<absent>"));
    EXPECT_TRUE(session->overlay.dirty());
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& dialog = prompts.fileDialogs().first();
    EXPECT_EQ(dialog.title, saveDialogTitle(kPurposeOverlayData));
    EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("twl"));
    // No folder has been remembered yet, so the dialog starts in the test's own folder.
    EXPECT_EQ(dialog.startFolder, env.path());
    ASSERT_EQ(dialog.filters.size(), 1);
    EXPECT_EQ(dialog.filters.first().description, QStringLiteral("文字(図形・画像)データファイル(*.twl)"));
    EXPECT_EQ(dialog.filters.first().patterns, QStringList{"*.twl"});
}

TEST_F(OverlayCommands, SaveRemembersTheFolderAndLeavesACleanNamedDocument)
{
    fillDocument();
    ASSERT_TRUE(QDir(env.path()).mkdir("forms"));
    const QString folder = env.path() + "/forms";
    // Gives the document a name that the save has to replace, so the check below can see the
    // change.
    session->overlay.setPrintDocumentName(tw::overlay::kNameAfterNew);

    ASSERT_TRUE(saveTo(folder + "/sheet")); // the default extension is added
    EXPECT_TRUE(QFileInfo::exists(folder + "/sheet.twl"));
    // The folder alone is remembered, without the file name.
    EXPECT_EQ(stored(kTxtPathKey), folder);
    EXPECT_FALSE(session->overlay.dirty());
    EXPECT_EQ(session->overlay.printDocumentName(), QStringLiteral("名称未設定"));
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("File Name")); // saving names no open file
    EXPECT_EQ(prompts.beeps(), 0);
    EXPECT_TRUE(prompts.messages().isEmpty());

    SaveOverlay(*session); // cancelled: starts in the remembered folder
    ASSERT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(prompts.fileDialogs().at(1).startFolder, folder);
}

TEST_F(OverlayCommands, FailedWriteShowsWhyAndKeepsTheUnsavedFlag)
{
    fillDocument();
    // The chosen name leads into a folder that is a regular file, so nothing can be created there.
    const QString plain = savePath("plain");
    ASSERT_TRUE(writeBytes(plain, "x"));
    const QString path = savePath("link.twl");
    ASSERT_TRUE(QFile::link(plain + "/inside.twl", path));
    session->overlay.setPrintDocumentName(tw::overlay::kNameAfterNew);

    EXPECT_FALSE(saveTo(path));
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_EQ(session->overlay.printDocumentName(), tw::overlay::kNameAfterNew);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Warning);
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("できません")));
    // The regular file still holds its single byte, so the failed save did not write over it.
    EXPECT_EQ(QFileInfo(plain).size(), 1);
}

TEST_F(OverlayCommands, CharactersWrittenAsQuestionMarksAreNamedAndCancelStopsTheSave)
{
    auto& o = session->overlay;
    o.addText(textAt(QStringLiteral("ABC"), 0, 0));
    // The emoji cannot be written in the file's character set and would turn into a question mark.
    // The warning counts texts from 1, so this one is number 2.
    o.addText(textAt(QStringLiteral("笑顔😀"), 0, 300));
    const QString path = savePath("emoji.twl");
    prompts.queueAnswer(PromptAnswer::Cancel);

    EXPECT_FALSE(saveTo(path));
    // The question comes before anything is written: after Cancel there is no file at all.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(o.dirty());
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto& warning = prompts.messages().first();
    EXPECT_EQ(warning.buttons, PromptButtons::OkCancel);
    EXPECT_TRUE(warning.text.contains(QStringLiteral("2 番目の文字「笑顔😀」")));
    EXPECT_FALSE(warning.text.contains(QStringLiteral("ABC")));
    EXPECT_TRUE(warning.text.contains(QStringLiteral("「?」")));

    // The same save again, this time confirmed: the file is written in spite of the lost character
    // and the overlay counts as saved.
    prompts.queueAnswer(PromptAnswer::Ok);
    EXPECT_TRUE(saveTo(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(o.dirty());
}

// Yes leads to the save dialog, and as no file is queued there, the save is cancelled. The open
// has to stop at that point, before its own file dialog, or the unsaved work would be lost.
TEST_F(OverlayCommands, OpenWithYesAndACancelledSaveKeepsTheCurrentOverlay)
{
    fillDocument();
    const OverlayData before = takeFromOverlay(session->overlay);
    const QString other = writeOneTextFile("other.twl", "別");
    prompts.queueAnswer(PromptAnswer::Yes); // save first … then the save dialog is cancelled

    OpenOverlay(*session);

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("文字(図形・画像)データを開く"));
    EXPECT_EQ(prompts.fileDialogs().size(), 1); // only the save dialog
    EXPECT_EQ(prompts.beeps(), 1);
    // Compares the complete data, so a partial clearing of the overlay would be noticed as well.
    EXPECT_EQ(takeFromOverlay(session->overlay), before);
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_EQ(stored(kTxtPathKey), QStringLiteral("<absent>"));
    EXPECT_TRUE(session->scene.label(0).visible);
}

TEST_F(OverlayCommands, OpenShowsTheOverlayDialogAndCancelBeeps)
{
    OpenOverlay(*session);
    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& dialog = prompts.fileDialogs().first();
    EXPECT_EQ(dialog.title, openDialogTitle(kPurposeOverlayData));
    ASSERT_EQ(dialog.filters.size(), 1);
    // Opening offers two endings, while saving offers *.twl alone.
    EXPECT_EQ(dialog.filters.first().patterns, (QStringList{"*.sht", "*.twl"}));
    EXPECT_EQ(stored(kTxtPathKey), QStringLiteral("<absent>"));
}

TEST_F(OverlayCommands, OpeningEndsWithTheCommonFinalStep)
{
    const QString path = writeOneTextFile("final.twl", "終");
    // Everything that the final step has to set is first moved to another value: commands,
    // document name, history, tool mode, entry font and status texts. Otherwise a step left out
    // could go unnoticed.
    session->commands.reset();
    session->overlay.setPrintDocumentName(tw::overlay::kNameAfterNew);
    session->history.record({quint8(5), QStringLiteral("前の編集"), {}, {}});
    session->toolMode = 4;
    session->entryFont.name = QStringLiteral("ＭＳ ゴシック");
    session->entryFont.bold = true;
    session->status.firstPoint = "10, 20";
    session->status.startLabel = "終点";
    int palettesClosed = 0;
    session->hooks.closePalettes = [&] { ++palettesClosed; };

    prompts.queueFile(path);
    OpenOverlay(*session);

    const auto& o = session->overlay;
    EXPECT_EQ(o.openFileName(), QStringLiteral("final.twl"));
    EXPECT_EQ(o.printDocumentName(), QStringLiteral("名称未設定"));
    EXPECT_FALSE(o.dirty());
    EXPECT_EQ(session->history.count(), 0);
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_TRUE(session->commands.isEnabled(CommandId::MenuSaveOverlay));
    EXPECT_TRUE(session->commands.isEnabled(CommandId::ButtonEraseOverlay));
    EXPECT_EQ(session->entryFont, tw::render::EntryFont{});
    EXPECT_TRUE(session->status.firstPoint.isEmpty());
    EXPECT_EQ(session->status.startLabel, QStringLiteral("始点"));
    EXPECT_GE(palettesClosed, 2); // on entry and in the final step
    // Opening remembers the folder of the file, just as saving does.
    EXPECT_EQ(stored(kTxtPathKey), env.path());
    ASSERT_EQ(o.textCount(), 1);
    EXPECT_EQ(o.text(0).caption, QStringLiteral("終"));
}

TEST_F(OverlayCommands, AFileThatCannotBeOpenedIsReportedAndLeavesAnEmptyCleanOverlay)
{
    fillDocument();
    ClearOverlay(*session);
    session->commands.reset();
    // A leftover history entry shows that a failed open clears the history too. An undo step kept
    // from the earlier document would refer to items that no longer exist.
    session->history.record({quint8(3), QStringLiteral("前の編集"), {}, {}});

    // The path is passed in directly, so no file dialog takes part.
    EXPECT_FALSE(OpenOverlayFile(*session, savePath("missing.twl")));

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("missing.twl")));
    const auto& o = session->overlay;
    EXPECT_EQ(o.textCount(), 0);
    EXPECT_EQ(o.figures().count(), 0);
    EXPECT_FALSE(o.dirty());
    EXPECT_EQ(session->history.count(), 0);
    EXPECT_EQ(o.openFileName(), QStringLiteral("File Name"));
    // The commands were reset above, and a failed open must not enable saving.
    EXPECT_FALSE(session->commands.isEnabled(CommandId::MenuSaveOverlay));
}

// A pipe nobody writes to was waited on for ever, /dev/zero read until the memory ran out.
TEST_F(OverlayCommands, APipeADeviceOrAFolderIsRefusedWithItsOwnMessage)
{
    QTemporaryDir dir;
    const std::vector<QString> paths = tw::test::pathsThatAreNoFile(dir, QStringLiteral("a.twl"));
    for (qsizetype i = 0; i < qsizetype(paths.size()); ++i) {
        EXPECT_FALSE(OpenOverlayFile(*session, paths[size_t(i)]));
        // Messages add up over the loop, so after path number i there are i + 1 of them and the
        // last belongs to the current path.
        ASSERT_EQ(prompts.messages().size(), i + 1);
        EXPECT_EQ(prompts.messages().last().text, tw::image::notRegularFileMessage(paths[size_t(i)]));
        EXPECT_EQ(session->overlay.textCount(), 0);
    }
}

TEST_F(OverlayCommands, AShortFileKeepsWhatCouldBeReadWithoutAMessage)
{
    const QString full = writeOneTextFile("full.twl", "残る");
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Keep the texts; then two figure rows are announced but the file ends inside the first.
    bytes.chop(6); // the three closing counts: figures, pictures, alpha masks
    // The count is stored low byte first, so 02 00 announces two rows. The four bytes after it are
    // too few for even one.
    bytes.append(QByteArray::fromHex("0200"));
    bytes.append(QByteArray(4, '\0'));
    const QString path = savePath("short.twl");
    ASSERT_TRUE(writeBytes(path, bytes));

    // A file that ends early still counts as opened: the text read before the break is kept and
    // shown, and the file's name is taken over.
    EXPECT_TRUE(OpenOverlayFile(*session, path));
    EXPECT_TRUE(prompts.messages().isEmpty());
    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("残る"));
    EXPECT_TRUE(session->scene.label(0).visible);
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("short.twl"));
}

TEST_F(OverlayCommands, DroppingTwoFilesOpensOnlyTheFirst)
{
    const QString first = writeOneTextFile("first.twl", "一");
    const QString second = writeOneTextFile("second.twl", "二");

    // The files are given in drop order. The second is a valid overlay too, so only the order can
    // explain which text appears.
    DropFiles(*session, {first, second});

    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("一"));
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("first.twl"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(OverlayCommands, DroppingAnotherKindOfFileDoesNothing)
{
    fillDocument();
    const OverlayData before = takeFromOverlay(session->overlay);
    const QString path = savePath("notes.txt");
    ASSERT_TRUE(writeBytes(path, "text"));

    // The overlay has unsaved changes, yet no question may appear, because neither an unknown
    // ending nor an empty list leads to an open.
    DropFiles(*session, {path});
    DropFiles(*session, {});

    EXPECT_EQ(takeFromOverlay(session->overlay), before);
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.fileDialogs().isEmpty());
}

TEST_F(OverlayCommands, DroppingAnOverlayFileOnUnsavedChangesAndCancellingChangesNothing)
{
    fillDocument();
    const OverlayData before = takeFromOverlay(session->overlay);
    const QString path = writeOneTextFile("dropped.twl", "落");
    prompts.queueAnswer(PromptAnswer::Cancel);

    DropFiles(*session, {path});

    ASSERT_EQ(prompts.messages().size(), 1);
    const auto& question = prompts.messages().first();
    EXPECT_EQ(question.text, QStringLiteral("文字（図形・画像）データの変更を保存しますか？"));
    EXPECT_EQ(question.title, QStringLiteral("文字(図形・画像)データを開く"));
    EXPECT_EQ(question.buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(takeFromOverlay(session->overlay), before);
    EXPECT_TRUE(session->overlay.dirty());
    // The name shown for the open file also stays at its initial text, as nothing was opened.
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("File Name"));
}

// Yes saves the current overlay and ends the drop there. The two texts of fillDocument are still
// loaded afterwards, not the single text of the dropped file.
TEST_F(OverlayCommands, DroppingAnOverlayFileAfterYesSavesAndDoesNotOpen)
{
    fillDocument();
    const QString dropped = writeOneTextFile("dropped.twl", "落");
    const QString saved = savePath("saved.twl");
    prompts.queueAnswer(PromptAnswer::Yes);
    prompts.queueFile(saved);

    DropFiles(*session, {dropped});

    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(session->overlay.dirty());
    EXPECT_EQ(session->overlay.textCount(), 2);
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("File Name"));
}

TEST_F(OverlayCommands, DroppingAnOverlayFileAfterNoOpensItInPlaceOfTheChanges)
{
    fillDocument();
    const QString dropped = writeOneTextFile("dropped.twl", "落");
    prompts.queueAnswer(PromptAnswer::No);

    DropFiles(*session, {dropped});

    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("落"));
    EXPECT_EQ(session->overlay.figures().count(), 0);
    // The old second text was rotated and had an image of its own. That image has to go with the
    // text, or it would stay on the page.
    EXPECT_FALSE(session->scene.hasRotatedImage(1));
    EXPECT_EQ(session->scene.drawing().pixel(10, 140), qRgb(255, 255, 255)); // the old box is gone
    EXPECT_FALSE(session->overlay.dirty());
}

TEST_F(OverlayCommands, DroppingAFormImageOnUnsavedChangesAfterYesSavesAndDoesNotOpen)
{
    session->formImage.dirty = true;
    int saves = 0;
    // Replaces the form image save with a counter, so the test sees that the save was asked for
    // without writing a picture.
    session->hooks.saveFormImage = [&] { ++saves; };
    prompts.queueAnswer(PromptAnswer::Yes);

    DropFiles(*session, {savePath("missing.PNG")});

    EXPECT_EQ(saves, 1);
    ASSERT_EQ(prompts.messages().size(), 1); // no complaint about the missing file: it was not opened
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("表示中の原稿画像を保存しますか？"));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("原稿画像を開く"));
    EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Question);
}

namespace {

struct DropCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    QString path;
    DropAction action;
};

// Needs no session, since the choice depends on the paths alone.
class DropActionCases : public ::testing::TestWithParam<DropCase> {};

} // namespace

TEST_P(DropActionCases, LastThreeCharactersDecideWithoutRegardToCase)
{
    // The second path is an overlay file in each case. Where the expected action is something
    // else, this shows that the first path alone decides.
    EXPECT_EQ(dropActionFor({GetParam().path, QStringLiteral("other.twl")}), GetParam().action);
}

// Three cases mark the edges of the rule. For .jpeg the last three characters are peg, which is no
// known ending. A path is cut at its first NUL character, so what follows it does not count. A
// name of two characters is too short to have an ending.
INSTANTIATE_TEST_SUITE_P(
    OverlayCommands, DropActionCases,
    ::testing::Values(DropCase{"png", "/a/b.PNG", DropAction::FormImageFile},
                      DropCase{"jpg", "/a/b.Jpg", DropAction::FormImageFile},
                      DropCase{"bmp", "/a/b.bmp", DropAction::FormImageFile},
                      DropCase{"pdf", "/a/b.pdf", DropAction::FormImageFile},
                      DropCase{"jpeg", "/a/b.jpeg", DropAction::Nothing},
                      DropCase{"twl", "/a/b.TWL", DropAction::OverlayFile},
                      DropCase{"cutAtNul", QStringLiteral("/a/b.twl") + QChar(0) + "junk.txt",
                               DropAction::OverlayFile},
                      DropCase{"txt", "/a/b.txt", DropAction::Nothing},
                      DropCase{"shortName", "wl", DropAction::Nothing}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(OverlayCommands, FileManagerDropsGiveTheLocalPathsInOrder)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/home/u/書類/a b.twl"), QUrl("https://example.com/c.twl"),
                  QUrl::fromLocalFile("/home/u/d.png")});
    // The web address is dropped and the two local files keep their order. Spaces and Japanese
    // characters come back as plain path text, not in URL encoding.
    EXPECT_EQ(droppedLocalPaths(mime), (QStringList{"/home/u/書類/a b.twl", "/home/u/d.png"}));

    QMimeData plain;
    plain.setText("/home/u/a.twl");
    // A path sent as mere text is not taken as a file, even though it looks like one.
    EXPECT_TRUE(droppedLocalPaths(plain).isEmpty());
}

// Both golden files, opened by the program (the page rebuilt from them) and saved by its save
// command: the same bytes. The file with screen-pixel pictures is what earlier versions wrote.
TEST_F(OverlayCommands, GoldenFilesOpenAndSaveByteForByte)
{
    for (const char* name : {"screen-pictures.twl", "full-resolution.twl"}) {
        // The macro has to expand to a string literal, because the compiler joins it with the
        // slash next to it.
        const QString golden = QStringLiteral(TW_FIXTURES_DIR "/") + QLatin1String(name);
        QFile original(golden);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = original.readAll();

        ASSERT_TRUE(OpenOverlayFile(*session, golden)) << name;
        EXPECT_FALSE(session->overlay.dirty());
        // Saves under a new name in the test's folder, so the golden file itself is never written.
        const QString saved = savePath(QStringLiteral("again-") + QLatin1String(name));
        ASSERT_TRUE(saveTo(saved)) << name;
        QFile again(saved);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        // Comparing bytes is stricter than comparing loaded data: it also catches a change in
        // field order, padding or the way pictures are stored.
        EXPECT_EQ(again.readAll(), bytes) << name;
    }
}
