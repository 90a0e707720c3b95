// What a page scene asks its canvas to repaint while a benchmark drives it, painted as the canvas paints it.
#pragma once

#include "render/PageCanvas.h"
#include "render/PageScene.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>

namespace tw::bench {

class SceneRepaints {
public:
    // Records the scene's requests from now on.
    void listen(render::PageScene& scene)
    {
        scene.setChangedCallback([this] { m_wholePage = true; });
        scene.setChangedAreaCallback([this](const QRect& pixels) { m_areas << pixels; });
    }

    // Paints what was asked for since the last call onto `screen`, as the canvas would; returns
    // the pixels painted.
    qint64 paint(QImage& screen, render::PageScene& scene)
    {
        qint64 pixels = 0;
        QPainter painter(&screen);
        const QList<QRect> areas = m_wholePage ? QList<QRect>{screen.rect()} : m_areas;
        for (const QRect& area : areas) {
            painter.setClipRect(area);
            render::paintScene(painter, scene, area);
            pixels += qint64(area.width()) * area.height();
        }
        m_areas.clear();
        m_wholePage = false;
        return pixels;
    }

private:
    QList<QRect> m_areas;
    bool m_wholePage = false;
};

} // namespace tw::bench
