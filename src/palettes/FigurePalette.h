// The figure palette frmConf: a floating window of tool buttons and line width, style and colour lists.
#pragma once

#include "render/PaletteState.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QToolButton;

namespace tw::palettes {

class FigurePalette : public QWidget {
    Q_OBJECT
public:
    // tppX and tppY are the screen's twips per pixel; the window's measures are kept in twips.
    FigurePalette(render::PaletteState& state, int tppX, int tppY, QWidget* parent = nullptr);

    // The ToolMode the list choices are judged against (rounded boxes and ellipses couple
    // width and style). Without a source the mode counts as 0.
    void setToolModeSource(std::function<qint16()> source);

    // Loads the lists (entry 1, all enabled), places the window at the remembered position or
    // the first one on a screen of `screenTwips`, shows it and brings it to the front.
    void showPalette(const QSize& screenTwips);

    // Shows the state's selections, enabled flags and label colours.
    void syncFromState();

    // Whether the palette stays above other windows; an open palette stays where it is.
    void setTopmost(bool topmost);
    bool isTopmost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

    QToolButton* shapeButton(int n) const;
    QComboBox* widthList() const { return m_widthList; }
    QComboBox* styleList() const { return m_styleList; }
    QComboBox* colourList() const { return m_colourList; }
    QToolButton* closeButton() const { return m_closeButton; }

signals:
    // A tool button was pressed (any mouse button, or Space/Enter); the caller applies
    // pressPaletteButton, burns the texts, sets the pointer and then calls syncFromState().
    void buttonPressed(int n);
    // The window was closed; its position is remembered in the state.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QRect pixels(int left, int top, int width, int height) const;
    void buildButtons();
    QLabel* buildList(QComboBox*& list, const char* listName, const char* labelName,
                      const QString& caption, int top);
    void fillLists();
    void listChosen(QComboBox* list, int index);

    render::PaletteState& m_state;
    int m_tppX;
    int m_tppY;
    std::function<qint16()> m_toolMode;
    std::array<QToolButton*, render::PaletteButtonCount> m_buttons{};
    QComboBox* m_widthList = nullptr;
    QComboBox* m_styleList = nullptr;
    QComboBox* m_colourList = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_styleLabel = nullptr;
    QLabel* m_colourLabel = nullptr;
    QToolButton* m_closeButton = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset; // pointer's global position less the window's top-left at the press
};

// The accessible name and tooltip of tool button n (0 … 13).
QString paletteButtonName(int n);

} // namespace tw::palettes
