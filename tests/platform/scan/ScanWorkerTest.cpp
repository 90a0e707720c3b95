// The scan off the window thread: progress and the result arrive as signals; cancel, and cancel
// and wait for closing the window in the middle of a scan.
#include "common/SaneTestConfig.h"

#include "platform/scan/ScanWorker.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

using namespace tw::scan;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;

namespace {

// A page of about three seconds: the backend sends 16 KB every 200 ms at 50 dpi. Its sending
// thread then sleeps between small writes, which is where a cancel finds it: a cancel while it
// waits in a write to a full pipe lets it run into its own end as the backend stops it, which
// now and then hangs the backend itself (libsane 1.2.1).
SaneTestBackend slowBackend()
{
    SaneTestBackend slow;
    slow.readDelay = true;
    slow.readDelayMicroseconds = 200000;
    return slow;
}

constexpr int kSlowDpi = 50;
constexpr qint64 kSlowPageBytes = qint64(413) * 584;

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
    ASSERT_TRUE(worker.start(greyA4(kSlowDpi)));
    ASSERT_TRUE(progress.wait(30'000)) << "the slow scan is under way";
    worker.cancel();
    ASSERT_TRUE(finished.wait(30'000));
    const ScanResult r = resultOf(finished);
    EXPECT_EQ(r.status, ScanStatus::Cancelled);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_LT(progress.last().at(0).toLongLong(), kSlowPageBytes);
}

TEST(ScanWorker, CancelAndWaitFinishesAtOnce)
{
    SaneTestConfig::instance().useTestBackend(slowBackend());
    ScanWorker worker;
    QSignalSpy progress(&worker, &ScanWorker::progress);
    QSignalSpy finished(&worker, &ScanWorker::finished);
    ASSERT_TRUE(worker.start(greyA4(kSlowDpi)));
    ASSERT_TRUE(progress.wait(30'000));
    worker.cancelAndWait();
    EXPECT_FALSE(worker.isRunning());
    ASSERT_EQ(finished.size(), 1) << "finished is emitted before cancelAndWait returns";
    EXPECT_EQ(resultOf(finished).status, ScanStatus::Cancelled);

    // The thread's own notice and its last progress reports, still queued, neither finish it a
    // second time nor report after the end.
    const qsizetype reports = progress.size();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(progress.size(), reports);

    worker.cancelAndWait(); // nothing running: nothing happens
    EXPECT_EQ(finished.size(), 1);
}

TEST(ScanWorker, DestroyingItInTheMiddleOfAScanStopsTheScan)
{
    SaneTestConfig::instance().useTestBackend(slowBackend());
    auto worker = std::make_unique<ScanWorker>();
    QSignalSpy progress(worker.get(), &ScanWorker::progress);
    ASSERT_TRUE(worker->start(greyA4(kSlowDpi)));
    ASSERT_TRUE(progress.wait(30'000));
    worker.reset(); // must not hang or leave the thread running
    SaneTestConfig::instance().useTestBackend();
    ScanWorker next;
    QSignalSpy finished(&next, &ScanWorker::finished);
    ASSERT_TRUE(next.start(greyA4(50)));
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_TRUE(resultOf(finished).ok()) << "SANE is free again";
}

TEST(ScanWorker, AScanThatWillNotStopIsGivenUpAfterTheCancel)
{
    // A device stuck for good: the scan ignores the cancel until the test lets it go.
    std::atomic<bool> release{false};
    auto stuck = [&](const ScanRequest&, ScanControl*) {
        while (!release.load())
            QThread::msleep(5);
        ScanResult late;
        late.status = ScanStatus::Ok;
        return late;
    };
    {
        ScanWorker worker(stuck, std::chrono::milliseconds(300));
        QSignalSpy finished(&worker, &ScanWorker::finished);
        ASSERT_TRUE(worker.start(greyA4(kSlowDpi)));
        QTest::qWait(50);
        worker.cancel();
        ASSERT_TRUE(finished.wait(10'000)) << "the window is not kept waiting";
        EXPECT_EQ(resultOf(finished).status, ScanStatus::Cancelled);
        EXPECT_FALSE(worker.isRunning());

        // The worker takes the next scan; closing it in the middle gives up as well.
        ASSERT_TRUE(worker.start(greyA4(kSlowDpi)));
        worker.cancelAndWait();
        ASSERT_EQ(finished.size(), 2);
        EXPECT_EQ(resultOf(finished).status, ScanStatus::Cancelled);
    }
    // The worker is gone; the abandoned scans end later without touching it.
    release = true;
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
