/*
 * Switches the canvas between tools when a button is pressed. Most buttons close the palettes,
 * drop the selection, bring the texts into the form the new tool needs, then set pointer and mode.
 * ForShape burns the texts into the page and ForString2 brings them back as elements. Whether
 * texts are live is judged by the old mode, so that test must come before toolMode is assigned.
 */
#include "canvas/ToolButtons.h"

#include "canvas/CanvasHost.h"
#include "canvas/TextElementEvents.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "render/PaletteState.h"

namespace tw::canvas {

namespace {

void deselectIfAny(document::Session& session)
{
    if (session.overlay.selection().count() > 0)
        document::DeselectAll(session);
}

bool textsLive(qint16 mode) { return mode == document::Mode::Text || mode == document::Mode::DeleteItems; }

} // namespace

void figureButton(document::Session& session, CanvasHost& host)
{
    document::ClosePalettes(session);
    // The tool mode stays as it is here; a press in the palette changes it through paletteButton.
    session.figureMove.enteredThroughIdou = false;
    deselectIfAny(session);
    host.showFigurePalette(false); // other windows may cover it until the page is used
}

void idouButton(document::Session& session, CanvasHost& host)
{
    document::ClosePalettes(session);
    session.figureMove.enteredThroughIdou = true;
    // With no figure to move, the mode and selection stay, though the palettes are closed and the
    // flag is set.
    if (session.overlay.figures().count() == 0)
        return;
    deselectIfAny(session);
    if (textsLive(session.toolMode))
        session.renderer.ForShape();
    host.setPointers(115);
    session.toolMode = document::Mode::MoveFigures;
    session.scene.changed();
}

void correctionPenButton(document::Session& session, CanvasHost& host)
{
    document::ClosePalettes(session);
    deselectIfAny(session);
    if (textsLive(session.toolMode))
        session.renderer.ForShape();
    host.setCanvasPointer(122);
    session.toolMode = document::Mode::CorrectionPen;
    session.scene.changed();
}

void ereaseButton(document::Session& session, CanvasHost& host)
{
    document::ClosePalettes(session);
    deselectIfAny(session);
    if (session.overlay.figures().count() == 0 && session.overlay.textCount() == 0)
        return;
    session.toolMode = document::Mode::DeleteItems;
    session.renderer.ForString2();
    host.setPointers(117);
    session.scene.changed();
}

void alignLeftButton(document::Session& session)
{
    // The selection is what gets aligned, so unlike the tool buttons this one must not deselect.
    if (session.overlay.textCount() != 0)
        AlignSelectionLeft(session);
}

void alignTopButton(document::Session& session)
{
    if (session.overlay.textCount() != 0)
        AlignSelectionTop(session);
}

bool allMoveButton(document::Session& session)
{
    document::ClosePalettes(session);
    if (session.overlay.figures().count() == 0 && session.overlay.textCount() == 0)
        return false;
    deselectIfAny(session);
    document::ShapeFlag0(session);
    // Assigned after ShapeFlag0, so that MoveAll is the mode that stands.
    session.toolMode = document::Mode::MoveAll;
    session.renderer.ForString2();
    session.scene.changed();
    return true;
}

bool paletteButton(document::Session& session, CanvasHost& host, int n)
{
    const render::PaletteButtonResult result = render::pressPaletteButton(session.palette, n, session.toolMode);
    // An unchanged cursor means no tool was chosen: texts, pointer and mode stay, and no seal
    // window is asked for.
    if (result.cursorId == render::UnchangedCursor)
        return false;
    if (result.burnTexts)
        session.renderer.ForShape();
    host.setCanvasPointer(result.cursorId);
    session.toolMode = result.toolMode;
    session.scene.changed();
    return result.openSealWindow;
}

} // namespace tw::canvas
