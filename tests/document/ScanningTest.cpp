// The scan routine on the session: the record each kind of scan sends, the retry, the form image
// a scanned page becomes, picture scans into scan.bmp, and the faults that change nothing.
#include "GridPage.h"
#include "common/SaneTestConfig.h"
#include "document/SessionFixture.h"

#include "document/CommandState.h"
#include "document/Scanning.h"
#include "document/ToolState.h"
#include "formimage/FormImageState.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "platform/scan/Scanner.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace tw;
using namespace tw::document;
using formimage::ScanRecord;
using scan::ScanResult;
using scan::ScanStatus;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;

namespace {

// Records what each scan was asked and answers from a script, else through the scanner itself.
class RecordingRunner : public ScanRunner {
public:
    // Keeps a reference to the session, not a copy, so that run() can read the record as the scan
    // routine has just filled it.
    explicit RecordingRunner(Session& session) : m_session(session) {}

    // Stands in for the scanner behind the session. It logs the request and the session's record
    // before it answers, so a failed attempt is logged too and the size of either list is the
    // number of attempts made.
    ScanResult run(const scan::ScanRequest& request) override
    {
        requests << request;
        // The record's bytes are copied at the moment of the call. A retry rewrites fields of the
        // same session record, so reading it after the scan would show the last attempt alone.
        records << m_session.scanning.record.bytes();
        // Scripted answers are used up from the front, one per attempt. With none left the request
        // goes to scanPage(), which ScannedGrid and ScanFaults rely on. A test that scripts a
        // failure which is retried therefore needs a second answer, or the retry reaches the SANE
        // test backend.
        if (!answers.isEmpty())
            return answers.takeFirst();
        return scan::scanPage(request);
    }

    QList<ScanResult> answers;
    QList<scan::ScanRequest> requests;
    QList<QByteArray> records;

private:
    Session& m_session;
};

// Sets the status alone; the image and the resolution keep the values a new ScanResult has, so a
// failure brings no page.
ScanResult failure(ScanStatus status)
{
    ScanResult r;
    r.status = status;
    return r;
}

// A small page as a device would deliver it.
ScanResult page(QSize size = {210, 297}, int dpi = 25)
{
    ScanResult r;
    r.status = ScanStatus::Ok;
    // A new QImage of a given size has uninitialised pixels, so the fill is what makes the page
    // the same in each run.
    r.image = QImage(size, QImage::Format_Grayscale8);
    r.image.fill(200);
    // QImage holds its resolution in whole dots per metre: 25 dpi is 25 / 0.0254 = 984.25, set as
    // 984. The resolution stands twice in the result, here in the image and below in dpiX and
    // dpiY, and the last test of the scan routine clears the second pair to see the first one
    // used.
    r.image.setDotsPerMeterX(qRound(dpi / 0.0254));
    r.image.setDotsPerMeterY(qRound(dpi / 0.0254));
    r.dpiX = dpi;
    r.dpiY = dpi;
    return r;
}

QByteArray fileBytes(const QString& path)
{
    // A file that can't be opened gives an empty array, so two equal results prove an unchanged
    // store only where the file was there before; the tests that compare call showSavedForm()
    // first.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cast cuts the fraction off instead of rounding: 297 mm at 300 dpi is 3507.87 and gives 3507,
// and 210 mm is 2480.31 and gives 2480.
int pixelsFor(double mm, int dpi) { return int(mm * dpi / 25.4); }

} // namespace

// Puts a RecordingRunner between the session and the scanner. The base constructor has already
// built the session, so SetUp can hand it to the runner. A test then scripts answers, calls a scan
// function and looks at what was asked, what the prompts showed and what became of the files.
class ScanningTest : public SessionFixture {
protected:
    void SetUp() override
    {
        // The backend is set up afresh for each test, because the configuration is a single shared
        // instance and a fault case leaves its own backend in it.
        SaneTestConfig::instance().useTestBackend();
        runner = std::make_shared<RecordingRunner>(*session);
        // The session and the fixture share the runner, so a test can add answers and read the
        // logs while the session uses it.
        session->scanning.runner = runner;
        session->options.scanner.scannerName = QStringLiteral("test:0");
    }

    QString store() const { return formimage::storeFilePath(session->tempFolder); }
    QString scanFile() const { return scanFilePath(session->tempFolder); }

    // A form image shown and saved, as after 保存原稿を開く.
    void showSavedForm()
    {
        // Size and colour differ from what page() delivers, so a scanned page written over the
        // store would change its bytes.
        QImage form(40, 56, QImage::Format_RGB32);
        form.fill(qRgb(10, 120, 200));
        ASSERT_TRUE(image::saveBmp(store(), form, 96));
        session->formImage.path = store();
        session->formImage.present = true;
        // Clean, because the picture has just been written to the store. A test that needs an
        // unsaved form image sets the flag itself afterwards.
        session->formImage.dirty = false;
        session->commands.enableFormImageCommands();
    }

    std::shared_ptr<RecordingRunner> runner;
};

struct RecordCase {
    const char* name;
    // 0 is black and white, 1 grey and 2 colour, as the pairs with the scan mode in the cases
    // below show.
    qint16 pixType;
    bool extended;
    // Decides the record's Kind, 1 from the editor and 2 otherwise, and whether the first attempt
    // looks the device up among the attached ones.
    bool fromEditor;
    scan::ScanColourMode mode;
};

// ScanningTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class ScanRecordPerMode : public ScanningTest, public ::testing::WithParamInterface<RecordCase> {};

// The record is filled from the "Startup" settings for the mode in force, and what it asks of the
// scanner follows from it.
TEST_P(ScanRecordPerMode, AFormScanFillsTheRecordFromTheSettingsOfItsMode)
{
    const RecordCase& c = GetParam();
    ScannerSettings& s = session->options.scanner;
    // Brightness and contrast differ between grey and colour, so a record filled from the wrong
    // mode's pair shows up.
    s.threshold = 140;
    s.brightGrey = 70;
    s.contrastGrey = 5;
    s.brightColour = 50;
    s.contrastColour = -7;
    s.extended = c.extended;
    session->pixType = c.pixType;
    session->scanning.fromEditor = c.fromEditor;
    runner->answers << page();

    ScanImage(*session);

    ASSERT_EQ(runner->records.size(), 1);
    const ScanRecord r = ScanRecord::fromBytes(runner->records.first());
    // The extended setting alone chooses the resolution, in whichever mode: 600 dpi with it, 300
    // without.
    const int dpi = c.extended ? 600 : 300;
    EXPECT_EQ(r.int16At(ScanRecord::PixType), c.pixType);
    EXPECT_FLOAT_EQ(r.floatAt(ScanRecord::WidthCm), 21.0f);
    EXPECT_FLOAT_EQ(r.floatAt(ScanRecord::HeightCm), 29.7f);
    EXPECT_EQ(r.int32At(ScanRecord::Resolution), dpi);
    // The bit depth is filled in for grey alone; black and white and colour both leave it 0.
    EXPECT_EQ(r.int16At(ScanRecord::BitsPerPixel), c.pixType == 1 ? 8 : 0);
    EXPECT_EQ(r.int16At(ScanRecord::Brightness), c.pixType == 1 ? 70 : c.pixType == 2 ? 50 : 0);
    // Contrast is sent with 300 added, which keeps negative settings above zero: 5 becomes 305 and
    // -7 becomes 293. The 300 is not the resolution, as the colour case runs at 600 dpi.
    EXPECT_EQ(r.int16At(ScanRecord::Contrast), c.pixType == 1 ? 305 : c.pixType == 2 ? 293 : 0);
    // The threshold belongs to black and white, and brightness and contrast to the other two
    // modes. The fields a mode doesn't use must be 0, not the setting of another mode.
    EXPECT_EQ(r.int16At(ScanRecord::Threshold), c.pixType == 0 ? 140 : 0);
    EXPECT_EQ(r.int16At(ScanRecord::MaxLevel), c.pixType == 0 ? 0 : 255);
    EXPECT_EQ(r.int32At(ScanRecord::Pages), 1);
    EXPECT_EQ(r.int16At(ScanRecord::Kind), c.fromEditor ? 1 : 2);
    EXPECT_EQ(r.int16At(ScanRecord::Close), 1);
    // These offsets must stay zero in all modes, so they are checked in the raw bytes and a
    // failure names the offset.
    for (int offset : {30, 31, 42, 43, 50, 51, 60, 61, 62, 63})
        EXPECT_EQ(runner->records.first().at(offset), 0) << "byte " << offset;

    const scan::ScanRequest& asked = runner->requests.first();
    EXPECT_EQ(asked.deviceName, QStringLiteral("test:0"));
    EXPECT_EQ(asked.mode, c.mode);
    EXPECT_EQ(asked.dpi, dpi);
    EXPECT_DOUBLE_EQ(asked.widthMm, 210.0);
    // The record holds centimetres as floats. 21.0 is exact and gives exactly 210 mm, but 29.7 as
    // a float is about 29.7000008, so the height comes out near 297.000008 and needs a tolerance.
    EXPECT_NEAR(asked.heightMm, 297.0, 1e-4);
    EXPECT_EQ(asked.checkListed, c.fromEditor) << "the copier's first try opens the stored name straight away";
    if (c.pixType == 0) {
        EXPECT_EQ(asked.threshold, 140);
    }
}

// The lambda turns the name field into the test's suffix, so names must be unique and made of
// letters, digits or underscores. Grey runs from both callers and at both resolutions.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScanRecordPerMode,
    ::testing::Values(RecordCase{"BlackWhiteFromTheEditor", 0, false, true, scan::ScanColourMode::BlackWhite},
                      RecordCase{"GreyFromTheEditor", 1, false, true, scan::ScanColourMode::Grey},
                      RecordCase{"ColourFromTheCopier", 2, true, false, scan::ScanColourMode::Colour},
                      RecordCase{"GreyFromTheCopier", 1, true, false, scan::ScanColourMode::Grey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanningTest, AFailedFormScanIsTriedOnceMoreAndThenToldWithItsCause)
{
    showSavedForm();
    const QByteArray before = fileBytes(store());
    // Two different causes are scripted so that the message shows which one is told: it must be
    // that of the second attempt, the lost connection, not the missing device.
    runner->answers << failure(ScanStatus::DeviceNotFound) << failure(ScanStatus::ConnectionLost);
    // Any tool other than Text would do; it makes the reset after the failed scan visible.
    session->toolMode = Mode::MoveFigures;

    ScanImage(*session);

    ASSERT_EQ(runner->records.size(), 2) << "one retry";
    const ScanRecord first = ScanRecord::fromBytes(runner->records[0]);
    const ScanRecord retry = ScanRecord::fromBytes(runner->records[1]);
    // The first attempt goes out as Kind 2 because the scan wasn't started from the editor. The
    // retry switches to Kind 1, and with it to the look-up among the attached sources.
    EXPECT_EQ(first.int16At(ScanRecord::Kind), 2);
    EXPECT_EQ(retry.int16At(ScanRecord::Kind), 1);
    EXPECT_EQ(retry.int32At(ScanRecord::Pages), 1);
    EXPECT_EQ(retry.int16At(ScanRecord::ShowDialog), 0);
    // The comparison stops at byte 44 because Kind, which the retry changes, lies after it.
    EXPECT_EQ(runner->records[0].left(44), runner->records[1].left(44)) << "the retry keeps the scan's settings";
    EXPECT_FALSE(runner->requests[0].checkListed);
    EXPECT_TRUE(runner->requests[1].checkListed) << "the retry looks the source up among the attached ones";

    EXPECT_EQ(session->toolMode, Mode::Text) << "the tool is reset";
    // One beep and one message for the scan as a whole: the first failure passes silently.
    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text,
              QStringLiteral("画像の取込に失敗しました。\nスキャナとの通信が切れました。"));
    EXPECT_EQ(fileBytes(store()), before);
    EXPECT_TRUE(session->formImage.present);
    EXPECT_FALSE(session->formImage.dirty);
}

TEST_F(ScanningTest, ARetryThatBringsThePageMakesItTheFormImage)
{
    // The jam is swallowed once the second attempt succeeds, so no message may appear and the page
    // is handled like one that came at once.
    runner->answers << failure(ScanStatus::Jammed) << page();
    ScanImage(*session);
    EXPECT_EQ(runner->records.size(), 2);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(session->formImage.present);
    EXPECT_TRUE(session->formImage.dirty) << "a scanned form image is unsaved although it is in the store";
    EXPECT_EQ(session->formImage.path, store());
}

TEST_F(ScanningTest, ASealScanRightAfterStartSendsARecordThatIsZeroButBytes44To59)
{
    // No form scan has run in this session, so nothing has filled the settings part of the record
    // yet.
    session->toolMode = Mode::SealScan;
    runner->answers << page();
    ScanImage(*session);

    ASSERT_EQ(runner->records.size(), 1);
    const QByteArray sent = runner->records.first();
    const ScanRecord r = ScanRecord::fromBytes(sent);
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(sent.at(i), 0) << "byte " << i;
    EXPECT_EQ(r.int32At(ScanRecord::Pages), 1);
    EXPECT_EQ(r.int16At(ScanRecord::ShowDialog), 0);
    EXPECT_EQ(r.int16At(ScanRecord::Kind), 1);
    EXPECT_EQ(r.int16At(ScanRecord::Close), 1);
    EXPECT_EQ(session->scanning.record.scannerName(), QStringLiteral("test:0")) << "the name beside the bytes";
    EXPECT_EQ(runner->requests.first().deviceName, QStringLiteral("test:0"));
    // Colour is asked for although no form scan has put a mode into the record.
    EXPECT_EQ(runner->requests.first().mode, scan::ScanColourMode::Colour);
    for (int i = 60; i < 64; ++i)
        EXPECT_EQ(sent.at(i), 0);
    EXPECT_FALSE(session->scanning.aborted);
    EXPECT_TRUE(QFile::exists(scanFile()));
}

TEST_F(ScanningTest, APictureScanAfterAFormScanKeepsTheFormScansBytes0To43)
{
    session->pixType = 2;
    // One answer for each of the two scans; the form scan must succeed at its first attempt, or
    // its retry would take the page meant for the picture.
    runner->answers << page() << page();
    ScanImage(*session);
    session->toolMode = Mode::ScanPicture;
    ScanImage(*session);

    ASSERT_EQ(runner->records.size(), 2);
    // A picture scan doesn't refill the settings part of the record, it rewrites the part after
    // it. The settings of the last form scan therefore remain in force for the picture.
    EXPECT_EQ(runner->records[1].left(44), runner->records[0].left(44));
    EXPECT_EQ(ScanRecord::fromBytes(runner->records[1]).int16At(ScanRecord::Kind), 1);
    EXPECT_EQ(runner->requests[1].mode, scan::ScanColourMode::Colour);
    EXPECT_EQ(runner->requests[1].dpi, 300);
}

TEST_F(ScanningTest, APictureScanWritesScanBmpWithItsResolutionAndLeavesTheFormImage)
{
    showSavedForm();
    const QByteArray before = fileBytes(store());
    session->toolMode = Mode::ScanPicture;
    // 150 dpi is 5905.5 dots per metre, set as 5906. That is 150.01 dpi, so the file's resolution
    // must be rounded when it is read back to compare equal to 150.
    runner->answers << page({80, 50}, 150);

    EXPECT_TRUE(ScanPictureIntoTempFile(*session));

    const auto written = image::loadImage(scanFile());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->image.size(), QSize(80, 50));
    EXPECT_EQ(written->dpi, image::Dpi(150));
    EXPECT_EQ(session->scanning.dpiX, 150);
    EXPECT_EQ(session->scanning.dpiY, 150);
    EXPECT_EQ(fileBytes(store()), before);
    EXPECT_FALSE(session->formImage.dirty);
}

// A picture file left over from an earlier scan must never pass for the new picture.
TEST_F(ScanningTest, AFailedPictureScanRemovesTheStaleScanFileAndSetsScanAborted)
{
    // The stale file is given content that is no picture; what counts is that it is gone after the
    // failure, since a caller that found it would take it for the result.
    QFile stale(scanFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old picture");
    stale.close();
    session->toolMode = Mode::ScanPicture;
    runner->answers << failure(ScanStatus::NoDocument);

    ScanImage(*session);

    EXPECT_TRUE(session->scanning.aborted);
    EXPECT_FALSE(QFile::exists(scanFile()));
    EXPECT_EQ(runner->records.size(), 1) << "picture scans have no retry";
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("画像の取込に失敗しました。\n原稿がセットされていません。"));
    EXPECT_EQ(prompts.beeps(), 0) << "the picture command beeps itself";
}

TEST_F(ScanningTest, AStaleScanFileThatCannotBeRemovedStopsThePictureScan)
{
    // A directory with a child in it takes the place of scan.bmp. Removing it as a file fails on
    // any platform and for any user, which file permissions wouldn't ensure.
    ASSERT_TRUE(QDir().mkpath(scanFile() + QStringLiteral("/inside")));
    session->toolMode = Mode::SealScan;
    ScanImage(*session);
    EXPECT_TRUE(session->scanning.aborted);
    // No answer was scripted, but an attempt would still be logged before it reached the scanner,
    // so an empty log proves that none was made.
    EXPECT_TRUE(runner->records.isEmpty()) << "nothing is scanned over a file that cannot go";
}

TEST_F(ScanningTest, ACancelIsNoFailure)
{
    showSavedForm();
    const QByteArray before = fileBytes(store());
    runner->answers << failure(ScanStatus::Cancelled);
    ScanImage(*session);
    // A cancel ends the scan at once, unlike a jam or a lost device, and nothing is told because
    // the user asked for it.
    EXPECT_EQ(runner->records.size(), 1) << "no retry";
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.beeps(), 0);
    EXPECT_EQ(fileBytes(store()), before);
    EXPECT_FALSE(session->formImage.dirty);

    // A picture scan that was cancelled brings no picture: its caller is told by ScanAborted.
    session->toolMode = Mode::ScanPicture;
    runner->answers << failure(ScanStatus::Cancelled);
    EXPECT_FALSE(ScanPictureIntoTempFile(*session));
    // ScanPictureIntoTempFile() turns the flag into its return value and clears it. ScanImage()
    // called directly leaves it set, as the failed picture scan above shows.
    EXPECT_FALSE(session->scanning.aborted) << "cleared for the next caller";
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ScanningTest, APageTooLargeForMemoryIsToldWithoutARetry)
{
    // Just one answer is scripted, since this status must not lead to a second attempt. The
    // message is the plain memory one, without the line about the failed scan.
    runner->answers << failure(ScanStatus::OutOfMemory);
    ScanImage(*session);
    EXPECT_EQ(runner->records.size(), 1);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("メモリが足りません。"));
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_FALSE(session->formImage.present);
}

TEST_F(ScanningTest, TheEditorsScanAsksAboutAnUnsavedFormImageFirst)
{
    showSavedForm();
    session->formImage.dirty = true;
    // Prompts are answered from a queue, so the answer must be queued before the command that
    // asks.
    prompts.queueAnswer(platform::PromptAnswer::Cancel);

    ScanFormImage(*session);

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("表示中の原稿画像を保存しますか？"));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("スキャン実行"));
    EXPECT_TRUE(runner->records.isEmpty()) << "Cancel stops before the scan";

    // No: the scan runs from the editor and the page replaces the form image.
    prompts.queueAnswer(platform::PromptAnswer::No);
    runner->answers << page();
    ScanFormImage(*session);
    ASSERT_EQ(runner->records.size(), 1);
    EXPECT_EQ(ScanRecord::fromBytes(runner->records.first()).int16At(ScanRecord::Kind), 1);
    // The flag is set for the duration of the command and must be cleared afterwards, or a later
    // scan from the copier would go out as Kind 1.
    EXPECT_FALSE(session->scanning.fromEditor) << "only while the command runs";
    EXPECT_TRUE(session->formImage.dirty);
}

TEST_F(ScanningTest, TheEditorsScanEnablesTheFormImageCommandsOnlyWithAFormImage)
{
    session->commands.reset();
    // A cancelled scan with no form image shown leaves nothing to save or clear, so the commands
    // must stay off.
    runner->answers << failure(ScanStatus::Cancelled);
    ScanFormImage(*session);
    EXPECT_FALSE(session->commands.isEnabled(CommandId::MenuSaveFormImage));

    runner->answers << page();
    ScanFormImage(*session);
    // The menu entries and their buttons are separate ids and must be switched on together.
    for (const QString& id : {CommandId::MenuNew, CommandId::MenuSaveFormImage, CommandId::MenuClearFormImage,
                              CommandId::MenuFormScale, CommandId::MenuFormAdjust, CommandId::ButtonFormAdjust,
                              CommandId::ButtonSaveFormImage, CommandId::ButtonClearFormImage})
        EXPECT_TRUE(session->commands.isEnabled(id)) << id.toStdString();
}

struct GridCase {
    const char* name;
    qint16 pixType;
    bool extended;
    int bitsPerPixel;
};

// No answers are scripted here, so the requests pass through the runner to the real scanner code
// and the SANE test backend.
class ScannedGrid : public ScanningTest, public ::testing::WithParamInterface<GridCase> {};

// The test backend's "Grid" (10 mm squares) through the whole routine: the store file holds the
// page at its resolution, its squares where they belong.
TEST_P(ScannedGrid, AGridBecomesTheFormImageAtItsMillimetres)
{
    const GridCase& c = GetParam();
    session->pixType = c.pixType;
    session->options.scanner.extended = c.extended;
    session->options.scanner.scannerName.clear(); // the first source
    ScanImage(*session);

    // gtest evaluates the streamed part only when the assertion fails, so first() isn't called on
    // an empty list.
    ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().first().text.toStdString();
    const int dpi = c.extended ? 600 : 300;
    EXPECT_EQ(session->scanning.dpiX, dpi);
    EXPECT_EQ(session->scanning.dpiY, dpi);
    EXPECT_TRUE(session->formImage.present);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_EQ(session->formImage.path, store());
    const auto stored = image::loadImage(store());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->format, QByteArray("bmp"));
    // The store file keeps the depth of the scan mode: 1 bit for black and white, 8 for grey and
    // 24 for colour.
    EXPECT_EQ(stored->bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(stored->dpi, image::Dpi(dpi));
    // At 300 dpi the page is 2480 by 3507 pixels, at 600 dpi 4960 by 7015, with fractions cut off.
    EXPECT_EQ(stored->image.size(), QSize(pixelsFor(210, dpi), pixelsFor(297, dpi)));
    EXPECT_TRUE(scan::test::gridAtItsMillimetres(stored->image, dpi));
}

INSTANTIATE_TEST_SUITE_P(Formats, ScannedGrid,
                         ::testing::Values(GridCase{"BlackWhite300", 0, false, 1}, GridCase{"Grey300", 1, false, 8},
                                           GridCase{"Colour300", 2, false, 24}, GridCase{"Grey600", 1, true, 8},
                                           GridCase{"Colour600", 2, true, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    // A function rather than a ready backend, because the cases are built when the tests are
    // registered. It runs inside the test, after SetUp(), and so replaces the backend SetUp()
    // chose.
    std::function<void()> setUp;  // the scanner's state for this case
    QString scannerName;
    int scans;                    // 2: the retry ran
    const char* message;
    int beeps;
};

class ScanFaults : public ScanningTest, public ::testing::WithParamInterface<FaultCase> {};

// Each fault through the real scanner leaves the shown form image, its store file and its state as
// they were, and says why.
TEST_P(ScanFaults, AFaultLeavesTheFormImageAndItsStoreAsTheyWere)
{
    const FaultCase& c = GetParam();
    showSavedForm();
    const QByteArray storeBefore = fileBytes(store());
    // A copy taken before the scan; a reference would follow the session and compare the state
    // with itself.
    const formimage::FormImageState stateBefore = session->formImage;
    c.setUp();
    // Replaces the name from SetUp(), so each case decides which source is asked for.
    session->options.scanner.scannerName = c.scannerName;

    ScanImage(*session);

    EXPECT_EQ(runner->records.size(), c.scans);
    EXPECT_EQ(fileBytes(store()), storeBefore);
    EXPECT_EQ(session->formImage.path, stateBefore.path);
    EXPECT_EQ(session->formImage.present, stateBefore.present);
    EXPECT_EQ(session->formImage.dirty, stateBefore.dirty);
    if (QString::fromUtf8(c.message).isEmpty()) {
        EXPECT_TRUE(prompts.messages().isEmpty());
    } else {
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().first().text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(prompts.beeps(), c.beeps);
}

namespace {

// The device fails at the first read; the delay keeps its sender asleep rather than in a write
// when the scan is stopped.
std::function<void()> failingRead(const char* status)
{
    // The returned function keeps the pointer, not the text, so the status must outlive it; the
    // string literals passed below do.
    return [status] {
        SaneTestBackend b;
        b.readStatus = QString::fromLatin1(status);
        b.readDelay = true;
        // 200,000 microseconds, a fifth of a second.
        b.readDelayMicroseconds = 200000;
        SaneTestConfig::instance().useTestBackend(b);
    };
}

} // namespace

// The faults that are told run twice, with one message and one beep for both attempts. A cancel at
// the device runs once and stays silent, like the scripted one. A source that is gone and a
// machine with no scanner give the same message.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScanFaults,
    ::testing::Values(
        FaultCase{"DeviceLost", failingRead("SANE_STATUS_IO_ERROR"), "test:0", 2,
                  "画像の取込に失敗しました。\nスキャナとの通信が切れました。", 1},
        FaultCase{"Jammed", failingRead("SANE_STATUS_JAMMED"), "test:1", 2, "画像の取込に失敗しました。\n紙が詰まりました。", 1},
        FaultCase{"NoDocument", failingRead("SANE_STATUS_NO_DOCS"), "test:0", 2,
                  "画像の取込に失敗しました。\n原稿がセットされていません。", 1},
        FaultCase{"PageEndsShort", failingRead("SANE_STATUS_EOF"), "test:0", 2,
                  "画像の取込に失敗しました。\n原稿の読み取りが途中で終わりました。", 1},
        FaultCase{"SourceNoLongerListed", [] { SaneTestConfig::instance().useTestBackend(); }, "test:7", 2,
                  "画像の取込に失敗しました。\nスキャナが見つかりません。", 1},
        FaultCase{"NoScannerAtAll", [] { SaneTestConfig::instance().useNoBackend(); }, "", 2,
                  "画像の取込に失敗しました。\nスキャナが見つかりません。", 1},
        FaultCase{"CancelledAtTheDevice", failingRead("SANE_STATUS_CANCELLED"), "test:0", 1, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanningTest, AResolutionTheDeviceDidNotReportIsTakenFromThePage)
{
    // 200 dpi is stored in the image as 7874 dots per metre, which is 199.9996 dpi. The routine
    // must round on the way back, as cutting the fraction off would give 199.
    ScanResult scanned = page({120, 170}, 200);
    scanned.dpiX = 0;
    scanned.dpiY = 0;
    runner->answers << scanned;
    ScanImage(*session);
    EXPECT_EQ(session->scanning.dpiX, 200);
    EXPECT_EQ(session->scanning.dpiY, 200);
    const auto stored = image::loadImage(store());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->dpi, image::Dpi(200));
}
