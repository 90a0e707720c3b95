/*
 * Tests what happens when the program is closed: which questions closeDown asks, when it answers
 * Close or Refuse, which settings it stores and which temporary files go. Each closing test first
 * sets dirty flags, hooks and queued answers on the fixture's session, then calls closeDown once
 * and checks the outcome. The form image is asked about before the overlay, so queued answers have
 * to follow that order. The last two tests cover unloadSession and the lock that keeps a second
 * copy from starting.
 */
#include "document/SessionFixture.h"

#include "app/Lifecycle.h"
#include "document/PageConverterCopy.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include "platform/SingleInstance.h"

#include <QFile>

using namespace tw::app;
using namespace tw::document;
using tw::platform::PromptAnswer;
using tw::platform::PromptButtons;
using tw::platform::PromptIcon;

namespace {

const QString kFormQuestion = QStringLiteral("閉じる前に表示中の原稿画像を保存しますか？");
const QString kOverlayQuestion = QStringLiteral("閉じる前に文字（図形・画像）データの変更を保存しますか？");

// ASSERT_TRUE leaves this helper and not the test that called it: a failed open marks the test as
// failed, but the test runs on. One byte is enough, since the tests look at whether the file
// exists and not at what is in it.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class CloseDown : public SessionFixture {
protected:
    // The four measures all differ, so a width stored as a height, or a left edge as a width,
    // shows up where a test reads them.
    WindowSnapshot normalWindow{WindowState::Normal, QRect(300, 450, 12000, 9000)};

    // Sets no dirty flag itself: it relies on addText to mark the overlay as changed, and the
    // tests that use it expect the overlay question.
    void makeOverlayDirtyWithText()
    {
        tw::overlay::TextItem t;
        t.caption = "氏名";
        session->overlay.addText(t);
    }
};

TEST_F(CloseDown, CleanDocumentClosesWithoutQuestionsAndRemovesTemporaryFiles)
{
    // Made beforehand, so that their absence after the close proves removal.
    for (const char* name : {"Trawell.TMP", "TMP.gif", "scan.bmp"})
        touch(session->tempFolder + name);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Close);
    EXPECT_TRUE(prompts.messages().isEmpty());
    for (const char* name : {"Trawell.TMP", "TMP.gif", "scan.bmp"})
        EXPECT_FALSE(QFile::exists(session->tempFolder + name)) << name;
    EXPECT_EQ(stored("FormWidth"), "12000");
    EXPECT_EQ(stored("FormLeft"), "300");
}

TEST_F(CloseDown, UnsavedFormImageIsAskedAboutAndCancelKeepsTheProgramOpen)
{
    session->formImage.dirty = true;
    touch(session->tempFolder + "Trawell.TMP");
    prompts.queueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Refuse);
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto& m = prompts.messages().first();
    EXPECT_EQ(m.text, kFormQuestion);
    EXPECT_EQ(m.title, QStringLiteral("終了！"));
    EXPECT_EQ(m.icon, PromptIcon::Question);
    EXPECT_EQ(m.buttons, PromptButtons::YesNoCancel);
    // The form image store stays for the program that goes on running.
    EXPECT_TRUE(QFile::exists(session->tempFolder + "Trawell.TMP"));
}

TEST_F(CloseDown, SettingsAreStoredEvenWhenTheCloseIsRefused)
{
    session->formImage.dirty = true;
    session->options.entryWidth = 9000;
    session->options.scanner.threshold = 90;
    prompts.queueAnswer(PromptAnswer::Cancel);
    ASSERT_EQ(closeDown(*session, normalWindow), CloseOutcome::Refuse);
    // A normal window is stored as 0, a maximised one as 2. The two 9000s below have separate
    // sources: the height of normalWindow and the entryWidth set above.
    EXPECT_EQ(stored("FormState"), "0");
    EXPECT_EQ(stored("FormHeight"), "9000");
    EXPECT_EQ(stored("WinSizeW"), "9000");
    EXPECT_EQ(stored("ScanThreshold"), "90");
}

TEST_F(CloseDown, YesThenCancellingTheFormImageSaveKeepsTheProgramOpen)
{
    session->formImage.dirty = true;
    int saves = 0;
    // This hook returns nothing; it tells closeDown about a cancelled save through saveCancelled.
    // The overlay's hook returns a bool instead.
    session->hooks.saveFormImage = [&] {
        ++saves;
        session->formImage.saveCancelled = true;
    };
    prompts.queueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Refuse);
    EXPECT_EQ(saves, 1);
}

TEST_F(CloseDown, YesWithACompletedSaveGoesOnToTheOverlayQuestion)
{
    session->formImage.dirty = true;
    session->hooks.saveFormImage = [&] { session->formImage.saveCancelled = false; };
    makeOverlayDirtyWithText();
    int overlaySaves = 0;
    session->hooks.saveOverlay = [&] { ++overlaySaves; return true; };
    prompts.queueAnswer(PromptAnswer::Yes);
    prompts.queueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Close);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().at(1).text, kOverlayQuestion);
    EXPECT_EQ(overlaySaves, 1);
}

TEST_F(CloseDown, YesWithoutAnySaveOperationDoesNotLoseTheOverlay)
{
    // No saveOverlay hook is set here, so the Yes cannot be carried out. Closing would lose the
    // text the user asked to keep, hence the refusal.
    makeOverlayDirtyWithText();
    prompts.queueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Refuse);
}

TEST_F(CloseDown, NoToTheOverlayQuestionCloses)
{
    makeOverlayDirtyWithText();
    prompts.queueAnswer(PromptAnswer::No);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Close);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, kOverlayQuestion);
}

TEST_F(CloseDown, DirtyOverlayWithoutTextsOrFiguresIsNotAskedAbout)
{
    // The flag alone is not enough: an overlay with nothing in it has nothing to save, so no
    // answer is queued and none is needed.
    session->overlay.setDirty(true);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Close);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(CloseDown, DirtyOverlayWithOnlyAFigureIsAskedAbout)
{
    session->overlay.addFigure({tw::overlay::FigureKind::Line, 0, 0, 10, 10, 1, 0, 0, 0, 0});
    prompts.queueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Refuse);
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(CloseDown, DuringThePreviewTheCloseLeavesThePreviewInstead)
{
    session->previewActive = true;
    int left = 0;
    session->hooks.leavePreview = [&] {
        ++left;
        session->previewActive = false;
    };
    // An unsaved form image would normally bring up a question. That none appears shows that the
    // preview is dealt with first, and the absent FormState shows that the settings are not stored
    // on this path either.
    session->formImage.dirty = true;
    EXPECT_EQ(closeDown(*session, normalWindow), CloseOutcome::Refuse);
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(stored("FormState"), "<absent>");
}

TEST_F(CloseDown, PixelTypeStoredIsTheOneInForceNotTheOneRead)
{
    // The 2 lands in storedPixType while pixType stays at 1. closeDown writes pixType, so the
    // stored 2 is replaced by 1.
    settings->write("Startup", "PixType", "2");
    loadSession(*session);
    // Set after loadSession, so that closeDown removes files from the test's own folder.
    session->tempFolder = env.tmp() + "/";
    EXPECT_EQ(session->options.scanner.storedPixType, 2);
    EXPECT_EQ(session->pixType, 1);
    ASSERT_EQ(closeDown(*session, normalWindow), CloseOutcome::Close);
    EXPECT_EQ(stored("PixType"), "1");
}

TEST_F(CloseDown, MaximisedWindowStoresTheDefaultPlacement)
{
    // The maximised size of 30000 by 20000 must not be stored as the normal one; fixed values go
    // in its place.
    ASSERT_EQ(closeDown(*session, {WindowState::Maximised, QRect(0, 0, 30000, 20000)}), CloseOutcome::Close);
    EXPECT_EQ(stored("FormState"), "2");
    EXPECT_EQ(stored("FormWidth"), "9600");
    EXPECT_EQ(stored("FormHeight"), "6735");
    EXPECT_EQ(stored("FormLeft"), "100000");
    EXPECT_EQ(stored("FormTop"), "100000");
}

TEST_F(CloseDown, UnloadRemovesTheConverterFilesAndClosesHelp)
{
    touch(session->tempFolder + pageConverterName());
    touch(session->tempFolder + tw::pdf::pdfConverterCopyName());
    touch(session->tempFolder + "NumPDF.txt");
    // unloadSession has to call the hook once and take the flag back, which the last two checks
    // look at.
    session->helpOpened = true;
    int helpClosed = 0;
    session->hooks.closeHelpWindows = [&] { ++helpClosed; };
    unloadSession(*session);
    EXPECT_FALSE(QFile::exists(session->tempFolder + pageConverterName()));
    EXPECT_FALSE(QFile::exists(session->tempFolder + tw::pdf::pdfConverterCopyName()));
    EXPECT_FALSE(QFile::exists(session->tempFolder + "NumPDF.txt"));
    EXPECT_EQ(helpClosed, 1);
    EXPECT_FALSE(session->helpOpened);
}

TEST(SingleCopy, SecondCopyIsRefusedWithAWarningAndTheFirstKeepsItsLock)
{
    tw::test::IsolatedEnvironment env;
    const QString lock = env.path() + "/Trawell.lock";
    // Two guards on one lock path play two copies of the program within a single process.
    tw::platform::SingleInstanceGuard first(lock);
    tw::platform::ScriptedPrompts prompts;
    // Both claims share these prompts. The check that no message came from the first claim makes
    // the single message counted later belong to the second.
    ASSERT_TRUE(claimSingleInstance(first, prompts));
    EXPECT_TRUE(prompts.messages().isEmpty());

    tw::platform::SingleInstanceGuard second(lock);
    EXPECT_FALSE(claimSingleInstance(second, prompts));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("一度に複数起動はできません。"));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("警告"));
    EXPECT_EQ(prompts.messages().first().buttons, PromptButtons::Ok);
    EXPECT_TRUE(first.holdsLock());
}
