// 原稿画像調整 on a session: the dialog driven the way a user would, with the hooks of the window
// counted and the store file checked; its 自動補正 on crooked, blank, scanned and vanished forms.
#include "common/SaneTestConfig.h"
#include "document/SessionFixture.h"

#include "formimage/SkewEstimate.h"
#include "formtools/FormAdjustDialog.h"
#include "formtools/FormToolCommands.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "platform/scan/Scanner.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace tw::formtools;

namespace {

// A file that cannot be opened gives an empty array. Tests take these bytes before and after a
// dialog to prove that the store was not rewritten.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mid grey with a black line, three pixels thick, a tenth down from the top.
QImage greyForm(int width, int height)
{
    // For 300 × 200 the line covers rows 20 to 22. The even grey makes tone changes easy to
    // compute, and the single line shows which way a turn goes.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(qRgb(150, 150, 150));
    for (int y = height / 10; y < height / 10 + 3; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

} // namespace

// Sets up a session whose form image is a file in the temporary folder and whose window hooks
// write their names into `events`. A test writes the store, calls run() with the user's actions,
// and then checks the file, the unsaved mark, the messages and the order of the events.
class FormAdjust : public SessionFixture {
protected:
    FormAdjust()
    {
        // The hooks only record that they were called. Comparing the whole list afterwards checks
        // the order and also that no other hook ran.
        session->hooks.closePalettes = [this] { events << "palettes"; };
        session->hooks.applyPageSetup = [this] { events << "pageSetup"; };
        session->hooks.showCopierDisplay = [this] { events << "ShowSP"; };
        session->hooks.showCopierAdjusting = [this] { events << "ShowSP_ajust"; };
        store = session->tempFolder + "Trawell.TMP";
        session->formImage.path = store;
        session->formImage.present = true;
    }

    // Stored at 200 dpi, the value that must survive a rewrite. The ASSERT sits in a helper, so a
    // failure leaves only this function and the test body goes on.
    void writeStore(const QImage& img) { ASSERT_TRUE(tw::image::saveBmp(store, img, 200)); }

    // Runs the command; the handler plays the user's part in the open dialog.
    void run(std::function<void(FormAdjustDialog&)> user, AdjustOrigin origin = AdjustOrigin::Menu)
    {
        // Stands in for the modal loop: the command hands its dialog here, and the returned value
        // is the dialog's outcome. `user` is captured by value, so the handler owns its copy. A
        // dialog of another type is rejected and not counted.
        prompts.modalHandler = [user, this](QDialog& d) {
            auto* dialog = qobject_cast<FormAdjustDialog*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            ++opened;
            // The dialog has to be shown, as some tests check isVisible() or grab the painted
            // preview.
            dialog->show();
            user(*dialog);
            // The result is whatever the user's part left: accepted after a successful OK,
            // rejected after Cancel or close().
            return dialog->result();
        };
        AdjustFormImage(*session, FormToolsWindow{}, origin);
    }

    QString store;
    QStringList events;
    // Counts the adjustment dialogs opened. A test whose dialog never opens would otherwise pass
    // without running the checks in its handler.
    int opened = 0;
};

TEST_F(FormAdjust, OpensAtZeroWithThePreviewSizedByOrientation)
{
    // Each size gets its own store file and its own dialog, which is why two openings are expected
    // at the end.
    for (const QSize size : {QSize(300, 200), QSize(200, 300)}) {
        SCOPED_TRACE(size.width());
        writeStore(greyForm(size.width(), size.height()));
        run([&](FormAdjustDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("原稿画像調整"));
            EXPECT_EQ(dialog.brightnessSlider()->value(), 0);
            EXPECT_EQ(dialog.contrastSlider()->value(), 0);
            EXPECT_EQ(dialog.adjustment().skewAngle(), 0);
            EXPECT_TRUE(dialog.gridOffButton()->isChecked());
            EXPECT_FALSE(dialog.previewBox()->gridShown());
            const QSize expected = size.width() > size.height() ? QSize(545, 397) : QSize(397, 545);
            EXPECT_EQ(dialog.previewBox()->size(), expected);
            EXPECT_EQ(dialog.adjustment().previewPixels().width, expected.width());
            EXPECT_EQ(dialog.adjustment().previewPixels().height, expected.height());
            for (QSlider* slider : {dialog.brightnessSlider(), dialog.contrastSlider()}) {
                EXPECT_EQ(slider->minimum(), -100);
                EXPECT_EQ(slider->maximum(), 100);
                EXPECT_EQ(slider->tickInterval(), 50);
                EXPECT_EQ(slider->singleStep(), 1);
                EXPECT_EQ(slider->pageStep(), 10);
            }
            EXPECT_EQ(dialog.brightnessSlider()->accessibleName(), QStringLiteral("ブライトネス"));
            EXPECT_EQ(dialog.contrastSlider()->accessibleName(), QStringLiteral("コントラスト"));
            // The buttons keep to the left edges the layout gives, in pixels of 15 twips.
            const AdjustLayout layout = adjustLayout(size.width() > size.height());
            // OK and Cancel are placed by rounding, the turn button by whole division, and the two
            // can differ by a pixel: a left edge of 100 twips would give 7 the first way and 6 the
            // second.
            EXPECT_EQ(dialog.okButton()->x(), qRound(layout.okLeft / 15.0));
            EXPECT_EQ(dialog.cancelButton()->x(), qRound(layout.okLeft / 15.0));
            EXPECT_EQ(dialog.rightTurnButton()->x(), layout.rightTurnLeft / 15);
            dialog.cancelButton()->click();
        });
    }
    EXPECT_EQ(opened, 2);
}

TEST_F(FormAdjust, SlidersRecomputeThePreviewFromTheUnchangedPreviewPixels)
{
    writeStore(greyForm(300, 200));
    run([](FormAdjustDialog& dialog) {
        // A copy, taken before any slider moves, to compare with the preview pixels at the end.
        const std::vector<quint32> original = dialog.adjustment().previewPixels().pixels;
        // A point well below the black line, which lies about a tenth down the 397-pixel preview,
        // so it shows plain grey.
        const QPoint grey(300, 300);
        EXPECT_EQ(qGreen(dialog.previewBox()->image().pixel(grey)), 150);
        dialog.brightnessSlider()->setValue(40);
        EXPECT_EQ(qGreen(dialog.previewBox()->image().pixel(grey)), 190);
        dialog.contrastSlider()->setValue(-100);
        // Contrast −100 takes the original 150 to 170, then brightness adds its 40. Both start
        // from the stored pixels, not from the 190 on screen.
        EXPECT_EQ(qGreen(dialog.previewBox()->image().pixel(grey)), 210); // 170 + 40
        // Keys step the slider by 1 and by 10.
        dialog.brightnessSlider()->setFocus();
        QTest::keyClick(dialog.brightnessSlider(), Qt::Key_Right);
        EXPECT_EQ(dialog.brightnessSlider()->value(), 41);
        QTest::keyClick(dialog.brightnessSlider(), Qt::Key_PageUp);
        EXPECT_EQ(dialog.brightnessSlider()->value(), 51);
        EXPECT_EQ(dialog.adjustment().brightness(), 51);
        EXPECT_EQ(dialog.adjustment().contrast(), -100);
        dialog.brightnessSlider()->setValue(0);
        dialog.contrastSlider()->setValue(0);
        // Back at zero the grey is 150 exactly. If each change were applied to the picture shown
        // before, rounding and clipping would add up and this would drift.
        EXPECT_EQ(qGreen(dialog.previewBox()->image().pixel(grey)), 150);
        EXPECT_EQ(dialog.adjustment().previewPixels().pixels, original);
        dialog.cancelButton()->click();
    });
}

TEST_F(FormAdjust, TurnButtonsStepAQuarterDegreeAndTurnThePreview)
{
    writeStore(greyForm(300, 200));
    run([](FormAdjustDialog& dialog) {
        const QImage unturned = dialog.previewBox()->image();
        // Four left clicks of 25 make 100 hundredths, one full degree, which tilts the line enough
        // to measure.
        for (int i = 0; i < 4; ++i)
            dialog.leftTurnButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), 100);
        const QImage turned = dialog.previewBox()->image();
        EXPECT_EQ(turned.size(), unturned.size());
        EXPECT_NE(turned, unturned);
        // The black line a tenth down tilts: it rises towards the right.
        auto lineY = [](const QImage& img, int x) {
            // Finds the topmost dark pixel in a column, or −1 if there is none. The limit of 80
            // lies between the black line and the grey of 150 and leaves room for pixels blended
            // by the turn.
            for (int y = 0; y < img.height(); ++y)
                if (qGreen(img.pixel(x, y)) < 80)
                    return y;
            return -1;
        };
        // A left turn is counter-clockwise, so the left end sinks. Over the 445 pixels between the
        // columns one degree makes about 8 rows of difference.
        EXPECT_GT(lineY(turned, 50), lineY(turned, 495));
        dialog.rightTurnButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), 75);
        dialog.cancelButton()->click();
    });
}

TEST_F(FormAdjust, TheGridShowsDottedBlueLinesEvery200Twips)
{
    writeStore(greyForm(300, 200));
    run([](FormAdjustDialog& dialog) {
        auto bluesOnRow = [&](int y) {
            // The grid is drawn over the preview, so the widget is grabbed as painted. The form is
            // pure grey, so each blue pixel counted belongs to the grid.
            const QImage shot = dialog.previewBox()->grab().toImage();
            int blue = 0;
            for (int x = 0; x < shot.width(); ++x)
                blue += shot.pixel(x, y) == qRgb(0, 0, 255);
            return blue;
        };
        EXPECT_EQ(bluesOnRow(13), 0);
        dialog.gridOnButton()->click();
        EXPECT_TRUE(dialog.previewBox()->gridShown());
        // At 15 twips to the pixel, 200 / 15 = 13.3 falls on row 13.
        const int onLine = bluesOnRow(13); // 200 twips
        EXPECT_GT(onLine, 100);
        EXPECT_LT(onLine, 545);             // dotted, not solid
        // 29 × 200 / 15 = 386.7 falls on row 387, so positions are rounded from the twips.
        // Stepping by a fixed 13 pixels would put this line at row 377.
        EXPECT_GT(bluesOnRow(387), 100);    // 5800 twips, the 29th line
        // Row 20 lies between the lines at 13 and 27. The width of 545 pixels is 8175 twips, which
        // holds 40 vertical lines, and as they are dotted not all of them mark this row.
        EXPECT_LT(bluesOnRow(20), 40);      // between lines only the crossings of the vertical ones
        dialog.gridOffButton()->click();
        EXPECT_EQ(bluesOnRow(13), 0);
        dialog.cancelButton()->click();
    });
}

TEST_F(FormAdjust, OkRewritesTheStoreRedrawsAndMarksTheFormUnsaved)
{
    writeStore(greyForm(300, 200));
    run([](FormAdjustDialog& dialog) {
        dialog.brightnessSlider()->setValue(20);
        dialog.leftTurnButton()->click();
        dialog.okButton()->click();
    });
    // Palettes close before the dialog opens; the page setup and the copier display follow once OK
    // has rewritten the store. The page setup is what sets OK apart from Cancel.
    EXPECT_EQ(events, (QStringList{"palettes", "pageSetup", "ShowSP"}));
    EXPECT_TRUE(session->formImage.dirty);
    const auto after = tw::image::loadImage(store);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->image.size(), QSize(300, 200));
    EXPECT_EQ(after->dpi, tw::image::Dpi(200));
    // 150 + 20 = 170. The point lies near the centre and far from the line, so the quarter-degree
    // turn brings nothing but grey there.
    EXPECT_EQ(qGreen(after->image.pixel(150, 150)), 170);
}

TEST_F(FormAdjust, OkWithNothingChangedStillMarksTheFormUnsaved)
{
    const QImage form = greyForm(300, 200);
    writeStore(form);
    run([](FormAdjustDialog& dialog) { dialog.okButton()->click(); });
    EXPECT_TRUE(session->formImage.dirty);
    // QImage's comparison also fails when only the formats differ, so the loaded file is converted
    // to the format of `form` first.
    EXPECT_EQ(tw::image::loadImage(store)->image.convertToFormat(QImage::Format_RGB32), form);
}

TEST_F(FormAdjust, CancelLeavesTheStoreAndRedrawsOnlyTheCopierDisplay)
{
    writeStore(greyForm(300, 200));
    const QByteArray before = fileBytes(store);
    run([](FormAdjustDialog& dialog) {
        dialog.brightnessSlider()->setValue(80);
        dialog.leftTurnButton()->click();
        dialog.cancelButton()->click();
    });
    // The file is compared byte by byte, so even a rewrite with the same picture but another
    // header would show.
    EXPECT_EQ(fileBytes(store), before);
    EXPECT_FALSE(session->formImage.dirty);
    // No page setup here, since the form has not changed. The copier display is still redrawn.
    EXPECT_EQ(events, (QStringList{"palettes", "ShowSP"}));
}

TEST_F(FormAdjust, TheToolButtonFirstPutsTheNoticeOnTheCopierDisplay)
{
    writeStore(greyForm(300, 200));
    // Closing the window counts as Cancel: the events lack the page setup. The notice goes up
    // after the palettes close, and the final redraw replaces it.
    run([](FormAdjustDialog& dialog) { dialog.close(); }, AdjustOrigin::ToolButton);
    EXPECT_EQ(events, (QStringList{"palettes", "ShowSP_ajust", "ShowSP"}));
}

TEST_F(FormAdjust, EachOpeningStartsAtZeroWhateverCameBefore)
{
    writeStore(greyForm(300, 200));
    run([](FormAdjustDialog& dialog) {
        dialog.brightnessSlider()->setValue(30);
        dialog.contrastSlider()->setValue(30);
        dialog.leftTurnButton()->click();
        dialog.okButton()->click();
    });
    // The first result is kept in memory because the second OK writes to the same path.
    const QByteArray afterOk = fileBytes(store);
    run([](FormAdjustDialog& dialog) {
        EXPECT_EQ(dialog.brightnessSlider()->value(), 0);
        EXPECT_EQ(dialog.contrastSlider()->value(), 0);
        EXPECT_EQ(dialog.adjustment().skewAngle(), 0);
        dialog.okButton()->click();
    });
    // The second OK applied nothing left over: the picture is what the first one wrote.
    EXPECT_EQ(tw::image::loadImage(store)->image, tw::image::loadImageFromData(afterOk)->image);
}

TEST_F(FormAdjust, AFailedRewriteSaysSoAndChangesNothing)
{
    writeStore(greyForm(300, 200));
    const QByteArray before = fileBytes(store);
    session->formImage.dirty = false;
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the dialog can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    bool stayedOpen = false;
    run([&](FormAdjustDialog& dialog) {
        dialog.brightnessSlider()->setValue(50);
        struct rlimit small = saved;
        // Only the soft limit is lowered, so it can be raised again without privileges. A 300 ×
        // 200 bitmap needs well over 4096 bytes, so the write is sure to fail.
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The limit holds for the whole process, so it is in force only during this click.
        dialog.okButton()->click();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // Taken before Cancel closes the dialog: a failed write must leave it open so that the
        // adjustments are not lost.
        stayedOpen = dialog.isVisible();
        dialog.cancelButton()->click();
    });
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(stayedOpen);
    // The old picture must survive in full, so a half-written file may not take the place of the
    // store.
    EXPECT_EQ(fileBytes(store), before);
    EXPECT_FALSE(session->formImage.dirty);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.startsWith(QStringLiteral("調整した原稿画像を一時フォルダに書き込めませんでした。")));
    // The same events as a plain Cancel, since the failed OK must not run the page setup.
    EXPECT_EQ(events, (QStringList{"palettes", "ShowSP"}));
}

TEST_F(FormAdjust, AStoreThatCannotBeReadOpensNoDialog)
{
    session->formImage.path = session->tempFolder + "missing.TMP";
    run([](FormAdjustDialog& dialog) { dialog.okButton()->click(); }, AdjustOrigin::ToolButton);
    // The handler passed above does not run, so the click on OK in it has no part in the outcome.
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("原稿画像を読み込めませんでした。"));
    EXPECT_FALSE(session->formImage.dirty);
    // The notice was already on the copier display when reading failed, so the display has to be
    // restored on this path too.
    EXPECT_EQ(events, (QStringList{"palettes", "ShowSP_ajust", "ShowSP"}));
}

// 自動補正: the skew estimated on the store file at full resolution and set as the turn.
namespace {

// Read from disk once, then shared by the tests that turn it. If the file is missing the image is
// null.
QImage sampleForm()
{
    static const QImage form(QDir::cleanPath(QStringLiteral(TW_FIXTURES_DIR "/../../samples/blank-form.png")));
    return form;
}

// The image turned counter-clockwise on screen by `degrees` about its centre, on white, grey: a
// crooked sheet as a scanner delivers it.
QImage turnedSheet(const QImage& image, double degrees)
{
    QImage canvas(image.size(), QImage::Format_RGB32);
    // The turned sheet does not reach the corners. Left unfilled, they would hold undefined pixels
    // that disturb the estimate.
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(image.width() / 2.0, image.height() / 2.0);
    p.rotate(-degrees); // positive QPainter angles turn clockwise on screen
    p.translate(-image.width() / 2.0, -image.height() / 2.0);
    p.drawImage(0, 0, image);
    p.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

// Takes the gtest parameter through WithParamInterface because FormAdjust already brings the test
// base class; TestWithParam would add a second one.
class FormAutoSkew : public FormAdjust, public ::testing::WithParamInterface<double> {};

TEST_P(FormAutoSkew, SetsTheTurnToTheEstimateShowsItAndOkStraightensTheForm)
{
    ASSERT_FALSE(sampleForm().isNull()) << "samples/blank-form.png";
    const double turn = GetParam();
    const QImage crooked = turnedSheet(sampleForm(), turn);
    writeStore(crooked);
    // Kept outside the handler so that the last failure message can name the turn applied.
    int estimate = 0;
    run([&](FormAdjustDialog& dialog) {
        EXPECT_EQ(dialog.autoCorrectButton()->text(), QStringLiteral("自動補正"));
        EXPECT_EQ(dialog.autoCorrectButton()->accessibleName(), QStringLiteral("自動補正"));
        ASSERT_TRUE(dialog.autoCorrectButton()->isEnabled());
        // This click sets 25. If the estimate were added to it, the result would be off by 25
        // hundredths, beyond the tolerance of 10 below.
        dialog.leftTurnButton()->click(); // a manual turn before is replaced, not added to
        dialog.autoCorrectButton()->click();
        estimate = dialog.adjustment().skewAngle();
        // Within a tenth of a degree of the turn that straightens the sheet: −turn.
        EXPECT_NEAR(estimate, -turn * 100.0, 10.0);
        // The preview shows that turn, as the turn buttons would.
        FormAdjustment expected(crooked, dialog.previewBox()->size());
        // A separate adjustment with the same sheet, preview size and angle gives the picture to
        // expect, and the match has to be exact.
        expected.setSkewAngle(estimate);
        EXPECT_EQ(dialog.previewBox()->image(), expected.shownPreview());
        dialog.okButton()->click();
    });
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(session->formImage.dirty);
    // OK turned the store file like a manual turn: it is straight now.
    const auto after = tw::image::loadImage(store);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->image.size(), crooked.size());
    EXPECT_EQ(after->dpi, tw::image::Dpi(200));
    // Measured again on the file that OK wrote, so the estimate, its rounding and the turn at full
    // size are checked together. A turn in the wrong sense would double the skew.
    const std::optional<double> rest = tw::formimage::EstimateSkew(after->image);
    ASSERT_TRUE(rest.has_value());
    EXPECT_NEAR(*rest, 0.0, 0.1) << "turned by " << estimate << " hundredths";
}

INSTANTIATE_TEST_SUITE_P(Angles, FormAutoSkew, ::testing::Values(-2.0, -0.5, 0.3, 1.7),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so 1.7
                             // becomes Plus170Hundredths.
                             const double a = info.param;
                             return std::string(a < 0 ? "Minus" : "Plus") +
                                    std::to_string(int(std::lround(std::abs(a) * 100))) + "Hundredths";
                         });

// The two halves tell the rule apart: 0.125 and 0.375 are exact in binary, so the products are
// true halves. Rounding halves away from zero would give 13 for the first, while −38 fits both
// rules.
TEST(FormAutoSkewRounding, TheEstimateBecomesWholeHundredthsHalvesToEven)
{
    EXPECT_EQ(skewAngleForEstimate(1.7), 170);
    EXPECT_EQ(skewAngleForEstimate(-0.504), -50);
    EXPECT_EQ(skewAngleForEstimate(0.0349), 3);
    EXPECT_EQ(skewAngleForEstimate(0.125), 12);  // 12.5 → 12
    EXPECT_EQ(skewAngleForEstimate(-0.375), -38); // −37.5 → −38
}

// The estimate is kept as it is, not moved to a multiple of 25. With −170, for example, one left
// click gives −145 and two right clicks then give −195.
TEST_F(FormAdjust, AutoCorrectThenTheTurnButtonsGoOnInQuarterDegrees)
{
    writeStore(turnedSheet(sampleForm(), 1.7));
    run([](FormAdjustDialog& dialog) {
        dialog.autoCorrectButton()->click();
        const int estimate = dialog.adjustment().skewAngle();
        dialog.leftTurnButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), estimate + 25);
        dialog.rightTurnButton()->click();
        dialog.rightTurnButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), estimate - 25);
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(session->formImage.dirty);
}

TEST_F(FormAdjust, AutoCorrectOnABlankPageSaysSoAndChangesNothing)
{
    QImage blank(1240, 1754, QImage::Format_Grayscale8);
    blank.fill(255);
    writeStore(blank);
    const QByteArray before = fileBytes(store);
    run([](FormAdjustDialog& dialog) {
        // A turn set by hand beforehand shows that a failed estimate leaves it at 25 and does not
        // reset it to 0.
        dialog.leftTurnButton()->click();
        const QImage shown = dialog.previewBox()->image();
        dialog.autoCorrectButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), 25);
        EXPECT_EQ(dialog.previewBox()->image(), shown);
        EXPECT_TRUE(dialog.isVisible());
        dialog.cancelButton()->click();
    });
    ASSERT_EQ(prompts.messages().size(), 1);
    // A page without a detectable skew has its own message, distinct from the one for a store that
    // cannot be read.
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("傾きを検出できませんでした。"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("原稿画像調整"));
    EXPECT_EQ(fileBytes(store), before);
}

TEST_F(FormAdjust, AutoCorrectOnAStoreGoneMeanwhileSaysItCannotBeRead)
{
    writeStore(turnedSheet(sampleForm(), 1.7));
    run([this](FormAdjustDialog& dialog) {
        // The dialog is already open with its preview loaded. The estimate reads the store file
        // anew, so removing it now makes just that step fail.
        QFile::remove(store);
        dialog.autoCorrectButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), 0);
        dialog.cancelButton()->click();
    });
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("原稿画像を読み込めませんでした。"));
}

// The dialog built by itself has no estimator until setSkewEstimator is called, and the button
// must not be clickable without one.
TEST(FormAdjustDialogAlone, WithoutAnEstimatorAutoCorrectIsDisabled)
{
    QImage form(300, 200, QImage::Format_RGB32);
    form.fill(Qt::white);
    FormAdjustDialog dialog(form, 15, 15);
    EXPECT_FALSE(dialog.autoCorrectButton()->isEnabled());
}

TEST(FormAdjustDialogAlone, TheWindowKeepsPaintingWhileTheEstimateRuns)
{
    QImage form(300, 200, QImage::Format_RGB32);
    form.fill(Qt::white);
    FormAdjustDialog dialog(form, 15, 15);
    tw::platform::ScriptedPrompts prompts;
    // Atomic because the window's thread sets it while the estimator polls it from another thread.
    std::atomic<bool> release{false};
    dialog.setSkewEstimator(
        [&release] {
            // The estimate cannot finish until the timer has ticked three times. If it ran on the
            // window's thread, no tick would arrive and the test would hang here.
            while (!release.load())
                QThread::msleep(5);
            return SkewEstimateOutcome{1.25, {}};
        },
        prompts);
    dialog.show();
    // While the estimate waits, the window's event loop still runs: a timer fires and lets it finish.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3)
            release = true;
    });
    timer.start(10);
    // click() returns only after the estimate has been applied, as the angle is checked straight
    // afterwards. Events must therefore be processed inside the click. 1.25 degrees becomes 125
    // hundredths.
    dialog.autoCorrectButton()->click();
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(dialog.adjustment().skewAngle(), 125);
}

// A page scanned from SANE's test backend ("Grid": black and white squares of 10 mm) and stored
// as the form image, a little crooked. Its ink lies evenly over the rows and the columns at every
// angle (no ruled line, no text baseline), so 自動補正 has nothing to go by: it says so and leaves
// the turn as it was.
TEST_F(FormAdjust, AutoCorrectOnAScannedGridPageFindsNothingToGoBy)
{
    // Has to come before the scan, so that the request, which names no device, goes to SANE's test
    // device.
    tw::test::SaneTestConfig::instance().useTestBackend();
    tw::scan::ScanRequest request;
    request.dpi = 150;
    const tw::scan::ScanResult scanned = tw::scan::scanPage(request);
    ASSERT_TRUE(scanned.ok()) << scanned.message().toStdString() << " " << scanned.detail.toStdString();
    // A4 at 150 dpi: 210 / 25.4 × 150 = 1240.2 and 297 / 25.4 × 150 = 1753.9, both cut to whole
    // pixels.
    ASSERT_EQ(scanned.image.size(), QSize(1240, 1753));
    writeStore(turnedSheet(scanned.image, 1.2));
    run([](FormAdjustDialog& dialog) {
        dialog.autoCorrectButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), 0);
        dialog.cancelButton()->click();
    });
    ASSERT_EQ(prompts.messages().size(), 1);
    // The estimator did run and found no angle. The message for an unreadable store would point to
    // another failure.
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("傾きを検出できませんでした。"));
}
