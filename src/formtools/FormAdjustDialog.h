// The adjustment dialog "原稿画像調整": brightness, contrast and a quarter-degree turn of the form image.
#pragma once

#include "formtools/FormAdjustment.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QPushButton;
class QRadioButton;
class QSlider;

namespace tw::platform {
class Prompts;
}

namespace tw::formtools {

// What "自動補正" found on the form image: the angle in degrees to turn it by (positive
// counter-clockwise), or nothing, with the message to show then ("" for the usual
// "傾きを検出できませんでした。").
struct SkewEstimateOutcome {
    std::optional<double> degrees;
    QString message;
};

// The preview box: the shown image stretched over it, and the grid when it is on.
class AdjustPreviewBox : public QWidget {
    Q_OBJECT
public:
    AdjustPreviewBox(int twipsPerPixelX, int twipsPerPixelY, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    void setGridShown(bool shown);
    bool gridShown() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QList<int> m_gridX;
    QList<int> m_gridY;
    bool m_grid = false;
};

class FormAdjustDialog : public QDialog {
    Q_OBJECT
public:
    // What "OK" does with the values: true when it is done and the dialog may close.
    using ApplyFunction = std::function<bool(const FormAdjustment&)>;

    // The form image as it is now (the store file); the preview and the dialog are sized for its
    // orientation in screen pixels of the given twips.
    FormAdjustDialog(const QImage& formImage, int twipsPerPixelX, int twipsPerPixelY, QWidget* parent = nullptr);

    void setApplyFunction(ApplyFunction apply) { m_apply = std::move(apply); }

    // How "自動補正" estimates the skew of the form image; it runs off the window thread and must
    // not touch widgets. Without one the button is disabled. Messages go through `prompts`.
    using SkewEstimator = std::function<SkewEstimateOutcome()>;
    void setSkewEstimator(SkewEstimator estimate, platform::Prompts& prompts);

    const FormAdjustment& adjustment() const { return m_adjustment; }
    // Sets SkewAngle and shows the preview turned by it (also for an estimate made elsewhere).
    void setSkewAngle(int hundredths);

    bool landscape() const { return m_landscape; }
    AdjustPreviewBox* previewBox() const { return m_preview; }
    QSlider* brightnessSlider() const { return m_brightness; }
    QSlider* contrastSlider() const { return m_contrast; }
    QPushButton* leftTurnButton() const { return m_turnLeft; }
    QPushButton* rightTurnButton() const { return m_turnRight; }
    QPushButton* autoCorrectButton() const { return m_autoCorrect; }
    QRadioButton* gridOnButton() const { return m_gridOn; }
    QRadioButton* gridOffButton() const { return m_gridOff; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void buildControls(int tppX, int tppY);
    void slidersMoved();
    void showPreview();
    void okClicked();
    // "自動補正": the turn set to the estimate and shown, as the turn buttons would; when nothing
    // is found the message is shown and nothing changes.
    void autoCorrect();

    FormAdjustment m_adjustment;
    bool m_landscape = false;
    ApplyFunction m_apply;
    SkewEstimator m_estimateSkew;
    platform::Prompts* m_prompts = nullptr;
    AdjustPreviewBox* m_preview = nullptr;
    QSlider* m_brightness = nullptr;
    QSlider* m_contrast = nullptr;
    QPushButton* m_turnLeft = nullptr;
    QPushButton* m_turnRight = nullptr;
    QPushButton* m_autoCorrect = nullptr;
    QRadioButton* m_gridOn = nullptr;
    QRadioButton* m_gridOff = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tw::formtools
