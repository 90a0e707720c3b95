/*
 * Lets the user turn a form image and change its brightness and contrast with a live preview. The
 * settings live in m_adjustment: each control changes them there, then showPreview passes the
 * resulting picture to the preview box. Automatic correction takes its angle from an estimator run
 * on a worker thread and applies it through setSkewAngle. OK hands the adjustment to m_apply, if
 * set, while Cancel closes the dialog without calling it.
 */
#include "formtools/FormAdjustDialog.h"

#include "formimage/SkewEstimate.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"

#include <QButtonGroup>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace tw::formtools {

namespace {

constexpr int kSliderLimit = 100;
constexpr int kSliderTicks = 50;
constexpr int kSliderPageStep = 10;

// Twips of the window's frame and caption, which the sizes of the layout include.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 480;

// Parts placed from the layout's twips, in the dialog's pixels.
constexpr int kMarginTwips = 60;
constexpr int kTurnButtonTwips = 540;
// Measured from left edge to left edge: buttons 540 wide leave a gap of 60 twips, the same as the
// margin.
constexpr int kTurnButtonPitchTwips = 600;
constexpr int kButtonWidthTwips = 1500;
constexpr int kButtonHeightTwips = 450;

// At 15 twips per pixel, 540 twips become 36 pixels. tpp must not be 0.
int pixels(int twips, int tpp)
{
    return platform::roundHalfEven(double(twips) / tpp);
}

// Runs in the constructor's initialiser list, before any widget exists. It uses the same layout
// and rounding as buildControls does for the preview box; the two must stay alike for the sizes to
// match.
QSize previewPixelsFor(QSize imageSize, int tppX, int tppY)
{
    const QSize twips = adjustLayout(isLandscapeImage(imageSize)).preview;
    return {pixels(twips.width(), tppX), pixels(twips.height(), tppY)};
}

// Builds a slider from −100 to 100 resting at 0, with ticks at −100, −50, 0, 50 and 100. The value
// is set before buildControls connects the signals, so it triggers no preview.
QSlider* adjustSlider(const QString& name, const char* objectName, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(objectName));
    slider->setAccessibleName(name);
    slider->setToolTip(name);
    slider->setRange(-kSliderLimit, kSliderLimit);
    slider->setValue(0);
    slider->setTickInterval(kSliderTicks);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setSingleStep(1);
    slider->setPageStep(kSliderPageStep);
    return slider;
}

} // namespace

AdjustPreviewBox::AdjustPreviewBox(int twipsPerPixelX, int twipsPerPixelY, QWidget* parent)
    : QWidget(parent), m_gridX(gridPositions(twipsPerPixelX)), m_gridY(gridPositions(twipsPerPixelY))
{
    setObjectName(QStringLiteral("picPreview"));
    setAccessibleName(QStringLiteral("原稿画像のプレビュー"));
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole box
    // itself; its white fill does that even when there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AdjustPreviewBox::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void AdjustPreviewBox::setGridShown(bool shown)
{
    m_grid = shown;
    update();
}

void AdjustPreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_image.isNull())
        painter.drawImage(rect(), m_image);
    if (!m_grid)
        return;
    // Width 0 is a cosmetic pen, one pixel wide under any scaling. The grid is drawn after the
    // image so that it lies on top.
    painter.setPen(QPen(QColor(0, 0, 255), 0, Qt::DotLine));
    for (int y : m_gridY)
        painter.drawLine(0, y, width() - 1, y);
    for (int x : m_gridX)
        painter.drawLine(x, 0, x, height() - 1);
}

// The controls must be built before showPreview, which writes to m_preview.
FormAdjustDialog::FormAdjustDialog(const QImage& formImage, int tppX, int tppY, QWidget* parent)
    : QDialog(parent)
    , m_adjustment(formImage, previewPixelsFor(formImage.size(), tppX, tppY))
    , m_landscape(isLandscapeImage(formImage.size()))
{
    setObjectName(QStringLiteral("frmAjust"));
    setWindowTitle(QStringLiteral("原稿画像調整"));
    setAccessibleName(QStringLiteral("原稿画像調整"));
    buildControls(tppX, tppY);
    showPreview();
}

// Places everything by hand from twips: preview at the top left, turn buttons, grid choice and
// automatic correction to its right, sliders with OK and Cancel below. The signals are connected
// last, so setting initial values calls no slot.
void FormAdjustDialog::buildControls(int tppX, int tppY)
{
    const AdjustLayout layout = adjustLayout(m_landscape);
    auto place = [tppX, tppY](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(pixels(left, tppX), pixels(top, tppY), pixels(width, tppX), pixels(height, tppY));
    };

    m_preview = new AdjustPreviewBox(tppX, tppY, this);
    // The box is exactly PreviewPixels' size, so the shown image is not stretched again.
    m_preview->setGeometry(QRect(QPoint(pixels(kMarginTwips, tppX), pixels(kMarginTwips, tppY)),
                                 QSize(pixels(layout.preview.width(), tppX), pixels(layout.preview.height(), tppY))));

    // The right button's position comes from the layout; this left edge, one pitch before it, also
    // aligns the grid frame and the correction button.
    const int leftTurnLeft = layout.rightTurnLeft - kTurnButtonPitchTwips;
    m_turnLeft = new QPushButton(QStringLiteral("↺"), this);
    m_turnLeft->setObjectName(QStringLiteral("cmdLeft"));
    m_turnLeft->setAccessibleName(QStringLiteral("左へ0.25度回転"));
    m_turnLeft->setToolTip(QStringLiteral("左へ0.25度回転"));
    place(m_turnLeft, leftTurnLeft, kMarginTwips, kTurnButtonTwips, kTurnButtonTwips);
    m_turnRight = new QPushButton(QStringLiteral("↻"), this);
    m_turnRight->setObjectName(QStringLiteral("cmdRight"));
    m_turnRight->setAccessibleName(QStringLiteral("右へ0.25度回転"));
    m_turnRight->setToolTip(QStringLiteral("右へ0.25度回転"));
    place(m_turnRight, layout.rightTurnLeft, kMarginTwips, kTurnButtonTwips, kTurnButtonTwips);

    auto* grid = new QGroupBox(QStringLiteral("グリッド表示"), this);
    grid->setObjectName(QStringLiteral("fraGrid"));
    grid->setAccessibleName(QStringLiteral("グリッド表示"));
    m_gridOn = new QRadioButton(QStringLiteral("ON"), grid);
    m_gridOn->setObjectName(QStringLiteral("optGridOn"));
    m_gridOn->setAccessibleName(QStringLiteral("グリッド表示 ON"));
    m_gridOff = new QRadioButton(QStringLiteral("OFF"), grid);
    m_gridOff->setObjectName(QStringLiteral("optGridOff"));
    m_gridOff->setAccessibleName(QStringLiteral("グリッド表示 OFF"));
    m_gridOff->setChecked(true);
    auto* gridLayout = new QVBoxLayout(grid);
    gridLayout->addWidget(m_gridOn);
    gridLayout->addWidget(m_gridOff);
    // The top is 60 + 600 + 120 = 780 twips. The width ends one margin short of the inner right
    // edge, the frame being taken off the dialog's width first.
    place(grid, leftTurnLeft, kMarginTwips + kTurnButtonPitchTwips + 120,
          layout.dialog.width() - kFrameWidthTwips - leftTurnLeft - kMarginTwips, 1200);

    m_autoCorrect = new QPushButton(QStringLiteral("自動補正"), this);
    m_autoCorrect->setObjectName(QStringLiteral("cmdAutoSkew"));
    m_autoCorrect->setAccessibleName(QStringLiteral("自動補正"));
    m_autoCorrect->setToolTip(QStringLiteral("罫線と文字の並びから傾きを検出して、回転をその角度にします"));
    m_autoCorrect->setAutoDefault(false);
    m_autoCorrect->setEnabled(false); // until an estimator is given
    // Starts at 2100 twips, 120 below the grid frame, which ends at 780 + 1200 = 1980.
    place(m_autoCorrect, leftTurnLeft, kMarginTwips + kTurnButtonPitchTwips + 120 + 1200 + 120,
          layout.dialog.width() - kFrameWidthTwips - leftTurnLeft - kMarginTwips, kButtonHeightTwips);

    const int top = kMarginTwips + layout.preview.height() + 180;
    const int sliderLeft = 1400;
    // Leaves 240 twips between the sliders and the OK column.
    const int sliderWidth = layout.okLeft - sliderLeft - 240;
    auto* brightnessLabel = new QLabel(QStringLiteral("ブライトネス"), this);
    place(brightnessLabel, kMarginTwips, top + 90, sliderLeft - kMarginTwips, 300);
    m_brightness = adjustSlider(QStringLiteral("ブライトネス"), "sldBright", this);
    place(m_brightness, sliderLeft, top, sliderWidth, 600);
    brightnessLabel->setBuddy(m_brightness);
    auto* contrastLabel = new QLabel(QStringLiteral("コントラスト"), this);
    place(contrastLabel, kMarginTwips, top + 890, sliderLeft - kMarginTwips, 300);
    m_contrast = adjustSlider(QStringLiteral("コントラスト"), "sldContrast", this);
    place(m_contrast, sliderLeft, top + 800, sliderWidth, 600);
    contrastLabel->setBuddy(m_contrast);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    place(m_ok, layout.okLeft, top, kButtonWidthTwips, kButtonHeightTwips);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAccessibleName(QStringLiteral("キャンセル"));
    m_cancel->setAutoDefault(false);
    place(m_cancel, layout.okLeft, top + 600, kButtonWidthTwips, kButtonHeightTwips);
    // Push buttons in a dialog are auto-default, so one with the focus would take Enter; with this
    // off, Enter stays with OK.
    for (QPushButton* turn : {m_turnLeft, m_turnRight})
        turn->setAutoDefault(false);

    // The layout's size includes frame and caption while setFixedSize takes the inner area, so
    // both are subtracted.
    setFixedSize(pixels(layout.dialog.width() - kFrameWidthTwips, tppX),
                 pixels(layout.dialog.height() - kFrameHeightTwips, tppY));

    connect(m_brightness, &QSlider::valueChanged, this, &FormAdjustDialog::slidersMoved);
    connect(m_contrast, &QSlider::valueChanged, this, &FormAdjustDialog::slidersMoved);
    connect(m_turnLeft, &QPushButton::clicked, this, [this] {
        m_adjustment.turnLeft();
        showPreview();
    });
    connect(m_turnRight, &QPushButton::clicked, this, [this] {
        m_adjustment.turnRight();
        showPreview();
    });
    connect(m_autoCorrect, &QPushButton::clicked, this, &FormAdjustDialog::autoCorrect);
    // The two radio buttons exclude each other, so ON toggles on every switch either way and OFF
    // needs no connection.
    connect(m_gridOn, &QRadioButton::toggled, m_preview, &AdjustPreviewBox::setGridShown);
    connect(m_ok, &QPushButton::clicked, this, &FormAdjustDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FormAdjustDialog::setSkewAngle(int hundredths)
{
    m_adjustment.setSkewAngle(hundredths);
    showPreview();
}

// The estimator is called on a worker thread, so it must not touch widgets. prompts is kept as a
// pointer and must outlive its use here; an empty estimator disables the button again.
void FormAdjustDialog::setSkewEstimator(SkewEstimator estimate, platform::Prompts& prompts)
{
    m_estimateSkew = std::move(estimate);
    m_prompts = &prompts;
    m_autoCorrect->setEnabled(bool(m_estimateSkew));
}

void FormAdjustDialog::autoCorrect()
{
    if (!m_estimateSkew || !m_prompts)
        return;
    // Reading the store file and searching it takes up to a second for a 600-dpi page: the search
    // runs on a worker while the window keeps painting; clicks made meanwhile wait for the result.
    SkewEstimateOutcome outcome;
    {
        // The inner scope destroys the busy pointer and the thread before a message is shown or
        // the angle applied.
        platform::BusyPointer busy;
        QEventLoop wait;
        const std::unique_ptr<QThread> worker(QThread::create([this, &outcome] { outcome = m_estimateSkew(); }));
        // Connected before the start so the signal cannot be missed. The quit is queued to this
        // thread, so a search that ends before exec() still stops the loop.
        connect(worker.get(), &QThread::finished, &wait, &QEventLoop::quit);
        worker->start();
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        // finished is emitted shortly before the thread really ends. Waiting here makes outcome
        // complete to read and lets the QThread be destroyed, which is fatal while it still runs.
        worker->wait();
    }
    if (!outcome.degrees) {
        // The estimator's own message, such as a reason for failing, goes before the general one;
        // the current angle stays as it is.
        const QString text = outcome.message.isEmpty() ? formimage::kSkewNotFoundMessage : outcome.message;
        m_prompts->message({text, windowTitle(), platform::PromptIcon::Information, platform::PromptButtons::Ok});
        return;
    }
    setSkewAngle(skewAngleForEstimate(*outcome.degrees));
}

// Serves both sliders, so it passes on both values whichever one moved.
void FormAdjustDialog::slidersMoved()
{
    m_adjustment.setBrightness(m_brightness->value());
    m_adjustment.setContrast(m_contrast->value());
    platform::BusyPointer busy;
    showPreview();
}

void FormAdjustDialog::showPreview()
{
    m_preview->setImage(m_adjustment.shownPreview());
}

void FormAdjustDialog::okClicked()
{
    // When m_apply returns false the dialog stays open with its settings kept; without an m_apply,
    // OK simply accepts.
    if (!m_apply || m_apply(m_adjustment))
        accept();
}

} // namespace tw::formtools
