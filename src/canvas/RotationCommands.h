// The text item's context menu commands: the rotations, the custom angle and the font change.
#pragma once

#include "overlay/TextItem.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

namespace tw::platform {
class Prompts;
}

namespace tw::render {
class PageRenderer;
}

namespace tw::canvas {


// Last action codes these commands leave for undo.
inline constexpr quint8 kLastActionRotation = 10;
inline constexpr quint8 kLastActionFont = 3;

// What a rotation command changed: enough for undo to put it back.
struct RotationChange {
    qint16 item = 0;
    qint16 oldRotation = 0;
    qint16 newRotation = 0;
    quint8 lastAction = kLastActionRotation;
};

// 回転なし also reports the end point shown in the status bar: the label's Left and
// Top + font size × 10, in twips (the status bar writes them as millimetres joined by ":  ").
struct NoRotationResult {
    RotationChange change;
    qint32 endPointXTwips = 0;
    qint32 endPointYTwips = 0;
};

// What フォントの変更 changed.
struct FontChange {
    qint16 item = 0;
    overlay::TextItem before; // the item as it was
    bool applied = false;     // the user confirmed the font dialog
    quint8 lastAction = kLastActionFont;
};

// Sets the item's angle (左９０度回転 90, １８０度回転 180, 右９０度回転 270, or the custom angle):
// LoadRotate, empty picture, RotateText3, TextRotation entry = angle. The unsaved flag is not
// touched. Nothing for an item that does not exist or an angle outside 1 … 359.
std::optional<RotationChange> SetTextAngle(render::PageRenderer& renderer, qint16 item, qint16 angle);
std::optional<RotationChange> RotateLeft90(render::PageRenderer& renderer, qint16 item);
std::optional<RotationChange> Rotate180(render::PageRenderer& renderer, qint16 item);
std::optional<RotationChange> RotateRight90(render::PageRenderer& renderer, qint16 item);

// 回転なし: shows the label, hides (and for items above 0 destroys) the image, entry = 0.
std::optional<NoRotationResult> RemoveRotation(render::PageRenderer& renderer, qint16 item);

// カスタム回転: runs frmAngle through the prompts and sets the angle it gives.
std::optional<RotationChange> CustomRotation(render::PageRenderer& renderer, platform::Prompts& prompts,
                                             qint16 item);

// フォントの変更: the font dialog preset with the item's font (size rounded to a whole point);
// a confirmed choice is applied. The unsaved flag is set either way and a rotated item's
// picture is rebuilt.
std::optional<FontChange> ChangeTextFont(render::PageRenderer& renderer, platform::Prompts& prompts,
                                         qint16 item);

// 縦書き and 文字枠 of the decoration menu: the item is set as `writing` says (applied is false
// when that changes nothing); the label resizes to the new layout and a rotated item's picture is
// rebuilt. Undo keeps it as it keeps a font change.
std::optional<FontChange> ChangeTextWriting(render::PageRenderer& renderer, qint16 item,
                                            const overlay::TextWriting& writing);
// 文字枠...: 文字枠の設定 preset with the item's pitch and count, through the prompts; OK applies them.
// Its ヘルプ goes to showHelp, with the dialog as the help window's opener.
std::optional<FontChange> ChooseTextBoxes(render::PageRenderer& renderer, platform::Prompts& prompts, qint16 item,
                                          const std::function<void(int context, QWidget* opener)>& showHelp = {});

} // namespace tw::canvas
