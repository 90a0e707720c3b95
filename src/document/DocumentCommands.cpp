/*
 * Empties the document and guards that with questions about unsaved work. NewDocument and
 * EraseOverlayData close the palettes, ask, and only then clear the scene, the overlay, the
 * unsaved flags and the history. What lies outside the session's own data, such as saving,
 * palettes and font controls, is reached through hooks that may be unset. An unset save hook
 * counts as a save that did not happen, which stops the operation; the other hooks are skipped.
 */
#include "document/DocumentCommands.h"

#include "document/Session.h"
#include "platform/Prompts.h"

namespace tw::document {

namespace {

using platform::MessageRequest;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

// Label 0 and image 0 are permanent elements, so they are emptied while those from 1 up are
// destroyed. The images are found through their own numbers, because not every text has one.
void clearTextElements(Session& session)
{
    render::PageScene& scene = session.scene;
    scene.label(0).caption.clear();
    scene.label(0).visible = false;
    scene.destroyLabelsFrom(1);
    for (int number : scene.rotatedImageNumbers()) {
        if (number >= 1)
            scene.destroyRotatedImage(number);
    }
    scene.destroyRotatedImage(0); // element 0 stays, without a picture and hidden
}

} // namespace

PromptAnswer askYesNoCancel(Session& session, const QString& text, const QString& title)
{
    return session.prompts().message({text, title, PromptIcon::Question, PromptButtons::YesNoCancel});
}

// An unset hook gives false, so a Yes without a working save does not let the data be cleared.
bool saveOverlayCompleted(Session& session)
{
    return session.hooks.saveOverlay && session.hooks.saveOverlay();
}

bool saveFormImageCompleted(Session& session)
{
    // A save that cannot run counts as cancelled, so nothing waiting on it goes ahead.
    session.formImage.saveCancelled = true;
    // The hook reports back through saveCancelled: unless it clears the flag, the save counts as
    // not completed.
    if (session.hooks.saveFormImage)
        session.hooks.saveFormImage();
    return !session.formImage.saveCancelled;
}

void ClearOverlay(Session& session)
{
    clearTextElements(session);
    session.overlay.clear();
    session.scene.eraseDrawing();
}

// Resets the selection in three places: the text items, the tags of their rotated images and the
// markers on the page. The entries go last, and the overlay's unsaved flag is not touched.
void DeselectAll(Session& session)
{
    overlay::SelectionList& selection = session.overlay.selection();
    selection.selectMozi = 0;
    session.scene.destroyMarkersFrom(1);
    for (int i = 0; i < session.overlay.textCount(); ++i) {
        session.overlay.text(i).selected = false;
        if (session.scene.hasRotatedImage(i))
            session.scene.rotatedImage(i).tag = false;
    }
    // The loop misses element 0 when the overlay has no texts, so its tag and the two permanent
    // markers are reset separately.
    session.scene.rotatedImage(0).tag = false;
    session.scene.backMarker(0).visible = false;
    session.scene.outlineMarker(0).visible = false;
    selection.dragAnchor = 0;
    selection.entries.clear();
}

bool AskSaveOverlay(Session& session, const QString& title)
{
    // Without changes there is no question, and the caller goes ahead as after a No.
    if (!session.overlay.dirty())
        return true;
    switch (askYesNoCancel(session, QStringLiteral("文字（図形・画像）データの変更を保存しますか？"), title)) {
    case PromptAnswer::Yes: return saveOverlayCompleted(session);
    case PromptAnswer::No: return true;
    // Any answer but Yes and No stops the operation, a closed prompt included if it comes back as
    // Cancel.
    default: return false;
    }
}

bool AskSaveFormImage(Session& session, const QString& title)
{
    if (!session.formImage.dirty)
        return true;
    switch (askYesNoCancel(session, QStringLiteral("表示中の原稿画像を保存しますか？"), title)) {
    case PromptAnswer::Yes: return saveFormImageCompleted(session);
    case PromptAnswer::No: return true;
    default: return false;
    }
}

void NewDocument(Session& session)
{
    const QString title = QStringLiteral("新規作成");
    ClosePalettes(session);
    // Both questions come before anything is emptied. A Cancel at the first leaves the second
    // unasked; a Cancel at the second keeps the document, though the form image may have been
    // saved by then.
    if (!AskSaveFormImage(session, title) || !AskSaveOverlay(session, title))
        return;
    ClearOverlay(session);
    // A font the user has set as an option survives New; otherwise the entry box returns to the
    // default.
    if (!session.options.userFont)
        ResetEntryFont(session);
    session.scene.setBackground(QImage());
    session.formImage.present = false;
    mnuReset(session);
    session.formImage.dirty = false;
    session.overlay.setDirty(false);
    // The recorded steps refer to items that are gone, so none of them may be taken back in the
    // new document.
    session.history.clear();
    ShapeFlag0(session);
    session.overlay.setPrintDocumentName(overlay::kNameAfterNew);
}

void EraseOverlayData(Session& session)
{
    ClosePalettes(session);
    if (!AskSaveOverlay(session, QStringLiteral("文字(図形・画像)データを消去")))
        return;
    ClearOverlay(session);
    session.status.firstPoint.clear();
    session.status.startLabel = QStringLiteral("始点");
    session.overlay.setDirty(false);
    session.history.clear();
    // With a form image still shown, only the overlay's commands are switched off; the full reset
    // would take the form image's commands with them.
    if (!session.formImage.present)
        mnuReset(session);
    else
        session.commands.disableOverlayCommands();
    session.overlay.setPrintDocumentName(overlay::kNameAfterNew);
}

void ClosePalettes(Session& session)
{
    if (session.hooks.closePalettes)
        session.hooks.closePalettes();
}

void mnuReset(Session& session)
{
    session.commands.reset();
    session.status.firstPoint.clear();
    session.status.endPoint.clear();
    session.status.startLabel = QStringLiteral("始点");
}

void ShapeFlag0(Session& session)
{
    // The mode is set before the hook runs, so the hook already finds tool mode 0.
    session.toolMode = 0;
    if (session.hooks.resetPointers)
        session.hooks.resetPointers();
}

void CommandChr(Session& session)
{
    ClosePalettes(session);
    ShapeFlag0(session);
    session.redrawPage();
}

void ResetEntryFont(Session& session)
{
    // A value-initialised EntryFont holds the defaults. It is assigned before the hook so that
    // refreshed controls can read the new font.
    session.entryFont = render::EntryFont{};
    if (session.hooks.refreshEntryFontControls)
        session.hooks.refreshEntryFontControls();
}

} // namespace tw::document
