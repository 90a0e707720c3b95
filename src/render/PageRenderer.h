// The redraw pipeline of the page: figures and texts into the drawing layer, live or burnt in.
#pragma once

#include "render/AngledText.h"
#include "render/FigureRenderer.h"
#include "render/OutlineStamps.h"
#include "render/PictureDrawing.h"
#include "render/PageScene.h"

#include <QRect>
#include <QRegion>

#include <functional>

namespace tw::overlay {
class Overlay;
}

namespace tw::render {

// The view state the redraw reads, bound to the fields that own it (the session's).
struct ViewState {
    const qint16& toolMode;        // ToolMode
    const bool& formImagePresent;  // FormImagePresent
    const int& twipsPerPixelX;     // TwipsPerPixelX
    const int& twipsPerPixelY;     // TwipsPerPixelY
};

class PageRenderer {
public:
    PageRenderer(overlay::Overlay& overlay, PageScene& scene, ViewState view);

    // Called where the text tool puts the window's and the canvas's pointer back to the arrow.
    void setResetPointers(std::function<void()> resetPointers) { m_resetPointers = std::move(resetPointers); }

    overlay::Overlay& overlay() { return m_overlay; }
    PageScene& scene() { return m_scene; }
    // The screen's twips per pixel and the scene's pixel ratio: what the drawing layer is drawn at.
    TargetScale scale() const { return {m_view.twipsPerPixelX, m_view.twipsPerPixelY, m_scene.pixelRatio()}; }
    // The overlay's pictures with the renderer's stamps and picture reductions, for drawing a row
    // on the drawing layer or the scratch surface.
    FigureSources figureSources();
    qint16 toolMode() const { return m_view.toolMode; }
    // Text items are live elements in the text, delete and move-all tools (0, 20, 30).
    static bool textsLive(qint16 toolMode);

    // Full redraw of figures and texts into the drawing layer (erased by the caller).
    void AfterForm();
    // The figure rows only, over what the drawing layer holds.
    void AfterForm2();
    // Burns every text item into the drawing layer and hides its elements.
    void ForShape();
    // Brings the texts back as live elements, repairing the pixels under each of them.
    void ForString2();
    // Rebuilds the scratch surface: all figure rows and, outside tools 0 and 20, the burnt-in
    // texts. The clip (pixels) limits drawing to it: pixels inside come out the same.
    void AfterChange();
    void AfterChange(const QRegion& clipPixels);
    // Repairs the rectangle between two corners (twips, any order) widened by 60 twips.
    void PartialErase3(qint32 old1, qint32 old2, qint32 old3, qint32 old4);
    // The rectangle PartialErase3 repairs, in pixels of the drawing layer.
    QRect partialEraseRect(qint32 old1, qint32 old2, qint32 old3, qint32 old4) const;

    // Rebuilds imgTitle(index)'s picture and position for the angle; hides lblTitle(index).
    void RotateText3(qint16 index, qint16 angle);
    // Makes sure imgTitle(current) exists and is visible.
    void LoadRotate(qint16 current);

    // Copies item i's text, font and place into lblTitle(i), sized to its text.
    void syncLabel(int i);
    // The twips rectangle of item i's element: the label, or the image while it is rotated.
    QRect elementRectTwips(int i);

private:
    void figurePasses(QPainter& painter, DrawTarget whiteTarget, DrawTarget otherTarget,
                      const QRect& clipBounds);
    void resetPointers();
    void afterChange(const QRegion* clipPixels);
    // Whether item i's burnt-in text could put ink inside a pixel rectangle.
    bool textMayReach(int i, qint16 angle, const QRect& clipPixels);

    overlay::Overlay& m_overlay;
    PageScene& m_scene;
    ViewState m_view;
    std::function<void()> m_resetPointers;
    OutlineStamps m_stamps; // wide outlines of earlier redraws
    PictureReductions m_reductions; // pictures at the size they take on the drawing layer
};

} // namespace tw::render
