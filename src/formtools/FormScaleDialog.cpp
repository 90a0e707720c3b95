/*
 * Edits the magnification and shifts directly in the session, with the labels following each
 * change. Pressing a stepper or an arrow makes one step at once and starts a timer they share; its
 * ticks go to repeatStep, which reads m_stepDelta and m_heldArrow to learn what is held. Letting
 * go stops the timer and redraws the page, whereas a preset redraws it straight away. The values
 * found at opening are kept aside, so reject can restore them while accept leaves the session as
 * it stands.
 */
#include "formtools/FormScaleDialog.h"

#include "document/Session.h"
#include "formtools/ArrowPicture.h"
#include "formtools/FormScale.h"
#include "platform/BusyPointer.h"
#include "platform/ButtonLook.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tw::formtools {

namespace {

constexpr int kArrowPitch = 26; // the arrows lie in a cross of three cells of this many pixels

QPushButton* button(const QString& caption, const QString& accessibleName, const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAccessibleName(accessibleName);
    // In a dialog a push button is auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus instead of OK.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The session is held by reference and must outlive the dialog. Its three values are copied here,
// before any control exists that could change them.
FormScaleDialog::FormScaleDialog(document::Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_openMagnification(session.formImage.magnification)
    , m_openShiftX(session.formImage.shiftXmm)
    , m_openShiftY(session.formImage.shiftYmm)
{
    setObjectName(QStringLiteral("frmMagnify"));
    setWindowTitle(QStringLiteral("原稿の縮拡・移動"));
    setAccessibleName(QStringLiteral("原稿の縮拡・移動"));

    m_repeat = new QTimer(this);
    m_repeat->setInterval(kScaleRepeatMs);
    connect(m_repeat, &QTimer::timeout, this, &FormScaleDialog::repeatStep);

    // The order matters: buildScaleFrame creates the dialog's layout, which buildPositionArea and
    // the button row below fetch through layout() and use without a null check.
    buildScaleFrame();
    buildPositionArea();

    m_ok = button(QStringLiteral("OK"), QStringLiteral("OK"), "cmdOK", this);
    m_ok->setDefault(true);
    m_cancel = button(QStringLiteral("キャンセル"), QStringLiteral("キャンセル"), "cmdCancel", this);
    m_help = button(QStringLiteral("ヘルプ"), QStringLiteral("ヘルプ"), "cmdHelp", this);
    connect(m_ok, &QPushButton::clicked, this, &FormScaleDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &FormScaleDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kFormScaleHelpContext); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    layout->addLayout(buttons);

    // The controls start from the session's values: 87 checks "Ａ４ → Ｂ５", while 90 matches no
    // preset and leaves all options clear.
    showMagnification();
    selectPresetFor(m_session.formImage.magnification);
    showShift();
}

FormScaleDialog::~FormScaleDialog()
{
    // The arrow is a child widget and still exists here, because Qt deletes children only after
    // this destructor body has run.
    if (m_heldArrow)
        platform::ReleaseButtonLook(m_heldArrow);
}

void FormScaleDialog::buildScaleFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("拡大・縮小調整"), this);
    frame->setObjectName(QStringLiteral("fraScale"));
    frame->setAccessibleName(QStringLiteral("拡大・縮小調整"));
    auto* presets = new QVBoxLayout;
    m_presets = new QButtonGroup(this);
    const QList<ScalePreset>& table = scalePresets();
    for (qsizetype i = 0; i < table.size(); ++i) {
        auto* option = new QRadioButton(table.at(i).caption, frame);
        option->setObjectName(QStringLiteral("optScale%1").arg(i));
        option->setAccessibleName(table.at(i).caption);
        // The button id is the table index, so a clicked id can go straight to presetChosen and a
        // result of presetIndexFor can pick its button.
        m_presets->addButton(option, int(i));
        presets->addWidget(option);
    }
    // idClicked comes from user clicks and not from setChecked, so selectPresetFor can change the
    // selection without setting the magnification again.
    connect(m_presets, &QButtonGroup::idClicked, this, &FormScaleDialog::presetChosen);

    m_up = button(QStringLiteral("∧"), QStringLiteral("拡大率を上げる"), "cmdUp", frame);
    m_down = button(QStringLiteral("∨"), QStringLiteral("拡大率を下げる"), "cmdDown", frame);
    for (QPushButton* stepper : {m_up, m_down}) {
        stepper->setFixedWidth(28);
        stepper->setToolTip(stepper->accessibleName());
    }
    // The steps act on the press and repeat while held; the release redraws the page.
    connect(m_up, &QPushButton::pressed, this, [this] { stepPressed(+1); });
    connect(m_down, &QPushButton::pressed, this, [this] { stepPressed(-1); });
    connect(m_up, &QPushButton::released, this, &FormScaleDialog::stepReleased);
    connect(m_down, &QPushButton::released, this, &FormScaleDialog::stepReleased);

    m_percent = new QLabel(frame);
    m_percent->setObjectName(QStringLiteral("lblPercent"));
    m_percent->setAccessibleName(QStringLiteral("拡大率"));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for four digits keeps the row from shifting when the percent goes from 99 to 100.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    auto* unit = new QLabel(QStringLiteral("％"), frame);

    auto* steppers = new QVBoxLayout;
    steppers->addWidget(m_up);
    steppers->addWidget(m_down);
    auto* percentRow = new QHBoxLayout;
    percentRow->addLayout(steppers);
    percentRow->addWidget(m_percent);
    percentRow->addWidget(unit);
    percentRow->addStretch();

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(presets);
    frameLayout->addLayout(percentRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
}

void FormScaleDialog::buildPositionArea()
{
    auto* area = new QGroupBox(QStringLiteral("位置調整"), this);
    area->setObjectName(QStringLiteral("fraPosition"));
    area->setAccessibleName(QStringLiteral("位置調整"));

    // The arrows sit in a pad of their own, placed by hand: the pressed look moves them by a pixel.
    auto* pad = new QWidget(area);
    pad->setFixedSize(3 * kArrowPitch, 3 * kArrowPitch);
    // A cell is column, then row, in the three by three pad; the corners and the centre stay
    // empty.
    const struct {
        ArrowDirection direction;
        const char* name;
        QString spoken;
        QPoint cell;
    } arrows[] = {
        {ArrowDirection::Up, "picUp", QStringLiteral("上へ0.5mm移動"), {1, 0}},
        {ArrowDirection::Left, "picLeft", QStringLiteral("左へ0.5mm移動"), {0, 1}},
        {ArrowDirection::Down, "picDown", QStringLiteral("下へ0.5mm移動"), {1, 2}},
        {ArrowDirection::Right, "picRight", QStringLiteral("右へ0.5mm移動"), {2, 1}},
    };
    for (const auto& a : arrows) {
        auto* arrow = new ArrowPicture(a.direction, a.spoken, pad);
        arrow->setObjectName(QLatin1String(a.name));
        // With a pitch of 26 the up arrow in cell (1, 0) goes to pixel (27, 1).
        arrow->move(a.cell.x() * kArrowPitch + 1, a.cell.y() * kArrowPitch + 1);
        connect(arrow, &ArrowPicture::pressed, this, [this, arrow] { arrowPressed(arrow); });
        connect(arrow, &ArrowPicture::released, this, [this, arrow] { arrowReleased(arrow); });
        m_arrows << arrow;
    }

    m_horizontal = new QLabel(area);
    m_horizontal->setObjectName(QStringLiteral("lblYoko"));
    m_vertical = new QLabel(area);
    m_vertical->setObjectName(QStringLiteral("lblTate"));
    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(m_horizontal);
    texts->addWidget(m_vertical);
    texts->addStretch();

    auto* areaLayout = new QHBoxLayout(area);
    areaLayout->addWidget(pad);
    areaLayout->addSpacing(12);
    areaLayout->addLayout(texts, 1);

    qobject_cast<QVBoxLayout*>(layout())->addWidget(area);
}

QRadioButton* FormScaleDialog::presetButton(int index) const
{
    // Null when no option has this id.
    return qobject_cast<QRadioButton*>(m_presets->button(index));
}

int FormScaleDialog::selectedPreset() const
{
    return m_presets->checkedId();
}

ArrowPicture* FormScaleDialog::arrow(int direction) const
{
    for (ArrowPicture* a : m_arrows) {
        if (int(a->direction()) == direction)
            return a;
    }
    return nullptr;
}

void FormScaleDialog::presetChosen(int index)
{
    // An index outside the table is ignored, since at() requires a valid one.
    if (index < 0 || index >= scalePresets().size())
        return;
    m_session.formImage.magnification = scalePresets().at(index).percent;
    showMagnification();
    redrawPage();
}

void FormScaleDialog::stepPressed(int delta)
{
    // No preset has the percent -1, so this takes the branch of selectPresetFor that clears every
    // option.
    selectPresetFor(-1); // no option while the percent is moving
    m_stepDelta = delta;
    m_session.formImage.magnification = steppedMagnification(m_session.formImage.magnification, delta);
    showMagnification();
    // The first step is already done, so the timer's first tick makes the second: held from 100, ∧
    // shows 101 at once and 102 after one interval.
    m_repeat->start();
}

void FormScaleDialog::stepReleased()
{
    // The hold may already have been ended by repeatStep or by closing; a late release must not
    // redraw the page again.
    if (m_stepDelta == 0)
        return;
    stopRepeat();
    // Stepping can land on a preset: ∧ from 114 to 115 checks "Ｂ５ → Ａ４" on release.
    selectPresetFor(m_session.formImage.magnification);
    redrawPage();
}

void FormScaleDialog::arrowPressed(ArrowPicture* arrow)
{
    // The timer serves one hold at a time, so an arrow pressed while another control is held is
    // ignored.
    if (m_heldArrow || m_stepDelta != 0)
        return;
    platform::PressButtonLook(arrow);
    // Must be set before repeatStep, which takes the direction from it; calling that directly
    // gives the first shift without waiting for a tick.
    m_heldArrow = arrow;
    repeatStep();
    m_repeat->start();
}

void FormScaleDialog::arrowReleased(ArrowPicture* arrow)
{
    // Drops the release of an arrow whose press was ignored, so it can't end the hold of another
    // one.
    if (m_heldArrow != arrow)
        return;
    stopRepeat();
    redrawPage();
    // Uses the parameter because stopRepeat has already cleared m_heldArrow. The pressed look
    // stays until the redraw has returned.
    platform::ReleaseButtonLook(arrow);
}

void FormScaleDialog::repeatStep()
{
    formimage::FormImageState& form = m_session.formImage;
    if (m_stepDelta != 0) {
        // A button let go outside the window may never report its release.
        const QPushButton* held = m_stepDelta > 0 ? m_up : m_down;
        if (!held->isDown()) {
            // Ends the hold as a real release would, so the timer stops, a matching preset is
            // checked and the page is redrawn.
            stepReleased();
            return;
        }
        form.magnification = steppedMagnification(form.magnification, m_stepDelta);
        showMagnification();
        return;
    }
    if (!m_heldArrow)
        return;
    // Positive shifts go right and down. Half a millimetre is exact in binary, so long holds
    // gather no rounding error: three steps right from 0 give exactly 1.5. Unlike the
    // magnification, the shifts have no limit here.
    switch (m_heldArrow->direction()) {
    case ArrowDirection::Up: form.shiftYmm -= kFormShiftStepMm; break;
    case ArrowDirection::Left: form.shiftXmm -= kFormShiftStepMm; break;
    case ArrowDirection::Down: form.shiftYmm += kFormShiftStepMm; break;
    case ArrowDirection::Right: form.shiftXmm += kFormShiftStepMm; break;
    }
    showShift();
}

// Clears the whole hold state but not the arrow's pressed look. Callers that need m_heldArrow to
// release that look must do so before this call.
void FormScaleDialog::stopRepeat()
{
    m_repeat->stop();
    m_stepDelta = 0;
    m_heldArrow = nullptr;
}

void FormScaleDialog::selectPresetFor(int percent)
{
    const int index = presetIndexFor(percent);
    if (index >= 0) {
        // The group is exclusive, so checking this option unchecks the previous one.
        m_presets->button(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one option checked: clearing all needs it open for a moment.
    m_presets->setExclusive(false);
    for (QAbstractButton* option : m_presets->buttons())
        option->setChecked(false);
    // Without this, later clicks could leave several presets checked at once.
    m_presets->setExclusive(true);
}

void FormScaleDialog::showMagnification()
{
    m_percent->setText(QString::number(m_session.formImage.magnification));
}

void FormScaleDialog::showShift()
{
    m_horizontal->setText(horizontalShiftText(m_session.formImage.shiftXmm));
    // The accessible name repeats the text, so a screen reader gets the current amount.
    m_horizontal->setAccessibleName(m_horizontal->text());
    m_vertical->setText(verticalShiftText(m_session.formImage.shiftYmm));
    m_vertical->setAccessibleName(m_vertical->text());
}

void FormScaleDialog::redrawPage()
{
    // Counts requests, so it goes up even when the session has no page hook.
    ++m_redraws;
    // Declared before the hook is called, so that it lives until the redraw has returned.
    platform::BusyPointer busy;
    if (m_session.hooks.applyPageSetup)
        m_session.hooks.applyPageSetup();
}

void FormScaleDialog::showCopierDisplay()
{
    // The hook is optional; without it there is nothing to refresh.
    if (m_session.hooks.showCopierDisplay)
        m_session.hooks.showCopierDisplay();
}

void FormScaleDialog::accept()
{
    // Enter can close the dialog while an arrow is still held, so its look is released before
    // stopRepeat forgets which one it was.
    if (m_heldArrow)
        platform::ReleaseButtonLook(m_heldArrow);
    stopRepeat();
    showCopierDisplay();
    QDialog::accept();
}

// キャンセル puts back what the dialog opened with, though the page already showed the changes.
void FormScaleDialog::reject()
{
    if (m_heldArrow)
        platform::ReleaseButtonLook(m_heldArrow);
    stopRepeat();
    // The values go back before the two refreshes, which get no arguments. Opened at 100 and
    // changed to 87 by a preset, the session holds 100 again when the hooks run.
    m_session.formImage.magnification = m_openMagnification;
    m_session.formImage.shiftXmm = m_openShiftX;
    m_session.formImage.shiftYmm = m_openShiftY;
    showCopierDisplay();
    redrawPage();
    QDialog::reject();
}

} // namespace tw::formtools
