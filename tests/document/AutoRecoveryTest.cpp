// The background writer: a look writes what changed, a failure is told once, a save or a clean close
// removes the work.
#include "RecoveryFixture.h"

#include "document/AutoRecovery.h"

#include <QSignalSpy>

using namespace tw;
using namespace tw::document;

namespace {

class Background : public RecoveryFixture {
protected:
    // A look, and the write it started, if any, to its end.
    void lookAndWait(AutoRecovery& recovery)
    {
        recovery.tick();
        for (int k = 0; k < 1000 && recovery.isWriting(); ++k)
            QTest::qWait(10);
    }
    std::optional<RecoveryManifest> manifestOf(const AutoRecovery& recovery) const
    {
        return readRecoveryManifest(recovery.setFolder());
    }
    void edit() { session->history.record({Action::NewFigure, QStringLiteral("四角形の描画"), {}, {}}); }
};

} // namespace

TEST_F(Background, NothingUnsavedIsNothingWritten)
{
    AutoRecovery recovery(*session, recoveryFolder());
    lookAndWait(recovery);
    EXPECT_FALSE(QFileInfo::exists(recovery.setFolder()));
    // An unsaved flag over an empty overlay is nothing worth keeping either.
    session->overlay.setDirty(true);
    lookAndWait(recovery);
    EXPECT_FALSE(QFileInfo::exists(recovery.setFolder()));
    EXPECT_TRUE(recovery.upToDate());
}

TEST_F(Background, ALookWritesWhatChangedAndOnlyThat)
{
    fillUnsavedWork();
    AutoRecovery recovery(*session, recoveryFolder());
    QSignalSpy written(&recovery, &AutoRecovery::written);
    EXPECT_FALSE(recovery.upToDate());
    lookAndWait(recovery);
    ASSERT_EQ(written.count(), 1);
    ASSERT_TRUE(manifestOf(recovery));
    EXPECT_EQ(manifestOf(recovery)->generation, 1);
    EXPECT_TRUE(recovery.upToDate());

    lookAndWait(recovery); // nothing changed
    EXPECT_EQ(written.count(), 1);

    edit();
    EXPECT_FALSE(recovery.upToDate());
    lookAndWait(recovery);
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(manifestOf(recovery)->generation, 2);

    writeFormImage(QColor(0, 0, 255)); // a new store file is a change too
    lookAndWait(recovery);
    EXPECT_EQ(written.count(), 3);
}

// The window thread only hands the snapshot over: a look while a write is under way starts no
// second one, and the work changed meanwhile is written by the look after it.
TEST_F(Background, ALookWhileAWriteIsUnderWayLeavesItToTheNext)
{
    fillUnsavedWork();
    AutoRecovery recovery(*session, recoveryFolder());
    QSignalSpy written(&recovery, &AutoRecovery::written);
    recovery.tick();
    ASSERT_TRUE(recovery.isWriting());
    edit();
    recovery.tick();
    ASSERT_TRUE(written.wait(5000));
    EXPECT_EQ(written.count(), 1);
    EXPECT_FALSE(recovery.upToDate());
    lookAndWait(recovery);
    EXPECT_EQ(written.count(), 2);
    EXPECT_TRUE(recovery.upToDate());
}

// Half an edit is not written: a look while a figure is being drawn waits until it is done.
TEST_F(Background, ALookInTheMiddleOfADragWaitsForItsEnd)
{
    fillUnsavedWork();
    AutoRecovery recovery(*session, recoveryFolder());
    QSignalSpy written(&recovery, &AutoRecovery::written);
    session->pointer.figureDragActive = true;
    recovery.tick();
    EXPECT_FALSE(recovery.isWriting());
    QTest::qWait(400);
    EXPECT_EQ(written.count(), 0);
    session->pointer.figureDragActive = false;
    ASSERT_TRUE(written.wait(5000));
    EXPECT_TRUE(recovery.upToDate());
}

TEST_F(Background, TheTimerLooksByItself)
{
    fillUnsavedWork();
    AutoRecovery recovery(*session, recoveryFolder(), 20);
    QSignalSpy written(&recovery, &AutoRecovery::written);
    recovery.start();
    ASSERT_TRUE(written.wait(5000));
    EXPECT_TRUE(manifestOf(recovery));
}

TEST_F(Background, ASaveRemovesTheSetAndTheKeptOnes)
{
    fillUnsavedWork();
    ASSERT_TRUE(writeRecoverySet(keptFolder(recoveryFolder()) + "/run-declined", takeRecoverySnapshot(*session),
                                 std::nullopt).ok);
    AutoRecovery recovery(*session, recoveryFolder());
    lookAndWait(recovery);
    ASSERT_TRUE(QFileInfo::exists(recovery.setFolder()));

    session->overlay.setDirty(false); // the overlay was saved; the form image is still unsaved
    recovery.documentSaved();
    EXPECT_FALSE(QFileInfo::exists(keptFolder(recoveryFolder())));
    EXPECT_TRUE(QFileInfo::exists(recovery.setFolder()));
    lookAndWait(recovery);
    EXPECT_FALSE(manifestOf(recovery)->overlayDirty);

    session->formImage.dirty = false;
    recovery.documentSaved();
    EXPECT_FALSE(QFileInfo::exists(recovery.setFolder()));
}

TEST_F(Background, ACleanCloseRemovesTheSetAndTheOneTheWorkWasRestoredFrom)
{
    fillUnsavedWork();
    ASSERT_TRUE(writeRecoverySet(setFolder("run-earlier"), takeRecoverySnapshot(*session), std::nullopt).ok);
    AutoRecovery recovery(*session, recoveryFolder());
    recovery.restoredFrom(setFolder("run-earlier"));
    recovery.writeNow(1000);
    EXPECT_FALSE(QFileInfo::exists(setFolder("run-earlier"))); // this run's own set holds the work now
    ASSERT_TRUE(QFileInfo::exists(recovery.setFolder()));
    recovery.discard();
    EXPECT_FALSE(QFileInfo::exists(recovery.setFolder()));
    EXPECT_TRUE(findRecoverableSets(recoveryFolder()).isEmpty());
}

// While the program runs its set is not offered to a start that took over a stale lock.
TEST_F(Background, TheRunningProgramsSetIsNotOffered)
{
    fillUnsavedWork();
    AutoRecovery recovery(*session, recoveryFolder());
    lookAndWait(recovery);
    ASSERT_TRUE(manifestOf(recovery));
    EXPECT_TRUE(findRecoverableSets(recoveryFolder()).isEmpty());
}

TEST_F(Background, WriteNowWritesOnThisThread)
{
    fillUnsavedWork();
    AutoRecovery recovery(*session, recoveryFolder());
    recovery.tick(); // a write under way is waited for first
    EXPECT_TRUE(recovery.writeNow(5000));
    EXPECT_FALSE(recovery.isWriting());
    EXPECT_TRUE(recovery.upToDate());
    edit();
    EXPECT_TRUE(recovery.writeNow(5000));
    EXPECT_EQ(manifestOf(recovery)->generation, 2);
}

// A recovery folder that cannot be made: told once, not at every look, and again only after a
// write has worked in between. The document stays as it is.
TEST_F(Background, AFailingWriteIsToldOnceUntilAWriteWorksAgain)
{
    fillUnsavedWork();
    const QByteArray before = savedBytes(session->overlay);
    const QString blocked = env.path() + "/blocked";
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutoRecovery recovery(*session, blocked + "/recovery");
    QSignalSpy failed(&recovery, &AutoRecovery::writeFailed);
    lookAndWait(recovery);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("作れませんでした")));
    edit();
    lookAndWait(recovery);
    edit();
    lookAndWait(recovery);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(recovery.upToDate());
    EXPECT_EQ(savedBytes(session->overlay), before);

    ASSERT_TRUE(QFile::remove(blocked)); // the disk is back
    lookAndWait(recovery);
    EXPECT_TRUE(recovery.upToDate());
    recovery.discard();
    ASSERT_TRUE(QDir(blocked).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    edit();
    lookAndWait(recovery);
    EXPECT_EQ(failed.count(), 2);
}
