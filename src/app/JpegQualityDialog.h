// The JPEG save option window: asks for the quality, 0 to 100, before a form image is written as JPEG.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tw::app {

// The quality a text stands for: its leading number (0 when it starts with none), rounded
// down to a whole number and clamped to 0..100. "12.9abc" → 12, "250" → 100, "-5" → 0.
int jpegQualityFromText(const QString& text);

// "JPG保存ｵﾌﾟｼｮﾝ": a quality field starting at 80 with ∧ and ∨ steppers, OK and 取消.
// OK takes the field's value and accepts; 取消 (or Escape) rejects and keeps 80.
class JpegQualityDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kInitialQuality = 80;
    static constexpr int kRepeatIntervalMs = 200;

    explicit JpegQualityDialog(QWidget* parent = nullptr);

    // The quality taken by OK; kInitialQuality until then.
    int quality() const { return m_quality; }

    QLineEdit* qualityField() const { return m_field; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void done(int result) override;

private:
    // One step of ∧ (+1) or ∨ (−1) from the value the field shows, kept within 0..100; a click
    // also moves the focus to OK.
    void step(int delta, bool focusOk);
    void startRepeat(int delta);
    void stopRepeat();
    void takeQuality();

    QLineEdit* m_field = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_label = nullptr;
    QTimer* m_repeat = nullptr;
    int m_repeatDelta = 0;
    int m_quality = kInitialQuality;
};

} // namespace tw::app
