// The pressed look of small picture buttons: sunken edges and a one-pixel shift, one at a time.
#include "platform/ButtonLook.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tw::platform;

namespace {

// A plain grey 30 × 30 button on a panel, as an arrow picture box sits on its window.
class ButtonLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = std::make_unique<QWidget>();
        panel->resize(200, 200);
        first = makeButton(QPoint(50, 40));
        second = makeButton(QPoint(100, 40));
    }
    // The mark outlives a single test, so both buttons are released while they still exist.
    // Releasing one that is not pressed changes nothing, which lets this run after any test.
    void TearDown() override
    {
        ReleaseButtonLook(first);
        ReleaseButtonLook(second);
    }
    QWidget* makeButton(QPoint at)
    {
        // The panel owns the button; the fixture's plain pointers must not be used after the panel
        // is gone.
        auto* button = new QWidget(panel.get());
        // A plain child widget does not fill itself with its palette's Window colour unless told
        // to, and the pixel checks need that grey.
        button->setAutoFillBackground(true);
        QPalette grey = button->palette();
        grey.setColor(QPalette::Window, QColor(192, 192, 192));
        button->setPalette(grey);
        button->setGeometry(QRect(at, QSize(30, 30)));
        return button;
    }
    static QImage look(QWidget* w) { return w->grab().toImage(); }

    std::unique_ptr<QWidget> panel;
    QWidget* first = nullptr;
    QWidget* second = nullptr;
};

} // namespace

TEST_F(ButtonLook, PressingSinksTheButtonAndMovesItOnePixel)
{
    PressButtonLook(first);
    EXPECT_EQ(first->pos(), QPoint(51, 41));
    EXPECT_EQ(pressedButtonLook(), first);
    const QImage pressed = look(first);
    // The top and left edges are black and two pixels thick: rows 0 and 1, columns 0 and 1.
    for (QPoint p : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(1, 1), QPoint(15, 1), QPoint(1, 15)})
        EXPECT_EQ(pressed.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    // The opposite edges, rows and columns 28 and 29, are white; together they make the button
    // look sunken.
    for (QPoint p : {QPoint(29, 29), QPoint(15, 29), QPoint(29, 15), QPoint(28, 28), QPoint(15, 28), QPoint(28, 15)})
        EXPECT_EQ(pressed.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    EXPECT_EQ(pressed.pixel(15, 15), qRgb(192, 192, 192));
}

TEST_F(ButtonLook, ReleasingTakesTheLookOffAndMovesItBack)
{
    // Kept from before the press, so the whole picture can be compared and no trace of the edges
    // may remain.
    const QImage plain = look(first);
    PressButtonLook(first);
    ReleaseButtonLook(first);
    EXPECT_EQ(first->pos(), QPoint(50, 40));
    EXPECT_EQ(pressedButtonLook(), nullptr);
    EXPECT_EQ(look(first), plain);
}

TEST_F(ButtonLook, OnlyOneButtonCarriesTheLookAtATime)
{
    PressButtonLook(first);
    // Refused while the first button holds the mark, so the second one stays at 100, 40.
    PressButtonLook(second);
    EXPECT_EQ(second->pos(), QPoint(100, 40));
    PressButtonLook(first); // pressed already: no second shift
    EXPECT_EQ(first->pos(), QPoint(51, 41));

    ReleaseButtonLook(second); // not the pressed one: nothing moves
    EXPECT_EQ(second->pos(), QPoint(100, 40));
    EXPECT_EQ(pressedButtonLook(), first);

    // Once the holder lets go, the other button can take the mark and shift.
    ReleaseButtonLook(first);
    PressButtonLook(second);
    EXPECT_EQ(second->pos(), QPoint(101, 41));
}

TEST_F(ButtonLook, AReleaseWithoutAPressDoesNothing)
{
    ReleaseButtonLook(first);
    EXPECT_EQ(first->pos(), QPoint(50, 40));
}

TEST_F(ButtonLook, AButtonThatGoesAwayWhilePressedFreesTheMark)
{
    PressButtonLook(first);
    delete first;
    // TearDown passes this pointer on, so it must not keep pointing at the deleted button.
    first = nullptr;
    EXPECT_EQ(pressedButtonLook(), nullptr);
    PressButtonLook(second);
    EXPECT_EQ(second->pos(), QPoint(101, 41));
}
