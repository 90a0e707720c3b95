#include "canvas/ToolButtons.h"

#include "app/DocumentCommands.h"
#include "app/Session.h"
#include "canvas/CanvasHost.h"
#include "canvas/TextElementEvents.h"
#include "canvas/ToolState.h"
#include "render/palette/PaletteState.h"

namespace tw::canvas {

namespace {

void deselectIfAny(app::Session& session)
{
    if (session.overlay.selection().count() > 0)
        app::DeselectAll(session);
}

bool textsLive(qint16 mode) { return mode == Mode::Text || mode == Mode::DeleteItems; }

} // namespace

void figureButton(app::Session& session, CanvasHost& host)
{
    app::ClosePalettes(session);
    session.figureMove.enteredThroughIdou = false;
    deselectIfAny(session);
    host.showFigurePalette(false); // other windows may cover it until the page is used
}

void idouButton(app::Session& session, CanvasHost& host)
{
    app::ClosePalettes(session);
    session.figureMove.enteredThroughIdou = true;
    if (session.overlay.figures().count() == 0)
        return;
    deselectIfAny(session);
    if (textsLive(session.toolMode))
        session.renderer.ForShape();
    host.setPointers(115);
    session.toolMode = Mode::MoveFigures;
    session.scene.changed();
}

void correctionPenButton(app::Session& session, CanvasHost& host)
{
    app::ClosePalettes(session);
    deselectIfAny(session);
    if (textsLive(session.toolMode))
        session.renderer.ForShape();
    host.setCanvasPointer(122);
    session.toolMode = Mode::CorrectionPen;
    session.scene.changed();
}

void ereaseButton(app::Session& session, CanvasHost& host)
{
    app::ClosePalettes(session);
    deselectIfAny(session);
    if (session.overlay.figures().count() == 0 && session.overlay.textCount() == 0)
        return;
    session.toolMode = Mode::DeleteItems;
    session.renderer.ForString2();
    host.setPointers(117);
    session.scene.changed();
}

void alignLeftButton(app::Session& session)
{
    if (session.overlay.textCount() != 0)
        AlignSelectionLeft(session);
}

void alignTopButton(app::Session& session)
{
    if (session.overlay.textCount() != 0)
        AlignSelectionTop(session);
}

void paletteButton(app::Session& session, CanvasHost& host, int n)
{
    const render::PaletteButtonResult result = render::pressPaletteButton(session.palette, n, session.toolMode);
    if (result.cursorId == render::UnchangedCursor)
        return;
    if (result.burnTexts)
        session.renderer.ForShape();
    host.setCanvasPointer(result.cursorId);
    session.toolMode = result.toolMode;
    session.scene.changed();
}

} // namespace tw::canvas
