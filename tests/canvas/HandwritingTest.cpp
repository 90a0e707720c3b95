// The tool button 手書き入力 on the real main window: the pad opens in the placing mode, and what it hands over lands on the page.
#include "UndoFixture.h"

#include "app/FormImageCommands.h"
#include "app/OverlayCommands.h"
#include "inserts/HandwritingArea.h"
#include "inserts/HandwritingPad.h"
#include "inserts/PictureInsertion.h"
#include "platform/dialogs/HelpWindows.h"

#include <QDir>
#include <QPushButton>

using namespace tw;
namespace Mode = tw::document::Mode;
using platform::PromptAnswer;

namespace {

// The form's flat grey tells a probe that nothing was drawn there, or that a transparent part let
// the form show through.
const QRgb kForm = qRgb(180, 180, 180);
const QRgb kRed = qRgb(255, 0, 0);

// Puts a grey form on the page, then drives the pad from inside the modal handler, so each test's
// steps run while the tool button's command is still waiting for the dialog.
class Handwriting : public UndoFixture {
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        session->tempFolder = env.tmp() + "/";
        // The checks below read page pixels past column 124 and still expect this grey, so image
        // pixels and page pixels do not match one to one.
        QImage form(124, 175, QImage::Format_RGB32);
        form.fill(kForm);
        const QString path = env.path() + "/form.png";
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // page without its form.
        ASSERT_TRUE(form.save(path));
        ASSERT_TRUE(app::OpenFormImageFile(*session, path));
    }

    // Runs the pad from the tool button; `use` acts on it while it is open.
    void usePad(std::function<void(inserts::HandwritingPad&)> use)
    {
        // The handler keeps its own copy of `use` because it stays installed after usePad returns.
        // Locals that `use` captures by reference must outlive any later dialog.
        prompts.modalHandler = [this, use](QDialog& dialog) {
            auto* pad = qobject_cast<inserts::HandwritingPad*>(&dialog);
            // Another dialog is turned away without calling `use`, and padsShown stays as it was.
            if (!pad)
                return int(QDialog::Rejected);
            ++padsShown;
            // Mode and pointer are taken before `use` runs, since `use` normally closes the pad.
            modeWhileOpen = session->toolMode;
            canvasPointerWhileOpen = canvas->cursor().pixmap().toImage();
            use(*pad);
            // The buttons clicked in `use` have already set the result. A pad left open reports
            // QDialog's initial 0, which equals Rejected.
            return pad->result();
        };
        toolButton("Manual");
    }
    static void padMouse(inserts::HandwritingPad& pad, QEvent::Type type, QPoint p)
    {
        // Qt reports the buttons still down after the event, so a release has none held, while a
        // move names no button as its cause.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(p), pad.area()->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(pad.area(), &event);
    }
    // Sends a halfway move before the final one, as a real drag would: from (30, 50) to (190, 50)
    // the moves are at (110, 50) and (190, 50).
    static void padDrag(inserts::HandwritingPad& pad, QPoint from, QPoint to)
    {
        padMouse(pad, QEvent::MouseButtonPress, from);
        padMouse(pad, QEvent::MouseMove, (from + to) / 2);
        padMouse(pad, QEvent::MouseMove, to);
        padMouse(pad, QEvent::MouseButtonRelease, to);
    }
    // Looks the button up by object name. An unknown name gives null, and the callers use the
    // pointer at once.
    static QPushButton* padButton(inserts::HandwritingPad& pad, const char* name)
    {
        return pad.findChild<QPushButton*>(name);
    }
    // A red stroke 12 pixels wide along y = 50 from x = 30 to 190, the part (10, 10)–(210, 90)
    // chosen, then OK.
    void signRed()
    {
        usePad([](inserts::HandwritingPad& pad) {
            // Colour and width are set before the drag so that the stroke is drawn with them.
            // After cmdSelect the same gesture marks a rectangle instead of drawing.
            pad.colourList()->setCurrentIndex(pad.colourList()->findText(QStringLiteral("赤")));
            for (int i = 0; i < 6; ++i)
                padButton(pad, "cmdUp")->click();
            padDrag(pad, {30, 50}, {190, 50});
            padButton(pad, "cmdSelect")->click();
            padDrag(pad, {10, 10}, {210, 90});
            padButton(pad, "cmdOK")->click();
        });
    }

    QRgb pagePixel(int x, int y) const { return session->scene.drawing().pixel(x, y); }

    int padsShown = 0;
    // -1 until a pad has opened, so a handler that did not run cannot pass for a recorded mode.
    qint16 modeWhileOpen = -1;
    QImage canvasPointerWhileOpen;
};

} // namespace

TEST_F(Handwriting, TheToolButtonOpensThePadModallyInThePlacingModeAfterClosingThePalettes)
{
    placeText({2985, 3000}, QStringLiteral("一"));
    // A selection and an open palette are set up first, so the checks inside the pad prove that
    // the tool button cleared both.
    click(inside(0), Qt::ControlModifier);
    ASSERT_EQ(session->overlay.selection().count(), 1);
    chooseTool(3);
    ASSERT_TRUE(window->canvasHost()->figurePalette()->isVisible());
    ASSERT_TRUE(window->button("Manual")->isEnabled());

    // Both start at values the checks below reject, so the test fails if the pad does not open.
    bool paletteOpen = true;
    int selected = -1;
    usePad([&](inserts::HandwritingPad& pad) {
        paletteOpen = window->canvasHost()->figurePalette()->isVisible();
        selected = session->overlay.selection().count();
        EXPECT_TRUE(pad.isModal());
        padButton(pad, "cmdCancel")->click();
    });
    EXPECT_EQ(padsShown, 1);
    EXPECT_FALSE(paletteOpen);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(modeWhileOpen, Mode::PlaceDrawing);
    EXPECT_EQ(canvasPointerWhileOpen, app::toolCursor(131).pixmap().toImage());
    // キャンセル: back to the text tool with the normal pointer.
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Handwriting, ThePadsOwnPointersComeFromTheProgramsPictures)
{
    QImage pen, select;
    usePad([&](inserts::HandwritingPad& pad) {
        pen = pad.area()->cursor().pixmap().toImage();
        padDrag(pad, {30, 50}, {190, 50});
        padButton(pad, "cmdSelect")->click();
        select = pad.area()->cursor().pixmap().toImage();
        // QDialog turns a close into a reject only while it is visible, so the pad has to be shown
        // before it is closed.
        pad.show();
        pad.close(); // the title bar's button
    });
    EXPECT_EQ(pen, app::toolCursor(125).pixmap().toImage());
    EXPECT_EQ(select, app::toolCursor(123).pixmap().toImage());
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Handwriting, ThePadsHelpIsContext40AndClosesWithThePad)
{
    usePad([&](inserts::HandwritingPad& pad) {
        pad.show();
        padButton(pad, "cmdHelp")->click();
        // A failed ASSERT here leaves only the lambda; the test body goes on after usePad.
        ASSERT_EQ(window->helpWindows()->openWindows().size(), 1);
        EXPECT_EQ(window->helpWindows()->openWindows().first()->pageName(), QStringLiteral("40.html"));
        padButton(pad, "cmdCancel")->click();
    });
    // The flag outlives the help window, which is gone once the pad closes.
    EXPECT_TRUE(session->helpOpened);
    EXPECT_TRUE(window->helpWindows()->openWindows().isEmpty());
}

TEST_F(Handwriting, ARedSignatureLandsAtAQuarterRedOverTheFormAndSurvivesSaveAndOpen)
{
    signRed();
    ASSERT_EQ(session->toolMode, Mode::PlaceDrawing);
    EXPECT_EQ(canvas->cursor().pixmap().toImage(), app::toolCursor(131).pixmap().toImage());
    // The chosen part is 200 × 80 pixels, at 15 twips each 3000 × 1200. The quarter scale is not
    // applied until the press.
    EXPECT_EQ(session->pictureHandover.picLabel.sizeTwips, QSize(3000, 1200));
    EXPECT_TRUE(QDir(env.tmp()).entryList({"DrawTemp*"}).isEmpty());

    press({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // Columns 1 to 4 are left, top, right and bottom: 3000 / 4 = 750 wide and 1200 / 4 = 300 high.
    // Column 6 is the picture's index, and column 7 holds white as the transparent colour.
    EXPECT_EQ(row(0), (overlay::FigureRow{101, 1500, 1500, 1500 + 750, 1500 + 300, 0, 0, 16777215, 0, 0}));
    EXPECT_EQ(session->history.lastAction(), document::Action::NewPicture);
    EXPECT_EQ(session->pictureHandover.pictureScale, 0.25f);
    release({1500, 1500});
    EXPECT_EQ(session->toolMode, Mode::MoveFigures);

    // Page pixel (100, 100) is the part's top-left; the stroke runs 10 pixels down, 5 to 45 across.
    auto check = [&] {
        // On the pad the stroke lies 40 pixels below the part's top, and 40 / 4 = 10 gives page
        // row 110. Its 12 pixels of width become 3, so rows 103 and 117 stay clear, and the
        // 50-pixel box ends before column 160.
        EXPECT_EQ(pagePixel(125, 110), kRed);
        EXPECT_EQ(pagePixel(110, 110), kRed);
        EXPECT_EQ(pagePixel(125, 103), kForm); // white on the pad: the form shows through
        EXPECT_EQ(pagePixel(102, 117), kForm);
        EXPECT_EQ(pagePixel(160, 110), kForm); // beside the drawing
    };
    check();

    const QString file = env.path() + "/signed.twl";
    prompts.queueFile(file);
    ASSERT_TRUE(app::SaveOverlay(*session));
    prompts.queueFile(file);
    app::OpenOverlay(*session);
    // One figure, not two: opening replaces the overlay instead of adding to it.
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[0], 101);
    check();
}

TEST_F(Handwriting, ADrawing2270By1135TwipsLandsAsAQuarterSizedBox)
{
    // As handed over: 151 × 76 pixels in a box of 2270 × 1135 twips.
    QImage picture(151, 76, QImage::Format_RGB32);
    picture.fill(Qt::white);
    inserts::stagePicLabel(*session, picture, QSize(2270, 1135));
    session->toolMode = Mode::PlaceDrawing;
    click({3000, 3000});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // The figures match a quarter of 151 × 76 pixels at 15 twips, 566.25 and 285, and not a
    // quarter of the handed-over box, which would be 567.5 and 283.75.
    EXPECT_EQ(row(0)[3] - row(0)[1], 566);
    EXPECT_EQ(row(0)[4] - row(0)[2], 285);
    EXPECT_EQ(session->overlay.pictures().picture(0).size(), QSize(151, 76));
    EXPECT_EQ(session->history.lastAction(), document::Action::NewPicture);
    EXPECT_EQ(session->toolMode, Mode::MoveFigures);

    // The same part chosen on the pad.
    usePad([](inserts::HandwritingPad& pad) {
        padDrag(pad, {30, 50}, {190, 50});
        padButton(pad, "cmdSelect")->click();
        // From (20, 20) to (171, 96) is again 151 × 76 pixels, so the pad's own handover must give
        // the same box as the staged one.
        padDrag(pad, {20, 20}, {171, 96});
        padButton(pad, "cmdOK")->click();
    });
    click({6000, 6000});
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(row(1)[3] - row(1)[1], 566);
    EXPECT_EQ(row(1)[4] - row(1)[2], 285);
    EXPECT_EQ(row(1)[6], 1);
    EXPECT_EQ(session->toolMode, Mode::MoveFigures);
}

TEST_F(Handwriting, TheWholeAreaIsTakenWhenTheAnswerIsYes)
{
    // The answer is queued first because the question comes up during the click on OK. No part was
    // chosen, so Yes takes all 1061 × 454 pixels, 15915 × 6810 twips.
    prompts.queueAnswer(PromptAnswer::Yes);
    usePad([](inserts::HandwritingPad& pad) {
        padDrag(pad, {30, 50}, {190, 50});
        padButton(pad, "cmdOK")->click();
    });
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(session->pictureHandover.picLabel.sizeTwips, QSize(15915, 6810));
    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // 1061 × 454 pixels at a quarter, about 70 × 30 mm of the page: 3978.75 and 1702.5 twips,
    // rounded halves to even.
    EXPECT_EQ(row(0)[3] - row(0)[1], 3979);
    EXPECT_EQ(row(0)[4] - row(0)[2], 1702);
}

TEST_F(Handwriting, NoToTheEmptyPadQuestionEndsInTheTextTool)
{
    prompts.queueAnswer(PromptAnswer::No);
    usePad([](inserts::HandwritingPad& pad) { padButton(pad, "cmdOK")->click(); });
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    click({1500, 1500}); // the text tool: no picture
    EXPECT_EQ(session->overlay.figures().count(), 0);
}
