// The program's own font dialog: face, size, bold, italic, strike-out, underline and text colour in one window.
#pragma once

#include "platform/dialogs/FontChoice.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tw::platform {

// One entry of the colour list.
struct NamedColour {
    QString name;   // "黒", "栗色", …
    quint32 colour; // red in the low byte
};

// The 16 basic colours the dialog offers, in list order.
const QList<NamedColour>& basicColours();

// The sizes in points the size list offers; any other size can be typed.
const QList<double>& offeredSizes();

class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(QWidget* parent = nullptr);

    // Presets every control from the record. A face that is not installed is still shown and
    // returned as written; a colour that is not one of the basic ones appears as "カスタム".
    void setRecord(const FontRecord& record);
    // The record the controls describe. The height stays the preset one until a size is chosen.
    FontRecord record() const;
    platform::FontRequest request() const { return fontRequestFrom(record()); }

    // The size box's value in points, or 0 when it does not hold a usable size (1 … 1638).
    double typedSizePoints() const;

    // The face names the list offers: the four Windows faces first, then the installed families.
    static QStringList offeredFaces();

private:
    void buildControls();
    void updateSample();
    void updateOkButton();
    void selectFaceInList(const QString& face);
    void selectColour(quint32 colour);

    QLineEdit* m_faceEdit = nullptr;
    QListWidget* m_faceList = nullptr;
    QComboBox* m_sizeBox = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QCheckBox* m_underline = nullptr;
    QComboBox* m_colourBox = nullptr;
    QLabel* m_sample = nullptr;
    QPushButton* m_ok = nullptr;

    // The preset height and weight, kept until the user changes the size or the bold box,
    // so values the controls cannot show (−14, 300) come back unchanged.
    qint32 m_height = 0;
    QString m_presetSizeText;
    qint32 m_weight = kWeightNormal;
};

} // namespace tw::platform
