// The scale dialog "貼り付け画像の拡大率": size read-out, red limits and its results.
#include "inserts/ScaleDialog.h"
#include "inserts/ScaleLabels.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace tw::inserts;

namespace {

// The captions are UTF-8 literals outside Latin-1, so they have to be decoded as UTF-8 before they
// are compared.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The colour is read from the label's own palette, in the role a QLabel paints its text with, so
// the tests need no rendering.
QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// QColor equality is exact: a dark grey from a theme would not pass as black.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Looks the button up by object name and gives null if there is none, so the names cmdOK and
// cmdCancel are part of what these tests rely on.
QPushButton* button(const ScaleDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(name);
}

} // namespace

TEST(ScaleDialog, SizeTextIsTheScaledLengthInMillimetres)
{
    const struct {
        double twips;
        int percent;
        const char* text;
    } cases[] = {
        {1000, 100, "17.6"}, {1000, 150, "26.5"}, {2000, 150, "52.9"},
        {567, 100, "10"},    {567, 10, "1"},      {11907, 100, "210"},
        {0, 200, "0"},       {8420, 200, "297"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaledSizeText(c.twips, c.percent), c.text) << c.twips << " at " << c.percent;
}

TEST(ScaleDialog, ThePercentShowsTheSlidersValueBeforeThePercentSign)
{
    ScaleDialog dialog(1000, 1000, ScaleRole::Insert);
    // Shown first so that the layout has placed the labels; the x positions compared below mean
    // nothing before that.
    dialog.show();
    QLabel* percent = dialog.findChild<QLabel*>("lblPercent");
    ASSERT_NE(percent, nullptr);
    ASSERT_NE(dialog.percentLabel(), nullptr);
    EXPECT_EQ(dialog.percentLabel()->text(), "100");
    EXPECT_FALSE(dialog.percentLabel()->accessibleName().isEmpty());
    // Read together: "… 大 100 ％".
    const QLabel* large = dialog.findChild<QLabel*>("lblLarge");
    EXPECT_LT(large->x(), dialog.percentLabel()->x());
    EXPECT_LT(dialog.percentLabel()->geometry().right(), percent->x());
    for (int value : {150, 10, 200}) {
        dialog.slider()->setValue(value);
        EXPECT_EQ(dialog.percentLabel()->text(), QString::number(value));
    }
    // An arrow key moves by one percent, from 200 to 199, although the ticks are five apart.
    QTest::keyClick(dialog.slider(), Qt::Key_Left);
    EXPECT_EQ(dialog.percentLabel()->text(), "199");
}

// The check takes the displayed text, so the colour agrees with what the user reads. The limit
// itself is still allowed, and an empty text is not above it. The comparison is numeric: as
// strings, 1000 would sort before 297.
TEST(ScaleDialog, OnlyAShownNumberAboveTheLimitIsRed)
{
    EXPECT_FALSE(sizeTextAboveLimit("210", ScaleWidthLimitMm));
    EXPECT_TRUE(sizeTextAboveLimit("210.1", ScaleWidthLimitMm));
    EXPECT_FALSE(sizeTextAboveLimit("209.9", ScaleWidthLimitMm));
    EXPECT_FALSE(sizeTextAboveLimit("297", ScaleHeightLimitMm));
    EXPECT_TRUE(sizeTextAboveLimit("297.1", ScaleHeightLimitMm));
    EXPECT_TRUE(sizeTextAboveLimit("1000", ScaleHeightLimitMm));
    EXPECT_FALSE(sizeTextAboveLimit("", ScaleWidthLimitMm));
}

TEST(ScaleDialog, OpensAtOneHundredPercentWithTheSizeInMillimetres)
{
    ScaleDialog dialog(1000, 2000, ScaleRole::Insert);
    EXPECT_EQ(dialog.windowTitle(), u("貼り付け画像の拡大率"));
    EXPECT_EQ(dialog.slider()->minimum(), 10);
    EXPECT_EQ(dialog.slider()->maximum(), 200);
    EXPECT_EQ(dialog.slider()->value(), 100);
    EXPECT_EQ(dialog.slider()->tickInterval(), 5);
    EXPECT_NE(dialog.slider()->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(dialog.widthLabel()->text(), "17.6");
    EXPECT_EQ(dialog.heightLabel()->text(), "35.3");
    EXPECT_EQ(textColour(dialog.widthLabel()), kBlack);
    EXPECT_EQ(textColour(dialog.heightLabel()), kBlack);
}

// The signal carries the scaled width and height in twips, unrounded, while the labels show
// rounded millimetres. One change of the slider gives one signal.
TEST(ScaleDialog, SliderMoveUpdatesTheLabelsAndReportsTheNewSize)
{
    ScaleDialog dialog(1000, 2000, ScaleRole::Resize);
    QSignalSpy spy(&dialog, &ScaleDialog::scaleChanged);
    dialog.slider()->setValue(150);
    EXPECT_EQ(dialog.widthLabel()->text(), "26.5");
    EXPECT_EQ(dialog.heightLabel()->text(), "52.9");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1500.0);
    EXPECT_DOUBLE_EQ(spy.at(0).at(1).toDouble(), 3000.0);

    // One key step makes 151 %, so 1000 twips become 1510, and 26.63 mm shows as 26.6.
    QTest::keyClick(dialog.slider(), Qt::Key_Right);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 1510.0);
    EXPECT_DOUBLE_EQ(spy.at(1).at(1).toDouble(), 3020.0);
    EXPECT_EQ(dialog.widthLabel()->text(), "26.6");
}

TEST(ScaleDialog, WidthOfExactly210StaysBlackAnd210Point1TurnsRed)
{
    // 11908 twips are 2100.2 tenths: shown as 210, so black although above 210 mm exactly.
    ScaleDialog shownAs210(11908, 1000, ScaleRole::Insert);
    EXPECT_EQ(shownAs210.widthLabel()->text(), "210");
    EXPECT_EQ(textColour(shownAs210.widthLabel()), kBlack);

    // 11910 twips are 210.05 mm, which rounds up to 210.1 and so passes the limit. The height is
    // judged by itself and stays black at 17.6.
    ScaleDialog shownAs210point1(11910, 1000, ScaleRole::Insert);
    EXPECT_EQ(shownAs210point1.widthLabel()->text(), "210.1");
    EXPECT_EQ(textColour(shownAs210point1.widthLabel()), kRed);
    EXPECT_EQ(textColour(shownAs210point1.heightLabel()), kBlack);
}

TEST(ScaleDialog, ColoursFollowEachSliderMove)
{
    ScaleDialog dialog(11907, 16840, ScaleRole::Resize); // A4 portrait: 210 × 297 at 100 %
    EXPECT_EQ(dialog.heightLabel()->text(), "297");
    EXPECT_EQ(textColour(dialog.widthLabel()), kBlack);
    EXPECT_EQ(textColour(dialog.heightLabel()), kBlack);

    // One percent more is enough for both sides: the width becomes 212.1 mm and the height 299.97,
    // shown as 300.
    dialog.slider()->setValue(101);
    EXPECT_EQ(textColour(dialog.widthLabel()), kRed);
    EXPECT_EQ(textColour(dialog.heightLabel()), kRed);

    // Going back below the limits must restore black, so the colour has to be set on each move and
    // not just when a limit is passed.
    dialog.slider()->setValue(50);
    EXPECT_EQ(dialog.widthLabel()->text(), "105");
    EXPECT_EQ(textColour(dialog.widthLabel()), kBlack);
    EXPECT_EQ(textColour(dialog.heightLabel()), kBlack);
}

// The slider stands at 150 in each row, so the 1.0 after Cancel shows that the moved value is
// discarded. The role matters for Cancel alone: when inserting it asks for another picture, when
// resizing it simply leaves the size as it was.
TEST(ScaleDialog, OkAndCancelGiveTheScaleOrAskForAnotherPicture)
{
    const struct {
        ScaleRole role;
        const char* pressed;
        float scale;
        bool rechoose;
        int result;
    } cases[] = {
        {ScaleRole::Insert, "cmdOK", 1.5f, false, QDialog::Accepted},
        {ScaleRole::Resize, "cmdOK", 1.5f, false, QDialog::Accepted},
        {ScaleRole::Insert, "cmdCancel", 1.0f, true, QDialog::Rejected},
        {ScaleRole::Resize, "cmdCancel", 1.0f, false, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        ScaleDialog dialog(1000, 2000, c.role);
        dialog.slider()->setValue(150);
        QPushButton* pressed = button(dialog, c.pressed);
        ASSERT_NE(pressed, nullptr) << c.pressed;
        QTest::mouseClick(pressed, Qt::LeftButton);
        EXPECT_FLOAT_EQ(dialog.pictureScale(), c.scale) << c.pressed;
        EXPECT_EQ(dialog.rechoosePicture(), c.rechoose) << c.pressed;
        EXPECT_EQ(dialog.result(), c.result);
    }
}

// The scale is the percentage divided by 100, so the slider's ends give 0.1 and 2.0.
TEST(ScaleDialog, OkAtTheEndsOfTheSlider)
{
    for (int value : {10, 200}) {
        ScaleDialog dialog(1000, 1000, ScaleRole::Insert);
        dialog.slider()->setValue(value);
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        EXPECT_FLOAT_EQ(dialog.pictureScale(), value / 100.0f);
    }
}

// Escape takes the same path as the Cancel button: the 40 % set before it is dropped and, in this
// role, no new picture is asked for.
TEST(ScaleDialog, EscapeCancelsAResizeKeepingTheSize)
{
    ScaleDialog dialog(1000, 2000, ScaleRole::Resize);
    dialog.slider()->setValue(40);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(dialog.pictureScale(), 1.0f);
    EXPECT_FALSE(dialog.rechoosePicture());
}

TEST(ScaleDialog, ControlsCarryTheirCaptionsAndAccessibleNames)
{
    ScaleDialog dialog(1000, 2000, ScaleRole::Insert);
    QStringList captions;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"小", "大", "％", "×", "mm"})
        EXPECT_TRUE(captions.contains(u(caption))) << caption;
    EXPECT_EQ(button(dialog, "cmdOK")->text(), "OK");
    EXPECT_EQ(button(dialog, "cmdCancel")->text(), u("キャンセル"));

    // This covers each child widget at any depth, plain labels and containers included, so a
    // widget added to the dialog needs an accessible name too.
    for (QWidget* w : dialog.findChildren<QWidget*>())
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
}
