// The adjustment dialog "原稿画像調整": brightness, contrast and a quarter-degree turn of the form image.
#pragma once

#include "formtools/FormAdjustment.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QPushButton;
class QRadioButton;
class QSlider;

namespace tw::formtools {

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

    const FormAdjustment& adjustment() const { return m_adjustment; }
    // Sets SkewAngle and shows the preview turned by it (also for an estimate made elsewhere).
    void setSkewAngle(int hundredths);

    bool landscape() const { return m_landscape; }
    AdjustPreviewBox* previewBox() const { return m_preview; }
    QSlider* brightnessSlider() const { return m_brightness; }
    QSlider* contrastSlider() const { return m_contrast; }
    QPushButton* leftTurnButton() const { return m_turnLeft; }
    QPushButton* rightTurnButton() const { return m_turnRight; }
    QRadioButton* gridOnButton() const { return m_gridOn; }
    QRadioButton* gridOffButton() const { return m_gridOff; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void buildControls(int tppX, int tppY);
    void slidersMoved();
    void showPreview();
    void okClicked();

    FormAdjustment m_adjustment;
    bool m_landscape = false;
    ApplyFunction m_apply;
    AdjustPreviewBox* m_preview = nullptr;
    QSlider* m_brightness = nullptr;
    QSlider* m_contrast = nullptr;
    QPushButton* m_turnLeft = nullptr;
    QPushButton* m_turnRight = nullptr;
    QRadioButton* m_gridOn = nullptr;
    QRadioButton* m_gridOff = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tw::formtools
