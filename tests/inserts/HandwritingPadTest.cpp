// The handwriting pad window offscreen: its controls, the mouse and the pen on the drawing area, its buttons and questions, closing.
#include "inserts/HandwritingArea.h"
#include "inserts/HandwritingPad.h"

#include "document/SessionFixture.h"
#include "document/ToolState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace tw;
using namespace tw::inserts;
namespace Mode = tw::document::Mode;
using platform::PromptAnswer;

namespace {

// Colours without their alpha byte.
const QRgb kWhite = 0xFFFFFF;
const QRgb kBlack = 0x000000;
const QRgb kRed = 0xFF0000;

// Stands in for the pad's surroundings: it records pointer and help calls in order and lends the
// pad a place to remember its position.
class FakeHost : public HandwritingHost {
public:
    void setCanvasPointer(int id) override { canvasPointers.append(id); }
    QCursor pointerImage(int id) const override
    {
        // The shapes differ by number, so a test can tell from the area's cursor which image was
        // asked for.
        return id == 123 ? Qt::CrossCursor : id == 125 ? Qt::PointingHandCursor : Qt::ArrowCursor;
    }
    void showHelp(int context, QWidget* opener) override { helpShown.append({context, opener}); }
    void closeHelp(QWidget* opener) override { helpClosedFor.append(opener); }
    QWidget* dialogOwner() const override { return nullptr; }
    // Hands out the host's own object, so a position stored by one pad is there for the next one.
    PadPlace& handwritingPadPlace() override { return place; }

    QList<int> canvasPointers;
    QList<QPair<int, QWidget*>> helpShown;
    QList<QWidget*> helpClosedFor;
    PadPlace place;
};

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The length of the run of `colour` in column x through (x, y).
int runDown(const QImage& image, int x, int y, QRgb colour)
{
    // Returns 0 when the starting pixel has another colour, so a width check also fails on a wrong
    // colour.
    if (rgb(image, x, y) != colour)
        return 0;
    int top = y;
    while (top > 0 && rgb(image, x, top - 1) == colour)
        --top;
    int bottom = y;
    while (bottom + 1 < image.height() && rgb(image, x, bottom + 1) == colour)
        ++bottom;
    return bottom - top + 1;
}

// Holds a pad that is built but not shown; tests that depend on visibility or real painting show
// it themselves. The session, the temporary folder and the scripted prompts come from the base
// fixture.
class Pad : public SessionFixture {
protected:
    void SetUp() override
    {
        // Set before the pad exists, so that a change to another tool can be put down to the pad.
        session->toolMode = Mode::PlaceDrawing;
        pad = std::make_unique<HandwritingPad>(*session, host);
        // Collects each finished signal, so comparing with a list of one entry also shows that the
        // pad closed only once.
        QObject::connect(pad.get(), &QDialog::finished, [this](int result) { results.append(result); });
    }

    HandwritingArea* area() const { return pad->area(); }
    QPushButton* button(const char* name) const { return pad->findChild<QPushButton*>(name); }
    QImage sample() const { return pad->widthSample()->pixmap().toImage(); }
    const QImage& drawn() const { return pad->drawing().area(); }

    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Qt reports the buttons held after the event: none after a release, the pressed one after
        // a press. Moves are taken to be drags with the left button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::MouseButtons(Qt::LeftButton)
                                                                         : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(p), area()->mapToGlobal(QPointF(p)), button, held, m);
        // Delivered straight to the area, so it works while the pad is hidden and does not depend
        // on what lies under the pointer.
        QApplication::sendEvent(area(), &event);
    }
    // The same press, midpoint, end and release as a real drag; in select mode it drags the
    // rectangle.
    void stroke(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, m);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, m);
        mouse(QEvent::MouseMove, to, Qt::NoButton, m);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, m);
    }
    QStringList snapshotFiles() const { return QDir(env.tmp()).entryList({"DrawTemp*.png"}, QDir::Files); }
    bool closed() const { return !results.isEmpty(); }

    FakeHost host; // outlives the pad, which tells it of its closing
    QList<int> results;
    std::unique_ptr<HandwritingPad> pad;
};

} // namespace

// ---- opening -------------------------------------------------------------------------------------

TEST_F(Pad, OpensCentredWithABlackPenSixWideAndTheHint)
{
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("手書き入力"));
    EXPECT_TRUE(pad->isModal());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Halving absorbs a pixel of rounding in the centring, as 400 and 401 both give 200.
    EXPECT_EQ(pad->geometry().center().x() / 2, screen.center().x() / 2);
    EXPECT_EQ(pad->geometry().center().y() / 2, screen.center().y() / 2);

    // picMain at (720, 120), 15915 × 6810 twips; picSize 1575 × 615.
    EXPECT_EQ(area()->geometry(), QRect(48, 8, 1061, 454));
    // At 15 twips a pixel, 1575 / 15 = 105 and 615 / 15 = 41.
    EXPECT_EQ(pad->widthSample()->size(), QSize(105, 41));

    QComboBox* colours = pad->colourList();
    ASSERT_EQ(colours->count(), 15);
    EXPECT_EQ(colours->currentText(), QStringLiteral("黒"));
    EXPECT_EQ(colours->itemText(14), QStringLiteral("水色"));
    EXPECT_EQ(colours->itemData(0).toString(), "Kuro");
    EXPECT_EQ(colours->itemData(14).toString(), "Mizuiro");
    for (int i = 0; i < colours->count(); ++i)
        EXPECT_FALSE(colours->itemIcon(i).isNull()) << i;
    EXPECT_EQ(pad->drawing().penColour(), 0u);
    EXPECT_EQ(pad->drawing().penWidth(), 6);
    EXPECT_FALSE(pad->drawing().somethingDrawn());

    // The sample: a line at y = 270 twips across the box, six pixels wide, black.
    const QImage s = sample();
    // 270 / 15 = 18 is the line's row, and 52 is the middle column of 105.
    EXPECT_EQ(runDown(s, 52, 18, kBlack), 6);
    // The first and last columns are black too, so the line reaches both edges of the box.
    EXPECT_EQ(rgb(s, 0, 18), kBlack);
    EXPECT_EQ(rgb(s, 104, 18), kBlack);
    EXPECT_EQ(rgb(s, 52, 30), kWhite);

    EXPECT_EQ(area()->shownPointer(), 125);
    EXPECT_EQ(area()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(pad->shiftHint()->text(), QStringLiteral("Shift+ドラッグで直線が引けます。"));
    // The pad is not shown yet, so isVisible() would be false in either case; isHidden() tells
    // whether the hint itself was hidden.
    EXPECT_FALSE(pad->shiftHint()->isHidden());

    for (QWidget* w : pad->findChildren<QWidget*>()) {
        // Takes the pad's direct children only, which leaves out the inner widgets of the combo
        // box.
        if (!qobject_cast<QTimer*>(w) && w->parentWidget() == pad.get()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
}

TEST_F(Pad, TheHintGoesAfterThreeSeconds)
{
    pad->show();
    // Still short of three seconds; the wait below then allows up to two more for the hint to go.
    QTest::qWait(2400);
    EXPECT_TRUE(pad->shiftHint()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pad->shiftHint()->isVisible(); }, 2000));
}

TEST_F(Pad, ALaterOpeningIsWhereThePadWasClosed)
{
    // Moved away from the centre first, so that a pad which merely centred itself again would
    // fail.
    pad->move(123, 87);
    button("cmdCancel")->click();
    ASSERT_TRUE(closed());
    HandwritingPad again(*session, host);
    EXPECT_EQ(again.pos(), QPoint(123, 87));
}

TEST_F(Pad, TheRulersMarkMillimetresAndCentimetres)
{
    // grab() renders the pad into a picture without showing it.
    const QImage shown = pad->grab().toImage();
    // Each position is rounded by itself because 227 twips is not a whole number of pixels: tick 5
    // is at 1855 / 15 = 123.67, so pixel 124.
    auto px = [](int twips) { return int(std::lround(twips / 15.0)); };
    // Along the bottom, tick i at x = i × 227 + 720 twips from y 6930: every fifth reaches 7290.
    const int y = px(7230); // below the short ticks' ends, above the long ones'
    EXPECT_EQ(rgb(shown, px(5 * 227 + 720), y), kBlack);
    EXPECT_NE(rgb(shown, px(4 * 227 + 720), y), kBlack);
    // Tick 4 is there after all, only shorter: it is black at 7050 twips and gone at 7230.
    EXPECT_EQ(rgb(shown, px(4 * 227 + 720), px(7050)), kBlack);
    // Along the left, tick i at y = i × 227 + 120 from x 360 (every fifth) or 480 to 720.
    const int x = px(420);
    // 420 twips lies between the two starting points, so the long tick 10 crosses it and the short
    // tick 11 does not.
    EXPECT_EQ(rgb(shown, x, px(10 * 227 + 120)), kBlack);
    EXPECT_NE(rgb(shown, x, px(11 * 227 + 120)), kBlack);
    EXPECT_EQ(rgb(shown, px(600), px(11 * 227 + 120)), kBlack);
    // Base lines just outside the area's left and bottom edges.
    EXPECT_EQ(rgb(shown, 47, 200), kBlack);
    // The area covers x from 48 and y from 8 to 461, so column 47 and row 462 are the first pixels
    // outside it.
    EXPECT_EQ(rgb(shown, 600, 462), kBlack);
}

// ---- width and colour ------------------------------------------------------------------------------

TEST_F(Pad, TheArrowsChangeTheWidthWithinOneTo36AndRedrawTheSample)
{
    // From 6 to 36 takes 30 clicks and from 36 to 1 takes 35, so forty run into the stop either
    // way.
    for (int i = 0; i < 40; ++i)
        button("cmdUp")->click();
    EXPECT_EQ(pad->drawing().penWidth(), 36);
    // The widest line still fits the sample: around y = 18 it covers about rows 0 to 35 of the 41.
    EXPECT_EQ(runDown(sample(), 52, 18, kBlack), 36);
    for (int i = 0; i < 40; ++i)
        button("cmdDown")->click();
    EXPECT_EQ(pad->drawing().penWidth(), 1);
    EXPECT_EQ(runDown(sample(), 52, 18, kBlack), 1);
    // Clicks made at the limit are not saved up: one up leads straight from 1 to 2.
    button("cmdUp")->click();
    EXPECT_EQ(pad->drawing().penWidth(), 2);
}

TEST_F(Pad, AColourFromTheListColoursTheSampleAndTheStrokes)
{
    pad->colourList()->setCurrentIndex(pad->colourList()->findText(QStringLiteral("赤")));
    // The pen holds red in the low byte, while pixels read as QRgb have it in the high one.
    EXPECT_EQ(pad->drawing().penColour(), 0x0000FFu);
    EXPECT_EQ(rgb(sample(), 52, 18), kRed);
    stroke({100, 100}, {300, 100});
    EXPECT_EQ(rgb(drawn(), 200, 100), kRed);
    EXPECT_EQ(runDown(drawn(), 200, 100, kRed), 6);
}

// ---- the drawing area ------------------------------------------------------------------------------

TEST_F(Pad, TheMouseDrawsFreehandAndAShiftDragDrawsAStraightLine)
{
    stroke({100, 100}, {300, 300});
    EXPECT_EQ(rgb(drawn(), 150, 150), kBlack);
    EXPECT_EQ(rgb(drawn(), 250, 250), kBlack);
    // Off the diagonal from (100, 100) to (300, 300), so only a stray mark could colour it.
    EXPECT_EQ(rgb(drawn(), 250, 150), kWhite);
    EXPECT_TRUE(pad->drawing().somethingDrawn());
    EXPECT_EQ(snapshotFiles(), QStringList{"DrawTemp1.png"});

    // The pointer dips to y = 400 and comes back, so the straight line at the release runs along y
    // = 100, away from the pointer's path.
    mouse(QEvent::MouseButtonPress, {500, 100}, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseMove, {700, 400}, Qt::NoButton, Qt::ShiftModifier);
    mouse(QEvent::MouseMove, {900, 100}, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_TRUE(pad->drawing().rubberBandVisible());
    // This pixel lies under the rubber band, which is shown on the widget but must not be in the
    // image.
    EXPECT_EQ(rgb(drawn(), 700, 100), kWhite);
    mouse(QEvent::MouseButtonRelease, {900, 100}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(runDown(drawn(), 700, 100, kBlack), 6);
    EXPECT_EQ(rgb(drawn(), 700, 250), kWhite); // nothing where the pointer went on its way
    EXPECT_FALSE(pad->drawing().rubberBandVisible());
}

TEST_F(Pad, AMoveRepaintsOnlyTheSegmentsBox)
{
    pad->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pad.get()));
    // The widest pen gives the largest area to repaint, 18 pixels to either side of the line.
    for (int i = 0; i < 40; ++i)
        button("cmdUp")->click();
    QApplication::processEvents();

    // Adds up the regions of the area's paint events and returns false, so that the painting
    // itself goes on.
    struct PaintSpy : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    area()->installEventFilter(&spy);
    // Let the first showing's paints pass: until 100 ms go by without one.
    for (int tries = 0; tries < 30; ++tries) {
        spy.painted = QRegion();
        QTest::qWait(100);
        if (spy.painted.isEmpty())
            break;
    }
    ASSERT_TRUE(spy.painted.isEmpty());
    // The button is not released, so what is measured is the press and one move alone.
    mouse(QEvent::MouseButtonPress, {500, 200}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {510, 205}, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.isEmpty(); }, 2000));
    const QRect box = spy.painted.boundingRect();
    // The move spans 10 by 5 pixels. Half the pen, 18, plus 2 for rounding gives 20 on each side,
    // so the box is 51 by 46 from (480, 180).
    EXPECT_TRUE(QRect(500 - 20, 200 - 20, 10 + 40 + 1, 5 + 40 + 1).contains(box)) << box.x() << "," << box.y()
                                                                                   << " " << box.width() << "×" << box.height();
    // A small repaint must still be enough to show the new segment on the widget.
    EXPECT_EQ(rgb(area()->grab().toImage(), 505, 202), kBlack);
    area()->removeEventFilter(&spy);
}

TEST_F(Pad, SevenStrokesKeepSixSnapshotsFiveUndosRestoreAndTheSixthEmpties)
{
    QList<QImage> after;
    for (int i = 0; i < 7; ++i) {
        // Strokes 60 pixels apart do not touch, so each saved image differs from the one before.
        stroke({100 + 60 * i, 50}, {100 + 60 * i, 350});
        after.append(drawn());
    }
    EXPECT_EQ(snapshotFiles().size(), 6);
    EXPECT_FALSE(QFile::exists(env.tmp() + "/DrawTemp1.png"));
    for (int i = 5; i >= 1; --i) {
        button("cmdUndo")->click();
        // As stroke i + 1 left it, beginning with the sixth, since the first undo takes back the
        // seventh.
        EXPECT_EQ(drawn(), after[i]);
    }
    button("cmdUndo")->click();
    EXPECT_EQ(rgb(drawn(), 100, 200), kWhite);
    EXPECT_FALSE(pad->drawing().somethingDrawn());
    // Emptying the area is a normal end of the undos, so it brings no warning.
    EXPECT_TRUE(prompts.messages().isEmpty());
    // Checks the widget as well as the image, since the area has to be repainted after an undo.
    EXPECT_EQ(rgb(area()->grab().toImage(), 100, 200), kWhite);
}

TEST_F(Pad, AnUndoThatCannotRestoreSaysSoAndKeepsTheDrawing)
{
    stroke({100, 50}, {100, 350});
    stroke({200, 50}, {200, 350});
    // Undoing the second stroke reads the state after the first, which is this file.
    ASSERT_TRUE(QFile::remove(env.tmp() + "/DrawTemp1.png"));
    button("cmdUndo")->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("やり直しできません")));
    EXPECT_EQ(prompts.messages().first().icon, platform::PromptIcon::Warning);
    // Both strokes stay, so the undo must not clear or change the area before it knows that it can
    // restore.
    EXPECT_EQ(rgb(drawn(), 100, 200), kBlack);
    EXPECT_EQ(rgb(drawn(), 200, 200), kBlack);
}

TEST_F(Pad, SelectOnAnEmptyPadDoesNothing)
{
    button("cmdSelect")->click();
    EXPECT_FALSE(pad->drawing().selectMode());
    EXPECT_EQ(area()->cursor().shape(), Qt::PointingHandCursor);
    // The refused selection leaves no trace in the mode: the next drag draws instead of choosing a
    // part.
    stroke({100, 100}, {200, 200}); // still draws
    EXPECT_EQ(rgb(drawn(), 150, 150), kBlack);
}

TEST_F(Pad, TheRectangleIsDraggedEitherWayAndARightPressLeavesIt)
{
    stroke({100, 100}, {400, 300});
    button("cmdSelect")->click();
    EXPECT_TRUE(pad->drawing().selectMode());
    EXPECT_EQ(area()->shownPointer(), 123);
    EXPECT_EQ(area()->cursor().shape(), Qt::CrossCursor);

    stroke({80, 90}, {420, 310});
    const QRect forward = pad->drawing().selection();
    stroke({420, 310}, {80, 90});
    EXPECT_EQ(pad->drawing().selection(), forward);
    // The far corner is exclusive: 420 - 80 = 340 and 310 - 90 = 220.
    EXPECT_EQ(forward, QRect(80, 90, 340, 220));
    EXPECT_TRUE(pad->drawing().selectionVisible());
    EXPECT_EQ(snapshotFiles().size(), 1); // choosing a part writes no snapshot

    mouse(QEvent::MouseButtonPress, {200, 200}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {200, 200}, Qt::RightButton);
    EXPECT_FALSE(pad->drawing().selectMode());
    EXPECT_FALSE(pad->drawing().selectionVisible());
    EXPECT_EQ(area()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Pad, APenOnATabletDrawsOneStroke)
{
    // Events keep a pointer to their device, so it is created once and outlives them all.
    const QPointingDevice stylus(QStringLiteral("stylus"), 7, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QTabletEvent event(type, &stylus, p, area()->mapToGlobal(p), 0.6, 0, 0, 0, 0, 0, Qt::NoModifier, button,
                           buttons);
        // Cleared first, so that true can only mean the area took the event. Qt follows a refused
        // tablet event with mouse events, which could draw the stroke a second time.
        event.setAccepted(false);
        QApplication::sendEvent(area(), &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(send(QEvent::TabletPress, {100, 100}, Qt::LeftButton, Qt::LeftButton));
    EXPECT_TRUE(send(QEvent::TabletMove, {200, 150}, Qt::NoButton, Qt::LeftButton));
    EXPECT_TRUE(send(QEvent::TabletMove, {300, 200}, Qt::NoButton, Qt::LeftButton));
    EXPECT_TRUE(send(QEvent::TabletRelease, {300, 200}, Qt::LeftButton, Qt::NoButton));
    EXPECT_EQ(rgb(drawn(), 200, 150), kBlack);
    // Halfway along the second segment, from (200, 150) to (300, 200), so the points are joined
    // and not just dotted.
    EXPECT_EQ(rgb(drawn(), 250, 175), kBlack);
    // Press, two moves and release make a single step for undo.
    EXPECT_EQ(pad->drawing().snapshots().counter(), 1);
    EXPECT_EQ(snapshotFiles(), QStringList{"DrawTemp1.png"});
}

// ---- OK, キャンセル, help and closing --------------------------------------------------------------

struct OkCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool draw;           // a stroke before OK
    bool rectangle;      // a part chosen with 選択
    // Used up in order, one for each question.
    QList<PromptAnswer> answers;
    int questions;       // how many questions OK asks
    bool closes;
    // The tool the session is left with: Text after a cancel, otherwise the placing mode it began
    // with.
    qint16 modeAfter;
    QSize kept;          // picLabel's picture afterwards; empty: nothing staged
};

// GoogleTest picks this up to print a failing case by name instead of as raw bytes.
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class OkButton : public Pad, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkButton, AsksWhatItMustAndHandsOverWhatWasChosen)
{
    const OkCase& c = GetParam();
    if (c.draw)
        stroke({100, 100}, {400, 300});
    if (c.rectangle) {
        button("cmdSelect")->click();
        // 301 - 150 = 151 columns and 196 - 120 = 76 rows, the size the last case expects.
        stroke({150, 120}, {301, 196});
    }
    // The question comes up within the click on OK, so the answer has to be waiting before it.
    for (PromptAnswer a : c.answers)
        prompts.queueAnswer(a);
    button("cmdOK")->click();

    ASSERT_EQ(prompts.messages().size(), c.questions);
    if (c.questions == 1) {
        const platform::MessageRequest& asked = prompts.messages().first();
        EXPECT_EQ(asked.title, QStringLiteral("注意！"));
        EXPECT_EQ(asked.buttons, platform::PromptButtons::YesNo);
        // Whether something was drawn decides which of the two questions is asked; the icon
        // differs too.
        if (c.draw) {
            EXPECT_EQ(asked.text, QStringLiteral("必要領域が選択されていません。\n全領域を選択範囲としますか？"));
            EXPECT_EQ(asked.icon, platform::PromptIcon::Question);
        } else {
            EXPECT_EQ(asked.text, QStringLiteral("何も入力されていません。\n何か書いて（描いて）ください。"));
            EXPECT_EQ(asked.icon, platform::PromptIcon::Warning);
        }
    }
    EXPECT_EQ(closed(), c.closes);
    EXPECT_EQ(session->toolMode, c.modeAfter);
    const document::StagingPicture& staged = session->pictureHandover.picLabel;
    // Covers both staying open and cancelling: neither may stage a picture.
    if (c.kept.isEmpty()) {
        EXPECT_TRUE(staged.isEmpty());
        return;
    }
    ASSERT_EQ(staged.picture.size(), c.kept);
    // The size goes along in twips as well, at 15 a pixel: 151 × 76 becomes 2265 × 1140.
    EXPECT_EQ(staged.sizeTwips, c.kept * 15);
    EXPECT_EQ(results, QList<int>{QDialog::Accepted});
    // The picture starts at the rectangle's corner, or at the area's when everything was taken.
    const QPoint from = c.rectangle ? QPoint(150, 120) : QPoint(0, 0);
    EXPECT_EQ(staged.picture, drawn().copy(QRect(from, c.kept)));
}

// The two questions use their answers in opposite ways: on an empty pad Yes stays and No cancels,
// while with no part chosen Yes takes everything and No stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, OkButton,
    ::testing::Values(
        OkCase{"NothingDrawnYesStays", false, false, {PromptAnswer::Yes}, 1, false, Mode::PlaceDrawing, {}},
        OkCase{"NothingDrawnNoCancels", false, false, {PromptAnswer::No}, 1, true, Mode::Text, {}},
        OkCase{"NoPartYesTakesTheWholeArea", true, false, {PromptAnswer::Yes}, 1, true, Mode::PlaceDrawing, {1061, 454}},
        OkCase{"NoPartNoStays", true, false, {PromptAnswer::No}, 1, false, Mode::PlaceDrawing, {}},
        OkCase{"APartIsTakenWithoutAQuestion", true, true, {}, 0, true, Mode::PlaceDrawing, {151, 76}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, NoToTheEmptyPadQuestionPutsBackThePagePointer)
{
    prompts.queueAnswer(PromptAnswer::No);
    button("cmdOK")->click();
    // The canvas pointer is set once, to 0, when the pad is cancelled.
    EXPECT_EQ(host.canvasPointers, QList<int>{0});
    EXPECT_EQ(results, QList<int>{QDialog::Rejected});
}

struct CloseCase {
    const char* name;
    // Run on a pad that is already shown.
    std::function<void(HandwritingPad&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public Pad, public ::testing::WithParamInterface<CloseCase> {};

// Two snapshots, select mode and an open help window give the closing something of each kind to
// undo, whichever way it comes about.
TEST_P(Closing, EndsInTheTextToolWithNoSnapshotLeft)
{
    pad->show();
    stroke({100, 100}, {400, 300});
    stroke({100, 300}, {400, 100});
    // Needs the strokes above, since an empty pad refuses to select.
    button("cmdSelect")->click();
    button("cmdHelp")->click();
    ASSERT_EQ(host.helpShown.size(), 1);
    EXPECT_EQ(host.helpShown.first().first, 40);
    // The pad names itself as the opener, and the same pointer must come back when help is closed
    // below.
    EXPECT_EQ(host.helpShown.first().second, pad.get());
    ASSERT_EQ(snapshotFiles().size(), 2);

    GetParam().close(*pad);
    // One entry exactly: closing by the title bar or Escape must not finish the dialog twice.
    EXPECT_EQ(results, QList<int>{QDialog::Rejected});
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(host.canvasPointers, QList<int>{0});
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_FALSE(pad->drawing().selectMode());
    EXPECT_EQ(host.helpClosedFor, QList<QWidget*>{pad.get()});
    EXPECT_TRUE(host.place.placed);
    // The strokes were drawn but not confirmed, so no picture may be handed over.
    EXPECT_TRUE(session->pictureHandover.picLabel.isEmpty());
}

// All three ways have to end alike, so none may skip the work that the others do.
INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    ::testing::Values(
        CloseCase{"CancelButton", [](HandwritingPad& p) { p.findChild<QPushButton*>("cmdCancel")->click(); }},
        CloseCase{"TitleBarButton", [](HandwritingPad& p) { p.close(); }},
        CloseCase{"Escape", [](HandwritingPad& p) { QTest::keyClick(&p, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, OkLeavesNoSnapshotAndKeepsThePlacingMode)
{
    stroke({100, 100}, {400, 300});
    prompts.queueAnswer(PromptAnswer::Yes);
    button("cmdOK")->click();
    EXPECT_EQ(results, QList<int>{QDialog::Accepted});
    EXPECT_TRUE(snapshotFiles().isEmpty());
    // The placing of the drawing comes next, so unlike a cancel, OK resets neither the canvas
    // pointer nor the tool.
    EXPECT_TRUE(host.canvasPointers.isEmpty());
    EXPECT_EQ(session->toolMode, Mode::PlaceDrawing);
}

TEST_F(Pad, ThePadGoneWithoutClosingLeavesNoSnapshot)
{
    stroke({100, 100}, {400, 300});
    ASSERT_EQ(snapshotFiles().size(), 1);
    // Destroys the pad with no close or button before it, so the files have to go on destruction
    // as well.
    pad.reset();
    EXPECT_TRUE(snapshotFiles().isEmpty());
}
