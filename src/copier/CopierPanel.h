// The copier panel picSimple: the glass display, カラー, モノクロ, プリント, 終了, 原稿設定, and the copy
// counter with its arrows.
#pragma once

#include "formtools/FormToolCommands.h"

#include <QFrame>
#include <QTimer>

namespace tw::document {
class Session;
}

namespace tw::copier {

class CounterArrow;
class PictureBox;
class RoundButton;

class CopierPanel : public QFrame {
    Q_OBJECT
public:
    // Lays the panel out, paints the captions, takes CopyCount from the printer's copies, then
    // ShowDenkou and ShowSP.
    explicit CopierPanel(document::Session& session, QWidget* parent = nullptr);
    ~CopierPanel() override;

    // The glass with the scanner, the printer, the magnification and the shift.
    void ShowSP();
    // The glass with the adjustment notice.
    void ShowSP_ajust();
    // The counter from CopyCount.
    void ShowDenkou();

    int copyCount() const { return m_copyCount; }
    // CopyCount follows the printer's copies (the print dialog changed them); the counter is redrawn.
    void takePrinterCopies();

    // What 原稿設定 needs of the main window (the owner of the scale dialog, the help).
    void setFormToolsWindow(const formtools::FormToolsWindow& window) { m_formTools = window; }

    PictureBox* glass() const { return m_glass; }
    PictureBox* counter() const { return m_counter; }
    CounterArrow* upArrow() const { return m_up; }
    CounterArrow* downArrow() const { return m_down; }
    RoundButton* colourButton() const { return m_colour; }
    RoundButton* greyButton() const { return m_grey; }
    RoundButton* printButton() const { return m_print; }
    RoundButton* exitButton() const { return m_exit; }
    RoundButton* adjustButton() const { return m_adjust; }
    // The panel's own picture with its captions (what shows behind the controls).
    const QImage& panelImage() const { return m_panel; }

signals:
    // 終了: the main window closes (its close-down runs).
    void exitRequested();
    // A scan, a print or the scale dialog changed the page: the window repaints it.
    void pageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void paintCaptions();
    void arrowHeld(CounterArrow* arrow, QTimer& timer);
    void arrowLetGo(CounterArrow* arrow, QTimer& timer, int delta, bool overArrow);
    void step(int delta);
    void scan(qint16 pixType);
    void print();
    void adjust();

    document::Session& m_session;
    formtools::FormToolsWindow m_formTools;
    int m_copyCount = 1;
    QImage m_panel;
    PictureBox* m_glass = nullptr;
    PictureBox* m_counter = nullptr;
    CounterArrow* m_up = nullptr;
    CounterArrow* m_down = nullptr;
    RoundButton* m_colour = nullptr;
    RoundButton* m_grey = nullptr;
    RoundButton* m_print = nullptr;
    RoundButton* m_exit = nullptr;
    RoundButton* m_adjust = nullptr;
    QTimer m_tmUp;
    QTimer m_tmDown;
};

} // namespace tw::copier
