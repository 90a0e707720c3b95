// The form image tools on the real main window: a PDF page opened through the converter, the
// adjustment and the scale and position dialogs reached from the menus and the tool button,
// checked on the canvas's pixels.
#include "document/SessionFixture.h"
#include "formtools/ConverterSupport.h"

#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "document/CommandState.h"
#include "formtools/ArrowPicture.h"
#include "formtools/FormAdjustDialog.h"
#include "formtools/FormScaleDialog.h"
#include "formtools/PdfPageChooser.h"
#include "platform/image/ImageFile.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <functional>

using namespace tw::app;
using namespace tw::formtools;
using namespace tw::pdf::test;
using tw::document::CommandId::ButtonFormAdjust;
using tw::document::CommandId::MenuFormAdjust;
using tw::document::CommandId::MenuFormScale;

namespace {

// A file that cannot be opened gives an empty array, the same result as an empty file. The tests
// compare two of these readings, one taken before an action and one after, to show that the stored
// form image was not rewritten.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// All three channels must be under 90, so a saturated colour such as pure red is not dark, and
// neither is the pale grey that scaling can leave at a stripe's edge.
bool dark(QRgb pixel)
{
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The first dark pixel along a row or a column of the canvas, -1 when there is none.
int firstDarkInRow(const QImage& img, int y)
{
    // The row must lie inside the image. The result counts pixels of the grabbed image, so it
    // compares directly with twips divided by the session's twips per pixel.
    for (int x = 0; x < img.width(); ++x)
        if (dark(img.pixel(x, y)))
            return x;
    return -1;
}

int firstDarkInColumn(const QImage& img, int x)
{
    for (int y = 0; y < img.height(); ++y)
        if (dark(img.pixel(x, y)))
            return y;
    return -1;
}

// A white A4-shaped form with a black vertical stripe at 40 % across and a horizontal one at
// 30 % down.
QImage crossedForm()
{
    // Four pixels to the millimetre: 210 × 4 = 840 and 297 × 4 = 1188. The stripes are 8 pixels
    // thick so that they stay solid black when the form is scaled down to the page on the canvas.
    QImage img(840, 1188, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 336; x < 344; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 356; y < 364; ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

} // namespace

class FormToolsOnWindow : public SessionFixture {
protected:
    void SetUp() override
    {
        loadSession(*session);
        // The closing slash matters, because file names such as "Trawell.TMP" and "tmpPDF.png" are
        // appended to this folder directly.
        session->tempFolder = env.tmp() + "/";
        window = std::make_unique<MainWindow>(*session);
        window->resize(1400, 1000);
        window->show();
        // Lets the pending show and resize events run before a test takes its first picture of the
        // canvas.
        QCoreApplication::processEvents();
    }

    QImage canvasPixels() const { return window->canvas()->grab().toImage(); }

    // A failed assertion here leaves only this helper, not the test that called it. The form is
    // saved as PNG first because the opening code takes a path.
    void openForm(const QImage& img)
    {
        const QString path = env.path() + "/form.png";
        ASSERT_TRUE(img.save(path));
        ASSERT_TRUE(OpenFormImageFile(*session, path));
    }

    // The command runs; the handler plays the user's part in the dialog it opens.
    template <typename Dialog>
    void trigger(QAction* action, std::function<void(Dialog&)> user)
    {
        int seen = 0;
        // Installed before the action is triggered, since the dialog opens inside that call. A
        // dialog of another type is rejected and not counted, so the count checked at the end also
        // shows that the right dialog came up.
        prompts.modalHandler = [user, &seen](QDialog& d) {
            auto* dialog = qobject_cast<Dialog*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            ++seen;
            dialog->show();
            user(*dialog);
            // The user part must end by clicking OK or Cancel, as that click decides the result
            // handed back to the code that opened the dialog.
            return dialog->result();
        };
        // Triggering a disabled action does nothing in Qt, so this tells a disabled command apart
        // from one that opened no dialog.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(seen, 1);
    }

    static void click(ArrowPicture* arrow, int times)
    {
        // Each pass is a full press and release, and one pass moves the form by half a millimetre:
        // ten give 5.0 mm, four give 2.0 mm.
        for (int i = 0; i < times; ++i) {
            QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(8, 8));
            QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(8, 8));
        }
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(FormToolsOnWindow, TheToolsAreEnabledWithAFormImageAndStayWhenOnlyItIsCleared)
{
    // The two menu entries and the tool button are checked together before any form is open: they
    // exist in the window but are disabled.
    for (QAction* a : {window->action(MenuFormAdjust), window->action(MenuFormScale), window->button(ButtonFormAdjust)}) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(window->isBuilt(a->objectName())) << a->objectName().toStdString();
    }
    openForm(crossedForm());
    for (QAction* a : {window->action(MenuFormAdjust), window->action(MenuFormScale), window->button(ButtonFormAdjust)})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // With the overlay holding something, clearing the form image keeps these two enabled.
    session->overlay.addFigure({1, 300, 300, 900, 700, 1, 0, 0, 0, 0});
    ClearFormImage(*session);
    for (QAction* a : {window->action(MenuFormAdjust), window->action(MenuFormScale), window->button(ButtonFormAdjust)})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(FormToolsOnWindow, PageTwoOfThreeIsThePageShown)
{
    // The converter goes into the session's temporary folder, so that folder has to be set before
    // this call.
    ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
    const QString pdf = env.path() + "/three pages.pdf";
    ASSERT_TRUE(writeThreePages(pdf));
    prompts.modalHandler = [](QDialog& d) {
        auto* chooser = qobject_cast<PdfPageChooser*>(&d);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->upButton()->click(); // 1 → 2
        chooser->okButton()->click();
        return chooser->result();
    };
    OpenChosenFormImage(*session, pdf);

    EXPECT_TRUE(session->formImage.present);
    EXPECT_FALSE(session->formImage.dirty);
    // The session points at its own stored copy in the temporary folder, not at the PDF that was
    // chosen.
    EXPECT_EQ(session->formImage.path, session->tempFolder + "Trawell.TMP");
    EXPECT_TRUE(prompts.messages().isEmpty());
    const QImage page = canvasPixels();
    // A4 in twips brought to canvas pixels: at 15 twips a pixel this is 793 × 1122, so the three
    // probes below fall at heights 561, 187 and 935.
    const QSize a4(11907 / session->twipsPerPixelX, 16840 / session->twipsPerPixelY);
    EXPECT_TRUE(nearColour(page.pixelColor(a4.width() / 2, a4.height() / 2), pageMark(2)));
    EXPECT_TRUE(nearColour(page.pixelColor(a4.width() / 2, a4.height() / 6), Qt::white));
    EXPECT_TRUE(nearColour(page.pixelColor(a4.width() / 2, a4.height() * 5 / 6), Qt::white));
    EXPECT_TRUE(tw::test::converterOutput(session->tempFolder).isEmpty());
    const auto stored = tw::image::loadImage(session->formImage.path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->format, QByteArray("bmp"));
    // 16840 twips at 1440 to the inch are 11.69 inches, which at 300 dots an inch makes 3508 rows.
    // The tolerance of 2 allows for rounding in the conversion.
    EXPECT_NEAR(stored->image.height(), 3508, 2);
    EXPECT_TRUE(window->action(MenuFormAdjust)->isEnabled());
}

TEST_F(FormToolsOnWindow, EachBadPdfInputChangesNothing)
{
    // A good form is opened first so that every failing input has a path, a flag, stored bytes and
    // a picture it could spoil.
    openForm(crossedForm());
    session->formImage.dirty = true; // as after an adjustment: must stay so
    const QString store = session->formImage.path;
    const QByteArray storeBytes = fileBytes(store);
    const QImage shown = canvasPixels();

    const QString three = env.path() + "/three.pdf";
    ASSERT_TRUE(writeThreePages(three));
    const QString damaged = QStringLiteral("このPDFファイルは壊れているか、PDFではありません。");
    struct Case {
        const char* name;
        QByteArray contents;   // the file, or empty for the three-page file
        QString page;          // typed into the chooser; null: 取消
        QByteArray converter;  // a stand-in script, or empty for the real converter
        QString message;       // empty: nothing said
    };
    const QList<Case> cases{
        {"not a pdf", "\x89PNG\r\n\x1a\n", "1", {}, damaged},
        {"empty file", "", "1", {}, damaged},
        {"truncated", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog", "1", {}, damaged},
        {"beyond the last page", {}, "4", {}, QStringLiteral("このPDFファイルの最終頁は、3頁です。")},
        {"page 0", {}, "0", {}, QStringLiteral("0は頁の番号ではありません。1以上の番号を入力してください。")},
        {"cancelled", {}, QString(), {}, QString()},
        {"empty field", {}, "", {}, QStringLiteral("表示する頁の番号を入力してください。")},
        {"converter crash", {}, "1", "kill -SEGV $$", QStringLiteral("PDFの変換中に変換プログラムが異常終了しました。")},
        {"stale output only", {}, "1", "exit 0", QStringLiteral("PDFの頁を画像に変換できませんでした。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed anew for each case, because a case before it may have left its script in the
        // converter's place.
        if (c.converter.isEmpty())
            ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
        else
            ASSERT_TRUE(tw::test::installScript(session->tempFolder, c.converter));
        QString pdf = three;
        // Null and empty differ here: {} is null and keeps the three-page file, while "" is not
        // null and writes a file of no bytes.
        if (!c.contents.isNull()) {
            pdf = env.path() + "/bad.pdf";
            ASSERT_TRUE(writeBytes(pdf, c.contents));
        }
        // A page image left from an earlier run must not pass for this one.
        QImage stale(10, 10, QImage::Format_RGB32);
        stale.fill(Qt::red);
        ASSERT_TRUE(stale.save(session->tempFolder + "tmpPDF.png"));

        // Fresh prompts empty the message list, so the count below covers this case alone. The
        // handler has to be set after this, as the assignment replaces it too.
        prompts = tw::platform::ScriptedPrompts();
        prompts.modalHandler = [page = c.page](QDialog& d) {
            auto* chooser = qobject_cast<PdfPageChooser*>(&d);
            if (!chooser)
                return int(QDialog::Rejected);
            // A null page means Cancel; an empty but not null one is typed in as an empty field
            // and confirmed with OK.
            if (page.isNull()) {
                chooser->cancelButton()->click();
            } else {
                chooser->field()->setText(page);
                chooser->okButton()->click();
            }
            return chooser->result();
        };
        EXPECT_FALSE(OpenFormImageFile(*session, pdf));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages().first().text, c.message);
        }
        EXPECT_EQ(session->formImage.path, store);
        EXPECT_TRUE(session->formImage.present);
        EXPECT_TRUE(session->formImage.dirty);
        EXPECT_EQ(fileBytes(store), storeBytes);
        EXPECT_EQ(canvasPixels(), shown);
        QFile::remove(session->tempFolder + "tmpPDF.png");
    }
}

TEST_F(FormToolsOnWindow, TenRightAndTenDownClicksMoveTheFormFiveMillimetresOnTheCanvas)
{
    openForm(crossedForm());
    const QImage before = canvasPixels();
    // Row 100 and column 100 each cross only one stripe: on a page of 793 × 1122 pixels the
    // vertical one starts near x 317 and the horizontal one near y 336.
    const int stripeX = firstDarkInRow(before, 100);
    const int stripeY = firstDarkInColumn(before, 100);
    ASSERT_GT(stripeX, 0);
    ASSERT_GT(stripeY, 0);

    trigger<FormScaleDialog>(window->action(MenuFormScale), [](FormScaleDialog& dialog) {
        click(dialog.arrow(int(ArrowDirection::Right)), 10);
        click(dialog.arrow(int(ArrowDirection::Down)), 10);
        dialog.okButton()->click();
    });
    // An exact comparison works because steps of 0.5 add up without rounding error in binary.
    EXPECT_EQ(session->formImage.shiftXmm, 5.0);
    EXPECT_EQ(session->formImage.shiftYmm, 5.0);
    // 5 mm is 283.5 twips: 19 pixels of 15 twips.
    const QImage after = canvasPixels();
    const int px = qRound(5 * 56.7 / session->twipsPerPixelX);
    const int py = qRound(5 * 56.7 / session->twipsPerPixelY);
    // The probe row moves down with the form, so it crosses the same part of the stripe as before.
    // One pixel of tolerance covers the rounding of 18.9 to 19.
    EXPECT_NEAR(firstDarkInRow(after, 100 + py), stripeX + px, 1);
    EXPECT_NEAR(firstDarkInColumn(after, 100 + px), stripeY + py, 1);
}

TEST_F(FormToolsOnWindow, CancelPutsBackTheValuesAndThePageItOpenedWith)
{
    openForm(crossedForm());
    // A first round confirmed with OK gives the form a shift of 2.0 mm, so that the cancelled
    // round starts from values other than the defaults.
    trigger<FormScaleDialog>(window->action(MenuFormScale), [](FormScaleDialog& dialog) {
        click(dialog.arrow(int(ArrowDirection::Right)), 4);
        dialog.okButton()->click();
    });
    const QImage kept = canvasPixels();
    trigger<FormScaleDialog>(window->action(MenuFormScale), [this, kept](FormScaleDialog& dialog) {
        dialog.presetButton(6)->click(); // Ａ４ → 葉書: shown at once
        click(dialog.arrow(int(ArrowDirection::Up)), 6);
        // Checked while the dialog is still open: the changes already show on the page, so Cancel
        // has something to undo.
        EXPECT_NE(canvasPixels(), kept);
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(session->formImage.magnification, 100);
    // The shift returns to 2.0, not to 0, so Cancel restores what the dialog opened with and does
    // not reset the form.
    EXPECT_EQ(session->formImage.shiftXmm, 2.0);
    EXPECT_EQ(session->formImage.shiftYmm, 0.0);
    EXPECT_EQ(canvasPixels(), kept);
}

TEST_F(FormToolsOnWindow, AdjustingFromTheToolButtonTurnsTheStoreWithinItsSizeAndRedraws)
{
    openForm(crossedForm());
    const QImage before = canvasPixels();
    QStringList copier;
    // Both hooks write to the local list by reference, so they are cleared at the end of the test
    // before the list goes away.
    session->hooks.showCopierAdjusting = [&] { copier << "ShowSP_ajust"; };
    session->hooks.showCopierDisplay = [&] { copier << "ShowSP"; };
    // Four clicks of a quarter degree make up the 1° checked below.
    trigger<FormAdjustDialog>(window->button(ButtonFormAdjust), [](FormAdjustDialog& dialog) {
        for (int i = 0; i < 4; ++i)
            dialog.leftTurnButton()->click();
        dialog.okButton()->click();
    });
    // The list keeps the order of the calls: the adjusting display comes first, and the normal one
    // follows it.
    EXPECT_EQ(copier, (QStringList{"ShowSP_ajust", "ShowSP"}));
    EXPECT_TRUE(session->formImage.dirty);
    const auto stored = tw::image::loadImage(session->formImage.path);
    ASSERT_TRUE(stored.has_value());
    // Turning keeps the stored image at its original size instead of growing it to hold the turned
    // corners.
    EXPECT_EQ(stored->image.size(), QSize(840, 1188));
    // Turned to the left by 1°, the horizontal stripe rises towards the right of the page.
    const QImage after = canvasPixels();
    EXPECT_NE(after, before);
    // Columns 60 and 700 lie on either side of the vertical stripe. Over the 640 pixels between
    // them, 1° makes the horizontal stripe rise by about 11 pixels, well clear of rounding.
    EXPECT_GT(firstDarkInColumn(after, 60), firstDarkInColumn(after, 700));

    session->hooks.showCopierAdjusting = nullptr;
    session->hooks.showCopierDisplay = nullptr;
}

TEST_F(FormToolsOnWindow, AdjustmentCancelledFromTheMenuLeavesTheStoreAndThePage)
{
    openForm(crossedForm());
    const QByteArray storeBytes = fileBytes(session->formImage.path);
    const QImage before = canvasPixels();
    trigger<FormAdjustDialog>(window->action(MenuFormAdjust), [](FormAdjustDialog& dialog) {
        // Both a tone change and a turn are made before Cancel, so neither kind may reach the
        // stored file.
        dialog.contrastSlider()->setValue(-60);
        dialog.rightTurnButton()->click();
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(session->formImage.dirty);
    // Comparing the bytes is stricter than comparing pictures: it would also notice a file saved
    // again with a different encoding of the same pixels.
    EXPECT_EQ(fileBytes(session->formImage.path), storeBytes);
    EXPECT_EQ(canvasPixels(), before);
}
