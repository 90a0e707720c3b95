// What the figure palette holds: list selections, the taken palette values, the remembered position.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tw::render {

// One of the palette's three lists as the window shows it.
struct PaletteList {
    int selected = 1;       // 1-based entry
    bool enabled = true;
    bool greyLabel = false; // the list's caption drawn grey (128, 128, 128) instead of black
};

struct PaletteState {
    PaletteList width;
    PaletteList style;
    PaletteList colour;

    // The texts of the lists' entries as last taken; the figure tools read these, not the lists.
    QString PaletteWidthText = QStringLiteral("1.0 Dot");
    QString PaletteStyleText = QString::fromUtf8(" 実線");
    QString PaletteColourText = QString::fromUtf8("黒");

    // Left and top of the window in screen twips; none before the first opening.
    std::optional<QPoint> position;
};

// The number of tool buttons (cmdShape(0) … cmdShape(13)).
constexpr int PaletteButtonCount = 14;
// Pointer images of the tool buttons are 101 + button number.
constexpr int FirstPaletteCursor = 101;
// cursorId meaning the platform's default arrow.
constexpr int DefaultArrowCursor = 0;
// cursorId meaning "leave the pointer as it is" (a button number that does not exist).
constexpr int UnchangedCursor = -1;
// The tool mode of the electronic seal button.
constexpr qint16 ModePlaceSealFromPalette = 102;

// What a tool button asks of its caller besides the changes to the palette state.
struct PaletteButtonResult {
    qint16 toolMode = 0;         // the new ToolMode
    int cursorId = UnchangedCursor; // canvas pointer image, DefaultArrowCursor, or UnchangedCursor
    bool burnTexts = false;      // burn the text items into the page (ForShape) before the switch
    bool keepShown = false;      // the palette is shown and stays open
    bool openSealWindow = false; // open the electronic seal window modally
};

// Applies a press of tool button `button` to the lists and the palette values. A number outside
// 0 … 13 changes nothing and keeps the current mode.
PaletteButtonResult pressPaletteButton(PaletteState& state, int button, qint16 currentToolMode);

// A choice in one list. For rounded boxes and ellipses (modes 3 and 13) a thick width and a
// broken style exclude each other: choosing one that is not entry 1 puts the other list back on
// entry 1 (and takes that text too, so what the lists show is what gets drawn). An entry number
// outside the list changes nothing.
void chooseWidth(PaletteState& state, int entry, qint16 toolMode);
void chooseStyle(PaletteState& state, int entry, qint16 toolMode);
void chooseColour(PaletteState& state, int entry, qint16 toolMode);

// Where the palette opens the first time: three quarters across and a third down the screen.
QPoint firstPalettePosition(const QSize& screenTwips);

// Loading the palette: every list on entry 1, enabled, black labels; the position is the
// remembered one, or the first position (which from then on counts as remembered). The palette
// values are kept from the last time.
QPoint openPalette(PaletteState& state, const QSize& screenTwips);

} // namespace tw::render
