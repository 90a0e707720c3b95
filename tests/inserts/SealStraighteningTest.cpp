// Straightening a scanned seal: the pointer's angle about the preview's centre, drags across 0/360, the turned preview.
#include "inserts/SealStraightening.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tw::inserts;

namespace {

struct AngleCase {
    const char* name;
    QPoint twips;
    int angle;
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class PointerAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(PointerAngle, CountsCounterClockwiseFromTheRight)
{
    EXPECT_EQ(sealPointerAngle(GetParam().twips), GetParam().angle);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PointerAngle,
    ::testing::Values(AngleCase{"Right", {2000, 1118}, 0},
                      AngleCase{"UpperRight", {1618, 618}, 45},
                      // x exactly 1118 takes 1117 as the centre: straight up is 90, not a division by 0.
                      AngleCase{"StraightUp", {1118, 500}, 90},
                      AngleCase{"UpperLeft", {618, 618}, 135},
                      AngleCase{"Left", {100, 1118}, 180},
                      AngleCase{"LowerLeft", {618, 1618}, 225},
                      AngleCase{"StraightDown", {1118, 2000}, 270},
                      AngleCase{"LowerRight", {1618, 1618}, 315},
                      AngleCase{"JustBelowRight", {2000, 1130}, 359},
                      AngleCase{"JustAboveRight", {2000, 1100}, 1},
                      // 59.48 degrees: 180 / 3.14 makes it 60 where 180 / π would give 59.
                      AngleCase{"ThreePointOneFour", {1618, 270}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SealDragging, CrossingFromJustBelowToJustAboveTheRightKeepsTheAngleContinuous)
{
    SealDrag drag;
    drag.press({2000, 1130});
    EXPECT_EQ(drag.dragStartAngle, 359.0f);
    EXPECT_EQ(drag.move({2000, 1124}), 1);   // still below: 360
    EXPECT_EQ(drag.move({2000, 1100}), 2);   // above: 1 + 360, not 1
    EXPECT_EQ(drag.move({1618, 618}), 46);   // on to 45 + 360
    drag.release();
    EXPECT_EQ(drag.sealAngle, 46);

    // And back the other way: from just above to just below is −2, not +358.
    drag.press({2000, 1100});
    EXPECT_EQ(drag.move({2000, 1130}), 44);
    drag.release();
    EXPECT_EQ(drag.sealAngle, 44);
}

TEST(SealDragging, TwoDragsTo330KeepSealAngle330AndThePreviewTurnsMinus30)
{
    SealDrag drag;
    drag.press({2000, 1118});     // 0
    drag.move({1118, 500});       // 90
    EXPECT_EQ(drag.move({100, 1118}), 180);
    drag.release();
    drag.press({100, 1118});      // 180
    drag.move({618, 1618});       // 225
    EXPECT_EQ(drag.move({1618, 1407}), 330); // lower right after a start outside [0, 90): + 360
    drag.release();
    EXPECT_EQ(drag.sealAngle, 330);
    EXPECT_EQ(previewAngle(drag.sealAngle), -30);
}

TEST(SealDragging, AClickWithoutMovingTurnsNothingEvenAfterADrag)
{
    SealDrag drag;
    drag.press({2000, 1118});
    drag.move({1618, 618});
    drag.release();
    ASSERT_EQ(drag.sealAngle, 45);
    drag.press({100, 1118});
    drag.release();
    EXPECT_EQ(drag.sealAngle, 45);
}

TEST(SealDragging, SealAngleStaysWithinAFullTurnEitherWay)
{
    SealDrag drag;
    drag.sealAngle = 350;
    drag.press({100, 1118});   // 180
    drag.move({1618, 1407});   // 330: delta 150
    drag.release();
    EXPECT_EQ(drag.sealAngle, 140); // 500 − 360

    drag.sealAngle = -300;
    drag.press({1118, 500});   // 90
    drag.move({2000, 1118});   // 0: delta −90
    drag.release();
    EXPECT_EQ(drag.sealAngle, -30); // −390 + 360
}

TEST(SealDragging, HalfDegreesRoundToEven)
{
    SealDrag drag;
    drag.sealAngle = 10;
    drag.dragStartAngle = 0.0f;
    drag.dragDelta = 2.5f;
    drag.active = true;
    drag.release();
    EXPECT_EQ(drag.sealAngle, 12);
    drag.dragDelta = 3.5f;
    drag.release();
    EXPECT_EQ(drag.sealAngle, 16);
}

TEST(SealPreviewAngle, IsBroughtOnceIntoMinus179To179)
{
    EXPECT_EQ(previewAngle(179), 179);
    EXPECT_EQ(previewAngle(180), -180);
    EXPECT_EQ(previewAngle(330), -30);
    EXPECT_EQ(previewAngle(-179), -179);
    EXPECT_EQ(previewAngle(-180), 180);
    EXPECT_EQ(previewAngle(-330), 30);
}

// A white seal 60 pixels square with a black block right of its centre.
QImage markedSeal()
{
    QImage seal(60, 60, QImage::Format_RGB32);
    seal.fill(Qt::white);
    QPainter painter(&seal);
    painter.fillRect(QRect(48, 27, 6, 6), Qt::black);
    return seal;
}

TEST(SealPreview, ShowsTheSealCentredAndTurnedCounterClockwiseForPositiveAngles)
{
    const QSize box = sealPreviewPixels(15, 15);
    ASSERT_EQ(box, QSize(149, 149));
    const QImage seal = markedSeal();

    const QImage plain = RotateSealPreview(seal, 0, box);
    ASSERT_EQ(plain.size(), box);
    // Centred: the seal's top-left at 74.5 − 30, rounded to even: 44.
    EXPECT_EQ(plain.pixel(44 + 50, 44 + 30), qRgb(0, 0, 0));
    EXPECT_EQ(plain.pixel(44 + 30, 44 + 50), qRgb(255, 255, 255));

    // Turned by 90 the block is above the centre; 450 and −270 are the same turn.
    for (int angle : {90, 450, -270}) {
        const QImage turned = RotateSealPreview(seal, angle, box);
        EXPECT_EQ(turned.pixel(74, 74 - 20), qRgb(0, 0, 0)) << angle;
        EXPECT_EQ(turned.pixel(74 + 20, 74), qRgb(255, 255, 255)) << angle;
    }
    // −30: the block goes down to the right (about 17 pixels right and 10 down of the centre at 20 out).
    const QImage minus30 = RotateSealPreview(seal, -30, box);
    EXPECT_EQ(minus30.pixel(74 + 18, 74 + 10), qRgb(0, 0, 0));
    EXPECT_EQ(minus30.pixel(74 + 18, 74 - 10), qRgb(255, 255, 255));
}

TEST(SealPreview, AnEmptySealGivesAWhitePreview)
{
    const QImage preview = RotateSealPreview(QImage(), 30, {20, 10});
    ASSERT_EQ(preview.size(), QSize(20, 10));
    EXPECT_EQ(preview.pixel(10, 5), qRgb(255, 255, 255));
}

} // namespace
