// The document-level operations: clear the overlay, deselect, ask to save, New, erase the overlay.
#pragma once

#include "platform/Prompts.h"

#include <QString>

namespace tw::document {

class Session;

// Empties every list of the overlay and its elements on the page, and wipes the drawing.
void ClearOverlay(Session& session);
// Drops the selection and its markers.
void DeselectAll(Session& session);
// Yes saves and proceeds only when the save completed; No proceeds; Cancel stops.
bool AskSaveOverlay(Session& session, const QString& title);
bool AskSaveFormImage(Session& session, const QString& title);
// A question with the question icon and Yes, No and Cancel.
platform::PromptAnswer askYesNoCancel(Session& session, const QString& text, const QString& title);
// Run the save behind a Yes: true only when the file was written.
bool saveOverlayCompleted(Session& session);
bool saveFormImageCompleted(Session& session);
// 新規作成: asks about unsaved work, then empties overlay and form image.
void NewDocument(Session& session);
// 文字（図形・画像）データを消去: asks, then empties the overlay and keeps the form image.
void EraseOverlayData(Session& session);

// Command helpers used by the operations above.
void ClosePalettes(Session& session);
void mnuReset(Session& session);
void ShapeFlag0(Session& session);
// The text tool: palettes closed, tool mode 0, the page redrawn with its texts live.
void CommandChr(Session& session);
// The text entry box back to ＭＳ 明朝, 12 points, no styles, black.
void ResetEntryFont(Session& session);

} // namespace tw::document
