// The scale dialog "貼り付け画像の拡大率": a magnification for a picture being inserted or resized.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace tw::inserts {

// The slider's largest magnification, per cent.
inline constexpr int ScaleDialogLargestPercent = 200;

// Insert: a picture about to be placed (Cancel asks for another picture).
// Resize: an existing picture (Cancel keeps its size).
enum class ScaleRole { Insert, Resize };

class ScaleDialog : public QDialog {
    Q_OBJECT
public:
    // The picture's size at 100 % in twips.
    ScaleDialog(double baseWidthTwips, double baseHeightTwips, ScaleRole role,
                QWidget* parent = nullptr);

    // The chosen magnification: slider value / 100 after OK, 1 after Cancel.
    float pictureScale() const { return m_pictureScale; }
    // True after Cancel during an insertion: the caller offers the picture choice again.
    bool rechoosePicture() const { return m_rechoosePicture; }

    QSlider* slider() const { return m_slider; }
    QLabel* percentLabel() const { return m_percentLabel; } // the slider's value, before "％"
    QLabel* widthLabel() const { return m_widthLabel; }
    QLabel* heightLabel() const { return m_heightLabel; }

    void accept() override;
    void reject() override;

signals:
    // The picture's size at the slider's new value, in twips.
    void scaleChanged(double widthTwips, double heightTwips);

private:
    void buildControls();
    void updateLabels();
    void sliderMoved(int value);

    double m_baseWidth;
    double m_baseHeight;
    ScaleRole m_role;
    float m_pictureScale = 1.0f;
    bool m_rechoosePicture = false;
    QSlider* m_slider = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
};

} // namespace tw::inserts
