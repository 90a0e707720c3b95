/*
 * Works out what a palette button or list choice does to a PaletteState owned by the caller. A
 * press updates the lists and returns the new tool mode, cursor and requests, which the caller has
 * to carry out. Each list has a selected entry and a separately kept text, and the two can differ
 * on purpose after some buttons.
 */
#include "render/PaletteState.h"

#include "platform/Rounding.h"
#include "render/PaletteLists.h"

namespace tw::render {

namespace {

void setEnabled(PaletteList& list, bool enabled)
{
    list.enabled = enabled;
    list.greyLabel = !enabled;
}

void takeAll(PaletteState& state)
{
    state.PaletteWidthText = entryText(widthEntries(), state.width.selected);
    state.PaletteStyleText = entryText(styleEntries(), state.style.selected);
    state.PaletteColourText = entryText(colourEntries(), state.colour.selected);
}

bool inList(int entry, std::span<const PaletteEntry> entries)
{
    return entry >= 1 && entry <= static_cast<int>(entries.size());
}

// Rounded boxes and ellipses are drawn thick and solid or thin and broken, never thick and broken.
bool excludesThickBroken(qint16 toolMode)
{
    // These are the modes modeOfButton gives for buttons 2 and 11.
    return toolMode == 3 || toolMode == 13;
}

qint16 modeOfButton(int button)
{
    switch (button) {
    case 11:
        return 13;
    case 12:
        return 14;
    case 13:
        return ModePlaceSealFromPalette;
    default:
        // Buttons 0 to 10 give modes 1 to 11. The caller has already ruled out numbers outside the
        // palette.
        return static_cast<qint16>(button + 1);
    }
}

} // namespace

PaletteButtonResult pressPaletteButton(PaletteState& state, int button, qint16 currentToolMode)
{
    PaletteButtonResult result;
    result.toolMode = currentToolMode;
    // An unknown button leaves the state alone and hands back the current tool mode.
    if (button < 0 || button >= PaletteButtonCount)
        return result;

    // Judged by the mode before the press, since that decides whether texts are still live.
    result.burnTexts = currentToolMode == 0 || currentToolMode == 20;
    result.cursorId = FirstPaletteCursor + button;
    result.toolMode = modeOfButton(button);

    switch (button) {
    case 0:
    case 1:
    case 3:
        setEnabled(state.width, true);
        setEnabled(state.style, true);
        setEnabled(state.colour, true);
        takeAll(state);
        result.keepShown = true;
        break;
    case 2:
    case 11:
        setEnabled(state.width, true);
        setEnabled(state.style, true);
        // The width wins over the style: width 3 with style 2 becomes style 1. This comes before
        // takeAll so that the style text follows.
        if (state.width.selected != 1)
            state.style.selected = 1;
        takeAll(state);
        result.keepShown = true;
        break;
    case 12:
        setEnabled(state.width, false);
        setEnabled(state.style, false);
        setEnabled(state.colour, false);
        break;
    case 13:
        setEnabled(state.width, false);
        setEnabled(state.style, false);
        setEnabled(state.colour, false);
        result.cursorId = DefaultArrowCursor;
        result.openSealWindow = true;
        break;
    default: // 4 … 10: hatching and the filled box keep the values chosen before them
        setEnabled(state.width, false);
        setEnabled(state.style, false);
        // The texts are taken before the selections go back to 1. With width 3 chosen, the text
        // stays "3.0 Dot" while the list shows entry 1; the other order would lose the choice.
        takeAll(state);
        state.width.selected = 1;
        state.style.selected = 1;
        break;
    }
    return result;
}

void chooseWidth(PaletteState& state, int entry, qint16 toolMode)
{
    // A number outside the list changes nothing, whereas entryText alone would fall back to entry
    // 1.
    if (!inList(entry, widthEntries()))
        return;
    state.width.selected = entry;
    // The latest choice wins: a width other than 1 forces the solid style, while width 1 leaves a
    // broken style standing.
    if (excludesThickBroken(toolMode) && entry != 1) {
        state.style.selected = 1;
        state.PaletteStyleText = entryText(styleEntries(), 1);
    }
    state.PaletteWidthText = entryText(widthEntries(), entry);
}

void chooseStyle(PaletteState& state, int entry, qint16 toolMode)
{
    if (!inList(entry, styleEntries()))
        return;
    state.style.selected = entry;
    // The mirror of chooseWidth: a broken style brings the width back to entry 1, number and text
    // alike.
    if (excludesThickBroken(toolMode) && entry != 1) {
        state.width.selected = 1;
        state.PaletteWidthText = entryText(widthEntries(), 1);
    }
    state.PaletteStyleText = entryText(styleEntries(), entry);
}

void chooseColour(PaletteState& state, int entry, qint16 /*toolMode*/)
{
    if (!inList(entry, colourEntries()))
        return;
    state.colour.selected = entry;
    state.PaletteColourText = entryText(colourEntries(), entry);
}

QPoint firstPalettePosition(const QSize& screenTwips)
{
    // A screen of 19200 by 10800 twips gives the point (14400, 3600).
    return {platform::roundHalfEven(screenTwips.width() * 3.0 / 4.0),
            platform::roundHalfEven(screenTwips.height() / 3.0)};
}

QPoint openPalette(PaletteState& state, const QSize& screenTwips)
{
    // Only the lists start afresh; the three texts keep their last values.
    state.width = PaletteList{};
    state.style = PaletteList{};
    state.colour = PaletteList{};
    // The position is worked out only if none is stored, so a palette opened again returns to its
    // old place whatever the screen size is now.
    if (!state.position)
        state.position = firstPalettePosition(screenTwips);
    return *state.position;
}

} // namespace tw::render
