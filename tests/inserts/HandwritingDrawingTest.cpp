// The handwriting pad's drawing without its window: pen, strokes on pixels, selection and undo through the snapshot files.
#include "inserts/HandwritingDrawing.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tw::inserts;
using Button = HandwritingDrawing::Button;
using Undo = HandwritingDrawing::UndoResult;

namespace {

const QSize kArea(1061, 454); // 15915 × 6810 twips at 15 twips a pixel
// Colours without their alpha byte, as at() reads them.
const QRgb kWhite = 0xFFFFFF;
const QRgb kRed = 0xFF0000;
const QRgb kBlack = 0x000000;
// The pen colour keeps red in its low byte, the reverse of QRgb, so the same red needs two
// constants.
constexpr quint32 kRedRef = 0x0000FF;

QRgb at(const HandwritingDrawing& d, int x, int y) { return d.area().pixel(x, y) & 0xFFFFFF; }

// The length of the run of `colour` in column x that passes through (x, y).
int runDown(const QImage& image, int x, int y, QRgb colour)
{
    // Walks up and then down from the starting pixel and counts both ends. The starting pixel
    // itself is not compared, so a caller must begin on a pixel of that colour.
    int top = y;
    while (top > 0 && (image.pixel(x, top - 1) & 0xFFFFFF) == (colour & 0xFFFFFF))
        --top;
    int bottom = y;
    while (bottom + 1 < image.height() && (image.pixel(x, bottom + 1) & 0xFFFFFF) == (colour & 0xFFFFFF))
        ++bottom;
    return bottom - top + 1;
}

// Gives each test its own temporary folder and a drawing that writes its snapshots there.
class Drawing : public ::testing::Test {
protected:
    QString folder() const { return env.tmp() + "/"; }
    // Sends a complete stroke with a stop at the midpoint, so a freehand stroke has two segments.
    // In select mode the same calls would drag a rectangle instead.
    void stroke(QPoint from, QPoint to, bool shift = false)
    {
        drawing.press(from, Button::Left, shift);
        drawing.move((from + to) / 2);
        drawing.move(to);
        drawing.release(to);
    }
    QStringList snapshotFiles() const
    {
        QStringList names = QDir(env.tmp()).entryList({"DrawTemp*.png"}, QDir::Files);
        // Sorted as text, which matches the stroke order only while the numbers have one digit:
        // DrawTemp10 would come before DrawTemp2.
        names.sort();
        return names;
    }

    tw::test::IsolatedEnvironment env;
    // Must stay below env, because members are initialised in order and this one asks env for its
    // folder.
    HandwritingDrawing drawing{kArea, env.tmp() + "/"};
};

} // namespace

TEST(PenColours, FifteenColoursBlackFirstWithoutWhite)
{
    const struct {
        const char* key;
        const char* text;
        int r, g, b;
    } expected[] = {
        {"Kuro", "黒", 0, 0, 0},           {"Kuriiro", "栗色", 128, 0, 0},   {"Midori", "緑", 0, 128, 0},
        {"Olive", "オリーブ", 128, 128, 0}, {"Noukon", "濃紺", 0, 0, 128},    {"Murasaki", "紫", 128, 0, 128},
        {"Midoriao", "緑青", 0, 128, 128}, {"Haiiro", "灰色", 128, 128, 128}, {"Gin", "銀", 192, 192, 192},
        {"Aka", "赤", 255, 0, 0},          {"Kimidori", "黄緑", 0, 255, 0},  {"Ki", "黄", 255, 255, 0},
        {"Ao", "青", 0, 0, 255},           {"A_Murasaki", "明るい紫", 255, 0, 255},
        {"Mizuiro", "水色", 0, 255, 255},
    };
    const QList<PenColourEntry>& colours = penColours();
    // Asserted, not just expected, because the loop below indexes fifteen entries.
    ASSERT_EQ(colours.size(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(colours[i].key, QString::fromUtf8(expected[i].key)) << i;
        EXPECT_EQ(colours[i].text, QString::fromUtf8(expected[i].text)) << i;
        // Red is the low byte and blue the third: (128, 0, 0) gives 0x000080 and (0, 0, 128) gives
        // 0x800000.
        EXPECT_EQ(colours[i].colour, quint32(expected[i].r | expected[i].g << 8 | expected[i].b << 16))
            << expected[i].key;
    }
}

TEST_F(Drawing, StartsEmptyWithABlackPenSixWide)
{
    EXPECT_EQ(drawing.area().size(), kArea);
    EXPECT_EQ(drawing.penWidth(), 6);
    EXPECT_EQ(drawing.penColour(), 0u);
    EXPECT_FALSE(drawing.somethingDrawn());
    // Image 125 goes with drawing; select mode changes it to 123.
    EXPECT_EQ(drawing.pointerImage(), 125);
    EXPECT_EQ(at(drawing, 500, 200), kWhite);
    // The empty area gets no snapshot of its own, which is why undoing a first stroke reports
    // Emptied and not Restored.
    EXPECT_EQ(drawing.snapshots().counter(), 0);
}

TEST_F(Drawing, WidthStopsAt36AndAt1)
{
    // Ends only because widthUp() returns false once the limit is reached; the value at the limit
    // stays as it is.
    while (drawing.widthUp()) {
    }
    EXPECT_EQ(drawing.penWidth(), 36);
    EXPECT_FALSE(drawing.widthUp());
    EXPECT_EQ(drawing.penWidth(), 36);
    while (drawing.widthDown()) {
    }
    EXPECT_EQ(drawing.penWidth(), 1);
    EXPECT_FALSE(drawing.widthDown());
    EXPECT_EQ(drawing.penWidth(), 1);
}

TEST_F(Drawing, AFreehandStrokeIsDrawnInThePenColourAndWidth)
{
    for (int width : {1, 6, 13, 36}) {
        // A new drawing for each width keeps an earlier, wider stroke from being measured in its
        // place.
        HandwritingDrawing d(kArea, folder());
        // Of the two loops at most one runs, since the pen starts at 6: width 1 needs the second,
        // 13 and 36 the first.
        while (d.penWidth() < width)
            d.widthUp();
        while (d.penWidth() > width)
            d.widthDown();
        d.setPenColour(kRedRef);
        d.press({100, 200}, Button::Left, false);
        EXPECT_TRUE(d.penDown());
        d.move({250, 200});
        d.move({400, 200});
        EXPECT_EQ(at(d, 300, 200), kRed) << width;
        // Drawn while the pointer moves, before the release.
        EXPECT_EQ(runDown(d.area(), 300, 200, kRed), width) << width;
        d.release({400, 200});
        EXPECT_FALSE(d.penDown());
        EXPECT_TRUE(d.somethingDrawn());
        // Well clear of the stroke: at width 36 this is y = 163, while the line around y = 200
        // reaches up only about 18 pixels.
        EXPECT_EQ(at(d, 300, 200 - width - 1), kWhite);
    }
}

TEST_F(Drawing, NoPixelIsAnythingButWhiteOrThePenColour)
{
    // Diagonals and curves are where smoothing would mix colours.
    drawing.setPenColour(kRedRef);
    while (drawing.penWidth() < 17)
        drawing.widthUp();
    drawing.press({50, 50}, Button::Left, false);
    // The remainder makes the path jump as well as curve: y is 393 at i = 7 and falls back to 148
    // at i = 8.
    for (int i = 1; i <= 40; ++i)
        drawing.move({50 + i * 20, 50 + (i * i * 7) % 350});
    drawing.release({850, 300});
    // Shift sends this one through the straight-line drawing, so both ways of drawing are covered
    // by the scan.
    stroke({30, 400}, {1000, 20}, true);
    int red = 0;
    for (int y = 0; y < kArea.height(); ++y)
        for (int x = 0; x < kArea.width(); ++x) {
            const QRgb p = at(drawing, x, y);
            ASSERT_TRUE(p == kWhite || p == kRed) << x << "," << y << " " << std::hex << p;
            red += p == kRed;
        }
    // A blank area would pass the scan above, so a good amount of red has to be there too.
    EXPECT_GT(red, 10000);
}

TEST_F(Drawing, AShiftDragShowsTheRubberBandAndDrawsTheStraightLineAtTheRelease)
{
    // Shift is handed over with the press, and line mode is on before the first move.
    drawing.press({100, 100}, Button::Left, true);
    EXPECT_TRUE(drawing.lineMode());
    EXPECT_FALSE(drawing.penDown());
    EXPECT_TRUE(drawing.rubberBandVisible());
    drawing.move({300, 250});
    drawing.move({500, 300});
    EXPECT_EQ(drawing.rubberBand(), QLine(100, 100, 500, 300));
    // From (100, 100) to (500, 300) the line rises one for every two across, so (300, 200) lies
    // right under the band and still has to be white.
    EXPECT_EQ(at(drawing, 300, 200), kWhite); // the band is not part of the drawing

    drawing.release({500, 300});
    EXPECT_FALSE(drawing.lineMode());
    EXPECT_FALSE(drawing.rubberBandVisible());
    // A hidden band goes back to this resting value, not to a null line.
    EXPECT_EQ(drawing.rubberBand(), QLine(0, 0, 1, 1));
    EXPECT_EQ(at(drawing, 300, 200), kBlack);  // on the straight line
    EXPECT_EQ(at(drawing, 300, 250), kWhite);  // where the pointer passed on its way
    // With a slope of one half, the vertical cut is 6 × √1.25, about 6.7 pixels.
    EXPECT_EQ(runDown(drawing.area(), 300, 200, kBlack), 7); // 6 across, a little more down a slope
    EXPECT_EQ(drawing.snapshots().counter(), 1);
}

TEST_F(Drawing, SevenStrokesLeaveTheSixNewestSnapshotsAs24BitOpaquePngs)
{
    for (int i = 0; i < 7; ++i)
        stroke({100 + i * 50, 100}, {100 + i * 50, 300});
    // The counter goes on to 7 although six files remain: the seventh stroke drops DrawTemp1 and
    // the other files keep their numbers.
    EXPECT_EQ(drawing.snapshots().counter(), 7);
    EXPECT_EQ(snapshotFiles(), QStringList({"DrawTemp2.png", "DrawTemp3.png", "DrawTemp4.png", "DrawTemp5.png",
                                            "DrawTemp6.png", "DrawTemp7.png"}));
    QFile file(folder() + "DrawTemp7.png");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PNG starts with an 8-byte signature, then the header chunk's length and type (8 bytes) and
    // width and height (8 bytes), so the sample depth is at offset 24 and the colour type at 25.
    const QByteArray header = file.read(26);
    EXPECT_EQ(header.at(24), 8); // bits per sample
    EXPECT_EQ(header.at(25), 2); // colour type 2: RGB, no alpha
    const QImage saved(folder() + "DrawTemp7.png");
    // QImage equality compares the format too, so the loaded file is brought to the drawing's
    // format first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), drawing.area());
}

TEST_F(Drawing, FiveUndosRestoreAndTheSixthEmptiesTheArea)
{
    QList<QImage> after;
    // Entry i holds the area as it was after stroke i + 1.
    for (int i = 0; i < 7; ++i) {
        stroke({100 + i * 50, 100}, {100 + i * 50, 300});
        after.append(drawing.area());
    }
    // The first undo takes back stroke 7 and must give after[5]; the fifth gives after[1]. Each
    // removes the newest file, so i files are left each time.
    for (int i = 5; i >= 1; --i) {
        EXPECT_EQ(drawing.undo(), Undo::Restored);
        EXPECT_EQ(drawing.area(), after[i]) << "back to stroke " << i + 1;
        EXPECT_TRUE(drawing.somethingDrawn());
        EXPECT_EQ(snapshotFiles().size(), i);
    }
    // Only DrawTemp2 is left and the file of stroke 1 is long gone, so there is no earlier state
    // to read. The whole area is emptied, stroke 1 included.
    EXPECT_EQ(drawing.undo(), Undo::Emptied);
    EXPECT_FALSE(drawing.somethingDrawn());
    EXPECT_EQ(at(drawing, 100, 200), kWhite);
    EXPECT_EQ(at(drawing, 400, 200), kWhite);
    EXPECT_TRUE(snapshotFiles().isEmpty());

    // Drawing goes on from there, and one undo takes it back to the empty area.
    stroke({600, 100}, {600, 300});
    EXPECT_EQ(at(drawing, 600, 200), kBlack);
    EXPECT_EQ(drawing.undo(), Undo::Emptied);
    EXPECT_EQ(at(drawing, 600, 200), kWhite);
    EXPECT_EQ(at(drawing, 100, 200), kWhite);
}

TEST_F(Drawing, UndoOnAnEmptyPadLeavesItEmpty)
{
    EXPECT_EQ(drawing.undo(), Undo::Emptied);
    // The counter does not fall below zero, so the next stroke is number 1 again.
    EXPECT_EQ(drawing.snapshots().counter(), 0);
    stroke({100, 100}, {200, 100});
    EXPECT_EQ(drawing.snapshots().counter(), 1);
    EXPECT_EQ(drawing.undo(), Undo::Emptied);
    EXPECT_EQ(at(drawing, 150, 100), kWhite);
}

TEST_F(Drawing, SelectingNeedsSomethingDrawn)
{
    EXPECT_FALSE(drawing.enterSelectMode());
    EXPECT_FALSE(drawing.selectMode());
    EXPECT_EQ(drawing.pointerImage(), 125);
    stroke({100, 100}, {200, 100});
    EXPECT_TRUE(drawing.enterSelectMode());
    EXPECT_EQ(drawing.pointerImage(), 123);
}

TEST_F(Drawing, TheRectangleIsTheSameWhicheverWayItIsDragged)
{
    stroke({100, 100}, {400, 300});
    drawing.enterSelectMode();
    const int before = drawing.snapshots().counter();
    drawing.press({120, 90}, Button::Left, false);
    EXPECT_TRUE(drawing.selectionVisible());
    // The press alone already gives a rectangle of one pixel at the pointer.
    EXPECT_EQ(drawing.selection(), QRect(120, 90, 1, 1));
    drawing.move({250, 200});
    drawing.release({350, 310});
    const QRect forward = drawing.selection();
    const QImage forwardPixels = drawing.keptPixels();

    // A new press in select mode starts a new rectangle in place of the old one.
    drawing.press({350, 310}, Button::Left, false);
    drawing.move({200, 150});
    drawing.release({120, 90});
    EXPECT_EQ(drawing.selection(), forward);
    // The larger coordinates are exclusive: 350 - 120 = 230 columns, 120 to 349, and 310 - 90 =
    // 220 rows.
    EXPECT_EQ(forward, QRect(120, 90, 230, 220));
    EXPECT_EQ(drawing.keptPixels(), forwardPixels);
    EXPECT_EQ(forwardPixels, drawing.area().copy(forward));
    EXPECT_EQ(drawing.snapshots().counter(), before); // choosing the part writes no snapshot
}

TEST_F(Drawing, ARectangleDraggedPastTheAreaStopsAtItsEdges)
{
    stroke({100, 100}, {400, 300});
    drawing.enterSelectMode();
    drawing.press({1000, 400}, Button::Left, false);
    drawing.move({5000, -300});
    drawing.release({5000, -300});
    // The far corner is held to x = 1061 and y = 0, which leaves 1061 - 1000 = 61 columns and rows
    // 0 to 399.
    EXPECT_EQ(drawing.selection(), QRect(1000, 0, 61, 400));
    drawing.press({50, 50}, Button::Left, false);
    drawing.release({-100, 900});
    // Written with inclusive corners: x runs from 0 to 49, before the press point, and y from 50
    // to the last row, 453. The release sets the corner without a move before it.
    EXPECT_EQ(drawing.selection(), QRect(QPoint(0, 50), QPoint(49, 453)));
}

TEST_F(Drawing, KeptPixelsAreTheDrawingsOwnNeverTheFrame)
{
    // The stroke lies outside the rectangle chosen below, so anything not white in the kept pixels
    // could only come from the selection's frame.
    stroke({700, 100}, {800, 100});
    drawing.enterSelectMode();
    drawing.press({100, 100}, Button::Left, false);
    drawing.release({300, 200});
    const QImage kept = drawing.keptPixels();
    ASSERT_EQ(kept.size(), QSize(200, 100));
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            ASSERT_EQ(kept.pixel(x, y) & 0xFFFFFF, kWhite) << x << "," << y;
}

TEST_F(Drawing, ARightPressLeavesSelectModeAndHidesTheRectangle)
{
    stroke({100, 100}, {400, 300});
    drawing.enterSelectMode();
    drawing.press({100, 100}, Button::Left, false);
    drawing.release({200, 200});
    drawing.press({150, 150}, Button::Right, false);
    EXPECT_FALSE(drawing.selectMode());
    EXPECT_FALSE(drawing.selectionVisible());
    EXPECT_EQ(drawing.selection(), QRect(0, 0, 1, 1));
    EXPECT_EQ(drawing.pointerImage(), 125);
    // With no rectangle chosen, the kept pixels are the whole area.
    EXPECT_EQ(drawing.keptPixels().size(), kArea);
}

TEST_F(Drawing, UndoHidesTheRectangleAndLeavesSelectMode)
{
    stroke({100, 100}, {400, 300});
    // The second stroke gives the undo a snapshot to go back to, so it reports Restored.
    stroke({100, 300}, {400, 100});
    drawing.enterSelectMode();
    drawing.press({100, 100}, Button::Left, false);
    drawing.release({200, 200});
    EXPECT_EQ(drawing.undo(), Undo::Restored);
    EXPECT_FALSE(drawing.selectMode());
    EXPECT_FALSE(drawing.selectionVisible());
}

// ---- snapshots that are not there -----------------------------------------------------------------

TEST_F(Drawing, AnUndoThatCannotReadTheStepBackKeepsTheDrawing)
{
    stroke({100, 100}, {100, 300});
    stroke({200, 100}, {200, 300});
    stroke({300, 100}, {300, 300});
    const QImage drawn = drawing.area();
    // Taking back stroke 3 means reading the state after stroke 2. The file keeps a PNG signature
    // but has no image behind it, so it exists and cannot be decoded.
    QFile damaged(folder() + "DrawTemp2.png");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("\x89PNG\r\n\x1a\n not really");
    damaged.close();

    EXPECT_EQ(drawing.undo(), Undo::NotRestored);
    EXPECT_EQ(drawing.area(), drawn);
    EXPECT_TRUE(drawing.somethingDrawn());
    // A failed undo leaves the counter and the newest file alone, so the next undo tries the same
    // step again, as the second half of this test does.
    EXPECT_EQ(drawing.snapshots().counter(), 3);
    EXPECT_TRUE(QFile::exists(folder() + "DrawTemp3.png"));

    // A snapshot of another size is not ours either.
    ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32).save(folder() + "DrawTemp2.png"));
    EXPECT_EQ(drawing.undo(), Undo::NotRestored);
    EXPECT_EQ(drawing.area(), drawn);
}

TEST(DrawingSnapshots, AVanishedFolderNeverLosesTheDrawing)
{
    tw::test::IsolatedEnvironment env;
    // A folder below the environment's own, so that it can be removed while the environment stays.
    const QString folder = env.path() + "/private/";
    ASSERT_TRUE(QDir().mkpath(folder));
    HandwritingDrawing drawing(kArea, folder);
    auto stroke = [&](int x) {
        drawing.press({x, 100}, Button::Left, false);
        drawing.move({x, 300});
        return drawing.release({x, 300});
    };
    EXPECT_TRUE(stroke(100).snapshotWritten);
    EXPECT_TRUE(stroke(200).snapshotWritten);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const HandwritingDrawing::Released third = stroke(300);
    // The stroke still counts as a step when its file cannot be written; the two flags tell these
    // apart.
    EXPECT_TRUE(third.snapshotTaken);
    EXPECT_FALSE(third.snapshotWritten);
    EXPECT_EQ(drawing.area().pixel(300, 200) & 0xFFFFFF, kBlack);

    const QImage drawn = drawing.area();
    // This needs DrawTemp2, which went with the folder, so the drawing stays as it is.
    EXPECT_EQ(drawing.undo(), Undo::NotRestored);
    EXPECT_EQ(drawing.area(), drawn);
    drawing.snapshots().deleteKept(); // closing with nothing left to delete
}

TEST(DrawingSnapshots, AStrokeWhoseSnapshotFailedIsUndoneToTheOneBefore)
{
    tw::test::IsolatedEnvironment env;
    const QString folder = env.path() + "/private/";
    ASSERT_TRUE(QDir().mkpath(folder));
    HandwritingDrawing drawing(kArea, folder);
    auto stroke = [&](int x) {
        drawing.press({x, 100}, Button::Left, false);
        drawing.move({x, 300});
        drawing.release({x, 300});
    };
    stroke(100);
    const QImage first = drawing.area();
    // The newest file cannot be written: a folder stands where it would go.
    ASSERT_TRUE(QDir().mkpath(folder + "DrawTemp2.png"));
    stroke(200);
    // Undoing stroke 2 reads DrawTemp1, so the snapshot that failed is not needed.
    EXPECT_EQ(drawing.undo(), Undo::Restored);
    EXPECT_EQ(drawing.area(), first);
}

TEST_F(Drawing, ClosingDeletesTheKeptSnapshots)
{
    for (int i = 0; i < 8; ++i)
        stroke({100 + i * 50, 100}, {100 + i * 50, 300});
    // Eight strokes keep files 3 to 8, and the undo removes number 8, which leaves five.
    drawing.undo();
    ASSERT_EQ(snapshotFiles().size(), 5);
    drawing.snapshots().deleteKept();
    EXPECT_TRUE(snapshotFiles().isEmpty());
}
