// The main window as the canvas tools and the picture commands see it: pointers, scroll bars,
// geometry, the entry window, the figure palette, the scale dialog and the handwriting pad.
#pragma once

#include "canvas/CanvasHost.h"
#include "inserts/HandwritingHost.h"
#include "inserts/PictureInsertion.h"
#include "inserts/SealWindow.h"

#include <QObject>
#include <QPointer>

#include "palettes/FigurePalette.h"
#include "palettes/MoveAllPalette.h"

namespace tw::entry { class TextEntryWindow; }

namespace tw::document {
class Session;
}

namespace tw::app {

class MainWindow;

class CanvasWindowHost : public QObject,
                         public canvas::CanvasHost,
                         public inserts::PictureInsertHost,
                         public inserts::HandwritingHost {
    Q_OBJECT
public:
    CanvasWindowHost(MainWindow& window, document::Session& session);
    ~CanvasWindowHost() override;

    void setPointers(int cursorId) override;
    void setCanvasPointer(int cursorId) override;
    canvas::ScrollBarState horizontalScroll() const override;
    canvas::ScrollBarState verticalScroll() const override;
    void setScrollValues(int horizontal, int vertical) override;
    QPoint canvasOffsetTwips() const override;
    QPoint marginAreaOffsetTwips() const override;
    QSize innerSizeTwips() const override;
    QPoint windowTopLeftTwips() const override;
    int frameHeightTerm() const override;
    int screenHeightTwips() const override;
    void runTextEntry(const QRect& screenTwips, const QString& text) override;
    void popupTextMenu(bool rotated, std::optional<QPoint> atPageTwips) override;
    void showFigurePalette(bool topmost = true) override;
    void raiseFigurePalette() override;
    canvas::PaletteValues paletteValues() const override;
    float runResizeDialog(float baseWidthTwips, float baseHeightTwips, QPoint firstPointTwips) override;
    void refresh() override;
    void refreshStatus() override;
    QWidget* dialogOwner() const override;
    QPoint scaleDialogTopLeft() const override;
    QCursor pointerImage(int cursorId) const override;
    void showHelp(int context, QWidget* opener) override;
    void closeHelp(QWidget* opener) override;
    inserts::PadPlace& handwritingPadPlace() override { return m_padPlace; }

    // The text entry window, made the first time it is needed (not before the first paint).
    entry::TextEntryWindow& entryWindow();
    palettes::FigurePalette* figurePalette() const { return m_palette; }
    // Closes the figure and the move-all palettes, remembering where they were.
    void closePalette();
    // Shows the move-all palette (not modal); its arrows run AllMove.
    void showMoveAllPalette();
    palettes::MoveAllPalette* moveAllPalette() const { return m_moveAll; }
    // The seal window 電子印鑑の準備, modal, from the figure palette's seal button.
    void runSealWindow();

private:
    QRect entryGeometryTwips();
    QSize screenTwips() const;
    int tppX() const;
    int tppY() const;

    MainWindow& m_window;
    document::Session& m_session;
    entry::TextEntryWindow* m_entry = nullptr;
    QPointer<palettes::FigurePalette> m_palette;
    palettes::MoveAllPlacement m_moveAllPlacement; // for this run only
    QPointer<palettes::MoveAllPalette> m_moveAll;
    inserts::PadPlace m_padPlace; // for this run only
    inserts::SealWindowPlacement m_sealPlacement; // for this run only
};

} // namespace tw::app
