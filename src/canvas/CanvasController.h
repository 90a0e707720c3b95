// The page canvas's pointer and key handling: one dispatch on the ToolMode to the tool handlers.
#pragma once

#include "canvas/TextItems.h"
#include "render/PageScene.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

namespace tw::document { class Session; }
namespace tw::render { class PageCanvas; }

namespace tw::canvas {

class CanvasHost;

class CanvasController : public QObject {
    Q_OBJECT
public:
    CanvasController(document::Session& session, CanvasHost& host, render::PageCanvas& canvas,
                     QObject* parent = nullptr);

    // Keys the main window sees first; true when the key was used here. The context-menu key and
    // Shift+F10 open the decoration menu of the selected text item.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void keyReleased();

    void press(const QPoint& twips, const render::SceneHit& hit, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers);
    void move(const QPoint& twips, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void release(const QPoint& twips, const render::SceneHit& hit, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers);
    void doubleClick(const QPoint& twips, const render::SceneHit& hit);

private:
    std::optional<TextElementRef> elementOf(const render::SceneHit& hit) const;
    void pressOnPage(QPointF p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moveOnPage(QPointF p, Qt::KeyboardModifiers modifiers);
    void scrollForLabel(const TextElementRef& e);
    void scrollForGroupDrag(QPointF p, const std::optional<TextElementRef>& target);
    bool onPage(QPointF p) const;

    // The item pressed last (for the context-menu key), with what identifies it: the number of
    // items and its caption then. A press on the page forgets it; a later change of either means
    // it is no longer that item.
    struct PressedItem {
        int item = -1;
        int textCount = 0;
        QString caption;
    };
    std::optional<int> pressedItemStill() const;

    document::Session& m_session;
    CanvasHost& m_host;
    render::PageCanvas& m_canvas;
    std::optional<TextElementRef> m_held; // the text element that took the last press
    std::optional<PressedItem> m_pressed;
};

} // namespace tw::canvas
