// frmAngle: the custom rotation dialog (angle box, counter-clockwise or clockwise, OK, キャンセル).
#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace tw::canvas {

class AngleDialog : public QDialog {
    Q_OBJECT
public:
    explicit AngleDialog(QWidget* parent = nullptr);

    QLineEdit* angleBox() const { return m_angle; }
    QRadioButton* counterClockwiseButton() const { return m_left; }
    QRadioButton* clockwiseButton() const { return m_right; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // After OK: the angle to set (counter-clockwise degrees), or nothing when it is 0 or 360 or
    // the box was empty. Always nothing after キャンセル.
    std::optional<qint16> chosenAngle() const { return m_chosen; }

    // The angle OK gives for a box text and direction; nothing when it changes nothing.
    static std::optional<qint16> angleFor(const QString& boxText, bool clockwise);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void normaliseText();
    void confirm();

    QLineEdit* m_angle = nullptr;
    QRadioButton* m_left = nullptr;
    QRadioButton* m_right = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<qint16> m_chosen;
};

} // namespace tw::canvas
