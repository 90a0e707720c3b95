// The scanner's windows: the progress window that runs a scan off the window thread (and its 中止),
// and the source chooser over the real list of SANE's test backend.
#include "common/SaneTestConfig.h"
#include "document/SessionFixture.h"

#include "document/Scanning.h"
#include "document/ToolState.h"
#include "formimage/FormImageState.h"
#include "platform/image/ImageSave.h"
#include "platform/scan/Scanner.h"
#include "scanning/ProgressScanRunner.h"
#include "scanning/ScanProgressDialog.h"
#include "scanning/ScanSourceChooser.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace tw;
using namespace tw::scanning;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;

namespace {

// Runs the scan progress window and the source chooser without a user, mostly against SANE's test
// backend. The session's routines open their dialogs through prompts, where a test puts in a
// modalHandler that picks out the expected dialog with qobject_cast, clicks its buttons or runs
// it, and returns its result. Afterwards the tests look at what the session kept: options, form
// image, files and messages. The backend has to be chosen through SaneTestConfig before a scan or
// a source list is asked for.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The backend sends 16 KB every 200 ms at 50 dpi: a page of about three seconds, stopped safely in
// the middle (its sender sleeps between small writes).
SaneTestBackend slowBackend()
{
    SaneTestBackend slow;
    slow.readDelay = true;
    slow.readDelayMicroseconds = 200000;
    return slow;
}

// The routine's own request, read at 50 dpi.
scan::ScanResult scanAt50Dpi(const scan::ScanRequest& request, scan::ScanControl* control)
{
    // The request is const, so a copy takes the lower resolution. The control is handed on
    // unchanged, as it is the way a stop reaches the running scan.
    scan::ScanRequest slow = request;
    slow.dpi = 50;
    return scan::scanPage(slow, control);
}

} // namespace

TEST(ScanProgressDialog, TheBarCountsTheBytesAndOnlyMovesWhileTheHeightIsUnknown)
{
    ScanProgressDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("スキャン"));
    EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("原稿を読み取っています…"));
    EXPECT_EQ(dialog.stopButton()->text(), QStringLiteral("中止"));
    EXPECT_EQ(dialog.stopButton()->accessibleName(), QStringLiteral("中止"));

    dialog.showProgress(250, 1000);
    EXPECT_EQ(dialog.bar()->maximum(), ScanProgressDialog::kBarSteps);
    EXPECT_EQ(dialog.bar()->value(), 250);
    // The bar counts in steps, not bytes: 3 of 4 parts give 750. Scaling in 32 bits would overflow
    // here.
    dialog.showProgress(qint64(3) << 40, qint64(4) << 40); // pages far beyond 32 bits of bytes
    EXPECT_EQ(dialog.bar()->value(), 750);
    // A total of -1 means unknown. Qt shows a busy bar when minimum and maximum are both 0, and
    // the next known total has to bring the range back.
    dialog.showProgress(5000, -1);
    EXPECT_EQ(dialog.bar()->minimum(), 0);
    EXPECT_EQ(dialog.bar()->maximum(), 0) << "the moving bar";
    dialog.showProgress(10, 20);
    EXPECT_EQ(dialog.bar()->value(), 500);
}

TEST(ScanProgressDialog, StopAndTheCloseBoxAskOnceAndTheWindowWaitsForTheEnd)
{
    ScanProgressDialog dialog;
    QSignalSpy asked(&dialog, &ScanProgressDialog::stopAsked);
    dialog.show();
    dialog.stopButton()->click();
    // Close and reject must not hide the window while the scan still runs. After the first request
    // they add no second signal either.
    dialog.close(); // the close box
    dialog.reject(); // Esc
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(dialog.isVisible()) << "the window closes when the scan has ended";
    EXPECT_FALSE(dialog.stopButton()->isEnabled());
}

class ProgressRunnerTest : public SessionFixture {
protected:
    void SetUp() override { SaneTestConfig::instance().useTestBackend(); }

    void showSavedForm()
    {
        // Puts a form in place both as a stored file and in the session's state, so a test can
        // later compare the file's bytes.
        QImage form(40, 56, QImage::Format_RGB32);
        form.fill(qRgb(10, 120, 200));
        const QString store = formimage::storeFilePath(session->tempFolder);
        ASSERT_TRUE(image::saveBmp(store, form, 96));
        session->formImage.path = store;
        session->formImage.present = true;
    }

    int modalRuns = 0;
};

TEST_F(ProgressRunnerTest, TheProgressWindowShowsTheScanAndClosesWhenThePageIsIn)
{
    // Shared, because the session holds the runner while the test goes on asking it whether it is
    // running.
    auto runner = std::make_shared<ProgressScanRunner>(prompts, nullptr);
    session->scanning.runner = runner;
    int highest = 0;
    bool sawWindow = false;
    // The handler captures locals by reference, so it is good only within this test. Any other
    // dialog is rejected and not counted.
    prompts.modalHandler = [&](QDialog& d) {
        auto* dialog = qobject_cast<ScanProgressDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        ++modalRuns;
        // Connected before exec() starts the dialog's event loop, so that the changes made while
        // it runs are seen.
        QObject::connect(dialog->bar(), &QProgressBar::valueChanged, [&](int v) { highest = std::max(highest, v); });
        sawWindow = true;
        // The scan has already been started when the window is handed over to be shown.
        EXPECT_TRUE(runner->isRunning());
        return dialog->exec();
    };

    document::ScanImage(*session);

    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(highest, ScanProgressDialog::kBarSteps);
    EXPECT_FALSE(runner->isRunning());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(session->formImage.present);
    // This runner uses its default scan function, so the resolution is not lowered to 50 as in the
    // tests that stop a scan.
    EXPECT_EQ(session->scanning.dpiX, 300);
}

TEST_F(ProgressRunnerTest, StopInTheMiddleOfAScanChangesNothingAndTellsNothing)
{
    SaneTestConfig::instance().useTestBackend(slowBackend());
    auto runner = std::make_shared<ProgressScanRunner>(prompts, nullptr, &scanAt50Dpi, std::chrono::seconds(15));
    session->scanning.runner = runner;
    prompts.modalHandler = [&](QDialog& d) {
        auto* dialog = qobject_cast<ScanProgressDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        ++modalRuns;
        // 中止 once the first bytes are in.
        QObject::connect(dialog->bar(), &QProgressBar::valueChanged, dialog, [dialog](int v) {
            if (v > 0)
                dialog->stopButton()->click();
        });
        return dialog->exec();
    };

    // Both modes must leave the form alone; they differ only in the aborted flag, which is set for
    // ScanPicture and stays false for 0.
    for (const qint16 mode : {qint16(0), document::Mode::ScanPicture}) {
        SCOPED_TRACE(mode);
        modalRuns = 0;
        showSavedForm();
        const QString store = formimage::storeFilePath(session->tempFolder);
        const QByteArray before = fileBytes(store);
        session->toolMode = mode;
        // Cleared in each round, so that the flag checked below comes from this scan.
        session->scanning.aborted = false;

        document::ScanImage(*session);

        EXPECT_EQ(modalRuns, 1) << "a cancel is no failure: no retry";
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_EQ(prompts.beeps(), 0);
        EXPECT_EQ(fileBytes(store), before);
        EXPECT_FALSE(session->formImage.dirty);
        // The part of the page already read must not stay behind as a scan file.
        EXPECT_FALSE(QFile::exists(document::scanFilePath(session->tempFolder)));
        EXPECT_EQ(session->scanning.aborted, mode == document::Mode::ScanPicture)
            << "a picture scan that was stopped brought no picture";
        EXPECT_FALSE(runner->isRunning());
    }
}

TEST_F(ProgressRunnerTest, AWindowThatIsNeverShownStopsTheScan)
{
    SaneTestConfig::instance().useTestBackend(slowBackend());
    ProgressScanRunner runner(prompts, nullptr, &scanAt50Dpi, std::chrono::seconds(15));
    // The scripted prompts answer a modal window at once, without running it.
    scan::ScanRequest request;
    // No modalHandler is set, so the window returns at once with the scan still under way. run()
    // then has to cancel it and wait for its end, which is why isRunning() is false afterwards.
    const scan::ScanResult result = runner.run(request);
    EXPECT_EQ(result.status, scan::ScanStatus::Cancelled);
    EXPECT_FALSE(runner.isRunning());
}

TEST(ScanSourceChooser, OffersTheDefaultAndTheCommaEndedSources)
{
    struct Case {
        QString list;
        QString defaultSource;
        QStringList sources;
    };
    // A source counts only when a comma follows it. "A,B,C," gives A as the default and offers B
    // and C; "A" has no comma and gives neither.
    for (const Case& c : {Case{"A,B,C,", "A", {"B", "C"}}, Case{"A", "", {}}}) {
        SCOPED_TRACE(c.list.toStdString());
        ScanSourceChooser chooser(scan::parseScanSourceList(c.list));
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("ソースの選択"));
        EXPECT_EQ(chooser.sourceBox()->currentText(), c.defaultSource);
        QStringList items;
        for (int i = 0; i < chooser.sourceBox()->count(); ++i)
            items << chooser.sourceBox()->itemText(i);
        EXPECT_EQ(items, c.sources);
        EXPECT_TRUE(chooser.sourceBox()->isEditable());
    }
}

class ChooseScannerTest : public SessionFixture {
protected:
    // The chooser runs; `user` plays the user's part in it.
    void choose(const std::function<void(ScanSourceChooser&)>& user)
    {
        // Refers to user by reference and so is valid only while choose() runs; each call puts in
        // a new one.
        prompts.modalHandler = [&](QDialog& d) {
            auto* chooser = qobject_cast<ScanSourceChooser*>(&d);
            if (!chooser)
                return int(QDialog::Rejected);
            ++opened;
            // Shown rather than executed, so no event loop blocks: the clicks made by user set the
            // result that is returned below.
            chooser->show();
            user(*chooser);
            return chooser->result();
        };
        session->hooks.showCopierDisplay = [this] { ++glassRedrawn; };
        ChooseScanner(*session, nullptr);
    }

    int opened = 0;
    int glassRedrawn = 0;
};

TEST_F(ChooseScannerTest, ListsTheTestBackendsSourcesAndStoresTheChosenOne)
{
    SaneTestConfig::instance().useTestBackend();
    // A stored name that is not in the list; the box must open on the default source instead.
    session->options.scanner.scannerName = QStringLiteral("old");
    QStringList offered;
    QString shown;
    choose([&](ScanSourceChooser& chooser) {
        shown = chooser.sourceBox()->currentText();
        for (int i = 0; i < chooser.sourceBox()->count(); ++i)
            offered << chooser.sourceBox()->itemText(i);
        chooser.sourceBox()->setCurrentIndex(1);
        chooser.chooseButton()->click();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, QStringLiteral("test:0")) << "the default source";
    EXPECT_EQ(offered, (QStringList{"test:0", "test:1"}));
    EXPECT_EQ(session->options.scanner.scannerName, QStringLiteral("test:1"));
    EXPECT_EQ(glassRedrawn, 1) << "the copier's glass shows the new source";
}

TEST_F(ChooseScannerTest, ATypedNameIsStoredWithoutItsBlanksAndCancelChangesNothing)
{
    SaneTestConfig::instance().useTestBackend();
    choose([](ScanSourceChooser& chooser) {
        // Blanks and tabs are cut at both ends only. The name need not be in the list, since the
        // box can be edited.
        chooser.sourceBox()->lineEdit()->setText(QStringLiteral("  net:host:test:1 \t"));
        chooser.chooseButton()->click();
    });
    EXPECT_EQ(session->options.scanner.scannerName, QStringLiteral("net:host:test:1"));

    choose([](ScanSourceChooser& chooser) {
        // Moves the box to test:0 before cancelling, so that storing it by mistake would show.
        chooser.sourceBox()->setCurrentIndex(0);
        chooser.cancelButton()->click();
    });
    EXPECT_EQ(session->options.scanner.scannerName, QStringLiteral("net:host:test:1"));
    // Counts both openings together: choosing redrew the glass once, cancelling added nothing.
    EXPECT_EQ(glassRedrawn, 1);
}

TEST_F(ChooseScannerTest, WithoutAnyScannerTheListIsEmpty)
{
    SaneTestConfig::instance().useNoBackend();
    // Values the chooser cannot give, so the checks fail if it was never opened.
    int items = -1;
    QString shown = QStringLiteral("?");
    choose([&](ScanSourceChooser& chooser) {
        items = chooser.sourceBox()->count();
        shown = chooser.sourceBox()->currentText();
        chooser.cancelButton()->click();
    });
    EXPECT_EQ(items, 0);
    EXPECT_TRUE(shown.isEmpty());
}
