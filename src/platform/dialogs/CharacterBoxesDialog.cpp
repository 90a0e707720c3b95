/*
 * Asks the user for the width and number of character boxes in a modal dialog. The width comes in
 * and goes out as whole tenths of a millimetre but is shown in millimetres, and a width of zero
 * switches the count off. askCharacterBoxes builds the dialog, passes help requests to the
 * caller's function, runs the dialog through the prompts object and reads the values only after it
 * was accepted.
 */
#include "platform/dialogs/CharacterBoxesDialog.h"

#include "platform/Prompts.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tw::platform {

CharacterBoxesDialog::CharacterBoxesDialog(int pitchTenths, int boxCount, int maxPitchTenths, int maxBoxCount,
                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMoziWaku"));
    setWindowTitle(QStringLiteral("文字枠の設定"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_pitch = new QDoubleSpinBox(this);
    m_pitch->setObjectName(QStringLiteral("txtPitch"));
    m_pitch->setDecimals(1);
    m_pitch->setSingleStep(0.1);
    // The range goes in before the value, because a spin box forces a value into its current
    // range. The lower end must stay 0, since the special text replaces the number only at the
    // minimum.
    m_pitch->setRange(0.0, maxPitchTenths / 10.0);
    m_pitch->setSuffix(QStringLiteral(" mm"));
    m_pitch->setSpecialValueText(QStringLiteral("なし"));
    m_pitch->setValue(pitchTenths / 10.0);
    m_pitch->setAccessibleName(QStringLiteral("枠の幅"));
    m_pitch->setToolTip(QStringLiteral("一文字の枠の幅（0.1 mm 単位、なしで枠を使わない）"));

    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("txtBoxCount"));
    m_count->setRange(0, maxBoxCount);
    m_count->setSpecialValueText(QStringLiteral("指定なし"));
    m_count->setValue(boxCount);
    m_count->setAccessibleName(QStringLiteral("枠の数"));
    m_count->setToolTip(QStringLiteral("枠の数を指定すると、文字は最後の枠で終わるように右（縦書きでは下）へ寄せます"));

    auto* form = new QFormLayout;
    auto* pitchLabel = new QLabel(QStringLiteral("枠の幅(&W):"), this);
    pitchLabel->setBuddy(m_pitch);
    auto* countLabel = new QLabel(QStringLiteral("枠の数(&N):"), this);
    countLabel->setBuddy(m_count);
    form->addRow(pitchLabel, m_pitch);
    form->addRow(countLabel, m_count);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    const struct {
        QDialogButtonBox::StandardButton which;
        const char* name;
        QString caption;
    } captions[] = {{QDialogButtonBox::Ok, "cmdOK", QStringLiteral("OK")},
                    {QDialogButtonBox::Cancel, "cmdCancel", QStringLiteral("キャンセル")},
                    {QDialogButtonBox::Help, "cmdHelp", QStringLiteral("ヘルプ")}};
    for (const auto& c : captions) {
        QPushButton* button = buttons->button(c.which);
        button->setText(c.caption);
        button->setAccessibleName(c.caption);
        button->setObjectName(QLatin1String(c.name));
    }
    // Help has a signal of its own, so asking for it leaves the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(HelpContext); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_pitch, &QDoubleSpinBox::valueChanged, this, &CharacterBoxesDialog::enableCount);
    // The value was set before the signal was connected, so the first state of the count field has
    // to be worked out here.
    enableCount();
    m_pitch->setFocus();
}

int CharacterBoxesDialog::pitchTenths() const
{
    // Many tenths have no exact binary form, so the product is rounded to the nearest whole
    // number: 2.3 mm gives 23.
    return int(std::lround(m_pitch->value() * 10.0));
}

int CharacterBoxesDialog::boxCount() const
{
    // The disabled field keeps its number, so with no width the count is reported as 0 whatever
    // the field holds; raising the width again brings the number back.
    return pitchTenths() > 0 ? m_count->value() : 0;
}

void CharacterBoxesDialog::enableCount()
{
    m_count->setEnabled(pitchTenths() > 0);
}

std::optional<CharacterBoxes> askCharacterBoxes(Prompts& prompts, CharacterBoxes current, CharacterBoxes largest,
                                                const std::function<void(int context, QWidget* opener)>& showHelp,
                                                QWidget* parent)
{
    CharacterBoxesDialog dialog(current.pitchTenths, current.boxCount, largest.pitchTenths, largest.boxCount, parent);
    // Calling an empty std::function throws, so the signal is connected only when there is one to
    // call.
    if (showHelp)
        QObject::connect(&dialog, &CharacterBoxesDialog::helpRequested, &dialog,
                         [&](int context) { showHelp(context, &dialog); });
    if (prompts.runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return CharacterBoxes{dialog.pitchTenths(), dialog.boxCount()};
}

} // namespace tw::platform
