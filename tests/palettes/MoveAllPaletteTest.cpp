// The move-all palette window: its layout, its arrows, where it opens and how it is dragged.
#include "palettes/MoveAllPalette.h"
#include "platform/ButtonLook.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tw::palettes;

// ---- Placement, without a window ----

TEST(MoveAllPlacement, FirstShowingIsAtThreeQuartersOfTheWidthAndAThirdOfTheHeight)
{
    // A fresh placement has no remembered position, so placed() is false until the first showAt().
    MoveAllPlacement placement;
    EXPECT_FALSE(placement.placed());
    // Sizes and positions are in twips: 28800 × 3 / 4 = 21600 across and 16200 / 3 = 5400 down.
    // Calling showAt() also sets the placed state, which is why placed() is checked on both sides
    // of it.
    EXPECT_EQ(placement.showAt(QSize(28800, 16200)), QPoint(21600, 5400));
    EXPECT_TRUE(placement.placed());
}

TEST(MoveAllPlacement, LaterShowingsAreWhereItLastClosed)
{
    MoveAllPlacement placement;
    placement.showAt(QSize(28800, 16200));
    // From here on showAt() returns this point and ignores the size it is given.
    placement.remember(QPoint(3015, 4500));
    EXPECT_EQ(placement.showAt(QSize(28800, 16200)), QPoint(3015, 4500));
    EXPECT_EQ(placement.showAt(QSize(19200, 10800)), QPoint(3015, 4500)); // the screen no longer counts
}

TEST(MoveAllPlacement, ADragKeepsTheGrabbedPointUnderThePointer)
{
    MoveAllPlacement placement;
    // The grab point is in pixels inside the window, while dragTo() takes and returns the window
    // position in twips. The last two arguments of dragTo() convert between them.
    placement.pressBody(QPointF(100, 150));
    EXPECT_TRUE(placement.dragging());
    // The pointer is 12 pixels right and 5 up of the grab point: 180 and −75 twips at 15.
    EXPECT_EQ(placement.dragTo(QPoint(30000, 6000), QPointF(112, 145), 15, 15), QPoint(30180, 5925));
    // The horizontal and vertical scales are separate: 12 × 12 = 144 right and −5 × 20 = −100 up,
    // giving 30144 and 5900. The same window position goes in as before, so the result depends on
    // the arguments and the grab point alone, not on the previous call.
    EXPECT_EQ(placement.dragTo(QPoint(30000, 6000), QPointF(112, 145), 12, 20), QPoint(30144, 5900));
    // A second press while dragging keeps the first grab point.
    placement.pressBody(QPointF(5, 5));
    EXPECT_EQ(placement.grabPoint(), QPointF(100, 150));
    placement.release();
    EXPECT_FALSE(placement.dragging());
    // With no drag under way the position passed in comes back unchanged, so callers may pass on
    // every pointer move.
    EXPECT_EQ(placement.dragTo(QPoint(30000, 6000), QPointF(112, 145), 15, 15), QPoint(30000, 6000));
}

// ---- The window ----

namespace {

// Builds a palette at 15 twips per pixel for each test. The palette works on the fixture's
// placement, so a test can read there what closing or dragging did.
class MoveAllWindow : public ::testing::Test {
protected:
    void SetUp() override { palette = std::make_unique<MoveAllPalette>(placement, 15, 15); }
    // The pressed look is one mark for the whole process. A test that stops while an arrow is held
    // would hand it on to the next test, so it is taken off here, while the palette still exists.
    void TearDown() override { tw::platform::ReleaseButtonLook(tw::platform::pressedButtonLook()); }

    // Delivers a mouse event directly, so its effect can be checked on the next line. The global
    // position is worked out from where the widget is now, which matters when an earlier event has
    // moved the window. A move has no button of its own: pass Qt::NoButton and give the held ones
    // in buttons.
    void send(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    // Declared before the palette so that it is destroyed after it.
    MoveAllPlacement placement;
    std::unique_ptr<MoveAllPalette> palette;
};

} // namespace

TEST_F(MoveAllWindow, IsAFramelessTopmostWindowWithAnInnerAreaOf191Pixels)
{
    EXPECT_EQ(palette->objectName(), QStringLiteral("frmIdou"));
    EXPECT_TRUE(palette->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(palette->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // One border pixel on each side: 191 + 2 = 193.
    EXPECT_EQ(palette->size(), QSize(191 + 2, 191 + 2));
    EXPECT_EQ(palette->minimumSize(), palette->maximumSize()); // a fixed border: no resizing
    EXPECT_EQ(palette->accessibleName(), QStringLiteral("全データ移動"));
}

TEST_F(MoveAllWindow, ElementsSitAtTheirPlacesInTheInnerArea)
{
    // innerRect() measures from inside the border, so these numbers are one less than the widget's
    // own coordinates in the window.
    EXPECT_EQ(palette->innerRect(palette->closeButton()), QRect(176, 0, 16, 16));
    EXPECT_EQ(palette->closeButton()->objectName(), QStringLiteral("Command7"));
    EXPECT_EQ(palette->innerRect(palette->message()), QRect(24, 32, 145, 33));
    // Up, left, down, right: the index is also the direction and the number that arrowClicked
    // carries. The four form a cross, each centre 32 pixels from the point (95, 117).
    const QRect arrows[4] = {{80, 70, 30, 30}, {48, 102, 30, 30}, {80, 134, 30, 30}, {112, 102, 30, 30}};
    const char* names[4] = {"上へ移動", "左へ移動", "下へ移動", "右へ移動"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(palette->innerRect(palette->arrow(n)), arrows[n]) << n;
        EXPECT_EQ(palette->arrow(n)->objectName(), QStringLiteral("picMig(%1)").arg(n));
        EXPECT_EQ(palette->arrow(n)->accessibleName(), QString::fromUtf8(names[n]));
        EXPECT_EQ(palette->arrow(n)->direction(), n);
    }
    // An index past the last arrow gives null rather than a wrong arrow.
    EXPECT_EQ(palette->arrow(4), nullptr);
    EXPECT_FALSE(palette->closeButton()->accessibleName().isEmpty());
}

TEST_F(MoveAllWindow, TheMessageIsDarkRedInMsPMinchoOfTenPointsOnAStandardScreen)
{
    const QLabel* message = palette->message();
    EXPECT_EQ(message->text(), QStringLiteral("全編集データを 0.5mm 単位で移動します。"));
    EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(message->font().family(), QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(message->font().pointSize(), 10);
    // The label must not paint its own background, or it would cover the peach of the window.
    EXPECT_FALSE(message->autoFillBackground());

    MoveAllPalette coarse(placement, 12, 12); // 120 dpi: floor(12 × 10 / 15) = 8
    EXPECT_EQ(coarse.message()->font().pointSize(), 8);
}

TEST_F(MoveAllWindow, ItsBackgroundIsPeachUnderANavyTitleStrip)
{
    // grab() renders the window without showing it. The picture includes the border, hence the 1 +
    // in each coordinate. Inner rows 0 to 15 are the title strip and row 16 is the first peach
    // one.
    const QImage shown = palette->grab().toImage();
    EXPECT_EQ(shown.pixel(1 + 5, 1 + 5), qRgb(0, 0, 128));
    EXPECT_EQ(shown.pixel(1 + 5, 1 + 15), qRgb(0, 0, 128));
    EXPECT_EQ(shown.pixel(1 + 5, 1 + 16), qRgb(255, 224, 192));
    EXPECT_EQ(shown.pixel(1 + 10, 1 + 180), qRgb(255, 224, 192));
}

TEST_F(MoveAllWindow, EachClickOnAnArrowIsOneStepAndHoldingDoesNotRepeat)
{
    // Each entry of the spy is one signal, and its first argument is the arrow's index.
    QSignalSpy clicks(palette.get(), &MoveAllPalette::arrowClicked);
    palette->show();
    QTest::mouseClick(palette->arrow(3), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);

    QTest::mousePress(palette->arrow(0), Qt::LeftButton);
    // Longer than the 300 ms a Qt button with auto-repeat waits by default, so a repeating arrow
    // would have added clicks by now. The count also shows that the press alone sends nothing; the
    // click comes with the release.
    QTest::qWait(700);
    EXPECT_EQ(clicks.size(), 1);
    QTest::mouseRelease(palette->arrow(0), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 0);

    palette->arrow(1)->setFocus();
    QTest::keyClick(palette->arrow(1), Qt::Key_Space);
    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks.at(2).at(0).toInt(), 1);
}

TEST_F(MoveAllWindow, AnArrowLooksPressedWhileItIsHeld)
{
    palette->show();
    MoveArrow* up = palette->arrow(0);
    // Taken before the press, because the pressed look shifts the arrow.
    const QPoint at = up->pos();
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_EQ(tw::platform::pressedButtonLook(), up);
    EXPECT_EQ(up->pos(), at + QPoint(1, 1));
    EXPECT_EQ(up->grab().toImage().pixel(0, 0), qRgb(0, 0, 0));
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_EQ(tw::platform::pressedButtonLook(), nullptr);
    EXPECT_EQ(up->pos(), at);
    EXPECT_NE(up->grab().toImage().pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(MoveAllWindow, OpensWhereItClosedLast)
{
    palette->showPalette(QSize(28800, 16200));
    // 21600 / 15 = 1440 and 5400 / 15 = 360: the placement works in twips, the window in pixels.
    EXPECT_EQ(palette->pos(), QPoint(1440, 360));
    palette->move(300, 200);
    palette->closeButton()->click();
    EXPECT_FALSE(palette->isVisible());
    // Closing stores the current position in twips: 300 × 15 = 4500 and 200 × 15 = 3000. The next
    // showing turns them back into the same pixels.
    EXPECT_EQ(placement.rememberedTwips(), QPoint(4500, 3000));
    palette->showPalette(QSize(28800, 16200));
    EXPECT_EQ(palette->pos(), QPoint(300, 200));
}

TEST_F(MoveAllWindow, DraggingTheBodyMovesTheWindowWithThePointer)
{
    palette->showPalette(QSize(28800, 16200));
    const QPoint start = palette->pos();
    const QPoint grabbed(20, 180); // on the body, below the arrows
    send(palette.get(), QEvent::MouseButtonPress, grabbed, Qt::LeftButton, Qt::LeftButton);
    send(palette.get(), QEvent::MouseMove, grabbed + QPoint(40, -25), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(palette->pos(), start + QPoint(40, -25));
    // The grabbed point is under the pointer again: the next move goes on from there.
    send(palette.get(), QEvent::MouseMove, grabbed + QPoint(-10, 0), Qt::NoButton, Qt::LeftButton);
    // Local positions count from the window where it is now. After the first move, 10 pixels left
    // of the grab point means 10 left of the new place: 40 − 10 = 30 across, with −25 kept.
    EXPECT_EQ(palette->pos(), start + QPoint(30, -25));
    send(palette.get(), QEvent::MouseButtonRelease, grabbed, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(placement.dragging());
    // No button is held and the drag has ended, so this move must leave the window where it is.
    send(palette.get(), QEvent::MouseMove, grabbed + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(palette->pos(), start + QPoint(30, -25));
}
