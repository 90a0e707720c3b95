// The figure palette's lists, tool buttons and list choices, without the window.
#include "render/FigureRenderer.h"
#include "render/PaletteLists.h"
#include "render/PaletteState.h"

#include <gtest/gtest.h>

using namespace tw::render;

namespace {

// Drives the palette's state through free functions (pressPaletteButton, the choose calls and
// openPalette) and checks its two layers: the lists, with their selection and enabled look, and
// the texts taken from them as the current values. The layers can differ, so tests look at both.
// Entries are counted from 1 while the entry vectors are indexed from 0: entry 7 of the widths,
// "8.0 Dot", is widthEntries()[6]. The last argument of the press and choose calls is the tool
// mode in force at that moment, and a press returns the next one.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// One expected press. Rows are filled by position, and the two flags at the end are both bool, so
// swapping them would still compile.
struct ButtonCase {
    int button;
    qint16 mode;
    int cursor;
    bool keepShown;
    bool openSeal;
};

} // namespace

TEST(FigurePalette, ListsOfferSevenWidthsFiveStylesAndFifteenColoursWithoutWhite)
{
    // The sizes are asserted, not just expected, because the lines below index into the vectors
    // and would read past the end of a shorter list.
    ASSERT_EQ(widthEntries().size(), 7u);
    ASSERT_EQ(styleEntries().size(), 5u);
    ASSERT_EQ(colourEntries().size(), 15u);
    EXPECT_EQ(widthEntries()[2].key, "3/2d");
    EXPECT_EQ(widthEntries()[6].text, "8.0 Dot");
    EXPECT_EQ(widthEntries()[6].picture, 8);
    // Style texts begin with a blank, which belongs to the value; colour names have none.
    EXPECT_EQ(styleEntries()[3].text, u(" 一点鎖線"));
    EXPECT_EQ(styleEntries()[1].picture, 5);
    EXPECT_EQ(colourEntries()[1].text, u("栗色"));
    EXPECT_EQ(colourEntries()[13].key, "A_Murasaki");
    for (const PaletteEntry& e : colourEntries()) {
        EXPECT_NE(e.text, u("白"));
        // Every offered colour must be one the figure renderer turns into a code.
        qint32 code = -1;
        // The code comes back through the second argument. It starts at -1, so a name for which
        // nothing is written fails the check below.
        ColourCode::codeFromName(e.text, code);
        EXPECT_GE(code, 0) << e.text.toStdString();
        EXPECT_NE(code, ColourCode::White);
    }
    for (const PaletteEntry& e : styleEntries()) {
        qint32 code = -1;
        LineStyleCode::codeFromText(e.text, code);
        EXPECT_GE(code, 0) << e.text.toStdString();
    }
}

TEST(FigurePalette, ValuesStartWithTheTextsOfEntryOne)
{
    const PaletteState state;
    EXPECT_EQ(state.PaletteWidthText, entryText(widthEntries(), 1));
    EXPECT_EQ(state.PaletteStyleText, entryText(styleEntries(), 1));
    EXPECT_EQ(state.PaletteColourText, entryText(colourEntries(), 1));
    EXPECT_EQ(state.PaletteStyleText, u(" 実線"));
    // Empty until openPalette has placed the window once.
    EXPECT_FALSE(state.position.has_value());
}

TEST(FigurePalette, EveryButtonChoosesItsToolModeAndPointer)
{
    // Modes are the button plus 1 up to button 10; then 12 is skipped, so buttons 11 and 12 give
    // 13 and 14, and button 13 jumps to 102. Pointers run on from 101 to 113 without that gap.
    const ButtonCase cases[] = {
        {0, 1, 101, true, false},   {1, 2, 102, true, false},   {2, 3, 103, true, false},
        {3, 4, 104, true, false},   {4, 5, 105, false, false},  {5, 6, 106, false, false},
        {6, 7, 107, false, false},  {7, 8, 108, false, false},  {8, 9, 109, false, false},
        {9, 10, 110, false, false}, {10, 11, 111, false, false}, {11, 13, 112, true, false},
        {12, 14, 113, false, false}, {13, 102, DefaultArrowCursor, false, true},
    };
    for (const ButtonCase& c : cases) {
        PaletteState state;
        const PaletteButtonResult r = pressPaletteButton(state, c.button, 15);
        EXPECT_EQ(r.toolMode, c.mode) << "button " << c.button;
        EXPECT_EQ(r.cursorId, c.cursor) << "button " << c.button;
        EXPECT_EQ(r.keepShown, c.keepShown) << "button " << c.button;
        EXPECT_EQ(r.openSealWindow, c.openSeal) << "button " << c.button;
    }
}

TEST(FigurePalette, TextsAreBurntOnlyWhenLeavingTextOrDeleteMode)
{
    const std::pair<qint16, bool> cases[] = {{0, true},   {20, true},  {1, false},  {15, false},
                                             {14, false}, {30, false}, {102, false}, {12, false}};
    for (const auto& [mode, burn] : cases) {
        PaletteState state;
        // The button is the same in every case, so the answer can only come from the mode being
        // left.
        EXPECT_EQ(pressPaletteButton(state, 3, mode).burnTexts, burn) << "mode " << mode;
    }
}

TEST(FigurePalette, ButtonOutsideTheRowsChangesNothing)
{
    // -1 and 14 lie just outside the valid buttons 0 to 13.
    for (int button : {-1, 14, 99}) {
        PaletteState state;
        state.width.selected = 3;
        // Mode 20 would burn the texts with a valid button, so a false burnTexts shows that the
        // bad button alone stops it.
        const PaletteButtonResult r = pressPaletteButton(state, button, 20);
        EXPECT_EQ(r.toolMode, 20);
        EXPECT_EQ(r.cursorId, UnchangedCursor);
        EXPECT_FALSE(r.burnTexts);
        EXPECT_EQ(state.width.selected, 3);
        EXPECT_TRUE(state.width.enabled);
    }
}

TEST(FigurePalette, EllipseWithThickLineSwitchesStyleToSolid)
{
    PaletteState state;
    pressPaletteButton(state, 3, 0); // box
    chooseWidth(state, 3, 4);
    chooseStyle(state, 2, 4); // a box may be thick and broken
    ASSERT_EQ(state.PaletteWidthText, "3.0 Dot");
    ASSERT_EQ(state.PaletteStyleText, u(" 破線"));

    // Mode 13 does not allow a thick line together with a broken style. On the press the width
    // wins: "3.0 Dot" stays and the style falls back to entry 1.
    const PaletteButtonResult r = pressPaletteButton(state, 11, 4);
    EXPECT_EQ(r.toolMode, 13);
    EXPECT_EQ(state.style.selected, 1);
    EXPECT_EQ(state.PaletteStyleText, u(" 実線"));
    EXPECT_EQ(state.PaletteWidthText, "3.0 Dot");

    // Afterwards the latest choice wins and the other list gives way: style 2 puts the width back
    // to 1, then width 5 puts the style back to 1.
    chooseStyle(state, 2, r.toolMode);
    EXPECT_EQ(state.width.selected, 1);
    EXPECT_EQ(state.PaletteWidthText, "1.0 Dot");
    EXPECT_EQ(state.PaletteStyleText, u(" 破線"));

    chooseWidth(state, 5, r.toolMode);
    EXPECT_EQ(state.style.selected, 1);
    EXPECT_EQ(state.PaletteStyleText, u(" 実線"));
    EXPECT_EQ(state.PaletteWidthText, "5.0 Dot");
}

TEST(FigurePalette, RoundedBoxWithThinLineKeepsBrokenStyle)
{
    PaletteState state;
    chooseStyle(state, 4, 1);
    // With the width on entry 1 there is no conflict, so entering the rounded box leaves style 4
    // alone.
    pressPaletteButton(state, 2, 1);
    EXPECT_EQ(state.style.selected, 4);
    EXPECT_EQ(state.PaletteStyleText, u(" 一点鎖線"));
    // Choosing entry 1 itself never touches the other list.
    chooseWidth(state, 1, 3);
    EXPECT_EQ(state.style.selected, 4);
}

TEST(FigurePalette, WidthAndStyleAreFreeOutsideRoundedBoxesAndEllipses)
{
    // Modes 3 and 13 are missing here because they are the two that couple width and style.
    for (qint16 mode : {qint16(0), qint16(1), qint16(2), qint16(4), qint16(14), qint16(15)}) {
        PaletteState state;
        chooseWidth(state, 7, mode);
        chooseStyle(state, 5, mode);
        EXPECT_EQ(state.PaletteWidthText, "8.0 Dot") << "mode " << mode;
        EXPECT_EQ(state.PaletteStyleText, u(" 二点鎖線")) << "mode " << mode;
        EXPECT_EQ(state.width.selected, 7);
    }
}

TEST(FigurePalette, HatchingKeepsTheTextsTakenBeforeTheListsReturnToEntryOne)
{
    // Buttons 4 to 10 give the hatching and fill modes 5 to 11.
    for (int button = 4; button <= 10; ++button) {
        PaletteState state;
        pressPaletteButton(state, 3, 0);
        chooseWidth(state, 4, 4);
        chooseStyle(state, 3, 4);
        chooseColour(state, 10, 4);

        pressPaletteButton(state, button, 4);
        // List and value now disagree: the width list stands on entry 1 while the text is still
        // "4.0 Dot". Whoever needs the width in force must read the text, not the selection.
        EXPECT_EQ(state.PaletteWidthText, "4.0 Dot") << "button " << button;
        EXPECT_EQ(state.PaletteStyleText, u(" 点線")) << "button " << button;
        EXPECT_EQ(state.PaletteColourText, u("赤"));
        EXPECT_EQ(state.width.selected, 1);
        EXPECT_EQ(state.style.selected, 1);
        EXPECT_EQ(state.colour.selected, 10);
        EXPECT_FALSE(state.width.enabled);
        EXPECT_TRUE(state.width.greyLabel);
        EXPECT_FALSE(state.style.enabled);
        EXPECT_TRUE(state.style.greyLabel);
        EXPECT_TRUE(state.colour.enabled);
        EXPECT_FALSE(state.colour.greyLabel);
    }
}

TEST(FigurePalette, CheckMarkDisablesAllListsWithoutTakingValues)
{
    PaletteState state;
    chooseWidth(state, 2, 0);
    // Set past chooseWidth, so the text stays at entry 2. If the press read the lists again, the
    // value would change to the text of entry 6.
    state.width.selected = 6; // shown but not taken
    pressPaletteButton(state, 12, 15);
    for (const PaletteList* list : {&state.width, &state.style, &state.colour}) {
        EXPECT_FALSE(list->enabled);
        EXPECT_TRUE(list->greyLabel);
    }
    EXPECT_EQ(state.PaletteWidthText, "2.0 Dot");
}

TEST(FigurePalette, AfterCheckMarkRoundedBoxLeavesColourDisabledButLineCrossBoxEnableIt)
{
    for (int rounded : {2, 11}) {
        PaletteState state;
        pressPaletteButton(state, 12, 0);
        // Only width and style come back here. Mode 14 is the one that button 12 has just
        // returned.
        pressPaletteButton(state, rounded, 14);
        EXPECT_TRUE(state.width.enabled);
        EXPECT_FALSE(state.width.greyLabel);
        EXPECT_TRUE(state.style.enabled);
        EXPECT_FALSE(state.colour.enabled) << "button " << rounded;
        EXPECT_TRUE(state.colour.greyLabel);
    }
    for (int plain : {0, 1, 3}) {
        PaletteState state;
        pressPaletteButton(state, 12, 0);
        pressPaletteButton(state, plain, 14);
        EXPECT_TRUE(state.colour.enabled) << "button " << plain;
        EXPECT_FALSE(state.colour.greyLabel);
    }
}

TEST(FigurePalette, ChoosingAColourTakesItsText)
{
    PaletteState state;
    chooseColour(state, 15, 3);
    EXPECT_EQ(state.PaletteColourText, u("水色"));
    EXPECT_EQ(state.colour.selected, 15);
    // The lists hold 15, 7 and 5 entries counted from 1, so 16, 0 and 6 each miss by one. Such a
    // choice must leave both selection and text as they were.
    chooseColour(state, 16, 3); // not an entry
    chooseWidth(state, 0, 3);
    chooseStyle(state, 6, 3);
    EXPECT_EQ(state.PaletteColourText, u("水色"));
    EXPECT_EQ(state.colour.selected, 15);
    EXPECT_EQ(state.width.selected, 1);
    EXPECT_EQ(state.style.selected, 1);
}

TEST(FigurePalette, FirstOpeningIsAtThreeQuartersAcrossAndAThirdDown)
{
    EXPECT_EQ(firstPalettePosition(QSize(1920 * 15, 1080 * 15)), QPoint(21600, 5400));
    // 1366 × 15 is 20490, and three quarters of that is 15367.5, which must come out as 15368;
    // cutting off the fraction would fail here.
    EXPECT_EQ(firstPalettePosition(QSize(1366 * 15, 768 * 15)), QPoint(15368, 3840));
}

TEST(FigurePalette, OpeningRemembersThePositionAndPutsListsOnEntryOne)
{
    PaletteState state;
    EXPECT_EQ(openPalette(state, QSize(28800, 16200)), QPoint(21600, 5400));
    ASSERT_TRUE(state.position.has_value());

    pressPaletteButton(state, 12, 0);
    chooseColour(state, 3, 14);
    // Makes sure the colour list is off entry 1 before the reopening, whatever chooseColour does
    // with a disabled list.
    state.colour.selected = 3;
    chooseWidth(state, 2, 0);
    state.position = QPoint(300, 450);

    // A position that is already set wins over the screen size, which alone would give (21600,
    // 5400) again.
    EXPECT_EQ(openPalette(state, QSize(28800, 16200)), QPoint(300, 450));
    for (const PaletteList* list : {&state.width, &state.style, &state.colour}) {
        EXPECT_EQ(list->selected, 1);
        EXPECT_TRUE(list->enabled);
        EXPECT_FALSE(list->greyLabel);
    }
    EXPECT_EQ(state.PaletteWidthText, "2.0 Dot"); // the values outlive the window
}
