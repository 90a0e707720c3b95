// The window around the page as the benchmarks give it to the canvas tools: away from its edges, showing nothing.
#pragma once

#include "canvas/CanvasHost.h"

namespace tw::bench {

// Answers queries with constants and ignores requests, so the canvas tools meet the same geometry
// on every run and no scrolling, text entry or status update adds to the measured time.
class QuietCanvasHost : public canvas::CanvasHost {
public:
    void setPointers(int) override {}
    void setCanvasPointer(int) override {}
    canvas::ScrollBarState horizontalScroll() const override { return {0, 0}; }
    canvas::ScrollBarState verticalScroll() const override { return {0, 0}; }
    void setScrollValues(int, int) override {}
    QPoint canvasOffsetTwips() const override { return {90, 330}; }
    QPoint marginAreaOffsetTwips() const override { return {0, 900}; }
    // At 15 twips per pixel this is 1400 × 1000 pixels, and the screen height below is 1080
    // pixels.
    QSize innerSizeTwips() const override { return {21000, 15000}; }
    QPoint windowTopLeftTwips() const override { return {}; }
    int frameHeightTerm() const override { return 0; }
    int screenHeightTwips() const override { return 16200; }
    void runTextEntry(const QRect&, const QString&) override {}
    void popupTextMenu(bool, std::optional<QPoint>) override {}
    void showFigurePalette(bool) override {}
    void raiseFigurePalette() override {}
    canvas::PaletteValues paletteValues() const override { return {}; }
    // Returns at once, where a real dialog would hold the benchmark until someone answered it.
    float runResizeDialog(float, float, QPoint) override { return 1.0f; }
    void refresh() override {}
    void refreshStatus() override {}
};

} // namespace tw::bench
