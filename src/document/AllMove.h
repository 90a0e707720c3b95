// Shifting the whole overlay by half a millimetre, the step of the move-all palette's arrows.
#pragma once

#include "document/UndoRecords.h"

#include <optional>

namespace tw::document {

class Session;

// The directions of AllMove, numbered as the palette's arrows.
namespace MoveDirection {
constexpr int Up = 0;
constexpr int Left = 1;
constexpr int Down = 2;
constexpr int Right = 3;
} // namespace MoveDirection

// One step: 28.35 twips (0.5 mm).
inline constexpr double kAllMoveStepTwips = 28.35;

// Every text label and every rotated-text image that exists gets left (or top) =
// floor(value ± 28.35 + 0.5), every figure row but the filled boxes (kind 11) the same on columns
// 1 and 3 (or 2 and 4); then the page is redrawn and the overlay marked unsaved. Each step rounds
// on its own; nothing is clamped, so items may leave the page. The shift is recorded as a step
// of the undo history, 「全データ移動」. Nothing happens with an empty overlay or an unknown direction.
void AllMove(Session& session, int direction);

// The shift of AllMove without a step: what taking it back needs, or nullopt when nothing moved.
std::optional<AllMoveRecord> shiftOverlay(Session& session, int direction);

// Takes a shift back: the figure rows by the opposite step (whole twips: exactly), every text and
// rotated image to the value it had; then the page is redrawn. False when the record no longer
// fits the overlay (another number of texts), and then nothing changes.
bool takeBackAllMove(Session& session, const AllMoveRecord& record);

} // namespace tw::document
