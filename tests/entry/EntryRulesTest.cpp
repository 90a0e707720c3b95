/*
 * Checks the size list, the colour table and the layout arithmetic of text entry without creating
 * a window. The size tests pass a list they own to selectEntrySize, which returns an index into it
 * and may also append to it, so a fresh list from entrySizeTexts starts each check. The colour
 * tests go from the table through the two index lookups and back, and the layout test compares the
 * two rectangles computed from an inner area and a tool bar height.
 */
#include "entry/EntryColours.h"
#include "entry/EntryLayout.h"
#include "entry/EntrySizes.h"

#include <gtest/gtest.h>

using namespace tw::entry;

namespace {

// One size and its outcome: selected is the text at the returned index, and listLength tells the
// two paths apart, 16 when an existing entry was used and 17 when one was appended.
struct SizeCase {
    double size;
    QString selected;
    int listLength;
};

} // namespace

TEST(EntrySizes, ListStartsWithSixteenSizesFromEightToSeventyTwo)
{
    const QStringList sizes = entrySizeTexts();
    ASSERT_EQ(sizes.size(), 16);
    EXPECT_EQ(sizes.first(), " 8");
    EXPECT_EQ(sizes[1], " 9");
    EXPECT_EQ(sizes[5], "14");
    EXPECT_EQ(sizes.last(), "72");
}

TEST(EntrySizes, SizeSelectsEntryRoundedHalfUpOrAppendsItself)
{
    // The rounded value is only used for the search: 10.5 rounds up to 11 and finds "11", but 12.5
    // rounds to 13, which the list lacks, so it is appended unrounded as "12.5".
    const SizeCase cases[] = {
        {10.5, "11", 16},  {13.0, "13", 17}, {72.0, "72", 16},   {8.0, " 8", 16}, {7.5, " 8", 16},
        {11.49, "11", 16}, {13.4, "13.4", 17}, {100.0, "100", 17}, {12.5, "12.5", 17},
    };
    for (const SizeCase& c : cases) {
        QStringList sizes = entrySizeTexts();
        const int index = selectEntrySize(sizes, c.size);
        ASSERT_GE(index, 0) << c.size;
        ASSERT_LT(index, sizes.size()) << c.size;
        EXPECT_EQ(sizes[index], c.selected) << c.size;
        EXPECT_EQ(sizes.size(), c.listLength) << c.size;
    }
}

TEST(EntrySizes, AppendedSizeIsFoundAgainWithoutAnotherEntry)
{
    QStringList sizes = entrySizeTexts();
    const int first = selectEntrySize(sizes, 13.0);
    const int second = selectEntrySize(sizes, 13.0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(sizes.size(), 17);
}

TEST(EntrySizes, EntryNumberIgnoresTheLeadingBlank)
{
    EXPECT_EQ(entrySizeNumber(" 8"), 8.0);
    EXPECT_EQ(entrySizeNumber("13.4"), 13.4);
    // Text that is no number gives 0.0, not an error.
    EXPECT_EQ(entrySizeNumber("大"), 0.0);
}

TEST(EntryColours, SixteenColoursInTheWindowsOwnOrder)
{
    const QList<EntryColour>& colours = entryColours();
    ASSERT_EQ(colours.size(), 16);
    EXPECT_EQ(colours[0].key, "Kuro");
    EXPECT_EQ(colours[0].colour, rgbColour(0, 0, 0));
    EXPECT_EQ(colours[1].text, "栗色");
    EXPECT_EQ(colours[1].colour, 128u); // red in the low byte
    EXPECT_EQ(colours[9].key, "Aka");
    EXPECT_EQ(colours[12].text, "青");
    EXPECT_EQ(colours[12].colour, 0xFF0000u);
    EXPECT_EQ(colours[13].key, "A_Murasaki");
    EXPECT_EQ(colours[15].text, "白");
    EXPECT_EQ(colours[15].colour, 0xFFFFFFu);
}

TEST(EntryColours, EachColourFindsItsOwnEntry)
{
    const QList<EntryColour>& colours = entryColours();
    for (int i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(entryColourIndex(colours[i].colour), i) << colours[i].key.toStdString();
        // Both lookups must return exactly i, so two entries sharing a colour or a text would fail
        // here.
        EXPECT_EQ(entryColourIndexOfText(colours[i].text), i) << colours[i].key.toStdString();
    }
}

TEST(EntryColours, ColourOrTextNotInTheTableFindsNothing)
{
    EXPECT_EQ(entryColourIndex(rgbColour(1, 2, 3)), -1);
    EXPECT_EQ(entryColourIndex(rgbColour(255, 128, 0)), -1);
    EXPECT_EQ(entryColourIndexOfText("ピンク"), -1);
    EXPECT_EQ(entryColourIndexOfText(""), -1);
}

TEST(EntryColours, StoredColourBecomesTheRightScreenColour)
{
    EXPECT_EQ(toQColor(rgbColour(128, 0, 0)), QColor(128, 0, 0));
    EXPECT_EQ(toQColor(rgbColour(0, 0, 255)), QColor(0, 0, 255));
}

TEST(EntryLayout, InputBoxTakesTheInnerAreaAboveTheToolBar)
{
    struct Case {
        QRect inner;
        int toolBar;
        QRect input;
        QRect bar;
    };
    // With room to spare the heights add up: 180 - 30 leaves 150, and the bar starts at 20 + 150 =
    // 170. When the inner height is no more than the bar's, the input keeps the whole inner area
    // and the bar overlaps it from the same top, at its full height.
    const Case cases[] = {
        {QRect(0, 20, 700, 180), 30, QRect(0, 20, 700, 150), QRect(0, 170, 700, 30)},
        {QRect(0, 0, 300, 31), 30, QRect(0, 0, 300, 1), QRect(0, 1, 300, 30)},
        {QRect(0, 0, 300, 30), 30, QRect(0, 0, 300, 30), QRect(0, 0, 300, 30)},
        {QRect(0, 20, 300, 10), 30, QRect(0, 20, 300, 10), QRect(0, 20, 300, 30)},
    };
    for (const Case& c : cases) {
        const EntryLayout layout = entryLayout(c.inner, c.toolBar);
        EXPECT_EQ(layout.input, c.input) << c.inner.height();
        EXPECT_EQ(layout.toolBar, c.bar) << c.inner.height();
    }
}
