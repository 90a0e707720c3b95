// A page of 200 × 200 pixels at 15 twips per pixel with an overlay and the redraw pipeline.
#pragma once

#include "overlay/Overlay.h"
#include "platform/FontFaces.h"
#include "render/PageRenderer.h"
#include "render/PageScene.h"

#include <gtest/gtest.h>

namespace tw::test {

// Wires a fresh overlay, scene and renderer together for each test, so that a test only adds texts
// or figures in pixels and then redraws. The helpers multiply pixels by 15 to get twips, and
// labelPixels goes the other way to find a label on the drawing.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kTpp = 15;

    static void SetUpTestSuite() { platform::registerFaceSubstitutions(); }

    RenderFixture()
    {
        scene.setTwipsPerPixel(kTpp, kTpp);
        scene.setPageSizePixels({200, 200});
        // The callback captures this and only counts, so a test can see how often the redraw
        // resets the pointers.
        renderer.setResetPointers([this] { ++pointerResets; });
    }

    qint16 addText(const QString& caption, int leftPx, int topPx, float size = 12.0f)
    {
        overlay::TextItem item;
        item.caption = caption;
        item.fontName = QStringLiteral("ＭＳ ゴシック");
        item.fontSize = size;
        item.left = float(leftPx * kTpp);
        item.top = float(topPx * kTpp);
        return overlay.addText(item);
    }

    // A figure row given in pixels of this page.
    void addFigure(qint32 kind, int x1, int y1, int x2, int y2, qint32 colour, qint32 width = 1)
    {
        overlay.addFigure({kind, x1 * kTpp, y1 * kTpp, x2 * kTpp, y2 * kTpp, width, 0, colour, 0, 0});
    }

    QRect labelPixels(int i) { return scene.pixelRect(scene.label(i).rectTwips); }

    overlay::Overlay overlay;
    render::PageScene scene;
    qint16 toolMode = 0;
    bool formImagePresent = false;
    int tppX = kTpp;
    int tppY = kTpp;
    // Members are initialised in the order of declaration, and the renderer is built from those
    // above, so it must stay below them.
    render::PageRenderer renderer{overlay, scene, {toolMode, formImagePresent, tppX, tppY}};
    int pointerResets = 0;
};

} // namespace tw::test
