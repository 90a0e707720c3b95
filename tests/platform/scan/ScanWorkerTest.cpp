// The scan off the window thread: progress and the result arrive as signals; cancel, and cancel
// and wait for closing the window in the middle of a scan.
#include "common/SaneTestConfig.h"

#include "platform/scan/ScanWorker.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

using namespace tw::scan;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;

namespace {

SaneTestBackend slowBackend()
{
    SaneTestBackend slow;
    slow.readDelay = true;
    slow.readDelayMicroseconds = 20000;
    slow.readLimit = true;
    slow.readLimitSize = 4096;
    return slow;
}

ScanRequest greyA4(int dpi)
{
    ScanRequest r;
    r.mode = ScanColourMode::Grey;
    r.dpi = dpi;
    return r;
}

ScanResult resultOf(const QSignalSpy& spy) { return spy.at(0).at(0).value<ScanResult>(); }

} // namespace

TEST(ScanWorker, ReportsProgressAndFinishesOnTheWindowThread)
{
    SaneTestConfig::instance().useTestBackend();
    ScanWorker worker;
    QSignalSpy progress(&worker, &ScanWorker::progress);
    QSignalSpy finished(&worker, &ScanWorker::finished);
    QThread* progressThread = nullptr;
    QObject::connect(&worker, &ScanWorker::progress, &worker, [&] { progressThread = QThread::currentThread(); });

    ASSERT_TRUE(worker.start(greyA4(150)));
    EXPECT_TRUE(worker.isRunning());
    EXPECT_FALSE(worker.start(greyA4(150))) << "one scan at a time";
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_FALSE(worker.isRunning());

    const ScanResult r = resultOf(finished);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(r.image.size(), QSize(1240, 1753));
    EXPECT_EQ(worker.lastResult().image, r.image);
    ASSERT_FALSE(progress.isEmpty());
    const qint64 page = qint64(1240) * 1753;
    EXPECT_EQ(progress.last().at(0).toLongLong(), page);
    EXPECT_EQ(progress.last().at(1).toLongLong(), page);
    EXPECT_EQ(progressThread, QThread::currentThread());

    // And again: the worker is ready for the next scan.
    ASSERT_TRUE(worker.start(greyA4(50)));
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_TRUE(resultOf(finished).ok());
}

TEST(ScanWorker, ACancelEndsTheScanAsCancelled)
{
    SaneTestConfig::instance().useTestBackend(slowBackend());
    ScanWorker worker;
    QSignalSpy progress(&worker, &ScanWorker::progress);
    QSignalSpy finished(&worker, &ScanWorker::finished);
    ASSERT_TRUE(worker.start(greyA4(300)));
    ASSERT_TRUE(progress.wait(30'000)) << "the slow scan is under way";
    worker.cancel();
    ASSERT_TRUE(finished.wait(30'000));
    const ScanResult r = resultOf(finished);
    EXPECT_EQ(r.status, ScanStatus::Cancelled);
    EXPECT_TRUE(r.image.isNull());
    const qint64 page = qint64(2480) * 3507;
    EXPECT_LT(progress.last().at(0).toLongLong(), page);
}

TEST(ScanWorker, CancelAndWaitFinishesAtOnce)
{
    SaneTestConfig::instance().useTestBackend(slowBackend());
    ScanWorker worker;
    QSignalSpy progress(&worker, &ScanWorker::progress);
    QSignalSpy finished(&worker, &ScanWorker::finished);
    ASSERT_TRUE(worker.start(greyA4(300)));
    ASSERT_TRUE(progress.wait(30'000));
    worker.cancelAndWait();
    EXPECT_FALSE(worker.isRunning());
    ASSERT_EQ(finished.size(), 1) << "finished is emitted before cancelAndWait returns";
    EXPECT_EQ(resultOf(finished).status, ScanStatus::Cancelled);

    // The thread's own notice, still queued, does not finish it a second time.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1);

    worker.cancelAndWait(); // nothing running: nothing happens
    EXPECT_EQ(finished.size(), 1);
}

TEST(ScanWorker, DestroyingItInTheMiddleOfAScanStopsTheScan)
{
    SaneTestConfig::instance().useTestBackend(slowBackend());
    auto worker = std::make_unique<ScanWorker>();
    QSignalSpy progress(worker.get(), &ScanWorker::progress);
    ASSERT_TRUE(worker->start(greyA4(300)));
    ASSERT_TRUE(progress.wait(30'000));
    worker.reset(); // must not hang or leave the thread running
    SaneTestConfig::instance().useTestBackend();
    ScanWorker next;
    QSignalSpy finished(&next, &ScanWorker::finished);
    ASSERT_TRUE(next.start(greyA4(50)));
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_TRUE(resultOf(finished).ok()) << "SANE is free again";
}
