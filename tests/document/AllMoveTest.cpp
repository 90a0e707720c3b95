// AllMove: every text, rotated image and figure row shifts by half a millimetre, each step rounded.
#include "document/SessionFixture.h"

#include "document/AllMove.h"
#include "document/ToolState.h"

using namespace tw;
using namespace tw::document;

namespace {

// A page of 794 × 1123 pixels at 15 twips each, so 11910 × 16845 twips. Tests start in MoveAll
// mode and switch it themselves where the redraw must leave rotated images alone.
class AllMoveSteps : public SessionFixture {
protected:
    AllMoveSteps()
    {
        session->scene.setTwipsPerPixel(15, 15);
        session->scene.setPageSizePixels(QSize(794, 1123));
        session->toolMode = Mode::MoveAll;
    }
    // Returns the new text's index. The angle goes into a separate list under that index, and no
    // turned picture is made here: tests that need one call RotateText3 afterwards.
    int addText(float left, float top, qint16 rotation = 0)
    {
        overlay::TextItem t;
        t.caption = QStringLiteral("移動する文字");
        t.fontName = QStringLiteral("ＭＳ 明朝");
        t.left = left;
        t.top = top;
        const int i = session->overlay.addText(t);
        session->overlay.textRotation()[i] = rotation;
        return i;
    }
    // Columns 1 to 4 of a row hold x1, y1, x2, y2, which is how the tests index it; column 0 is
    // the kind.
    void addRow(qint32 kind, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    {
        session->overlay.addFigure({kind, x1, y1, x2, y2, 1, 0, 0, 0, 0});
    }
    const overlay::TextItem& text(int i) const { return session->overlay.text(i); }
    const overlay::FigureRow& row(int r) const { return session->overlay.figures().row(r); }
};

} // namespace

TEST_F(AllMoveSteps, TwoStepsRightGive1028Then1056ForTextsAndRows)
{
    addText(1000, 2000);
    addRow(overlay::FigureKind::Box, 1000, 3000, 2000, 4000);
    AllMove(*session, MoveDirection::Right);
    EXPECT_FLOAT_EQ(text(0).left, 1028);
    EXPECT_FLOAT_EQ(text(0).top, 2000);
    EXPECT_EQ(row(0)[1], 1028);
    EXPECT_EQ(row(0)[3], 2028);
    EXPECT_EQ(row(0)[2], 3000);
    EXPECT_EQ(row(0)[4], 4000);
    AllMove(*session, MoveDirection::Right);
    EXPECT_FLOAT_EQ(text(0).left, 1056);
    EXPECT_EQ(row(0)[1], 1056);
    EXPECT_EQ(row(0)[3], 2056);
    EXPECT_TRUE(session->scene.label(0).visible);
    // The label on the page must follow the stored text, not just the overlay's data.
    EXPECT_EQ(session->scene.label(0).rectTwips.left(), 1056);
}

// Directions run 0 up, 1 left, 2 down, 3 right. Up and down may change only the y values, left and
// right only the x values.
struct DirectionCase {
    int direction;
    double left, top;     // the text's place after one step from (1000, 2000)
    qint32 x1, y1, x2, y2; // the row's after one step from (1000, 3000) – (2000, 4000)
};

class EveryDirection : public AllMoveSteps, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(EveryDirection, MovesTheLeftsOrTheTopsAndTheMatchingColumns)
{
    const DirectionCase& c = GetParam();
    addText(1000, 2000);
    addRow(overlay::FigureKind::Line, 1000, 3000, 2000, 4000);
    AllMove(*session, c.direction);
    EXPECT_FLOAT_EQ(text(0).left, float(c.left));
    EXPECT_FLOAT_EQ(text(0).top, float(c.top));
    EXPECT_EQ((QList<qint32>{row(0)[1], row(0)[2], row(0)[3], row(0)[4]}), (QList<qint32>{c.x1, c.y1, c.x2, c.y2}));
}

// floor(v ± 28.35 + 0.5): up and left give 972 (971.65 + 0.5 floors to 972), down and right 1028.
INSTANTIATE_TEST_SUITE_P(AllMove, EveryDirection,
                         ::testing::Values(DirectionCase{0, 1000, 1972, 1000, 2972, 2000, 3972},
                                           DirectionCase{1, 972, 2000, 972, 3000, 1972, 4000},
                                           DirectionCase{2, 1000, 2028, 1000, 3028, 2000, 4028},
                                           DirectionCase{3, 1028, 2000, 1028, 3000, 2028, 4000}));

// The plain box has the same corners as the filled one (kind 11), so its move to 1028 proves that
// the step ran and that the kind alone kept the other in place.
TEST_F(AllMoveSteps, FilledBoxesStayToKeepCoveringTheForm)
{
    addRow(overlay::FigureKind::FilledBox, 1000, 1000, 2000, 2000);
    addRow(overlay::FigureKind::Box, 1000, 1000, 2000, 2000);
    AllMove(*session, MoveDirection::Down);
    EXPECT_EQ(row(0), (overlay::FigureRow{11, 1000, 1000, 2000, 2000, 1, 0, 0, 0, 0}));
    EXPECT_EQ(row(1)[2], 1028);
}

// Below zero the rounding must still be a floor: cutting −17.85 towards zero would give −17, and
// the way back would miss 10. With floor, −18 − 27.85 gives −46, then −46 + 28.85 gives −18 and
// −18 + 28.85 gives 10.
TEST_F(AllMoveSteps, AnItemAboveThePageTopGoesNegativeAndComesBack)
{
    addText(1000, 10);
    AllMove(*session, MoveDirection::Up);
    EXPECT_FLOAT_EQ(text(0).top, -18); // floor(10 − 28.35 + 0.5) = floor(−17.85)
    AllMove(*session, MoveDirection::Up);
    EXPECT_FLOAT_EQ(text(0).top, -46);
    AllMove(*session, MoveDirection::Down);
    EXPECT_FLOAT_EQ(text(0).top, -18);
    AllMove(*session, MoveDirection::Down);
    EXPECT_FLOAT_EQ(text(0).top, 10);
}

// The page ends at 16845 twips, yet y2 goes from 16840 to 16868; x1 likewise leaves the left edge,
// from 0 to −28.
TEST_F(AllMoveSteps, RowsAreNotClampedToThePage)
{
    addRow(overlay::FigureKind::Line, 0, 16830, 20, 16840);
    AllMove(*session, MoveDirection::Down);
    EXPECT_EQ(row(0)[4], 16868);
    AllMove(*session, MoveDirection::Left);
    EXPECT_EQ(row(0)[1], -28);
}

TEST_F(AllMoveSteps, RotatedImagesMoveWithoutBeingDrawnAgain)
{
    const int i = addText(3000, 3000, 90);
    session->renderer.RotateText3(qint16(i), 90);
    const QRect before = session->scene.rotatedImage(i).rectTwips;
    // The cache key changes when a picture's pixels are replaced or altered, so an equal key after
    // the move shows that the image was only shifted.
    const qint64 picture = session->scene.rotatedImage(i).picture.cacheKey();
    AllMove(*session, MoveDirection::Right);
    EXPECT_EQ(session->scene.rotatedImage(i).rectTwips, before.translated(28, 0));
    EXPECT_EQ(session->scene.rotatedImage(i).picture.cacheKey(), picture);
    EXPECT_TRUE(session->scene.rotatedImage(i).visible);
    EXPECT_FALSE(session->scene.label(i).visible);
}

TEST_F(AllMoveSteps, OutsideTheTextToolsTheImagesKeepTheirOwnRounding)
{
    const int i = addText(3000, 3000, 30);
    session->renderer.RotateText3(qint16(i), 30);
    // Sets the image apart from its text at 3000, so the result tells which value was moved: 2029
    // comes from the image's own 2000.4, while the text gives 3028.
    session->scene.rotatedImage(i).left = 2000.4f;
    session->toolMode = Mode::MoveFigures; // the redraw burns the texts in and leaves the images
    AllMove(*session, MoveDirection::Right);
    EXPECT_FLOAT_EQ(session->scene.rotatedImage(i).left, 2029); // floor(2000.4 + 28.35 + 0.5)
    EXPECT_FLOAT_EQ(text(i).left, 3028);
}

TEST_F(AllMoveSteps, MarksTheOverlayUnsavedAndRecordsOneStepEach)
{
    addText(1000, 1000);
    // Cleared after the setup, so that only the moves can set it again.
    session->overlay.setDirty(false);
    AllMove(*session, MoveDirection::Left);
    AllMove(*session, MoveDirection::Up);
    EXPECT_TRUE(session->overlay.dirty());
    ASSERT_EQ(session->history.count(), 2);
    EXPECT_EQ(session->history.step(1).code, Action::AllMove);
    EXPECT_EQ(session->history.undoName(), QStringLiteral("全データ移動"));
    // Step 1 is the later of the two moves, hence Up.
    EXPECT_EQ(session->history.step(1).records.allMove.direction, MoveDirection::Up);
}

// Texts at a fraction of a twip, a rotated image, rows at negative places and a filled box: taking
// the shift back puts every one exactly where it was, though the shift rounded them.
TEST_F(AllMoveSteps, TakingAShiftBackPutsEverythingExactlyWhereItWas)
{
    // Fractions make a plain opposite step fail: 1000.25 goes right to 1029, and 1029 − 27.85
    // floors to 1001. The record must therefore restore the old values themselves.
    addText(1000.25f, 2000.5f);
    const int turned = addText(3000, 3000, 30);
    session->renderer.RotateText3(qint16(turned), 30);
    session->scene.rotatedImage(turned).left = 2000.4f;
    addRow(overlay::FigureKind::Box, -40, -7, 1500, 2200);
    addRow(overlay::FigureKind::FilledBox, 500, 500, 900, 900);
    session->toolMode = Mode::MoveFigures;
    const QList<overlay::TextItem> texts{text(0), text(1)};
    const overlay::FigureRow box = row(0), filled = row(1);

    // Each round ends with the shift taken back, so the copies made above serve as the expected
    // state for all four directions.
    for (int direction : {MoveDirection::Up, MoveDirection::Left, MoveDirection::Down, MoveDirection::Right}) {
        SCOPED_TRACE(direction);
        const std::optional<AllMoveRecord> record = shiftOverlay(*session, direction);
        ASSERT_TRUE(record);
        // Without a real change here, the comparisons after taking it back would pass for nothing.
        ASSERT_NE(row(0), box);
        ASSERT_TRUE(takeBackAllMove(*session, *record));
        EXPECT_EQ(text(0), texts.at(0));
        EXPECT_EQ(text(1), texts.at(1));
        EXPECT_FLOAT_EQ(session->scene.rotatedImage(turned).left, 2000.4f);
        EXPECT_EQ(row(0), box);
        EXPECT_EQ(row(1), filled);
    }
}

TEST_F(AllMoveSteps, AShiftRecordOfAnotherOverlayIsNotTakenBack)
{
    addText(1000, 1000);
    const std::optional<AllMoveRecord> record = shiftOverlay(*session, MoveDirection::Right);
    ASSERT_TRUE(record);
    // The extra text makes the overlay differ from the one the record was made on. The refusal
    // must also leave the first text at its shifted 1028.
    addText(5000, 5000);
    EXPECT_FALSE(takeBackAllMove(*session, *record));
    EXPECT_FLOAT_EQ(text(0).left, 1028);
}

// Pixel (200, 200) is twip (3000, 3000), the middle of the line. Each rounded step adds 28, so y
// ends at 3000 + 16 × 28 = 3448, or 229.9 pixels, and the line shows at 230. The old place must be
// white again, which needs a full redraw.
TEST_F(AllMoveSteps, RedrawsThePageWithTheMovedFigures)
{
    addRow(overlay::FigureKind::Line, 1500, 3000, 4500, 3000);
    session->redrawPage();
    ASSERT_LT(qGray(session->scene.drawing().pixel(200, 200)), 128);
    for (int k = 0; k < 16; ++k) // 16 steps of 28.35 twips: 453 twips, 30 pixels
        AllMove(*session, MoveDirection::Down);
    EXPECT_EQ(qGray(session->scene.drawing().pixel(200, 200)), 255);
    EXPECT_LT(qGray(session->scene.drawing().pixel(200, 230)), 128);
}

// The black pixel belongs to no overlay item, so a redraw would wipe it; its survival shows that
// the call returned before drawing. Directions 4 and −1 lie just outside the valid 0 to 3.
TEST_F(AllMoveSteps, AnEmptyOverlayOrAnUnknownDirectionDoesNothing)
{
    session->scene.drawing().setPixel(10, 10, qRgb(0, 0, 0));
    AllMove(*session, MoveDirection::Up);
    EXPECT_EQ(session->scene.drawing().pixel(10, 10), qRgb(0, 0, 0)); // not even erased
    EXPECT_FALSE(session->overlay.dirty());

    addText(1000, 1000);
    session->overlay.setDirty(false);
    AllMove(*session, 4);
    AllMove(*session, -1);
    EXPECT_FLOAT_EQ(text(0).left, 1000);
    EXPECT_FALSE(session->overlay.dirty());
}
