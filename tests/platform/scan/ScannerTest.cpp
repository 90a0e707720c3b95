// Real scans through SANE's test backend, set up per case in a private configuration folder:
// formats, resolutions, frame kinds, the device's failures, lookup of the source, and cancel.
#include "GridPage.h"
#include "common/SaneTestConfig.h"

#include "platform/scan/Scanner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace tw::scan;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;
using tw::scan::test::gridAtItsMillimetres;

namespace {

ScanRequest a4(ScanColourMode mode, int dpi)
{
    ScanRequest r;
    r.mode = mode;
    r.dpi = dpi;
    return r;
}

// Cuts off the fraction: at 150 dpi 210 mm is 1240.2 and gives 1240, and 297 mm is 1753.9 and
// gives 1753. Rounding would expect one row too many.
int pixelsFor(double mm, int dpi) { return int(mm * dpi / 25.4); }

ScanResult scanWith(const SaneTestBackend& backend, const ScanRequest& request, ScanControl* control = nullptr)
{
    SaneTestConfig::instance().useTestBackend(backend);
    return scanPage(request, control);
}

} // namespace

struct FormatCase {
    const char* name;
    ScanColourMode mode;
    int dpi;
    QImage::Format format;
};

class ScannerFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScannerFormats, AnA4GridArrivesAtItsMillimetres)
{
    const FormatCase& c = GetParam();
    const ScanResult r = scanWith({}, a4(c.mode, c.dpi));
    ASSERT_TRUE(r.ok()) << r.message().toStdString() << " " << r.detail.toStdString();
    EXPECT_EQ(r.deviceName, QStringLiteral("test:0"));
    EXPECT_EQ(r.image.format(), c.format);
    EXPECT_EQ(r.image.width(), pixelsFor(210, c.dpi));
    EXPECT_EQ(r.image.height(), pixelsFor(297, c.dpi));
    EXPECT_EQ(r.dpiX, c.dpi);
    EXPECT_EQ(r.dpiY, c.dpi);
    // The image carries its resolution in dots per metre, a whole number: 300 dpi is 11811.02 and
    // becomes 11811.
    EXPECT_EQ(r.image.dotsPerMeterX(), std::lround(c.dpi / 0.0254));
    EXPECT_EQ(r.image.dotsPerMeterY(), std::lround(c.dpi / 0.0254));
    EXPECT_TRUE(gridAtItsMillimetres(r.image, c.dpi));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScannerFormats,
    ::testing::Values(FormatCase{"Grey300", ScanColourMode::Grey, 300, QImage::Format_Grayscale8},
                      FormatCase{"Grey600", ScanColourMode::Grey, 600, QImage::Format_Grayscale8},
                      FormatCase{"Colour300", ScanColourMode::Colour, 300, QImage::Format_RGB888},
                      FormatCase{"Colour600", ScanColourMode::Colour, 600, QImage::Format_RGB888},
                      FormatCase{"BlackWhite300", ScanColourMode::BlackWhite, 300, QImage::Format_Mono}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scanner, BlackAndWhiteWithoutALineartModeCutsGreyAtTheThreshold)
{
    // The test backend offers grey and colour only, so the cut is made here: at 0 nothing is
    // darker, so the Grid vanishes.
    ScanRequest request = a4(ScanColourMode::BlackWhite, 100);
    request.threshold = 0;
    const ScanResult r = scanWith({}, request);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.image.format(), QImage::Format_Mono);
    // At 100 dpi a square is 39.4 pixels, so row 20 runs through the middle of the top squares and
    // x = 60 falls in the second one, which is black in the Grid.
    EXPECT_TRUE(tw::scan::test::edgesAlongRow(r.image, 20).isEmpty());
    EXPECT_EQ(r.image.pixel(60, 20), qRgb(255, 255, 255)) << "a black square of the Grid";
}

// The device's own sample format, whatever the program would ask: depth 0 keeps it.
struct SampleCase {
    const char* name;
    SaneTestBackend backend;
    ScanColourMode mode;
};

// Lets each case below be written as one expression: the lambda changes a default backend. It is
// taken as a plain function pointer, so the lambda cannot capture.
SaneTestBackend backendWith(void (*change)(SaneTestBackend&))
{
    SaneTestBackend b;
    change(b);
    return b;
}

class ScannerSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ScannerSamples, EverySampleFormatReadsToTheSameGrid)
{
    const SampleCase& c = GetParam();
    ScanRequest request = a4(c.mode, 150);
    request.depth = 0;
    const ScanResult r = scanWith(c.backend, request);
    ASSERT_TRUE(r.ok()) << r.message().toStdString() << " " << r.detail.toStdString();

    ScanRequest plain = a4(c.mode, 150);
    // The reference comes from the default backend at the request's own depth, so the two pages
    // should differ only in how the samples travelled.
    const ScanResult reference = scanWith({}, plain);
    ASSERT_TRUE(reference.ok());
    ASSERT_EQ(r.image.format(), reference.image.format());
    EXPECT_TRUE(gridAtItsMillimetres(r.image, 150));
    // The pixel comparison needs equal sizes; where they differ, the grid check above stands
    // alone.
    if (r.image.size() == reference.image.size()) {
        EXPECT_EQ(r.image, reference.image) << "the same page as an 8-bit one-frame scan";
    }
}

// The three-pass cases send one frame per colour, with blue first in the second of them. The limit
// of 1000 bytes is less than a colour line of 3720 bytes (1240 × 3), so lines arrive in parts.
INSTANTIATE_TEST_SUITE_P(
    Frames, ScannerSamples,
    ::testing::Values(
        SampleCase{"OneBitGrey", backendWith([](SaneTestBackend& b) { b.depth = 1; }), ScanColourMode::Grey},
        SampleCase{"SixteenBitGrey", backendWith([](SaneTestBackend& b) { b.depth = 16; }), ScanColourMode::Grey},
        SampleCase{"SixteenBitColour", backendWith([](SaneTestBackend& b) { b.depth = 16; }), ScanColourMode::Colour},
        SampleCase{"ThreePass", backendWith([](SaneTestBackend& b) { b.mode = "Color"; b.threePass = true; }),
                   ScanColourMode::Colour},
        SampleCase{"ThreePassBlueFirst",
                   backendWith([](SaneTestBackend& b) { b.mode = "Color"; b.threePass = true; b.threePassOrder = "BGR"; }),
                   ScanColourMode::Colour},
        SampleCase{"ReadInTinyPieces",
                   backendWith([](SaneTestBackend& b) { b.readLimit = true; b.readLimitSize = 1000; }),
                   ScanColourMode::Colour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scanner, LinesWithWastedPixelsAreReadWithoutSkew)
{
    SaneTestBackend b;
    // The device announces 7 pixels fewer than its lines hold, so each line ends in bytes that
    // must be skipped: 1240 - 7 = 1233 pixels here.
    b.pplLoss = 7;
    for (ScanColourMode mode : {ScanColourMode::Grey, ScanColourMode::Colour}) {
        const ScanResult r = scanWith(b, a4(mode, 150));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.image.width(), pixelsFor(210, 150) - 7);
        EXPECT_TRUE(gridAtItsMillimetres(r.image, 150)) << "a padding byte taken as a pixel shifts every line";
    }
    // At one bit the 1233 pixels end one bit into byte 155, so the unused rest is counted in bits
    // as well. Depth 0 below keeps the device's one bit.
    b.depth = 1;
    ScanRequest oneBit = a4(ScanColourMode::Grey, 150);
    oneBit.depth = 0;
    const ScanResult r = scanWith(b, oneBit);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(gridAtItsMillimetres(r.image, 150));
}

TEST(Scanner, AHandScannerPageEndsWhereItsDataEnds)
{
    SaneTestBackend b;
    // A hand scanner does not announce its height, so the page length comes from the data, also
    // when it takes three passes.
    b.handScanner = true;
    for (bool threePass : {false, true}) {
        b.threePass = threePass;
        b.mode = threePass ? "Color" : "Gray";
        const ScanResult r = scanWith(b, a4(threePass ? ScanColourMode::Colour : ScanColourMode::Grey, 150));
        ASSERT_TRUE(r.ok()) << r.message().toStdString() << " " << r.detail.toStdString();
        EXPECT_EQ(r.image.width(), pixelsFor(110, 150)) << "the hand scanner is 11 cm wide";
        // 17 cm at 150 dpi is 1003 rows: the A4 height asked for does not pad the page.
        EXPECT_EQ(r.image.height(), pixelsFor(170, 150)) << "and sends 17 cm";
        EXPECT_TRUE(gridAtItsMillimetres(r.image, 150));
    }
}

TEST(Scanner, TheResolutionIsReadBackFromTheDevice)
{
    SaneTestBackend b;
    b.resolutionQuant = 100; // 1, 101, 201, 301, 401 … dpi
    // 320 falls to the step at 301, and the result has to report that and not the request.
    const ScanResult r = scanWith(b, a4(ScanColourMode::Grey, 320));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.dpiX, 301);
    EXPECT_EQ(r.dpiY, 301);
    EXPECT_EQ(r.image.dotsPerMeterX(), std::lround(301 / 0.0254));
    EXPECT_EQ(r.image.width(), pixelsFor(210, 301));
    // Measured at 300 dpi the 20th edge would be expected near 2362 instead of 2370 px, far past
    // the tolerance, so a wrong dpi shows.
    EXPECT_TRUE(gridAtItsMillimetres(r.image, 301));
}

TEST(Scanner, TheAreaIsClampedToTheDevicesRange)
{
    SaneTestBackend b;
    // Both sides of A4 exceed 200 mm, so both are cut to it: 787 × 787 pixels at 100 dpi.
    b.geometryMax = 200;
    const ScanResult r = scanWith(b, a4(ScanColourMode::Grey, 100));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image.width(), pixelsFor(200, 100));
    EXPECT_EQ(r.image.height(), pixelsFor(200, 100));
}

// A SANE status that the backend returns from a read, the status it must turn into and the exact
// text for the user, which is empty when there is nothing to tell.
struct FaultCase {
    const char* name;
    const char* readStatus;
    ScanStatus expected;
    const char* text;
};

class ScannerFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ScannerFaults, ADeviceFailureIsAResultWithItsCause)
{
    const FaultCase& c = GetParam();
    SaneTestBackend b;
    b.readStatus = QString::fromLatin1(c.readStatus);
    // The backend's sending thread is stopped right after the failed read; a delay keeps it
    // asleep then rather than in a write (see ACancelInTheMiddleEndsTheScanAsCancelled).
    b.readDelay = true;
    b.readDelayMicroseconds = 200000;
    const ScanResult r = scanWith(b, a4(ScanColourMode::Grey, 100));
    EXPECT_EQ(r.status, c.expected) << r.detail.toStdString();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.image.isNull());
    EXPECT_EQ(r.message(), QString::fromUtf8(c.text));

    // The device was closed: the next scan on it works.
    EXPECT_TRUE(scanWith({}, a4(ScanColourMode::Grey, 50)).ok());
}

// SANE's statuses are folded into fewer of the program's own: INVAL and UNSUPPORTED both become
// DeviceError. EOF is the normal end of a frame, but before the announced lines are in it means
// PageShort. A cancel at the device gives no text.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ScannerFaults,
    ::testing::Values(
        FaultCase{"IoError", "SANE_STATUS_IO_ERROR", ScanStatus::ConnectionLost, "スキャナとの通信が切れました。"},
        FaultCase{"Jammed", "SANE_STATUS_JAMMED", ScanStatus::Jammed, "紙が詰まりました。"},
        FaultCase{"NoDocs", "SANE_STATUS_NO_DOCS", ScanStatus::NoDocument, "原稿がセットされていません。"},
        FaultCase{"CoverOpen", "SANE_STATUS_COVER_OPEN", ScanStatus::CoverOpen, "スキャナのカバーが開いています。"},
        FaultCase{"EofBeforeThePageEnded", "SANE_STATUS_EOF", ScanStatus::PageShort, "原稿の読み取りが途中で終わりました。"},
        FaultCase{"NoMemory", "SANE_STATUS_NO_MEM", ScanStatus::OutOfMemory, "メモリが足りません。"},
        FaultCase{"AccessDenied", "SANE_STATUS_ACCESS_DENIED", ScanStatus::AccessDenied, "スキャナを使う権限がありません。"},
        FaultCase{"Busy", "SANE_STATUS_DEVICE_BUSY", ScanStatus::DeviceBusy, "スキャナは使用中です。"},
        FaultCase{"Invalid", "SANE_STATUS_INVAL", ScanStatus::DeviceError, "スキャナでエラーが発生しました。"},
        FaultCase{"Unsupported", "SANE_STATUS_UNSUPPORTED", ScanStatus::DeviceError, "スキャナでエラーが発生しました。"},
        FaultCase{"CancelledAtTheDevice", "SANE_STATUS_CANCELLED", ScanStatus::Cancelled, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scanner, NoScannerAtAll)
{
    SaneTestConfig::instance().useNoBackend();
    struct Case {
        QString name;
        bool checkListed;
        ScanStatus expected;
    };
    // Even a named source gives NoDevice here. DeviceNotFound is for a name that is missing while
    // other devices exist, as the next test shows.
    for (const Case& c : {Case{QString(), true, ScanStatus::NoDevice}, Case{QString(), false, ScanStatus::NoDevice},
                          Case{QStringLiteral("test:0"), true, ScanStatus::NoDevice}}) {
        ScanRequest request = a4(ScanColourMode::Grey, 100);
        request.deviceName = c.name;
        request.checkListed = c.checkListed;
        // scanPage is called directly, since scanWith would set up the test backend again and
        // bring its devices back.
        const ScanResult r = scanPage(request);
        EXPECT_EQ(r.status, c.expected) << c.name.toStdString() << " " << c.checkListed;
        EXPECT_EQ(r.message(), QStringLiteral("スキャナが見つかりません。"));
    }
}

TEST(Scanner, TheChosenSourceIsOpenedAndNoOther)
{
    SaneTestBackend b;
    b.devices = 3;
    SaneTestConfig::instance().useTestBackend(b);
    struct Case {
        QString name;
        bool checkListed;
        ScanStatus expected;
        QString opened;
    };
    // checkListed decides whether a name is looked up in the device list first. For test:7 with
    // the check the scan ends before an open and deviceName stays empty; without it the open is
    // tried, fails, and leaves the name in the result. An empty name takes the first device either
    // way.
    const QList<Case> cases{
        {QString(), true, ScanStatus::Ok, QStringLiteral("test:0")},
        {QString(), false, ScanStatus::Ok, QStringLiteral("test:0")},
        {QStringLiteral("test:2"), true, ScanStatus::Ok, QStringLiteral("test:2")},
        {QStringLiteral("test:2"), false, ScanStatus::Ok, QStringLiteral("test:2")},
        {QStringLiteral("test:7"), true, ScanStatus::DeviceNotFound, QString()},
        {QStringLiteral("test:7"), false, ScanStatus::DeviceNotFound, QStringLiteral("test:7")},
        // A backend's name alone would open its first device: it is looked up, and is not listed.
        {QStringLiteral("test"), false, ScanStatus::DeviceNotFound, QString()},
    };
    for (const Case& c : cases) {
        ScanRequest request = a4(ScanColourMode::Grey, 50);
        request.deviceName = c.name;
        request.checkListed = c.checkListed;
        const ScanResult r = scanPage(request);
        EXPECT_EQ(r.status, c.expected) << c.name.toStdString() << " " << c.checkListed;
        EXPECT_EQ(r.deviceName, c.opened) << c.name.toStdString() << " " << c.checkListed;
        EXPECT_EQ(r.ok(), !r.image.isNull());
    }
}

TEST(Scanner, APageAnnouncedOverTheMemoryLimitIsRefusedUnread)
{
    // 300 mm at 1200 dpi are 14173 pixels, and 14173 × 14173 × 6 is about 1.2 GB, which the
    // request's default limit has to refuse.
    ScanRequest huge = a4(ScanColourMode::Colour, 1200);
    huge.depth = 16;
    huge.widthMm = 300;
    huge.heightMm = 300; // 14173 × 14173 pixels of 6 bytes
    const ScanResult r = scanWith({}, huge);
    EXPECT_EQ(r.status, ScanStatus::OutOfMemory);
    EXPECT_TRUE(r.outOfMemory());
    EXPECT_EQ(r.message(), QStringLiteral("メモリが足りません。"));

    ScanRequest small = a4(ScanColourMode::Grey, 100);
    small.memoryLimit = 100'000; // an A4 page at 100 dpi is 966 000 bytes
    EXPECT_EQ(scanWith({}, small).status, ScanStatus::OutOfMemory);
}

TEST(Scanner, AnUnknownHeightGrowingPastTheMemoryLimitStops)
{
    // Slowly, as for a cancel: the scan is stopped mid-page, and the test backend must not be
    // writing when it is (see ACancelInTheMiddleEndsTheScanAsCancelled).
    SaneTestBackend b;
    // The unknown height lets the scan begin, so the limit can only be met while data comes in.
    b.handScanner = true;
    b.readDelay = true;
    b.readDelayMicroseconds = 200000;
    ScanRequest request = a4(ScanColourMode::Grey, 50);
    request.memoryLimit = 20'000; // about 413 bytes a line: passed within the second piece of 16 KB
    const ScanResult r = scanWith(b, request);
    EXPECT_EQ(r.status, ScanStatus::OutOfMemory);
    EXPECT_TRUE(r.image.isNull());
}

TEST(Scanner, ACancelInTheMiddleEndsTheScanAsCancelled)
{
    // 16 KB every 200 ms at 50 dpi: about three seconds for the page unless cancelled. (At higher
    // resolutions the backend waits in one long write, and a cancel there now and then hangs the
    // backend itself.)
    SaneTestBackend slow;
    slow.readDelay = true;
    slow.readDelayMicroseconds = 200000;
    // The callback writes this during the scan while the cancelling thread polls it, so it has to
    // be atomic.
    std::atomic<qint64> seen{0};
    std::atomic<qint64> expected{0};
    ScanControl control([&](qint64 done, qint64 total) {
        seen = done;
        expected = total;
    });
    // Waits for the first progress report with data before it cancels, so the cancel lands inside
    // the read and not before the start, which is a case of its own below. The scan blocks the
    // test's own thread, hence the second one.
    std::thread canceller([&] {
        while (seen.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        control.cancel();
    });
    const ScanResult r = scanWith(slow, a4(ScanColourMode::Grey, 50), &control);
    // Joined before the checks and before control goes out of scope, since the thread uses it.
    canceller.join();
    EXPECT_EQ(r.status, ScanStatus::Cancelled);
    EXPECT_TRUE(r.cancelled());
    EXPECT_TRUE(r.image.isNull());
    EXPECT_TRUE(r.message().isEmpty());
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(expected.load(), qint64(pixelsFor(210, 50)) * pixelsFor(297, 50));
    EXPECT_LT(seen.load(), expected.load()) << "the cancel did not stop the read";

    // The device is usable again at once.
    EXPECT_TRUE(scanWith({}, a4(ScanColourMode::Grey, 50)).ok());
}

TEST(Scanner, ACancelBeforeTheStartOpensNothing)
{
    ScanControl control;
    // The cancel stays set until the scan begins, and scanPage must look at it before it opens a
    // device: the empty name below shows that none was opened.
    control.cancel();
    const ScanResult r = scanWith({}, a4(ScanColourMode::Grey, 50), &control);
    EXPECT_EQ(r.status, ScanStatus::Cancelled);
    EXPECT_TRUE(r.deviceName.isEmpty());
}

TEST(Scanner, ProgressCountsUpToThePageAndIsUnknownForAHandScanner)
{
    QList<std::pair<qint64, qint64>> reports;
    ScanControl control([&](qint64 done, qint64 total) { reports.append({done, total}); });
    ASSERT_TRUE(scanWith({}, a4(ScanColourMode::Colour, 100), &control).ok());
    ASSERT_FALSE(reports.isEmpty());
    // Progress counts bytes as sent, three for a colour pixel: 826 × 3 × 1169 = 2,896,782. The
    // last report has to reach the total exactly.
    const qint64 page = qint64(pixelsFor(210, 100)) * 3 * pixelsFor(297, 100);
    EXPECT_EQ(reports.last(), std::pair(page, page));
    for (int i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].first, reports[i].first);

    SaneTestBackend hand;
    hand.handScanner = true;
    // Both controls append to the same list, so the first scan's reports have to go.
    reports.clear();
    ScanControl handControl([&](qint64 done, qint64 total) { reports.append({done, total}); });
    ASSERT_TRUE(scanWith(hand, a4(ScanColourMode::Grey, 100), &handControl).ok());
    ASSERT_FALSE(reports.isEmpty());
    // -1 stands for an unknown total; the bytes done are still counted.
    EXPECT_EQ(reports.last().second, -1);
    EXPECT_GT(reports.last().first, 0);
}
