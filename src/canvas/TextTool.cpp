/*
 * Starts a new text item at the pressed point and hands it to the entry window. The item is added
 * to the overlay and shown on the page before the window opens, so the entry works on an item that
 * already exists. Once runTextEntry returns, the item count tells whether it was kept or
 * discarded. Places are in twips, and the window's place is converted from page to screen.
 */
#include "canvas/TextTool.h"

#include "canvas/CanvasHost.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "platform/Rounding.h"

#include <QPainter>

namespace tw::canvas {

namespace {

using platform::roundHalfEven;

constexpr int kCaretWidthTwips = 30;
constexpr int kHintWidthTwips = 7200;
constexpr int kHintHeightTwips = 240;

} // namespace

QRect entryWindowPlace(const document::Session& session, const CanvasHost& host, QPointF p, int caretBottom)
{
    const document::StartupOptions& o = session.options;
    const QSize size(o.entryWidth, o.entryHeight);
    if (!o.entryAtInputPoint)
        return {QPoint(o.entryLeft, o.entryTop), size};
    const QPoint window = host.windowTopLeftTwips();
    const QPoint margin = host.marginAreaOffsetTwips();
    const QPoint canvas = host.canvasOffsetTwips();
    // The offsets of window, margin area and canvas add up to the screen place: 1000 + 300 + 200
    // with a point at 2000 gives 3455 after the 45 twips are taken off.
    const int left = window.x() + margin.x() + canvas.x() + roundHalfEven(p.x()) - 45;
    const int top = window.y() + margin.y() + canvas.y() + caretBottom + host.frameHeightTerm();
    return {QPoint(left, top), size};
}

namespace {

void showBoxShiftHint(document::Session& session, QPointF p)
{
    render::HintElement& hint = session.scene.hint();
    hint.text = QStringLiteral("文字入力領域をCtrl+ドラッグで文字入力ボックスを移動できます。");
    // A point at 600 puts the hint at 720; one beyond 1000 puts it at 3000 however far right it
    // lies.
    const int left = p.x() > 1000 ? 3000 : roundHalfEven(p.x()) + 120;
    hint.rectTwips = QRect(left, roundHalfEven(p.y()) - 180, kHintWidthTwips, kHintHeightTwips);
    hint.visible = true;
}

} // namespace

void placeCaret(document::Session& session, double left, double top, double heightTwips)
{
    render::CaretElement& caret = session.scene.caret();
    // An unset resolution falls back to 15 twips per pixel, which also avoids dividing by zero.
    // The 30-twip bar is then 2 pixels wide.
    const int tppX = session.twipsPerPixelX > 0 ? session.twipsPerPixelX : 15;
    const int tppY = session.twipsPerPixelY > 0 ? session.twipsPerPixelY : 15;
    const int w = qMax(2, roundHalfEven(double(kCaretWidthTwips) / tppX));
    const int h = qMax(1, roundHalfEven(heightTwips / tppY));
    QImage bar(w, h, QImage::Format_ARGB32_Premultiplied);
    bar.fill(QColor(255, 0, 0));
    caret.picture = bar;
    // The stored place is the middle of the bar, not its corner.
    caret.twips = QPoint(roundHalfEven(left + kCaretWidthTwips / 2.0), roundHalfEven(top + heightTwips / 2.0));
    caret.visible = true;
}

void textToolPress(document::Session& session, CanvasHost& host, QPointF p, bool rightButton)
{
    document::ClosePalettes(session);
    if (rightButton) {
        document::DeselectAll(session);
        return;
    }
    overlay::Overlay& overlay = session.overlay;
    const int n = overlay.textCount();
    const double s = session.entryFont.size;
    overlay::TextItem item;
    item.fontName = session.entryFont.name;
    item.fontSize = n > 0 ? float(s) : session.scene.label(0).fontSize;
    item.left = float(p.x());
    // A point is 20 twips, so size × 10 is half the height: at size 12 the top lies 120 twips
    // above the press.
    item.top = float(p.y() - double(item.fontSize) * 10.0);
    overlay.addText(item);
    session.renderer.syncLabel(n);
    session.scene.label(n).visible = true;

    const double caretTop = p.y() - s * 10.0;
    placeCaret(session, p.x(), caretTop, s * 20.0);

    const QRect place = entryWindowPlace(session, host, p, roundHalfEven(caretTop + s * 20.0));
    session.pointer.editExistingText = 0;
    session.commands.enableOverlayCommands();
    // Counted with the new item included, so that an unchanged count after the entry means the
    // item was kept.
    const int c = overlay.textCount();
    if (!session.options.menuBarShow && host.screenHeightTwips() - place.top() < 3000)
        showBoxShiftHint(session, p);
    session.scene.changed();
    host.refresh();

    host.runTextEntry(place, QString());

    // Rotations are kept one per item; a new item's added entry is 0, meaning unrotated.
    if (overlay.textCount() == 0)
        overlay.resetTextRotation();
    else
        overlay.textRotation().resize(overlay.textCount());
    if (overlay.textCount() == c)
        session.currentTextItem = qint16(c - 1);
    overlay.setDirty(true);
    session.scene.changed();
}

} // namespace tw::canvas
