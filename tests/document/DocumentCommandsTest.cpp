/*
 * Runs the commands that empty, erase or deselect a document against a fixture session and checks
 * what is left of it. A test first fills the session, then queues the answers to the coming
 * questions, calls the command, and finally reads the recorded prompts, the overlay, the scene and
 * the command states. Answers have to be queued before the call because the questions are asked
 * and answered inside it. The overlay and the scene are filled and checked separately, since a
 * command must bring both back to their empty state.
 */
#include "document/SessionFixture.h"

#include "document/DocumentCommands.h"

using namespace tw::document;
using tw::platform::PromptAnswer;

namespace {

tw::overlay::TextItem text(const QString& caption)
{
    tw::overlay::TextItem t;
    t.caption = caption;
    return t;
}

} // namespace

// The fixture supplies the session and the scripted prompts. The tests that are asked about the
// overlay right after fillOverlay rely on the filling itself to leave the overlay unsaved.
class DocumentCommands : public SessionFixture {
protected:
    // Two texts, the second rotated, a figure, a picture, a selection and something drawn.
    void fillOverlay()
    {
        // Each text is entered twice, as an item of the overlay and as a label of the scene. The
        // rotated one also gets a picture under its own number, 1, so a clear that forgets one of
        // these places shows up.
        auto& o = session->overlay;
        auto& scene = session->scene;
        scene.setPageSizePixels(QSize(100, 100));
        o.addText(text("一"));
        scene.label(0).visible = true;
        scene.label(0).caption = "一";
        o.addText(text("二"));
        // Index 1 is the second text, so its rotation can be set only after that text was added.
        o.textRotation()[1] = 90;
        scene.label(1).caption = "二";
        scene.rotatedImage(1).visible = true;
        scene.rotatedImage(1).picture = QImage(10, 10, QImage::Format_ARGB32);
        o.addFigure({tw::overlay::FigureKind::Box, 0, 0, 500, 500, 1, 0, 0, 0, 0});
        o.pictures().add(QImage(5, 5, QImage::Format_RGB32));
        scene.drawing().setPixel(5, 5, qRgb(0, 0, 0));
        session->commands.enableOverlayCommands();
        // A name other than the default, so that a test can see it go back to "File Name".
        o.setOpenFileName("form.twl");
    }
};

TEST_F(DocumentCommands, ClearOverlayEmptiesListsElementsAndDrawing)
{
    fillOverlay();
    ClearOverlay(*session);
    const auto& o = session->overlay;
    auto& scene = session->scene;
    EXPECT_EQ(o.textCount(), 0);
    EXPECT_EQ(o.figures().count(), 0);
    EXPECT_EQ(o.pictures().count(), 0);
    // The lists of texts, figures and pictures end empty, but the rotation list keeps one entry of
    // 0. The scene likewise keeps element 0, hidden and without caption, instead of having no
    // elements.
    EXPECT_EQ(o.textRotation(), QList<qint16>{0});
    EXPECT_EQ(scene.labelCount(), 1);
    EXPECT_FALSE(scene.label(0).visible);
    EXPECT_TRUE(scene.label(0).caption.isEmpty());
    EXPECT_EQ(scene.rotatedImageNumbers(), QList<int>{0});
    EXPECT_TRUE(scene.rotatedImage(0).picture.isNull());
    EXPECT_EQ(scene.drawing().pixel(5, 5), qRgb(255, 255, 255)); // no form image: white again
    EXPECT_EQ(o.openFileName(), QStringLiteral("File Name"));
}

// With nothing filled in, the clear still has to work and still sets the default file name.
TEST_F(DocumentCommands, ClearingAnEmptyOverlayLeavesCountsZero)
{
    ClearOverlay(*session);
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("File Name"));
}

TEST_F(DocumentCommands, NewAsksAboutTheFormImageThenTheOverlayAndEmptiesBoth)
{
    fillOverlay();
    session->formImage.present = true;
    session->formImage.dirty = true;
    session->scene.setBackground(QImage(10, 10, QImage::Format_RGB32));
    session->history.record({quint8(5), QStringLiteral("前の編集"), {}, {}});
    session->toolMode = 15;
    // The first No is for the form image and the second for the overlay. No means going on without
    // saving, so both are emptied.
    prompts.queueAnswer(PromptAnswer::No);
    prompts.queueAnswer(PromptAnswer::No);
    NewDocument(*session);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("表示中の原稿画像を保存しますか？"));
    EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("新規作成"));
    EXPECT_EQ(prompts.messages().at(1).text, QStringLiteral("文字（図形・画像）データの変更を保存しますか？"));
    EXPECT_EQ(prompts.messages().at(1).title, QStringLiteral("新規作成"));
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_FALSE(session->formImage.present);
    EXPECT_TRUE(session->scene.background().isNull());
    EXPECT_FALSE(session->formImage.dirty);
    EXPECT_FALSE(session->overlay.dirty());
    EXPECT_EQ(session->history.count(), 0);
    EXPECT_EQ(session->toolMode, 0);
    // The menu entry and the button for New are separate commands and end in different states: the
    // entry is disabled, the button stays enabled.
    EXPECT_FALSE(session->commands.isEnabled(CommandId::MenuNew));
    EXPECT_TRUE(session->commands.isEnabled(CommandId::ButtonNew));
    EXPECT_FALSE(session->commands.isEnabled(CommandId::ButtonSaveOverlay));
    EXPECT_EQ(session->overlay.printDocumentName(), QStringLiteral("名称未設置"));
}

// With cancelAt 0 the first question is cancelled. With cancelAt 1 the form image is answered No
// and the overlay question is cancelled, and the form image must still be unsaved afterwards:
// nothing may be thrown away before both questions are answered.
TEST_F(DocumentCommands, CancelToEitherQuestionOfNewChangesNothing)
{
    for (int cancelAt : {0, 1}) {
        SCOPED_TRACE(cancelAt);
        fillOverlay();
        // Only the unsaved flag is set here, and that is enough to bring up the form image
        // question.
        session->formImage.dirty = true;
        if (cancelAt == 1)
            prompts.queueAnswer(PromptAnswer::No);
        prompts.queueAnswer(PromptAnswer::Cancel);
        NewDocument(*session);
        EXPECT_EQ(session->overlay.textCount(), 2);
        EXPECT_TRUE(session->formImage.dirty);
        // The untouched name differs in its last character from the one New and the erase command
        // set, so this line would notice a reset.
        EXPECT_EQ(session->overlay.printDocumentName(), QStringLiteral("名称未設定"));
        // Empties the overlay for the second pass, which would otherwise fill in two more texts
        // and find four instead of two.
        ClearOverlay(*session);
    }
}

TEST_F(DocumentCommands, AskSaveOverlayProceedsOnlyWhenTheSaveCompleted)
{
    session->overlay.setDirty(true);
    bool saveResult = false;
    // The hook reads saveResult by reference, so changing the variable below changes the outcome
    // of the next save.
    session->hooks.saveOverlay = [&] { return saveResult; };
    prompts.queueAnswer(PromptAnswer::Yes);
    // Yes alone is not enough: the save reported false, so the caller must not go on and lose the
    // work.
    EXPECT_FALSE(AskSaveOverlay(*session, "文字(図形・画像)データを開く"));
    saveResult = true;
    prompts.queueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(AskSaveOverlay(*session, "文字(図形・画像)データを開く"));
    prompts.queueAnswer(PromptAnswer::No);
    EXPECT_TRUE(AskSaveOverlay(*session, "x"));
    prompts.queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(AskSaveOverlay(*session, "x"));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("文字(図形・画像)データを開く"));
    session->overlay.setDirty(false);
    EXPECT_TRUE(AskSaveOverlay(*session, "x"));
    // Five calls but four questions: the last one found a saved overlay and returned true without
    // asking.
    EXPECT_EQ(prompts.messages().size(), 4);
}

TEST_F(DocumentCommands, EraseOverlayKeepsTheFormImageCommandsWhenAFormImageIsShown)
{
    fillOverlay();
    session->formImage.present = true;
    session->commands.enableFormImageCommands();
    session->status.firstPoint = "｛氏名････｝の始点";
    // One answer is enough, since only the overlay is erased and the form image stays.
    prompts.queueAnswer(PromptAnswer::No);
    EraseOverlayData(*session);
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("文字(図形・画像)データを消去"));
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_FALSE(session->overlay.dirty());
    EXPECT_TRUE(session->status.firstPoint.isEmpty());
    EXPECT_EQ(session->status.startLabel, QStringLiteral("始点"));
    EXPECT_FALSE(session->commands.isEnabled(CommandId::MenuSaveOverlay));
    EXPECT_FALSE(session->commands.isEnabled(CommandId::ButtonEraseOverlay));
    EXPECT_TRUE(session->commands.isEnabled(CommandId::MenuSaveFormImage));
    EXPECT_TRUE(session->commands.isEnabled(CommandId::MenuNew));
    EXPECT_EQ(session->overlay.printDocumentName(), QStringLiteral("名称未設置"));
}

TEST_F(DocumentCommands, EraseOverlayWithoutFormImageResetsAllCommands)
{
    fillOverlay();
    // A saved overlay is erased without a question, so no answer is queued.
    session->overlay.setDirty(false);
    EraseOverlayData(*session);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_FALSE(session->commands.isEnabled(CommandId::MenuNew));
    EXPECT_FALSE(session->commands.isEnabled(CommandId::MenuSaveOverlay));
}

TEST_F(DocumentCommands, DeselectAllDropsEntriesMarkersAndTags)
{
    fillOverlay();
    auto& sel = session->overlay.selection();
    // Selection is held in several places: this list, the flag on the text, the tag on the rotated
    // picture and the visible markers. Each is set by hand so that one left behind is noticed.
    sel.entries = {{-1, 0, 10, 20}, {0, 1, 30, 40}};
    sel.selectMozi = 2;
    sel.dragAnchor = 2;
    session->overlay.text(0).selected = true;
    session->scene.rotatedImage(1).tag = true;
    session->scene.backMarker(0).visible = true;
    session->scene.outlineMarker(2).visible = true;
    DeselectAll(*session);
    EXPECT_EQ(sel.count(), 0);
    EXPECT_EQ(sel.selectMozi, 0);
    EXPECT_EQ(sel.dragAnchor, 0);
    EXPECT_FALSE(session->overlay.text(0).selected);
    EXPECT_FALSE(session->scene.rotatedImage(1).tag);
    // One marker remains, number 0, and it is hidden, much as label 0 remains after a clear.
    EXPECT_EQ(session->scene.markerCount(), 1);
    EXPECT_FALSE(session->scene.backMarker(0).visible);
    EXPECT_FALSE(session->scene.outlineMarker(0).visible);
}
