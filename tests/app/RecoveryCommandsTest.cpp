// The start-up question about an earlier run's unsaved work, the restore, the kept work, and the
// ends of a run: a clean close, the session's end.
#include "document/RecoveryFixture.h"

#include "app/Lifecycle.h"
#include "app/OverlayCommands.h"
#include "app/RecoveryCommands.h"
#include "document/AutoRecovery.h"

#include <QDir>

using namespace tw;
using namespace tw::app;
using namespace tw::document;
using platform::PromptAnswer;

namespace {

// The run that crashed: its session, its form image store and its recovery set.
class Recovery : public RecoveryFixture {
protected:
    // Fills the fixture's session as the crashed run had it, writes its set, and starts the
    // fixture's session afresh as the next start.
    void crashWithUnsavedWork()
    {
        fillUnsavedWork();
        // The three values that a restore is measured against are taken here, while the crashed
        // session and its image file still exist. Both are gone by the end of this method.
        crashedOverlayBytes = savedBytes(session->overlay);
        crashedTexts = overlay::file::takeFromOverlay(session->overlay).texts;
        crashedFormImage = bytesOf(session->formImage.path);
        // ASSERT_TRUE returns from this helper alone. If the set can't be written, the calling
        // test runs on with the old session.
        ASSERT_TRUE(writeRecoverySet(setFolder(), takeRecoverySnapshot(*session), std::nullopt).ok);

        // With the store's file deleted, image bytes that turn up after a restore have to come
        // from the recovery set.
        QFile::remove(session->formImage.path);
        // The old Session is destroyed here while settings and prompts carry over. Anything bound
        // to *session, such as an AutoRecovery, has to be made after this call.
        session = std::make_unique<Session>(*settings, prompts);
        session->tempFolder = env.tmp() + "/";
        session->programFolder = env.path() + "/";
        // 15 twips a pixel is 96 dpi (1440 / 15), and 794 × 1123 pixels is an A4 page at that
        // resolution.
        session->scene.setTwipsPerPixel(15, 15);
        session->scene.setPageSizePixels(QSize(794, 1123));
    }

    QByteArray crashedOverlayBytes;
    QList<overlay::TextItem> crashedTexts;
    QByteArray crashedFormImage;
};

} // namespace

// An ordinary start has to be silent: with no earlier set in the folder the offer returns without
// a message.
TEST_F(Recovery, WithNothingLeftNothingIsAsked)
{
    AutoRecovery recovery(*session, recoveryFolder());
    EXPECT_EQ(offerRecoveredWork(*session, recovery), RecoveryOutcome::NothingFound);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Recovery, YesBringsBackTheOverlayTheFormImageTheNameAndTheUnsavedState)
{
    crashWithUnsavedWork();
    // Counts calls of the hook, since a restored page setup has to be applied exactly once. The
    // lambda refers to this local, so it must not be called after the test body ends.
    int pageSetups = 0;
    session->hooks.applyPageSetup = [&] { ++pageSetups; };
    AutoRecovery recovery(*session, recoveryFolder());
    // Answers are queued before the call that asks, because the offer runs to its end in one go.
    prompts.queueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(offerRecoveredWork(*session, recovery), RecoveryOutcome::Restored);

    // One message in all: the question. A restore that succeeds adds no second one.
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto& question = prompts.messages().first();
    EXPECT_EQ(question.text, QStringLiteral("前回、保存されずに終了した作業があります。復元しますか？"));
    EXPECT_EQ(question.buttons, platform::PromptButtons::YesNo);
    EXPECT_EQ(question.icon, platform::PromptIcon::Question);

    EXPECT_EQ(savedBytes(session->overlay), crashedOverlayBytes);
    EXPECT_EQ(overlay::file::takeFromOverlay(session->overlay).texts, crashedTexts);
    EXPECT_EQ(bytesOf(formimage::storeFilePath(session->tempFolder)), crashedFormImage);
    EXPECT_EQ(session->formImage.path, formimage::storeFilePath(session->tempFolder));
    EXPECT_TRUE(session->formImage.present);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_EQ(session->formImage.magnification, 98);
    EXPECT_DOUBLE_EQ(session->formImage.shiftXmm, -1.5);
    EXPECT_EQ(pageSetups, 1);
    // Restored work counts as unsaved: both parts are dirty and both save commands are enabled.
    // The empty history means the restore itself can't be undone.
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("見積書.twl"));
    EXPECT_TRUE(session->commands.isEnabled(CommandId::MenuSaveOverlay));
    EXPECT_TRUE(session->commands.isEnabled(CommandId::MenuSaveFormImage));
    EXPECT_EQ(session->history.count(), 0);

    // The earlier set stays until this run has written its own.
    EXPECT_TRUE(QFileInfo::exists(setFolder()));
    // An ASSERT, because the check that the earlier set has gone means something only if the new
    // one was written.
    ASSERT_TRUE(recovery.writeNow(5000));
    EXPECT_FALSE(QFileInfo::exists(setFolder()));
}

// Declining doesn't delete the work: the set moves to the kept folder under its own name,
// run-crashed, and a second message names that folder and the files in it.
TEST_F(Recovery, NoKeepsTheWorkUntilTheNextSaveAndSaysWhere)
{
    crashWithUnsavedWork();
    AutoRecovery recovery(*session, recoveryFolder());
    prompts.queueAnswer(PromptAnswer::No);
    EXPECT_EQ(offerRecoveredWork(*session, recovery), RecoveryOutcome::Kept);
    EXPECT_TRUE(session->overlay.isEmpty());
    EXPECT_FALSE(session->formImage.present);

    ASSERT_EQ(prompts.messages().size(), 2);
    const QString told = prompts.messages().at(1).text;
    const QString kept = keptFolder(recoveryFolder()) + "/run-crashed";
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(kept))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("overlay.twl")));
    EXPECT_TRUE(told.contains(QStringLiteral("form.bmp")));
    EXPECT_EQ(bytesOf(kept + "/form.bmp"), crashedFormImage);
    EXPECT_TRUE(QFileInfo::exists(kept + "/overlay.twl"));

    // Not asked again at the next start; gone with the next save.
    EXPECT_EQ(offerRecoveredWork(*session, recovery), RecoveryOutcome::NothingFound);
    // SaveOverlay gets no AutoRecovery as an argument, so it has to find it through the session to
    // clear the kept work.
    session->recovery = &recovery;
    session->overlay.addText({});
    prompts.queueFile(env.path() + "/saved.twl");
    ASSERT_TRUE(SaveOverlay(*session));
    // The session outlives the local AutoRecovery, so the pointer is cleared before the test
    // returns.
    session->recovery = nullptr;
    EXPECT_FALSE(QFileInfo::exists(kept));
}

// Even after Yes, a set that fails to load is moved to the kept folder and not dropped, and the
// overlay stays empty, not half filled.
TEST_F(Recovery, WorkThatCannotBeReadBackIsToldAndKept)
{
    crashWithUnsavedWork();
    const std::optional<RecoveryManifest> m = readRecoveryManifest(setFolder());
    ASSERT_TRUE(m);
    // WriteOnly empties the file and exactly overlaySize bytes go back in, so a comparison of
    // sizes can't catch the damage; the reading of the content has to.
    QFile overlayFile(setFolder() + "/" + m->overlayFile);
    ASSERT_TRUE(overlayFile.open(QIODevice::WriteOnly));
    overlayFile.write(QByteArray(int(m->overlaySize), '\x7f')); // the right size, not an overlay
    // Closing flushes the bytes to disk before the offer reads the file.
    overlayFile.close();

    AutoRecovery recovery(*session, recoveryFolder());
    prompts.queueAnswer(PromptAnswer::Yes);
    EXPECT_EQ(offerRecoveredWork(*session, recovery), RecoveryOutcome::NotRestored);
    EXPECT_TRUE(session->overlay.isEmpty());
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().at(1).icon, platform::PromptIcon::Warning);
    EXPECT_TRUE(prompts.messages().at(1).text.contains(QStringLiteral("復元できませんでした")));
    EXPECT_TRUE(QFileInfo::exists(keptFolder(recoveryFolder()) + "/run-crashed"));
}

// The message is tested by itself: no write is tried, and the folder and the reason are plain
// strings handed in.
TEST_F(Recovery, AFailedWriteIsToldInJapaneseWithTheFolder)
{
    tellRecoveryWriteFailed(*session, "/nowhere/run-1", QStringLiteral("フォルダ「/nowhere/run-1」を作れませんでした。"));
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto& m = prompts.messages().first();
    EXPECT_EQ(m.icon, platform::PromptIcon::Warning);
    EXPECT_TRUE(m.text.contains(QStringLiteral("/nowhere/run-1")));
    EXPECT_TRUE(m.text.contains(QStringLiteral("編集中のデータはそのまま残っています")));
}

// The session's end: settings stored, the unsaved work written, the temporary files gone, nothing asked.
TEST_F(Recovery, TheSessionsEndStoresSettingsKeepsTheWorkAndRemovesTheTemporaryFiles)
{
    fillUnsavedWork();
    session->options.scanner.scannerName = QStringLiteral("test:1");
    // Opening for writing is enough to create each file, empty, and the QFile closes it at the end
    // of its turn. Together with the form image store they must all be gone after endSession.
    for (const char* name : {"TMP.gif", "scan.bmp", "tmpPDF.png", "NumPDF.txt"}) {
        QFile f(session->tempFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Held by pointer so that the test can destroy it midway, as the end of the program would.
    auto recovery = std::make_unique<AutoRecovery>(*session, recoveryFolder());
    session->recovery = recovery.get();
    // The rectangle's width, 12000, is the number expected below under FormWidth.
    EXPECT_TRUE(endSession(*session, {WindowState::Normal, QRect(300, 450, 12000, 9000)}));

    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(stored("ScannerName"), "test:1");
    EXPECT_EQ(stored("FormWidth"), "12000");
    EXPECT_EQ(QDir(session->tempFolder).entryList(QDir::Files), QStringList());
    // The set is this run's: held while the program runs, offered once it has ended.
    EXPECT_TRUE(findRecoverableSets(recoveryFolder()).isEmpty());
    // The session's pointer is cleared first, so it never points at a destroyed object. The reset
    // then releases the set, and the same search that found nothing above finds one.
    session->recovery = nullptr;
    recovery.reset();
    const QList<RecoverableSet> sets = findRecoverableSets(recoveryFolder());
    ASSERT_EQ(sets.size(), 1);
    EXPECT_TRUE(sets.first().manifest.formImageDirty);
    EXPECT_TRUE(sets.first().manifest.overlayDirty);
}

// The counterpart with a clean session: settings are still stored, a maximised window as FormState
// 2, but no recovery set is left on disk.
TEST_F(Recovery, TheSessionsEndWithNothingUnsavedLeavesNoWork)
{
    AutoRecovery recovery(*session, recoveryFolder());
    session->recovery = &recovery;
    EXPECT_TRUE(endSession(*session, {WindowState::Maximised, {}}));
    session->recovery = nullptr;
    // This is the folder of this run's AutoRecovery, not the fixture's setFolder(), which belongs
    // to the crashed run.
    EXPECT_FALSE(QFileInfo::exists(recovery.setFolder()));
    EXPECT_EQ(stored("FormState"), "2");
}
