// The figure palette window driven through its own buttons and lists.
#include "palettes/FigurePalette.h"
#include "render/PaletteLists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tw::render;
using namespace tw::palettes;

namespace {

// Japanese texts in this file are narrow UTF-8 literals, so they go through fromUtf8 before being
// compared with what the widgets show.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// A palette wired as the main window wires it: buttons run pressPaletteButton on the shared
// state and tool mode, list choices are judged against that mode.
class FigurePaletteWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both scales are 15 twips per pixel, so a pixel position times 15 gives the twips kept in
        // state: x 100 becomes 1500.
        palette = std::make_unique<FigurePalette>(state, 15, 15);
        // The palette gets a callback instead of a number. It reads toolMode whenever it is
        // called, so a mode changed by a later button press is seen without setting the source
        // again.
        palette->setToolModeSource([this] { return toolMode; });
        QObject::connect(palette.get(), &FigurePalette::buttonPressed, palette.get(), [this](int n) {
            // The order matters: the press updates state, the new mode is stored, and only then
            // does the palette sync, so the mode source already answers with the new value when
            // lists and label colours are refreshed.
            last = pressPaletteButton(state, n, toolMode);
            toolMode = last.toolMode;
            palette->syncFromState();
        });
    }

    // Gives null when no QLabel has that object name, so a name whose result goes on to
    // labelColour must exist.
    QLabel* label(const char* name) const { return palette->findChild<QLabel*>(name); }

    static QColor labelColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

    PaletteState state;
    // The mode is not a fixed offset from the button number: button 3 gives 4 and 8 gives 9, but
    // 11 gives 13, 12 gives 14 and 13 gives 102.
    qint16 toolMode = 0;
    // Keeps the whole result of the latest press, so a test can also read requests that are not
    // part of the mode, such as openSealWindow.
    PaletteButtonResult last;
    // Declared last and so destroyed first: the palette and the handlers connected to it use state
    // and toolMode, which have to outlive it.
    std::unique_ptr<FigurePalette> palette;
};

// Builds the event by hand, so the caller must keep the two button arguments consistent: a move
// has NoButton as its button and the held ones in buttons, and a release no longer lists the
// released button.
void sendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The global point is worked out from where the widget is now. Once a drag has moved the
    // window, the same local point means another place on the screen.
    QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

TEST_F(FigurePaletteWindow, WindowIsAFramelessToolThatStaysOnTop)
{
    EXPECT_EQ(palette->objectName(), "frmConf");
    const Qt::WindowFlags flags = palette->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits, so the whole masked field is compared. Testing only the bits of
    // Tool would also accept SplashScreen, which contains them.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(palette->width(), 279); // 4185 twips at 15 twips per pixel
    EXPECT_GE(palette->height(), 197);
    EXPECT_LE(palette->height(), 198);
}

TEST_F(FigurePaletteWindow, ButtonsStandTwoPerRowInThePalettesOrder)
{
    // Every number from 0 to 13 appears once, and the number alone does not tell the place: button
    // 11 is in row 1, column 0, so it is expected at x 4 and y 16 + 26 = 42.
    const int rows[7][2] = {{0, 1}, {11, 2}, {3, 10}, {4, 5}, {6, 7}, {8, 9}, {12, 13}};
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 2; ++column) {
            const int n = rows[row][column];
            QToolButton* b = palette->shapeButton(n);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->objectName(), QStringLiteral("cmdShape(%1)").arg(n));
            EXPECT_EQ(b->size(), QSize(26, 26)) << n;
            EXPECT_EQ(b->x(), 4 + column * 26) << n;
            EXPECT_EQ(b->y(), 16 + row * 26) << n; // under the 240-twip band
            EXPECT_FALSE(b->icon().isNull());
        }
    }
}

TEST_F(FigurePaletteWindow, ButtonActsOnThePressOfAnyMouseButton)
{
    QSignalSpy spy(palette.get(), &FigurePalette::buttonPressed);
    QTest::mousePress(palette->shapeButton(3), Qt::RightButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    QTest::mousePress(palette->shapeButton(11), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 11);
    QTest::mouseRelease(palette->shapeButton(11), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2); // the release does not act again
    // keyClick sends a key press and a key release, yet the count may rise by one only.
    QTest::keyClick(palette->shapeButton(5), Qt::Key_Space);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 5);
}

TEST_F(FigurePaletteWindow, CheckMarkGreysTheListsAndBoxBringsThemBack)
{
    // The lists are never switched directly here. The press runs through buttonPressed,
    // pressPaletteButton and syncFromState, so the greying is checked as a result of the mode.
    QTest::mousePress(palette->shapeButton(12), Qt::LeftButton);
    EXPECT_EQ(toolMode, 14);
    EXPECT_FALSE(palette->widthList()->isEnabled());
    EXPECT_FALSE(palette->colourList()->isEnabled());
    EXPECT_EQ(labelColour(label("lblComColor")), QColor(128, 128, 128));

    // Each list is judged by itself: button 2 frees the width list while the colour list and its
    // label stay grey.
    QTest::mousePress(palette->shapeButton(2), Qt::LeftButton);
    EXPECT_TRUE(palette->widthList()->isEnabled());
    EXPECT_FALSE(palette->colourList()->isEnabled());
    EXPECT_EQ(labelColour(label("lblComSize")), QColor(Qt::black));
    EXPECT_EQ(labelColour(label("lblComColor")), QColor(128, 128, 128));

    QTest::mousePress(palette->shapeButton(3), Qt::LeftButton);
    EXPECT_EQ(toolMode, 4);
    EXPECT_TRUE(palette->colourList()->isEnabled());
    EXPECT_EQ(labelColour(label("lblComColor")), QColor(Qt::black));
}

TEST_F(FigurePaletteWindow, ChoosingInTheListsCouplesWidthAndStyleForEllipses)
{
    QTest::mousePress(palette->shapeButton(11), Qt::LeftButton);
    ASSERT_EQ(toolMode, 13);
    // The list starts on entry 0, \"1.0 Dot\", and two steps down reach entry 2, \"3.0 Dot\". The
    // choice must arrive in state as well as in the list.
    QTest::keyClick(palette->widthList(), Qt::Key_Down);
    QTest::keyClick(palette->widthList(), Qt::Key_Down);
    EXPECT_EQ(state.PaletteWidthText, "3.0 Dot");
    EXPECT_EQ(palette->widthList()->currentText(), "3.0 Dot");

    QTest::keyClick(palette->styleList(), Qt::Key_Down);
    // The leading space belongs to the entry's text and is kept in state.
    EXPECT_EQ(state.PaletteStyleText, u(" 破線"));
    // For ellipses, leaving the first style sends the width back to entry 0, so the \"3.0 Dot\"
    // chosen above becomes \"1.0 Dot\" in both the list and state.
    EXPECT_EQ(palette->widthList()->currentIndex(), 0);
    EXPECT_EQ(state.PaletteWidthText, "1.0 Dot");

    QTest::keyClick(palette->colourList(), Qt::Key_End);
    EXPECT_EQ(state.PaletteColourText, u("水色"));
}

TEST_F(FigurePaletteWindow, HatchingButtonPutsTheListsBackOnEntryOne)
{
    QTest::mousePress(palette->shapeButton(0), Qt::LeftButton);
    QTest::keyClick(palette->widthList(), Qt::Key_End);
    QTest::mousePress(palette->shapeButton(8), Qt::LeftButton);
    EXPECT_EQ(toolMode, 9);
    EXPECT_EQ(palette->widthList()->currentIndex(), 0);
    EXPECT_FALSE(palette->styleList()->isEnabled());
    EXPECT_EQ(labelColour(label("lblComKind")), QColor(128, 128, 128));
    // Only the list goes back to its first entry. The text in state stays as chosen with the End
    // key, so the two may differ after a hatching press.
    EXPECT_EQ(state.PaletteWidthText, "8.0 Dot");
}

TEST_F(FigurePaletteWindow, FirstShowingPlacesThePaletteAndClosingRemembersWhereItWas)
{
    // The screen size is passed in twips. With nothing remembered, the window opens three quarters
    // across and a third down: 1920 * 3 / 4 = 1440 and 1080 / 3 = 360.
    palette->showPalette(QSize(1920 * 15, 1080 * 15));
    EXPECT_EQ(palette->pos(), QPoint(1440, 360));

    palette->move(100, 120);
    QSignalSpy closed(palette.get(), &FigurePalette::closed);
    QTest::mouseClick(palette->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(palette->isVisible());
    ASSERT_TRUE(state.position.has_value());
    // The place is remembered in twips, 100 * 15 and 120 * 15, and the next showing turns it back
    // into pixels instead of using the first-time place.
    EXPECT_EQ(*state.position, QPoint(1500, 1800));

    palette->showPalette(QSize(1920 * 15, 1080 * 15));
    EXPECT_EQ(palette->pos(), QPoint(100, 120));
}

TEST_F(FigurePaletteWindow, APositionRememberedOffTheScreenOpensOnIt)
{
    const QRect area = palette->screen()->availableGeometry();
    // The corner would be 20 pixels from the right and bottom edges, far too close for a window
    // 279 pixels wide.
    state.position = QPoint((area.right() - 20) * 15, (area.bottom() - 20) * 15); // from a larger screen
    palette->showPalette(QSize(1920 * 15, 1080 * 15));
    EXPECT_TRUE(area.contains(palette->frameGeometry())) << palette->x() << "," << palette->y();
    // The window is pulled back just far enough for the corners to meet, which keeps it as near as
    // possible to the remembered place.
    EXPECT_EQ(palette->frameGeometry().bottomRight(), area.bottomRight());
}

TEST_F(FigurePaletteWindow, LeftDragOnTheBackgroundMovesTheWindow)
{
    palette->showPalette(QSize(1920 * 15, 1080 * 15));
    const QPoint start = palette->pos();
    // The buttons end at x 4 + 2 * 26 = 56, so 60 is just past them. The point must hit no child,
    // or the press would not be on the window's own background.
    const QPoint background(60, 100); // between the buttons and the lists
    ASSERT_EQ(palette->childAt(background), nullptr);

    sendMouse(palette.get(), QEvent::MouseButtonPress, background, Qt::LeftButton, Qt::LeftButton);
    sendMouse(palette.get(), QEvent::MouseMove, background + QPoint(30, -20), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(palette->pos(), start + QPoint(30, -20));
    sendMouse(palette.get(), QEvent::MouseButtonRelease, background + QPoint(30, -20),
              Qt::LeftButton, Qt::NoButton);
    // Read after the release instead of calculated: the window has moved by then, so the release
    // point's global position lies further along than that of the move.
    const QPoint dropped = palette->pos();
    // A move with no button held must leave the window alone, which shows that the release ended
    // the drag.
    sendMouse(palette.get(), QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(palette->pos(), dropped);

    sendMouse(palette.get(), QEvent::MouseButtonPress, background, Qt::RightButton, Qt::RightButton);
    sendMouse(palette.get(), QEvent::MouseMove, background + QPoint(40, 40), Qt::NoButton,
              Qt::RightButton);
    EXPECT_EQ(palette->pos(), dropped);
}

TEST_F(FigurePaletteWindow, EveryControlHasAnAccessibleName)
{
    const QList<QWidget*> controls = palette->findChildren<QWidget*>();
    // Fourteen shape buttons, three lists, three labels and the close button. It is a lower bound
    // because findChildren also returns widgets nested inside these, and it keeps the loop from
    // passing on an empty list.
    ASSERT_GE(controls.size(), 14 + 3 + 3 + 1);
    for (QWidget* w : controls) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
                             || qobject_cast<QLabel*>(w);
        if (control) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(palette->shapeButton(11)->accessibleName(), u("楕円"));
    EXPECT_EQ(palette->widthList()->accessibleName(), u("罫線のサイズ"));
    EXPECT_EQ(palette->styleList()->accessibleName(), u("罫線の種類"));
    EXPECT_EQ(palette->colourList()->accessibleName(), u("図形の色"));
    EXPECT_EQ(palette->closeButton()->accessibleName(), u("閉じる"));
}

TEST_F(FigurePaletteWindow, SealButtonAsksForTheSealWindowInMode102WithTheListsGrey)
{
    ASSERT_TRUE(palette->shapeButton(13)->isEnabled());
    QSignalSpy spy(palette.get(), &FigurePalette::buttonPressed);
    QTest::mousePress(palette->shapeButton(13), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 13);
    EXPECT_EQ(toolMode, 102);
    // The press only asks for the seal window through its result; opening it is left to whoever
    // handles the button.
    EXPECT_TRUE(last.openSealWindow);
    EXPECT_FALSE(palette->widthList()->isEnabled());
    EXPECT_FALSE(palette->styleList()->isEnabled());
    EXPECT_FALSE(palette->colourList()->isEnabled());
}

TEST_F(FigurePaletteWindow, ListsShowTheirEntriesInOrder)
{
    // The counts come first because itemText gives an empty string for an index out of range,
    // which would hide a missing entry behind a text mismatch.
    ASSERT_EQ(palette->widthList()->count(), 7);
    ASSERT_EQ(palette->styleList()->count(), 5);
    ASSERT_EQ(palette->colourList()->count(), 15);
    EXPECT_EQ(palette->styleList()->itemText(4), u(" 二点鎖線"));
    EXPECT_EQ(palette->colourList()->itemText(1), u("栗色"));
    EXPECT_EQ(palette->widthList()->objectName(), "imgComSize");
    EXPECT_EQ(palette->styleList()->objectName(), "imgComKind");
    EXPECT_EQ(palette->colourList()->objectName(), "imgComColor");
}
