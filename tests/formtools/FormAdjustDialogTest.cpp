// 原稿画像調整 on a session: the dialog driven the way a user would, with the hooks of the window
// counted and the store file checked.
#include "document/SessionFixture.h"

#include "formtools/FormAdjustDialog.h"
#include "formtools/FormToolCommands.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace tw::formtools;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mid grey with a black line, three pixels thick, a tenth down from the top.
QImage greyForm(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(qRgb(150, 150, 150));
    for (int y = height / 10; y < height / 10 + 3; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

} // namespace

class FormAdjust : public SessionFixture {
protected:
    FormAdjust()
    {
        session->hooks.closePalettes = [this] { events << "palettes"; };
        session->hooks.applyPageSetup = [this] { events << "pageSetup"; };
        session->hooks.showCopierDisplay = [this] { events << "ShowSP"; };
        session->hooks.showCopierAdjusting = [this] { events << "ShowSP_ajust"; };
        store = session->tempFolder + "Trawell.TMP";
        session->formImage.path = store;
        session->formImage.present = true;
    }

    void writeStore(const QImage& img) { ASSERT_TRUE(tw::image::saveBmp(store, img, 200)); }

    // Runs the command; the handler plays the user's part in the open dialog.
    void run(std::function<void(FormAdjustDialog&)> user, AdjustOrigin origin = AdjustOrigin::Menu)
    {
        prompts.modalHandler = [user, this](QDialog& d) {
            auto* dialog = qobject_cast<FormAdjustDialog*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            ++opened;
            dialog->show();
            user(*dialog);
            return dialog->result();
        };
        AdjustFormImage(*session, FormToolsWindow{}, origin);
    }

    QString store;
    QStringList events;
    int opened = 0;
};

TEST_F(FormAdjust, OpensAtZeroWithThePreviewSizedByOrientation)
{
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
        const std::vector<quint32> original = dialog.adjustment().previewPixels().pixels;
        const QPoint grey(300, 300);
        EXPECT_EQ(qGreen(dialog.previewBox()->image().pixel(grey)), 150);
        dialog.brightnessSlider()->setValue(40);
        EXPECT_EQ(qGreen(dialog.previewBox()->image().pixel(grey)), 190);
        dialog.contrastSlider()->setValue(-100);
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
        for (int i = 0; i < 4; ++i)
            dialog.leftTurnButton()->click();
        EXPECT_EQ(dialog.adjustment().skewAngle(), 100);
        const QImage turned = dialog.previewBox()->image();
        EXPECT_EQ(turned.size(), unturned.size());
        EXPECT_NE(turned, unturned);
        // The black line a tenth down tilts: it rises towards the right.
        auto lineY = [](const QImage& img, int x) {
            for (int y = 0; y < img.height(); ++y)
                if (qGreen(img.pixel(x, y)) < 80)
                    return y;
            return -1;
        };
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
            const QImage shot = dialog.previewBox()->grab().toImage();
            int blue = 0;
            for (int x = 0; x < shot.width(); ++x)
                blue += shot.pixel(x, y) == qRgb(0, 0, 255);
            return blue;
        };
        EXPECT_EQ(bluesOnRow(13), 0);
        dialog.gridOnButton()->click();
        EXPECT_TRUE(dialog.previewBox()->gridShown());
        const int onLine = bluesOnRow(13); // 200 twips
        EXPECT_GT(onLine, 100);
        EXPECT_LT(onLine, 545);             // dotted, not solid
        EXPECT_GT(bluesOnRow(387), 100);    // 5800 twips, the 29th line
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
    EXPECT_EQ(events, (QStringList{"palettes", "pageSetup", "ShowSP"}));
    EXPECT_TRUE(session->formImage.dirty);
    const auto after = tw::image::loadImage(store);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->image.size(), QSize(300, 200));
    EXPECT_EQ(after->dpi, tw::image::Dpi(200));
    EXPECT_EQ(qGreen(after->image.pixel(150, 150)), 170);
}

TEST_F(FormAdjust, OkWithNothingChangedStillMarksTheFormUnsaved)
{
    const QImage form = greyForm(300, 200);
    writeStore(form);
    run([](FormAdjustDialog& dialog) { dialog.okButton()->click(); });
    EXPECT_TRUE(session->formImage.dirty);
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
    EXPECT_EQ(fileBytes(store), before);
    EXPECT_FALSE(session->formImage.dirty);
    EXPECT_EQ(events, (QStringList{"palettes", "ShowSP"}));
}

TEST_F(FormAdjust, TheToolButtonFirstPutsTheNoticeOnTheCopierDisplay)
{
    writeStore(greyForm(300, 200));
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
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    bool stayedOpen = false;
    run([&](FormAdjustDialog& dialog) {
        dialog.brightnessSlider()->setValue(50);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        dialog.okButton()->click();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        stayedOpen = dialog.isVisible();
        dialog.cancelButton()->click();
    });
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(fileBytes(store), before);
    EXPECT_FALSE(session->formImage.dirty);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.startsWith(QStringLiteral("調整した原稿画像を一時フォルダに書き込めませんでした。")));
    EXPECT_EQ(events, (QStringList{"palettes", "ShowSP"}));
}

TEST_F(FormAdjust, AStoreThatCannotBeReadOpensNoDialog)
{
    session->formImage.path = session->tempFolder + "missing.TMP";
    run([](FormAdjustDialog& dialog) { dialog.okButton()->click(); }, AdjustOrigin::ToolButton);
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("原稿画像を読み込めませんでした。"));
    EXPECT_FALSE(session->formImage.dirty);
    EXPECT_EQ(events, (QStringList{"palettes", "ShowSP_ajust", "ShowSP"}));
}
