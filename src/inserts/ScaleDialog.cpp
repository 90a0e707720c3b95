/*
 * Lets the user set a magnification from 10 to 200 per cent and shows the resulting width and
 * height in millimetres. Each slider change runs through sliderMoved, which refreshes the labels
 * and then emits the scaled size in twips, so a listener can follow the picture while the dialog
 * is open. The base size stays as the constructor got it, so a step is computed from the size at
 * 100 % and rounding does not build up. accept and reject settle the two results that the caller
 * reads after closing.
 */
#include "inserts/ScaleDialog.h"

#include "inserts/ScaleLabels.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace tw::inserts {

namespace {

constexpr int kMinimumPercent = 10;
constexpr int kMaximumPercent = ScaleDialogLargestPercent;
constexpr int kStartPercent = 100;
constexpr int kTickPercent = 5;

QLabel* fixedLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(text);
    return label;
}

// The colour is judged from the very text shown, so number and colour cannot disagree. Both
// colours are set explicitly: a label that went red turns black again when the slider goes back.
void showSize(QLabel* label, const QString& text, double limitMm)
{
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     sizeTextAboveLimit(text, limitMm) ? QColor(255, 0, 0) : QColor(Qt::black));
    label->setPalette(palette);
}

} // namespace

// buildControls must run before updateLabels, which reads the slider and writes to the labels
// created there.
ScaleDialog::ScaleDialog(double baseWidthTwips, double baseHeightTwips, ScaleRole role,
                         QWidget* parent)
    : QDialog(parent), m_baseWidth(baseWidthTwips), m_baseHeight(baseHeightTwips), m_role(role)
{
    setObjectName(QStringLiteral("frmScale"));
    setWindowTitle(QString::fromUtf8("貼り付け画像の拡大率"));
    setAccessibleName(windowTitle());
    setModal(true);
    buildControls();
    updateLabels();
}

void ScaleDialog::buildControls()
{
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("sldScale"));
    m_slider->setAccessibleName(QString::fromUtf8("拡大率"));
    m_slider->setToolTip(QString::fromUtf8("拡大率"));
    // The range comes before the value: a new slider ends at 99 and would cut the start value of
    // 100 to 99.
    m_slider->setRange(kMinimumPercent, kMaximumPercent);
    m_slider->setValue(kStartPercent);
    m_slider->setTickInterval(kTickPercent);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setMinimumWidth(240);
    // Connected only after the start value is set. Otherwise setValue would run updateLabels while
    // the labels are still null.
    connect(m_slider, &QSlider::valueChanged, this, &ScaleDialog::sliderMoved);

    // The slider's value stands before "％", wide enough for 200 so that the row keeps still.
    m_percentLabel = new QLabel(this);
    m_percentLabel->setObjectName(QStringLiteral("lblValue"));
    m_percentLabel->setAccessibleName(QString::fromUtf8("拡大率の値"));
    m_percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percentLabel->setMinimumWidth(m_percentLabel->fontMetrics().horizontalAdvance(QString::number(kMaximumPercent)));

    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(fixedLabel(QString::fromUtf8("小"), "lblSmall", this));
    sliderRow->addWidget(m_slider, 1);
    sliderRow->addWidget(fixedLabel(QString::fromUtf8("大"), "lblLarge", this));
    sliderRow->addWidget(m_percentLabel);
    sliderRow->addWidget(fixedLabel(QString::fromUtf8("％"), "lblPercent", this));

    m_widthLabel = new QLabel(this);
    m_widthLabel->setObjectName(QStringLiteral("lblWidth"));
    m_widthLabel->setAccessibleName(QString::fromUtf8("幅"));
    m_widthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_heightLabel = new QLabel(this);
    m_heightLabel->setObjectName(QStringLiteral("lblHeight"));
    m_heightLabel->setAccessibleName(QString::fromUtf8("高さ"));
    m_heightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addStretch(1);
    sizeRow->addWidget(m_widthLabel);
    sizeRow->addWidget(fixedLabel(QString::fromUtf8("×"), "lblTimes", this));
    sizeRow->addWidget(m_heightLabel);
    sizeRow->addWidget(fixedLabel(QStringLiteral("mm"), "lblMm", this));
    sizeRow->addStretch(1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAccessibleName(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ScaleDialog::accept);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAccessibleName(QString::fromUtf8("キャンセル"));
    connect(cancel, &QPushButton::clicked, this, &ScaleDialog::reject);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sliderRow);
    layout->addLayout(sizeRow);
    layout->addLayout(buttonRow);
}

// Takes the percentage from the slider itself, so it serves both the first display and later
// moves. A base width of 1440 twips (25.4 mm) at 50 % reads 12.7.
void ScaleDialog::updateLabels()
{
    const int percent = m_slider->value();
    m_percentLabel->setText(QString::number(percent));
    showSize(m_widthLabel, scaledSizeText(m_baseWidth, percent), ScaleWidthLimitMm);
    showSize(m_heightLabel, scaledSizeText(m_baseHeight, percent), ScaleHeightLimitMm);
}

void ScaleDialog::sliderMoved(int value)
{
    updateLabels();
    // Sent unrounded: a base of 2880 by 1440 twips at 150 gives 4320 by 2160.
    emit scaleChanged(m_baseWidth * value / 100.0, m_baseHeight * value / 100.0);
}

void ScaleDialog::accept()
{
    // Both results are set before QDialog::accept, which emits the closing signals; a slot reading
    // them there already sees the final values. A slider at 150 gives 1.5.
    m_pictureScale = static_cast<float>(m_slider->value()) / 100.0f;
    m_rechoosePicture = false;
    QDialog::accept();
}

// Escape and the window's close button also end here, because QDialog sends them to this virtual
// method.
void ScaleDialog::reject()
{
    // A cancelled resize keeps the picture's size; a cancelled insertion asks for another picture.
    m_pictureScale = 1.0f;
    m_rechoosePicture = m_role == ScaleRole::Insert;
    QDialog::reject();
}

} // namespace tw::inserts
