// The move-all palette frmIdou: four arrows that shift the whole overlay by half a millimetre.
#pragma once

#include "palettes/MoveAllPlacement.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

namespace tw::palettes {

// One arrow picMig(n): a picture button that takes the pressed look while it is held and reports
// one click per press; holding it does not repeat.
class MoveArrow : public QAbstractButton {
    Q_OBJECT
public:
    MoveArrow(int direction, QWidget* parent);
    int direction() const { return m_direction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_direction;
};

class MoveAllPalette : public QWidget {
    Q_OBJECT
public:
    // Inner area and title strip, in pixels.
    static constexpr int kInnerSize = 191;
    static constexpr int kTitleHeight = 16;
    static constexpr int kBorder = 1; // the thin fixed border around the inner area

    // tppX and tppY are the screen's twips per pixel; the placement is kept by the caller for the run.
    MoveAllPalette(MoveAllPlacement& placement, int tppX, int tppY, QWidget* parent = nullptr);

    // Shows the palette at the remembered place (or the first one on a screen of `screenTwips`),
    // above other windows, and brings it to the front.
    void showPalette(const QSize& screenTwips);

    MoveArrow* arrow(int direction) const;
    QToolButton* closeButton() const { return m_closeButton; }
    QLabel* message() const { return m_message; }
    // An element's place in the inner area (pixels), as the window lays it out.
    QRect innerRect(const QWidget* element) const;

signals:
    // An arrow was clicked: AllMove(direction) is to run.
    void arrowClicked(int direction);
    // The palette closed; its top-left has been remembered.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QRect placed(int left, int top, int width, int height) const;

    MoveAllPlacement& m_placement;
    int m_tppX;
    int m_tppY;
    std::array<MoveArrow*, 4> m_arrows{};
    QToolButton* m_closeButton = nullptr;
    QLabel* m_message = nullptr;
};

// The accessible name and tooltip of arrow n (0 up, 1 left, 2 down, 3 right).
QString moveArrowName(int direction);

} // namespace tw::palettes
