// The single-instance lock: a second guard is refused while the first lives, stale locks are taken over.
#include "platform/SingleInstance.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tw::platform::SingleInstanceGuard;

TEST(SingleInstance, SecondGuardIsRefusedWhileTheFirstHoldsTheLock)
{
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/lock/Trawell.lock";
    // Held by pointer so that it can be destroyed in mid-test, which is what gives up the lock.
    auto first = std::make_unique<SingleInstanceGuard>(path);
    ASSERT_TRUE(first->tryAcquire());
    EXPECT_TRUE(first->holdsLock());
    EXPECT_TRUE(QFileInfo(path).isFile());

    SingleInstanceGuard second(path);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.holdsLock());
    EXPECT_TRUE(first->tryAcquire()); // asking again keeps the lock

    first.reset();
    EXPECT_FALSE(QFile::exists(path));
    // The refused second guard is still alive here; since it holds nothing, it does not stand in
    // the way of the third.
    SingleInstanceGuard third(path);
    EXPECT_TRUE(third.tryAcquire());
}

// Guards made without a path agree on one file, in the same folder as the default settings file,
// so the second is refused while the first lives.
TEST(SingleInstance, UserLockLivesBesideTheSettingsWhateverTheTemporaryFolder)
{
    tw::test::IsolatedEnvironment env;
    SingleInstanceGuard first;
    EXPECT_EQ(first.lockFilePath(), env.configHome() + "/Trawell/Trawell.lock");
    ASSERT_TRUE(first.tryAcquire());

    QDir(env.path()).mkpath("othertmp");
    qputenv("Tmp", (env.path() + "/othertmp").toUtf8());
    SingleInstanceGuard second;
    EXPECT_FALSE(second.tryAcquire());
}

TEST(SingleInstance, LockOfAVanishedProcessIsTakenOver)
{
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/Trawell.lock";
    {
        // The block closes the file, and so writes its content out, before the guard looks at it.
        // Linux process ids stay below 4194305, far under the one written here.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999999\ntracewellplus\n\n"); // a process id no system hands out
    }
    SingleInstanceGuard guard(path);
    EXPECT_TRUE(guard.tryAcquire());
    // Needed besides tryAcquire(), which also returns true when no lock could be made at all.
    EXPECT_TRUE(guard.holdsLock());
}

TEST(SingleInstance, ProgramRunsWhenNoLockCanBeMade)
{
    tw::test::IsolatedEnvironment env;
    const QString blocker = env.path() + "/file";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A plain file stands where the path needs a folder, which fails for root too, unlike a
    // missing permission. The guard then lets the program start, and holdsLock() tells that
    // nothing protects it from a second instance.
    SingleInstanceGuard guard(blocker + "/Trawell.lock"); // a folder that cannot exist
    EXPECT_TRUE(guard.tryAcquire());
    EXPECT_FALSE(guard.holdsLock());
}
