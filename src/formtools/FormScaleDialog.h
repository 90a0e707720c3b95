// The scale and position dialog: FormMagnification by preset or step, FormShiftX/Y by arrows.
#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tw::document {
class Session;
}

namespace tw::formtools {

class ArrowPicture;

// The help page of the dialog's "ヘルプ".
inline constexpr int kFormScaleHelpContext = 52;

// Frame "拡大・縮小調整" (seven presets, ∧ and ∨ with the percent and "％"), area "位置調整"
// (four arrows and the shift texts), "OK", "キャンセル", "ヘルプ". Every change goes straight
// into the session's form image values; the page is redrawn on a preset and when a held button
// or arrow is let go. OK keeps the values; キャンセル (and the close box) puts back the values
// the dialog opened with and redraws the page. Both redraw the copier display when it is there.
class FormScaleDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormScaleDialog(document::Session& session, QWidget* parent = nullptr);
    ~FormScaleDialog() override;

    void accept() override;
    void reject() override;

    QRadioButton* presetButton(int index) const;
    // The preset now selected, -1 for none.
    int selectedPreset() const;
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QLabel* percentLabel() const { return m_percent; }
    ArrowPicture* arrow(int direction) const; // by ArrowDirection
    QLabel* horizontalLabel() const { return m_horizontal; }
    QLabel* verticalLabel() const { return m_vertical; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    // How often the page was redrawn since the dialog opened.
    int pageRedraws() const { return m_redraws; }

signals:
    void helpRequested(int context);

private:
    void buildScaleFrame();
    void buildPositionArea();
    void presetChosen(int index);
    void stepPressed(int delta);
    void stepReleased();
    void arrowPressed(ArrowPicture* arrow);
    void arrowReleased(ArrowPicture* arrow);
    void repeatStep();
    void stopRepeat();
    void selectPresetFor(int percent);
    void showMagnification();
    void showShift();
    void redrawPage();
    void showCopierDisplay();

    document::Session& m_session;
    int m_openMagnification;
    double m_openShiftX;
    double m_openShiftY;

    QButtonGroup* m_presets = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QLabel* m_percent = nullptr;
    QList<ArrowPicture*> m_arrows;
    QLabel* m_horizontal = nullptr;
    QLabel* m_vertical = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QTimer* m_repeat = nullptr;
    int m_stepDelta = 0;                // the held ∧ (+1) or ∨ (−1), else 0
    ArrowPicture* m_heldArrow = nullptr; // the held arrow, else null
    int m_redraws = 0;
};

} // namespace tw::formtools
