/*
 * Carries requests from the canvas tools and picture commands to the main window's widgets,
 * turning their pixel geometry into twips by the session's twips per pixel. In the other
 * direction, signals from the entry window and the palettes end up here, change the session
 * through canvas and document functions, and finish with a refresh. The entry window and the
 * palettes are made on first use and kept for later calls. The session holds hooks that point at
 * this object from construction to destruction, so it must outlive it.
 */
#include "app/CanvasWindowHost.h"

#include "app/Cursors.h"
#include "app/MainWindow.h"
#include "app/PageFrame.h"
#include "app/PageLayout.h"
#include "canvas/FigureTools.h"
#include "canvas/TextEntryCommands.h"
#include "canvas/ToolButtons.h"
#include "document/AllMove.h"
#include "document/Scanning.h"
#include "document/Session.h"
#include "entry/TextEntryWindow.h"
#include "inserts/ScaleDialog.h"
#include "inserts/SealAreaDialog.h"
#include "inserts/SealWindow.h"
#include "palettes/FigurePalette.h"
#include "platform/dialogs/HelpWindows.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"
#include "platform/WindowPlacement.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace tw::app {

CanvasWindowHost::CanvasWindowHost(MainWindow& window, document::Session& session)
    : QObject(&window), m_window(window), m_session(session)
{
    // This can be called before the entry window exists. Nothing is lost then, because
    // entryWindow() takes the font from the session when it makes the window.
    session.hooks.refreshEntryFontControls = [this] {
        if (m_entry)
            m_entry->setEntryFont(m_session.entryFont);
    };
    session.hooks.closePalettes = [this] { closePalette(); };
    session.hooks.resetPointers = [this] { setPointers(0); };
}

entry::TextEntryWindow& CanvasWindowHost::entryWindow()
{
    // m_entry is a plain pointer, not a QPointer like the palettes, so the entry window must only
    // be hidden between uses, not deleted.
    if (m_entry)
        return *m_entry;
    m_entry = new entry::TextEntryWindow(m_session.prompts(), &m_window);
    m_entry->setEntryFont(m_session.entryFont);
    // The font goes into the session before entryOk runs, and the geometry is read while the
    // window is still open. Only then does done() hide the dialog.
    connect(m_entry, &entry::TextEntryWindow::okRequested, this, [this] {
        m_session.entryFont = m_entry->entryFont();
        canvas::entryOk(m_session, m_entry->text(), entryGeometryTwips());
        m_entry->done(QDialog::Accepted);
        refresh();
    });
    // Cancelling hands over no text, but the chosen font and the window's geometry are still
    // passed on, as with OK.
    connect(m_entry, &entry::TextEntryWindow::cancelRequested, this, [this] {
        m_session.entryFont = m_entry->entryFont();
        canvas::entryCancel(m_session, entryGeometryTwips());
        m_entry->done(QDialog::Rejected);
        refresh();
    });
    // The window stays open here: the new font is put in the session first, then the item is
    // resized and the page behind is repainted.
    connect(m_entry, &entry::TextEntryWindow::fontDetailsApplied, this, [this] {
        m_session.entryFont = m_entry->entryFont();
        canvas::entryFontResized(m_session);
        refresh();
    });
    connect(m_entry, &entry::TextEntryWindow::helpRequested, this, &CanvasWindowHost::showHelp);
    connect(m_entry, &entry::TextEntryWindow::inputPressed, this, [this] {
        m_session.scene.hint().visible = false;
        m_session.scene.changed();
    });
    return *m_entry;
}

CanvasWindowHost::~CanvasWindowHost()
{
    // The hooks captured this object, so they are emptied before it goes. When the window deletes
    // it as a child, the MainWindow part is already destroyed, so nothing here may use m_window.
    m_session.hooks.refreshEntryFontControls = nullptr;
    m_session.hooks.closePalettes = nullptr;
    m_session.hooks.resetPointers = nullptr;
}

int CanvasWindowHost::tppX() const { return m_session.twipsPerPixelX; }
int CanvasWindowHost::tppY() const { return m_session.twipsPerPixelY; }

// Sets the canvas as well as the window, because a widget with a cursor of its own no longer shows
// its parent's. An id of 0 or less gives the plain arrow.
void CanvasWindowHost::setPointers(int cursorId)
{
    const QCursor cursor = cursorId > 0 ? toolCursor(cursorId) : QCursor(Qt::ArrowCursor);
    m_window.setCursor(cursor);
    m_window.canvas()->setCursor(cursor);
}

void CanvasWindowHost::setCanvasPointer(int cursorId)
{
    m_window.canvas()->setCursor(cursorId > 0 ? toolCursor(cursorId) : QCursor(Qt::ArrowCursor));
}

canvas::ScrollBarState CanvasWindowHost::horizontalScroll() const
{
    // A hidden bar counts as value 0 of maximum 0, whatever value it still holds. The vertical bar
    // is read without this test.
    const QScrollBar* bar = m_window.hscroll();
    return {bar->isVisible() ? bar->value() : 0, bar->isVisible() ? bar->maximum() : 0};
}

canvas::ScrollBarState CanvasWindowHost::verticalScroll() const
{
    return {m_window.vscroll()->value(), m_window.vscroll()->maximum()};
}

void CanvasWindowHost::setScrollValues(int horizontal, int vertical)
{
    // QScrollBar keeps each value within its own range, so a bar's range has to be up to date
    // before this call.
    m_window.hscroll()->setValue(horizontal);
    m_window.vscroll()->setValue(vertical);
}

QPoint CanvasWindowHost::canvasOffsetTwips() const
{
    // This position is relative to the canvas's parent widget, while marginAreaOffsetTwips() maps
    // all the way up to the main window.
    const QPoint p = m_window.canvas()->pos();
    return {p.x() * tppX(), p.y() * tppY()};
}

QPoint CanvasWindowHost::marginAreaOffsetTwips() const
{
    const QPoint p = m_window.pageFrame()->mapTo(&m_window, QPoint(0, 0));
    return {p.x() * tppX(), p.y() * tppY()};
}

QSize CanvasWindowHost::innerSizeTwips() const
{
    const QSize s = m_window.body()->size();
    return {s.width() * tppX(), s.height() * tppY()};
}

QPoint CanvasWindowHost::windowTopLeftTwips() const
{
    const QPoint p = m_window.frameGeometry().topLeft();
    return {p.x() * tppX(), p.y() * tppY()};
}

int CanvasWindowHost::frameHeightTerm() const
{
    const QRect outer = m_window.frameGeometry();
    const QRect inner = m_window.geometry();
    // Half the width difference is one side border. Taking it from the height difference leaves
    // the title bar and the other border: an outer 816 x 639 around an inner 800 x 600 gives a
    // border of 8 and 39 - 8 = 31 pixels, or 465 twips at 15 per pixel.
    const int border = platform::roundHalfEven((outer.width() - inner.width()) / 2.0);
    return (outer.height() - inner.height() - border) * tppY();
}

QSize CanvasWindowHost::screenTwips() const
{
    const QScreen* screen = m_window.screen();
    // Without a screen a size of 1920 x 1080 pixels is assumed, so callers still get a usable
    // height.
    const QSize s = screen ? screen->geometry().size() : QSize(1920, 1080);
    return {s.width() * tppX(), s.height() * tppY()};
}

int CanvasWindowHost::screenHeightTwips() const { return screenTwips().height(); }

QRect CanvasWindowHost::entryGeometryTwips()
{
    // Goes through entryWindow(), so asking for the geometry makes the window if need be. For a
    // top-level window pos() includes the frame but size() does not.
    const QPoint p = entryWindow().pos();
    const QSize s = entryWindow().size();
    return {QPoint(p.x() * tppX(), p.y() * tppY()), QSize(s.width() * tppX(), s.height() * tppY())};
}

void CanvasWindowHost::runTextEntry(const QRect& screenTwips, const QString& text)
{
    // Called for its effect: it makes sure m_entry is set for the lines below.
    entryWindow();
    m_entry->setMenusShown(m_session.options.menuBarShow);
    m_entry->setEntryFont(m_session.entryFont);
    m_entry->setText(text);
    // An empty rectangle leaves the window at its present size. The divisions drop the remainder,
    // so 4000 twips at 15 per pixel become 266 pixels.
    if (screenTwips.width() > 0 && screenTwips.height() > 0)
        m_entry->resize(screenTwips.width() / tppX(), screenTwips.height() / tppY());
    // A click low on the page would put the window below the screen's edge: it rises just enough.
    platform::placeWindow(*m_entry, QPoint(screenTwips.left() / tppX(), screenTwips.top() / tppY()));
    m_entry->inputBox()->setFocus();
    refresh();
    // The OK and cancel handlers set up in entryWindow() do their work during this call, so the
    // text needs no handling afterwards.
    m_session.prompts().runModal(*m_entry);
    // A window closed some other way still leaves the item decided.
    if (m_entry->isVisible())
        m_entry->hide();
}

void CanvasWindowHost::popupTextMenu(bool rotated, std::optional<QPoint> atPageTwips)
{
    if (QAction* none = m_window.action(QStringLiteral("mnuRotateNone")))
        none->setVisible(rotated);
    const qint16 item = m_session.currentTextItem;
    // The index is checked against both ends before the item is read. With no valid current item
    // the entry is simply unchecked.
    if (QAction* vertical = m_window.action(QStringLiteral("mnuTextVertical")))
        vertical->setChecked(item >= 0 && item < m_session.overlay.textCount()
                             && m_session.overlay.text(item).writing.vertical);
    QPoint at = QCursor::pos();
    if (atPageTwips) {
        // On the item, or at the nearest edge of the view when it is scrolled out of sight.
        const QWidget* canvas = m_window.canvas();
        // The lower limit of 1 keeps a scale of zero from causing a division by zero.
        const QPoint onCanvas(atPageTwips->x() / std::max(1, tppX()), atPageTwips->y() / std::max(1, tppY()));
        const QRect view(m_window.body()->mapToGlobal(QPoint(0, 0)), m_window.body()->size());
        const QPoint global = canvas->mapToGlobal(onCanvas);
        // std::clamp needs its low bound not above its high one. An empty QRect has right() one
        // less than left(), for example 99 against 100, so the high bound is raised to match.
        at = QPoint(std::clamp(global.x(), view.left(), std::max(view.left(), view.right())),
                    std::clamp(global.y(), view.top(), std::max(view.top(), view.bottom())));
    }
    m_window.textMenu()->popup(at);
}

void CanvasWindowHost::showFigurePalette(bool topmost)
{
    // m_palette is a QPointer, so it turns null if the palette is deleted and a new one is made
    // here.
    if (!m_palette) {
        m_palette = new palettes::FigurePalette(m_session.palette, tppX(), tppY(), &m_window);
        // The palette gets a function rather than a value, so it reads the tool mode current at
        // the time it asks.
        m_palette->setToolModeSource([this] { return m_session.toolMode; });
        connect(m_palette, &palettes::FigurePalette::buttonPressed, this, [this](int n) {
            const bool sealWindow = canvas::paletteButton(m_session, *this, n);
            // Checked again because handling the button runs other code, and the palette may be
            // gone by now.
            if (m_palette)
                m_palette->syncFromState();
            refresh();
            // Opened once the press on the palette has been handled, not inside it.
            if (sealWindow)
                QMetaObject::invokeMethod(this, &CanvasWindowHost::runSealWindow, Qt::QueuedConnection);
        });
    }
    // Only a hidden palette is placed through showPalette(). One already open stays where it is
    // and is just raised.
    if (!m_palette->isVisible())
        m_palette->showPalette(screenTwips());
    m_palette->setTopmost(topmost);
    m_palette->raise();
}

void CanvasWindowHost::runSealWindow()
{
    inserts::SealWindowServices services;
    services.setCanvasPointer = [this](int cursorId) { setCanvasPointer(cursorId); };
    services.resetPointers = [this] { setPointers(0); };
    // Hidden while a seal is scanned and shown again as it was, lists and all.
    services.showFigurePalette = [this](bool shown) {
        // The seal window can ask for this when no palette was ever made, and none is made for it.
        if (!m_palette)
            return;
        m_palette->setVisible(shown);
        if (shown)
            m_palette->raise();
    };
    services.showHelp = [this](int context, QWidget* opener) {
        m_window.helpWindows()->showContext(context, opener);
        m_session.helpOpened = true;
    };
    services.toolCursor = [](int resource) { return toolCursor(resource); };
    services.scanImage = &document::ScanPictureIntoTempFile;
    services.chooseScanArea = [this](const QImage& scan) {
        return inserts::chooseSealScanArea(m_session.prompts(), scan, &m_window);
    };
    // The placement is a member, so what is stored in it lasts from one opening of the seal window
    // to the next.
    inserts::RunSealWindow(m_session, services, m_sealPlacement, &m_window);
    refresh();
}

void CanvasWindowHost::raiseFigurePalette()
{
    // Acts only on a palette already on show, and neither makes one nor reopens a hidden one.
    if (m_palette && m_palette->isVisible()) {
        m_palette->setTopmost(true);
        m_palette->raise();
    }
}

void CanvasWindowHost::closePalette()
{
    if (m_palette && m_palette->isVisible())
        m_palette->close();
    if (m_moveAll && m_moveAll->isVisible())
        m_moveAll->close();
}

void CanvasWindowHost::showMoveAllPalette()
{
    if (!m_moveAll) {
        m_moveAll = new palettes::MoveAllPalette(m_moveAllPlacement, tppX(), tppY(), &m_window);
        connect(m_moveAll, &palettes::MoveAllPalette::arrowClicked, this, [this](int direction) {
            // The session is changed first, so the refresh that follows shows the data in its new
            // place.
            document::AllMove(m_session, direction);
            refresh();
        });
    }
    if (!m_moveAll->isVisible())
        m_moveAll->showPalette(screenTwips());
    m_moveAll->raise();
}

canvas::PaletteValues CanvasWindowHost::paletteValues() const
{
    const render::PaletteState& p = m_session.palette;
    return {p.PaletteWidthText, p.PaletteStyleText, p.PaletteColourText};
}

float CanvasWindowHost::runResizeDialog(float baseWidthTwips, float baseHeightTwips, QPoint firstPointTwips)
{
    inserts::ScaleDialog dialog(baseWidthTwips, baseHeightTwips, inserts::ScaleRole::Resize, &m_window);
    platform::placeWindow(dialog, scaleDialogTopLeft());
    // Redraws the outline as the scale changes, with the first point fixed: from (1000, 2000), a
    // size of 3000 x 1500 puts the opposite corner at (4000, 3500). The connection ends with the
    // dialog, which lives on the stack.
    connect(&dialog, &inserts::ScaleDialog::scaleChanged, this, [this, firstPointTwips](double w, double h) {
        canvas::showOutline(m_session, QPointF(firstPointTwips), QPointF(firstPointTwips) + QPointF(w, h), false);
        refresh();
    });
    const int result = m_session.prompts().runModal(dialog);
    // Anything but acceptance returns 1.0, the factor that leaves the size unchanged.
    return result == QDialog::Accepted ? dialog.pictureScale() : 1.0f;
}

QWidget* CanvasWindowHost::dialogOwner() const
{
    return &m_window;
}

QPoint CanvasWindowHost::scaleDialogTopLeft() const
{
    const QSize inner = m_window.body()->size();
    // The result is in global screen pixels, not twips. The dialog's top left corner goes to the
    // middle of the body, so it opens over the lower right quarter: a body of 800 x 600 gives the
    // point (400, 300) inside it.
    return m_window.body()->mapToGlobal(QPoint(inner.width() / 2, inner.height() / 2));
}

QCursor CanvasWindowHost::pointerImage(int cursorId) const
{
    // Needs no test of the id, since toolCursor() returns the arrow for numbers it does not know.
    return toolCursor(cursorId);
}

void CanvasWindowHost::showHelp(int context, QWidget* opener)
{
    m_window.helpWindows()->showContext(context, opener);
    m_session.helpOpened = true;
}

void CanvasWindowHost::closeHelp(QWidget* opener)
{
    m_window.helpWindows()->closeOpenedBy(opener);
}

void CanvasWindowHost::refresh()
{
    // update() only schedules a paint, and Qt merges repeated requests, so calling refresh()
    // several times in a row is cheap for the canvas.
    m_window.canvas()->update();
    m_window.refreshStatus();
}

void CanvasWindowHost::refreshStatus()
{
    m_window.refreshStatus();
}

} // namespace tw::app
