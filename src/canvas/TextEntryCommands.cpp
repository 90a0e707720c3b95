/*
 * Carries out the ending of a text entry on the overlay, the scene and the undo history. entryOk
 * and entryCancel branch on session.pointer.editExistingText: at 0 the last overlay item is the
 * one being entered, otherwise session.currentTextItem is the one edited. Caption and entry font
 * go into the overlay item first and the label is synced from it afterwards, so a change made
 * after syncLabel would not reach the label by that call. Undo of an edit rests on
 * session.heldSnapshot, which has to hold the item's earlier state before entryOk runs.
 */
#include "canvas/TextEntryCommands.h"

#include "canvas/TextItems.h"
#include "canvas/TextTool.h"
#include "document/Session.h"
#include "document/StepNames.h"
#include "platform/Rounding.h"

namespace tw::canvas {

namespace {

// The entry font goes onto the item; the top moves so that the text's middle stays put.
void applyEntryFont(document::Session& session, int i)
{
    overlay::TextItem& item = session.overlay.text(i);
    const render::EntryFont& font = session.entryFont;
    // A point is 20 twips, so half the height difference is 10 twips per point: from size 10 to 14
    // the top rises by 40. This has to precede the fontSize assignment, or the difference would be
    // 0.
    item.top -= float((font.size - item.fontSize) * 10.0);
    item.fontName = font.name;
    item.fontSize = float(font.size);
    item.bold = font.bold;
    item.italic = font.italic;
    item.strikethrough = font.strikethrough;
    item.underline = font.underline;
    item.color = font.colour;
    item.writing = font.writing;
}

void hideHint(document::Session& session)
{
    session.scene.hint().visible = false;
}

// A new item that gets no text leaves the page again.
void discardNewItem(document::Session& session)
{
    session.scene.caret().visible = false;
    const int n = session.overlay.textCount();
    if (n == 0)
        return;
    // Label 0 is never destroyed here; when the only item goes, it is emptied and hidden instead.
    if (n > 1)
        session.scene.destroyLabelsFrom(n - 1);
    session.overlay.removeLastTexts(1);
    if (n == 1) {
        session.scene.label(0).caption.clear();
        session.scene.label(0).visible = false;
        clearItemReadout(session);
        noItemsLeft(session);
    }
}

void finishNewItem(document::Session& session, const QString& text)
{
    const int i = session.overlay.textCount() - 1;
    if (i < 0)
        return;
    if (text.isEmpty()) {
        discardNewItem(session);
        return;
    }
    applyEntryFont(session, i);
    session.overlay.text(i).caption = text;
    session.renderer.syncLabel(i);
    session.scene.label(i).visible = true;

    // Taken before showItemReadout overwrites the status, so the step holds what was shown before
    // the item was added.
    const document::ReadoutMemory before = currentReadout(session);
    session.scene.caret().visible = false;
    showItemReadout(session, i);
    document::TextSnapshot added;
    added.item = qint16(i);
    recordTextStep(session, document::Action::NewText, document::StepName::NewText, added, before);
}

// Returns false when the window is hidden without the common ending.
bool finishExistingItem(document::Session& session, const QString& text)
{
    const int i = session.currentTextItem;
    if (i < 0 || i >= session.overlay.textCount())
        return true;
    session.overlay.text(i).caption = text;
    session.status.firstPoint = firstPointText(text);
    session.status.startLabel = QStringLiteral("････｝の始点");
    applyEntryFont(session, i);
    session.renderer.syncLabel(i);
    const qint16 angle = session.overlay.rotation(i);
    // The rotated picture is redrawn last, when the item already has its new caption and font.
    if (angle != 0)
        session.renderer.RotateText3(qint16(i), angle);
    session.overlay.setDirty(true);
    if (!text.isEmpty()) {
        // An OK that changed nothing is no step.
        if (snapshotOf(session, i, true).text != session.heldSnapshot.text)
            recordHeldSnapshot(session, document::Action::ChangeText, document::StepName::ChangeText);
        return true;
    }

    clearItemReadout(session);
    if (session.overlay.textCount() == 1) {
        // The sole item gets an action code of its own, though the step name is the same as below.
        // The false returned from this branch makes entryOk skip storing the window's geometry.
        recordHeldSnapshot(session, document::Action::DeleteOnlyText, document::StepName::DeleteText);
        removeTextItem(session, i);
        noItemsLeft(session);
        session.overlay.resetTextRotation();
        return false;
    }
    recordHeldSnapshot(session, document::Action::DeleteText, document::StepName::DeleteText);
    removeTextItem(session, i);
    return true;
}

} // namespace

void storeEntryWindowGeometry(document::Session& session, const QRect& windowTwips)
{
    document::StartupOptions& o = session.options;
    o.entryWidth = platform::toInt16Clamped(windowTwips.width());
    o.entryHeight = platform::toInt16Clamped(windowTwips.height());
    // The flag is only ever cleared here; going back to the default size does not set it again.
    if (!o.entryHasDefaultSize())
        session.entryDefaultSizeChecked = false;
    o.entryLeft = windowTwips.left();
    o.entryTop = windowTwips.top();
}

void entryOk(document::Session& session, const QString& text, const QRect& windowTwips)
{
    hideHint(session);
    // The comma expression makes the new-item path always yield true, even when the empty item was
    // discarded.
    const bool commonEnding = session.pointer.editExistingText == 0 ? (finishNewItem(session, text), true)
                                                                    : finishExistingItem(session, text);
    if (commonEnding)
        storeEntryWindowGeometry(session, windowTwips);
    session.scene.changed();
}

void entryCancel(document::Session& session, const QRect& windowTwips)
{
    hideHint(session);
    if (session.pointer.editExistingText == 0)
        discardNewItem(session);
    storeEntryWindowGeometry(session, windowTwips);
    session.scene.changed();
}

void entryFontResized(document::Session& session)
{
    if (session.pointer.editExistingText != 0)
        return;
    const int i = session.overlay.textCount() - 1;
    if (i < 0)
        return;
    overlay::TextItem& item = session.overlay.text(i);
    const double s = session.entryFont.size;
    const double height = double(item.fontSize) * 20.0;
    item.top -= float((s * 20.0 - height) / 2.0);
    // Since the size is now on the item, a later applyEntryFont with the same size does not shift
    // the top a second time.
    item.fontSize = float(s); // the label now has the new height
    session.renderer.syncLabel(i);
    placeCaret(session, item.left, item.top, s * 20.0);
    session.scene.changed();
}

} // namespace tw::canvas
