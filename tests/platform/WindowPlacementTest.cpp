#include "platform/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using tw::platform::placeWindow;
using tw::platform::placeWindowCentred;
using tw::platform::topLeftWithin;

TEST(WindowPlacement, AWindowMovesAsLittleAsKeepsItWithinTheArea)
{
    const QRect area(0, 30, 1600, 970); // a panel across the top of a 1600 × 1000 screen
    const struct {
        QRect outer;
        QPoint expected;
    } cases[] = {
        {{100, 200, 400, 300}, {100, 200}},    // inside: where asked
        {{100, 800, 400, 215}, {100, 785}},    // 15 px below the bottom: up by 15
        {{1500, 200, 400, 300}, {1200, 200}},  // past the right edge
        {{-50, 10, 400, 300}, {0, 30}},        // left of and above the area
        {{1400, 900, 400, 300}, {1200, 700}},  // past the bottom right corner
        {{300, 300, 1800, 1200}, {0, 30}},     // larger than the area: its top-left corner in it
        {{0, 30, 1600, 970}, {0, 30}},         // exactly the area
    };
    for (const auto& c : cases)
        EXPECT_EQ(topLeftWithin(c.outer, area), c.expected) << c.outer.x() << "," << c.outer.y();
}

TEST(WindowPlacement, APlacedWindowAndItsFrameStayOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget shown; // a window of the program already on the screen, whose frame tells the others'
    shown.resize(200, 100);
    shown.show();
    const QMargins frame = shown.windowHandle()->frameMargins();

    QWidget window;
    window.resize(400, 300);
    placeWindow(window, area.bottomRight() - QPoint(100, 100));
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().bottom();
    EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight());
    EXPECT_EQ(window.geometry().bottom(), area.bottom() - frame.bottom());

    QWidget centred;
    centred.resize(300, 200);
    placeWindowCentred(centred, QRect(area.left(), area.bottom() - 50, 200, 100));
    centred.show();
    EXPECT_TRUE(area.contains(centred.frameGeometry()));
    EXPECT_EQ(centred.frameGeometry().bottom(), area.bottom());
}

// A dialog placed before it is first shown still has Qt's placeholder size (100 × 30 with a parent,
// 640 × 480 without), not the size its layout gives it: placed by that, it opened partly off the
// screen near an edge, or farther from where it was asked than it needed.
TEST(WindowPlacement, AnUnshownDialogIsPlacedAtTheSizeItShowsAt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    for (QWidget* parent : {&owner, static_cast<QWidget*>(nullptr)}) {
        QDialog dialog(parent);
        auto* layout = new QVBoxLayout(&dialog);
        auto* content = new QWidget;
        content->setMinimumSize(420, 260);
        layout->addWidget(content);
        placeWindow(dialog, area.bottomRight() - QPoint(100, 100));
        dialog.show();
        EXPECT_TRUE(area.contains(dialog.frameGeometry())) << (parent != nullptr) << " " << dialog.frameGeometry().x()
                                                           << "," << dialog.frameGeometry().y();
        EXPECT_EQ(dialog.frameGeometry().bottomRight(), area.bottomRight()) << (parent != nullptr);
    }
}
