// The print preview's geometry: the page box picLayout, its four zoom steps and scroll bars (twips).
#pragma once

#include "app/PageLayout.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace tw::app {

constexpr int kPreviewScrollMinimum = -165;

struct PreviewEnvironment {
    int innerWidth = 0;   // W
    int innerHeight = 0;  // H
    int paperWidth = 0;   // PW
    int paperHeight = 0;  // PH
    int editHMax = 40;    // the editing view's scroll maxima give the preview's step sizes
    int editVMax = 40;
};

class PreviewView {
public:
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    qint16 zoomStep() const { return m_step; }

    QRect box() const { return m_box; }               // picLayout in window coordinates
    QSize drawnSize() const { return m_drawn; }        // the part of the box the page is drawn into
    const ScrollBarLayout& hscroll() const { return m_h; }
    const ScrollBarLayout& vscroll() const { return m_v; }
    int hValue() const { return m_hValue; }
    int vValue() const { return m_vValue; }
    bool cornerVisible() const { return m_corner; }
    bool zoomInEnabled() const { return m_zoomInEnabled; }
    bool zoomOutEnabled() const { return m_zoomOutEnabled; }
    QSize rememberedSize(int step) const { return m_remembered.at(step); }

    // Zoom step 1: the whole page in a square box of 19/20 of the shorter window side.
    void FitPreview(const PreviewEnvironment& env);
    // 拡大(&I) and 縮小(&O).
    void zoomIn(const PreviewEnvironment& env);
    void zoomOut(const PreviewEnvironment& env);
    // Whether a click at `inBox` (box coordinates) shows the magnifier and zooms.
    bool magnifierAt(QPoint inBox) const;
    // A click into the box zooms in one step around the point, or back to the fit view from step 4.
    void click(QPoint inBox, const PreviewEnvironment& env);
    // Places the box and its scroll bars for the window size.
    void PlacePreview(const PreviewEnvironment& env);
    void PlacePreviewScrollBars(const PreviewEnvironment& env);
    // Window resize while the preview shows.
    void resize(const PreviewEnvironment& env);
    // The scroll bars move the box.
    void setHValue(int value);
    void setVValue(int value);
    // 戻る(&R): back to step 1 and the editing view.
    void leave();

private:
    void growForStep(const PreviewEnvironment& env);
    void followPaperShape(const PreviewEnvironment& env);
    void hideScrollBars();
    ScrollBarLayout bar(QRect rect, int maximum, int editMax, int smallDivisor) const;

    bool m_active = false;
    qint16 m_step = 1;
    QRect m_box;
    QSize m_drawn;
    ScrollBarLayout m_h;
    ScrollBarLayout m_v;
    int m_hValue = 0;
    int m_vValue = 0;
    bool m_corner = false;
    bool m_zoomInEnabled = true;
    bool m_zoomOutEnabled = false;
    std::array<QSize, 5> m_remembered{};
};

} // namespace tw::app
