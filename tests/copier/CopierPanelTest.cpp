// The copier panel: its layout and captions, the counter and its arrows, the glass, and what the
// big round buttons do (scan, print, 原稿設定, 終了).
#include "common/SaneTestConfig.h"
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"

#include "copier/CopierArtwork.h"
#include "copier/CopierControls.h"
#include "copier/CopierPanel.h"
#include "copier/CopyCounter.h"
#include "copier/GlassText.h"
#include "document/Printing.h"
#include "document/Scanning.h"
#include "formimage/FormImageState.h"
#include "formtools/FormScaleDialog.h"
#include "platform/ButtonLook.h"
#include "platform/image/ImageSave.h"
#include "platform/scan/Scanner.h"

#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tw;
using namespace tw::copier;
using tw::test::SaneTestConfig;

namespace {

// Where the up arrow rests on the panel. The tests that hold it down check that it leaves this
// place while pressed and comes back to it.
constexpr QPoint kUpAt(102, 186);

// Counts the pixels in a band of light greens, with limits on all three channels: white fails on
// red and blue, dark pixels fail on green. The area is clipped to the picture, so a rectangle
// reaching past the edge is allowed.
int greenPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) > 180 && qRed(p) > 100 && qBlue(p) > 60 && qRed(p) < 200 && qBlue(p) < 170)
                ++n;
        }
    return n;
}

// Counts nearly white pixels. The area is not clipped here, so it must lie wholly inside the
// image.
int whitePixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 235)
                ++n;
    return n;
}

} // namespace

TEST(CopyCounter, TheCellsShowBlanksBeforeTheFirstDigit)
{
    struct Case {
        int count;
        std::array<int, 3> cells;
    };
    const int blank = kBlankCell;
    // Only zeros before the first digit turn blank: 40 gives blank, 4, 0, while 105 keeps the 0 in
    // its middle.
    for (const Case& c : {Case{7, {blank, blank, 7}}, Case{10, {blank, 1, 0}}, Case{100, {1, 0, 0}},
                          Case{105, {1, 0, 5}}, Case{1, {blank, blank, 1}}, Case{999, {9, 9, 9}},
                          Case{40, {blank, 4, 0}}}) {
        EXPECT_EQ(counterCells(c.count), c.cells) << c.count;
    }
}

TEST(CopyCounter, AStepKeepsTheCountWithin1And999)
{
    // The count stops at either end and does not wrap round: 999 and one more stays 999. A number
    // coming from the printer is brought into the same range, so 0 becomes 1 and 5000 becomes 999.
    EXPECT_EQ(steppedCopyCount(1, -1), 1);
    EXPECT_EQ(steppedCopyCount(999, +1), 999);
    EXPECT_EQ(steppedCopyCount(41, +1), 42);
    EXPECT_EQ(copyCountFromCopies(0), 1);
    EXPECT_EQ(copyCountFromCopies(5000), 999);
}

TEST(GlassText, TheShiftReadsWhichWayAndHowFar)
{
    // The sign picks the word and the number is written without it, so -1.5 reads 左へ1.5mm. Zero
    // counts as positive and reads 右へ or 下へ.
    EXPECT_EQ(shiftLine(-1.5, 2), QStringLiteral("【 移動 】   左へ1.5mm   下へ2mm"));
    EXPECT_EQ(shiftLine(0, -0.5), QStringLiteral("【 移動 】   右へ0mm   上へ0.5mm"));
    EXPECT_EQ(shiftLine(12.5, 0), QStringLiteral("【 移動 】   右へ12.5mm   下へ0mm"));
    EXPECT_EQ(magnificationLine(150), QStringLiteral("【拡大率】   150  %"));
}

TEST(GlassText, ASizeIsItsPointsOnA96DpiScreenAndScalesWithTheTwipsPerPixel)
{
    // At 15 twips per pixel, which is 96 dpi, the size stays as it is. Otherwise it is multiplied
    // by the twips per pixel, divided by 15 and cut to a whole number: 10 at 8 gives 5.3, so 5.
    EXPECT_EQ(glassPointSize(10, 15), 10);
    EXPECT_EQ(glassPointSize(18, 15), 18);
    EXPECT_EQ(glassPointSize(12, 12), 9); // 9.6: the whole part
    EXPECT_EQ(glassPointSize(10, 8), 5);
}

TEST(GlassText, TheDisplayWritesItsLinesAtTheirPlaces)
{
    GlassValues v;
    v.scannerName = QStringLiteral("test:1");
    v.printerName = QStringLiteral("Office");
    v.magnification = 120;
    v.shiftXmm = -1.5;
    v.shiftYmm = 2;
    const QList<GlassLine> lines = glassLines(v);
    // The loop below uses the same index for both lists, so a wrong number of lines has to stop
    // the test here.
    ASSERT_EQ(lines.size(), 6);
    const QList<std::tuple<QPoint, int, QString>> expected{
        {{10, 8}, 10, "スキャナ"}, {{18, 22}, 12, "test:1"}, {{10, 41}, 10, "プリンタ"},
        {{18, 53}, 12, "Office"}, {{10, 80}, 10, "【拡大率】   120  %"}, {{10, 98}, 10, "【 移動 】   左へ1.5mm   下へ2mm"}};
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].topLeft, std::get<0>(expected[i]));
        EXPECT_EQ(lines[i].size, std::get<1>(expected[i]));
        EXPECT_EQ(lines[i].text, std::get<2>(expected[i]));
    }
    const QList<GlassLine> notice = adjustingLines();
    ASSERT_EQ(notice.size(), 2);
    EXPECT_EQ(notice[0].text, QStringLiteral("調整中･･･"));
    EXPECT_EQ(notice[0].size, 18);
    EXPECT_EQ(notice[1].text, QStringLiteral("設定を完了してください。"));
    EXPECT_EQ(notice[1].topLeft, QPoint(30, 80));
}

TEST(CopierArtwork, EveryDigitHasItsOwnPictureAndTheBlankIsNoDigit)
{
    QList<QImage> pictures;
    // Starts at -1 to take in the blank. Each picture is compared with all those before it, so
    // every pair among the eleven is checked once.
    for (int d = -1; d <= 9; ++d) {
        const QImage p = digitPicture(d);
        EXPECT_EQ(p.size(), kDigitSize);
        for (const QImage& other : pictures)
            EXPECT_NE(p, other) << d;
        pictures << p;
    }
}

// Gives each test a session that scans from SANE's test backend and prints through a fake driver
// with one printer, "Office". The panel is not made in SetUp(): a test first puts its values into
// the session and then calls makePanel(), because the panel takes over what it finds there.
class CopierPanelTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SaneTestConfig::instance().useTestBackend();
        auto fake = std::make_unique<tw::test::FakePrinterDriver>();
        // The plain pointer is taken before the driver is moved into the session, as `fake` is
        // null afterwards. It does not own the driver, so do not use it once a test has installed
        // another one.
        driver = fake.get();
        driver->add(QStringLiteral("Office"), tw::test::measuredPrinter(tw::test::a4At300Dpi(), "2F"));
        driver->defaultName = QStringLiteral("Office");
        document::installPrinterDriver(*session, std::move(fake));
        // Comes after the driver is filled and installed, so that the setup finds "Office". The
        // session's paper is then taken from that setup.
        document::startPrinting(*session);
        session->paper = session->printing->setup.geometry();
    }

    void makePanel(int copies = 1)
    {
        // Must come before the panel is built, since its counter starts from the printer's copies.
        session->printing->setup.setCopies(copies);
        panel = std::make_unique<CopierPanel>(*session);
        // The session reaches the glass through these two hooks. They look up `panel` when called,
        // so they must not run once it is gone.
        session->hooks.showCopierDisplay = [this] { panel->ShowSP(); };
        session->hooks.showCopierAdjusting = [this] { panel->ShowSP_ajust(); };
        panel->show();
        // Lets the events caused by show() run, so that a test starts with the panel laid out and
        // painted.
        QCoreApplication::processEvents();
    }

    int dmCopies() const { return session->printing->setup.record().dmCopies; }
    QPoint faceCentre() const { return kButtonFace.center(); }

    // Puts a small picture of one colour where the session keeps its form image and marks it as
    // present. Called before makePanel() by the tests that need a page to adjust, replace or
    // print.
    void showSavedForm()
    {
        QImage form(40, 56, QImage::Format_RGB32);
        form.fill(qRgb(10, 120, 200));
        const QString store = formimage::storeFilePath(session->tempFolder);
        ASSERT_TRUE(image::saveBmp(store, form, 96));
        session->formImage.path = store;
        session->formImage.present = true;
    }

    tw::test::FakePrinterDriver* driver = nullptr;
    std::unique_ptr<CopierPanel> panel;
};

TEST_F(CopierPanelTest, TheControlsLieWhereTheTableSaysWithTheirNames)
{
    makePanel();
    EXPECT_EQ(panel->size(), QSize(466, 375));
    EXPECT_EQ(panel->objectName(), QStringLiteral("picSimple"));
    struct Place {
        QWidget* control;
        QRect geometry;
        const char* name;
        const char* spoken;
    };
    // Positions are relative to the panel. The object names and the spoken names are both pinned,
    // so a change to either must be made here too.
    for (const Place& p : {Place{panel->glass(), {70, 38, 322, 122}, "picGlass", "表示窓"},
                           Place{panel->colourButton(), {178, 168, 68, 68}, "cmdColor", "カラー"},
                           Place{panel->greyButton(), {178, 238, 68, 68}, "cmdGray", "モノクロ"},
                           Place{panel->printButton(), {320, 168, 68, 68}, "cmdStop", "プリント"},
                           Place{panel->exitButton(), {320, 238, 68, 68}, "cmdOwari2", "終了"},
                           Place{panel->adjustButton(), {249, 203, 68, 68}, "cmdAjust", "原稿設定"},
                           Place{panel->upArrow(), {102, 186, 30, 30}, "picUp", "コピー数を増やす"},
                           Place{panel->counter(), {92, 217, 49, 31}, "Denkoh", "コピー数"},
                           Place{panel->downArrow(), {102, 249, 30, 30}, "picDown", "コピー数を減らす"}}) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control->geometry(), p.geometry);
        EXPECT_EQ(p.control->objectName(), QString::fromLatin1(p.name));
        EXPECT_EQ(p.control->accessibleName(), QString::fromUtf8(p.spoken));
    }
    // The captions in white on the panel, each at its place.
    for (const QPoint at : {QPoint(189, 227), QPoint(324, 227), QPoint(257, 266), QPoint(85, 300), QPoint(183, 300),
                            QPoint(338, 300)})
        EXPECT_GT(whitePixels(panel->panelImage(), QRect(at, QSize(26, 14))), 8) << at.x() << "," << at.y();
    // The counter-check: a patch without a caption has no white pixels at all, so the counts above
    // come from lettering and not from the background.
    EXPECT_EQ(whitePixels(panel->panelImage(), QRect(20, 330, 40, 14)), 0) << "no caption there";
}

TEST_F(CopierPanelTest, TheBigButtonsShowAndReactOnlyWithinTheirEllipse)
{
    makePanel();
    QSignalSpy exit(panel.get(), &CopierPanel::exitRequested);
    for (RoundButton* b : {panel->colourButton(), panel->exitButton()}) {
        // The buttons are 68 pixels square. Points two pixels in from opposite corners lie outside
        // the ellipse, while the centre of the face lies inside.
        EXPECT_FALSE(b->mask().contains(QPoint(2, 2)));
        EXPECT_FALSE(b->mask().contains(QPoint(65, 65)));
        EXPECT_TRUE(b->mask().contains(faceCentre()));
    }
    // The point is within the button's rectangle but off its face, so it must not count as a
    // click.
    QTest::mouseClick(panel->exitButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(exit.count(), 0) << "a corner outside the face";
    QTest::mouseClick(panel->exitButton(), Qt::LeftButton, {}, faceCentre());
    EXPECT_EQ(exit.count(), 1) << "終了 asks the main window to close";
}

TEST_F(CopierPanelTest, TheCounterShowsTheDigitPicturesOfCopyCount)
{
    makePanel();
    for (int count : {7, 10, 100, 105}) {
        SCOPED_TRACE(count);
        session->printing->setup.setCopies(count);
        // Changing the setup does not by itself alter the counter here; the panel is told to read
        // the copies again.
        panel->takePrinterCopies();
        EXPECT_EQ(panel->copyCount(), count);
        const QImage shown = panel->counter()->picture();
        ASSERT_EQ(shown.size(), kCounterSize);
        const std::array<int, 3> cells = counterCells(count);
        for (int i = 0; i < 3; ++i) {
            // The cells stand 15 pixels apart, at 0, 15 and 30. Both pictures are brought to one
            // format first, because QImage treats images of different formats as unequal.
            const QImage cell = shown.copy(QRect(QPoint(i * 15, 0), kDigitSize)).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(cell, digitPicture(cells[size_t(i)]).convertToFormat(QImage::Format_RGB32)) << "cell " << i;
        }
        EXPECT_EQ(panel->counter()->accessibleDescription(), QString::number(count));
    }
}

TEST_F(CopierPanelTest, AClickOnAnArrowStepsOnceAndTheCountGoesToThePrinter)
{
    makePanel(5);
    EXPECT_EQ(panel->copyCount(), 5) << "CopyCount starts as the printer's copies";
    // Press and release follow at once, before the arrow can begin to repeat, so a click is a
    // single step. The count goes 5, 6, 5, 4, and the printer's record follows.
    QTest::mouseClick(panel->upArrow(), Qt::LeftButton);
    EXPECT_EQ(panel->copyCount(), 6);
    EXPECT_EQ(dmCopies(), 6);
    QTest::mouseClick(panel->downArrow(), Qt::LeftButton);
    QTest::mouseClick(panel->downArrow(), Qt::LeftButton);
    EXPECT_EQ(panel->copyCount(), 4);
    EXPECT_EQ(dmCopies(), 4);
    EXPECT_EQ(counterCells(4), (std::array<int, 3>{kBlankCell, kBlankCell, 4}));
}

TEST_F(CopierPanelTest, DownAtOneKeepsOne)
{
    makePanel(1);
    QTest::mouseClick(panel->downArrow(), Qt::LeftButton);
    EXPECT_EQ(panel->copyCount(), 1);
    EXPECT_EQ(dmCopies(), 1);
}

TEST_F(CopierPanelTest, HoldingUpFrom995StopsAt999AndTheArrowLooksPressedMeanwhile)
{
    makePanel(995);
    QTest::mousePress(panel->upArrow(), Qt::LeftButton);
    // The pressed look is shared by the program's buttons and belongs to one at a time; here it
    // must be this arrow's. The arrow also moves one pixel right and down while held.
    EXPECT_EQ(platform::pressedButtonLook(), panel->upArrow());
    EXPECT_EQ(panel->upArrow()->pos(), kUpAt + QPoint(1, 1));
    QTest::qWait(1300); // six ticks of tmUp
    // Four steps are enough to get from 995 to 999, so the later ticks have to leave the count
    // alone.
    EXPECT_EQ(panel->copyCount(), 999);
    EXPECT_EQ(dmCopies(), 995) << "the printer takes the count when the arrow is let go";
    QTest::mouseRelease(panel->upArrow(), Qt::LeftButton);
    // The release is a click as well and would add one more step, but the limit holds for it too.
    EXPECT_EQ(panel->copyCount(), 999);
    EXPECT_EQ(dmCopies(), 999);
    EXPECT_EQ(platform::pressedButtonLook(), nullptr);
    EXPECT_EQ(panel->upArrow()->pos(), kUpAt);
}

TEST_F(CopierPanelTest, HoldingAnArrowStepsSeveralTimesAndThePrinterGetsTheValueAfterTheLastStep)
{
    makePanel(500);
    QTest::mousePress(panel->downArrow(), Qt::LeftButton);
    QTest::qWait(1100);
    const int held = panel->copyCount();
    // Only an upper bound, since the number of ticks in 1100 ms depends on how busy the machine
    // is. The exact value is kept in `held` for the checks after the release.
    EXPECT_LE(held, 500 - 3) << "several steps in about a second";
    QTest::mouseRelease(panel->downArrow(), Qt::LeftButton);
    // Released over the arrow, so a click follows: had the count reached 496, it would end at 495,
    // and the printer would get 495.
    EXPECT_EQ(panel->copyCount(), held - 1) << "the click after the release steps once more";
    EXPECT_EQ(dmCopies(), held - 1);
}

// A release off the arrow is no click: no last step, but the printer still takes what the counter shows.
TEST_F(CopierPanelTest, AReleaseOffTheArrowStillGivesThePrinterTheCount)
{
    makePanel(10);
    QTest::mousePress(panel->upArrow(), Qt::LeftButton);
    QTest::qWait(650);
    const int held = panel->copyCount();
    // At least two steps from 10 within 650 ms, so the arrow was repeating when it was let go.
    EXPECT_GE(held, 12);
    // The point lies left of and below the arrow, which is 30 pixels square.
    QTest::mouseRelease(panel->upArrow(), Qt::LeftButton, {}, QPoint(-40, 60));
    EXPECT_EQ(panel->copyCount(), held);
    EXPECT_EQ(dmCopies(), held);
    // The pressed look and the shift by one pixel must be undone here too, although no click came.
    EXPECT_EQ(platform::pressedButtonLook(), nullptr);
    EXPECT_EQ(panel->upArrow()->pos(), kUpAt);
}

TEST_F(CopierPanelTest, TheGlassShowsTheValuesOrTheAdjustNotice)
{
    // Set before the panel is made, so that its first drawing of the glass already shows them.
    session->options.scanner.scannerName = QStringLiteral("test:1");
    session->formImage.magnification = 120;
    session->formImage.shiftXmm = -1.5;
    session->formImage.shiftYmm = 2;
    makePanel();
    // The description holds the same lines as the picture, joined by line breaks, so the wording
    // is checked here and the pixels below only show that something was drawn at each place.
    EXPECT_EQ(panel->glass()->accessibleDescription(),
              QStringLiteral("スキャナ\ntest:1\nプリンタ\nOffice\n【拡大率】   120  %\n【 移動 】   左へ1.5mm   下へ2mm"));
    const QImage values = panel->glass()->picture();
    EXPECT_GT(greenPixels(values, {18, 22, 80, 16}), 10) << "the scanner's name";
    EXPECT_GT(greenPixels(values, {10, 98, 300, 14}), 10) << "the shift";
    EXPECT_EQ(greenPixels(values, {200, 22, 100, 14}), 0) << "nothing right of the short names";

    panel->ShowSP_ajust();
    const QImage notice = panel->glass()->picture();
    EXPECT_EQ(panel->glass()->accessibleDescription(), QStringLiteral("調整中･･･\n設定を完了してください。"));
    EXPECT_GT(greenPixels(notice, {10, 8, 150, 28}), 40) << "調整中 in the large size";
    // The shift stood in this strip before. No green left there shows that the old lines were
    // wiped before the notice was drawn.
    EXPECT_EQ(greenPixels(notice, {10, 98, 300, 20}), 0) << "cleared first";
    EXPECT_GT(greenPixels(notice, {30, 80, 200, 16}), 10);
}

TEST_F(CopierPanelTest, AdjustWithoutAFormImageDoesNothing)
{
    makePanel();
    int opened = 0;
    // Called whenever the program would open a modal dialog. It counts the call and answers at
    // once, so an unexpected dialog makes the test fail and not hang.
    prompts.modalHandler = [&](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(panel->adjustButton(), Qt::LeftButton, {}, faceCentre());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(panel->adjustButton()->isEnabled());
}

TEST_F(CopierPanelTest, AdjustOpensTheScaleDialogUnderThePanelWithTheNoticeOnTheGlass)
{
    showSavedForm();
    makePanel();
    QPoint dialogAt;
    QString glassMeanwhile;
    // Runs in place of the dialog's own modal loop, while the click on 原稿設定 is still being
    // handled. That is the only moment to see where the dialog stands and what the glass says.
    prompts.modalHandler = [&](QDialog& d) {
        auto* dialog = qobject_cast<formtools::FormScaleDialog*>(&d);
        // Any other dialog is turned down. The text of the glass then stays empty and the
        // comparison below fails.
        if (!dialog)
            return int(QDialog::Rejected);
        dialogAt = dialog->pos();
        glassMeanwhile = panel->glass()->accessibleDescription();
        session->formImage.shiftXmm = 3.5; // as if an arrow had moved it, then OK
        dialog->okButton()->click();
        return dialog->result();
    };
    QTest::mouseClick(panel->adjustButton(), Qt::LeftButton, {}, faceCentre());
    // The dialog's top left corner meets the bottom left corner of the panel, in screen
    // coordinates.
    EXPECT_EQ(dialogAt, panel->mapToGlobal(QPoint(0, panel->height())));
    EXPECT_EQ(glassMeanwhile, QStringLiteral("調整中･･･\n設定を完了してください。"));
    // The shift became 3.5 only while the dialog was open, so finding it on the glass proves a
    // redraw after OK.
    EXPECT_TRUE(panel->glass()->accessibleDescription().endsWith(QStringLiteral("右へ3.5mm   下へ0mm")))
        << "OK redraws the glass";
}

TEST_F(CopierPanelTest, ColourScansThePageIntoTheFormImageWithoutAsking)
{
    showSavedForm();
    session->formImage.dirty = true; // unsaved: the copier replaces it all the same
    makePanel();
    QSignalSpy changed(panel.get(), &CopierPanel::pageChanged);
    // This is a real scan through the test backend, and the click returns only when it is over, so
    // the results can be read straight away.
    QTest::mouseClick(panel->colourButton(), Qt::LeftButton, {}, faceCentre());

    // No message at all, neither a question about the unsaved page nor a scan error.
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(session->pixType, 2);
    EXPECT_TRUE(session->options.scanner.extended);
    EXPECT_EQ(session->scanning.record.int16At(formimage::ScanRecord::Kind), 2) << "the copier's scan";
    EXPECT_EQ(session->scanning.dpiX, 600);
    EXPECT_TRUE(session->formImage.present);
    // The new page is unsaved in its turn, so the mark is still set after the scan.
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(CopierPanelTest, GreySetsThePixelTypeOneAt600Dpi)
{
    makePanel();
    // Starts from the value for colour, so that the 1 found below can only come from the click.
    session->pixType = 2;
    // The page itself is not needed here: the scan is answered without the scanner.
    struct Refusing : document::ScanRunner {
        scan::ScanRequest asked;
        scan::ScanResult run(const scan::ScanRequest& request) override
        {
            // Keeps the request for the checks below, then answers as if the user had cancelled,
            // which ends the scan without a page.
            asked = request;
            scan::ScanResult r;
            r.status = scan::ScanStatus::Cancelled;
            return r;
        }
    };
    // Shared with the session, so the test can still read `asked` after the scan.
    auto runner = std::make_shared<Refusing>();
    session->scanning.runner = runner;
    QTest::mouseClick(panel->greyButton(), Qt::LeftButton, {}, faceCentre());
    EXPECT_EQ(session->pixType, 1);
    // Mode and resolution are read from the request itself, so they are what the scanner would
    // have been asked for.
    EXPECT_TRUE(session->options.scanner.extended);
    EXPECT_EQ(runner->asked.mode, scan::ScanColourMode::Grey);
    EXPECT_EQ(runner->asked.dpi, 600);
}

TEST_F(CopierPanelTest, PrintSendsThePageWithItsFormImageInTheCountedCopies)
{
    showSavedForm();
    makePanel(1);
    // Two clicks up from 1 make the 3 copies that the printer must be given below.
    QTest::mouseClick(panel->upArrow(), Qt::LeftButton);
    QTest::mouseClick(panel->upArrow(), Qt::LeftButton);
    ASSERT_EQ(panel->copyCount(), 3);
    QStringList printedOn;
    int copies = 0;
    const QString pdf = env.path() + QStringLiteral("/copies.pdf");
    // Stands in for the making of the printer: notes the name asked for, builds a printer from the
    // record it is handed and sends its output to a PDF file, so nothing reaches a real queue.
    session->printing->makePrinter = [&](const QString& name, const print::PrinterSettingsRecord& record) {
        printedOn << name;
        auto printer = document::makeSystemPrinter(QString(), record);
        // Read before the output is switched to PDF, so it is the number the record brought along.
        copies = printer->copyCount();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    };
    QTest::mouseClick(panel->printButton(), Qt::LeftButton, {}, faceCentre());
    EXPECT_TRUE(prompts.messages().isEmpty());
    // One entry means that one printer was made for the whole job; the three copies are left to
    // its copy count and not sent as three jobs.
    EXPECT_EQ(printedOn, QStringList{QStringLiteral("Office")});
    EXPECT_EQ(copies, 3);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The job's input must include the form image, as a PDF that is not empty does not prove that
    // the scanned page was in it.
    EXPECT_TRUE(document::printJobInput(*session).IncludeFormImage);
}

TEST_F(CopierPanelTest, PrintWithoutAnyPrinterSaysSo)
{
    auto none = std::make_unique<tw::test::FakePrinterDriver>();
    // Takes the place of the driver from SetUp() and knows no printer. startPrinting() is called
    // again so that the setup no longer rests on "Office".
    document::installPrinterDriver(*session, std::move(none));
    document::startPrinting(*session);
    makePanel();
    QTest::mouseClick(panel->printButton(), Qt::LeftButton, {}, faceCentre());
    // Exactly one message. The assertion also guards the call of first() below, which needs a list
    // that is not empty.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("プリンタがありません。"));
}
