// The real main window with the steps undo tests take: tools, menus, 元に戻す, and the page's state.
#pragma once

#include "CanvasFixture.h"

#include "app/CanvasWindowHost.h"
#include "app/Cursors.h"
#include "canvas/ToolButtons.h"
#include "document/CommandState.h"
#include "document/UndoRecords.h"
#include "render/FigureRenderer.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// What one look at the page shows: the overlay, the read-out, the tool, the commands, the pixels.
struct PageState {
    QStringList texts;      // one line per item: text, font, place, rotation and writing
    QStringList rows;       // one line per figure row
    QStringList status;     // Label2, Label4, lblEnd
    qint16 toolMode = 0;
    QStringList enabledCommands;
    QImage page;            // the page as painted, without selection markers and outlines
};

class UndoFixture : public CanvasFixture {
public:
    using CanvasFixture::click;
    using CanvasFixture::doubleClick;
    using CanvasFixture::drag;
    using CanvasFixture::key;
    using CanvasFixture::moveTo;
    using CanvasFixture::press;
    using CanvasFixture::release;
    using CanvasFixture::answerEntry;
    using CanvasFixture::answerScaleDialog;
    using CanvasFixture::typeEntry;
    using CanvasFixture::typeInto;
    using CanvasFixture::placeText;
    using CanvasFixture::session;
    using CanvasFixture::window;
    using SessionFixture::prompts;

    // 元に戻す, the tool bar button "Return": it toggles the newest step.
    void undo() { window->button(QStringLiteral("Return"))->trigger(); }
    // 元に戻す and やり直し of the 編集 menu, by their keys.
    void ctrlZ() { editKey(Qt::Key_Z, Qt::ControlModifier); }
    void ctrlY() { editKey(Qt::Key_Y, Qt::ControlModifier); }
    void ctrlShiftZ() { editKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    // A key typed into the main window while it is the active window, as the user types it.
    void editKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window->body(), key, modifiers);
    }

    // A whole-pixel point inside item i's element, `dx` twips from its left edge.
    QPointF inside(int i, int dx = 30) const
    {
        const QRect r = session->overlay.rotation(i) != 0 ? session->scene.findRotatedImage(i)->rectTwips
                                                          : session->scene.label(i).rectTwips;
        const int tpp = session->twipsPerPixelX;
        const int x = (r.left() + dx + tpp - 1) / tpp * tpp;
        const int y = (r.center().y() / tpp) * tpp;
        return QPointF(x, y);
    }

    // Chooses a figure tool with the palette's own button.
    void chooseTool(int button)
    {
        window->canvasHost()->showFigurePalette();
        QTest::mouseClick(window->canvasHost()->figurePalette()->shapeButton(button), Qt::LeftButton);
    }

    // A right press on item i opens the decoration menu, which is closed again without a choice.
    void rightClick(int i)
    {
        click(inside(i), Qt::NoModifier, Qt::RightButton);
        window->textMenu()->close();
    }
    void menuCommand(const char* id) { window->action(QString::fromLatin1(id))->trigger(); }
    void toolButton(const char* key) { window->button(QString::fromLatin1(key))->trigger(); }

    // Picks an entry of the entry window's size list, as the user does.
    static void chooseEntrySize(tw::entry::TextEntryWindow& e, const QString& size)
    {
        auto* sizes = e.findChild<QComboBox*>(QStringLiteral("Combo2"));
        const int index = sizes->findText(size);
        sizes->setCurrentIndex(index);
        emit sizes->activated(index);
    }

    // What the picture placement leaves behind: a picture in the store, a row of kind 12 drawn
    // on the page, code 8 with the new row, move mode.
    void placePictureAsPlacementDoes(QPoint at, QSize pixels)
    {
        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        tw::document::Session& s = *session;
        const qint16 k = s.overlay.pictures().add(picture);
        const tw::overlay::FigureRow row{12, at.x(), at.y(), at.x() + pixels.width() * s.twipsPerPixelX,
                                         at.y() + pixels.height() * s.twipsPerPixelY, 0, k, 0, 0, 0};
        s.overlay.addFigure(row);
        s.commands.enableOverlayCommands();
        tw::document::UndoStep step{tw::document::Action::NewPicture, QStringLiteral("画像の貼り付け"), {}, {}};
        step.records.savedRow = tw::document::savedRowOf(row, s.overlay.figures().count() - 1);
        s.history.record(step);
        QPainter painter(&s.scene.drawing());
        tw::render::RenderFigureRow(painter, tw::render::DrawTarget::Canvas, row, s.renderer.scale(),
                                    {&s.overlay.pictures(), &s.overlay.alphas()});
        painter.end();
        s.renderer.ForShape();
        s.toolMode = 15;
        s.overlay.setDirty(true);
        window->refreshStatus();
    }

    PageState capture()
    {
        PageState state;
        const tw::overlay::Overlay& o = session->overlay;
        for (int i = 0; i < o.textCount(); ++i) {
            const tw::overlay::TextItem& t = o.text(i);
            state.texts << QStringLiteral("%1|%2 %3pt %4%5%6%7 #%8|%9,%10|%11°|%12 %13×%14")
                               .arg(t.caption, t.fontName)
                               .arg(double(t.fontSize))
                               .arg(int(t.bold)).arg(int(t.italic)).arg(int(t.strikethrough)).arg(int(t.underline))
                               .arg(t.color, 6, 16, QLatin1Char('0'))
                               .arg(double(t.left)).arg(double(t.top))
                               .arg(o.rotation(i))
                               .arg(t.writing.vertical ? QStringLiteral("縦") : QStringLiteral("横"))
                               .arg(t.writing.pitchTenths).arg(t.writing.boxCount);
        }
        for (int r = 0; r < o.figures().count(); ++r) {
            QStringList columns;
            for (qint32 v : o.figures().row(r))
                columns << QString::number(v);
            state.rows << columns.join(QLatin1Char(','));
        }
        state.status = {session->status.firstPoint, session->status.startLabel, session->status.endPoint};
        state.toolMode = session->toolMode;
        using namespace tw::document::CommandId;
        for (const QString& id : {MenuNew, MenuSaveFormImage, MenuClearFormImage, MenuFormScale, MenuFormAdjust,
                                  MenuSaveOverlay, MenuEraseOverlay, ButtonNew, ButtonFormAdjust,
                                  ButtonSaveFormImage, ButtonClearFormImage, ButtonSaveOverlay, ButtonEraseOverlay})
            if (session->commands.isEnabled(id))
                state.enabledCommands << id;
        state.page = pagePixels();
        return state;
    }

    // The page as the canvas paints it, without the selection markers and the outline lines.
    QImage pagePixels()
    {
        tw::render::PageScene& scene = session->scene;
        QList<bool> shown;
        for (int k = 0; k < scene.markerCount(); ++k) {
            shown << scene.backMarker(k).visible << scene.outlineMarker(k).visible;
            scene.backMarker(k).visible = scene.outlineMarker(k).visible = false;
        }
        bool lines[4];
        for (int n = 0; n < 4; ++n) {
            lines[n] = scene.outlineLine(n).visible;
            scene.outlineLine(n).visible = false;
        }
        QImage page(scene.pageSizePixels(), QImage::Format_RGB32);
        QPainter painter(&page);
        tw::render::paintScene(painter, scene, page.rect());
        painter.end();
        for (int k = 0; k < scene.markerCount(); ++k) {
            scene.backMarker(k).visible = shown.at(2 * k);
            scene.outlineMarker(k).visible = shown.at(2 * k + 1);
        }
        for (int n = 0; n < 4; ++n)
            scene.outlineLine(n).visible = lines[n];
        return page;
    }

    static int differingPixels(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return -1;
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    // Ink (darker than light grey) on the drawing layer at a page point.
    bool inked(QPointF twips) const
    {
        const QPointF p = pixels(twips);
        return qGray(session->scene.drawing().pixel(int(p.x()), int(p.y()))) < 200;
    }

    // How many pixels of the drawing layer inside a page rectangle carry ink.
    int inkIn(const QRect& twips) const
    {
        const QRect area = session->scene.pixelRect(twips).intersected(session->scene.drawing().rect());
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += qGray(session->scene.drawing().pixel(x, y)) < 200;
        return n;
    }

    QPointF grab; // a point a prepared press holds
};
