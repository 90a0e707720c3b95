// The page setup dialog frmWin2k, "印刷用紙の設定": printer, paper size and source, orientation.
#include "print/dialogs/PageSetupDialog.h"

#include "platform/Prompts.h"
#include "print/dialogs/CalibrationDialog.h"
#include "print/dialogs/DialogPlacement.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/SheetPicture.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tw::print {

namespace {

// Builds the page setup window and keeps its widgets in step with PageSetupChoices, which holds
// the state. The constructor builds the widgets, opens the choices and then shows them; user
// actions go to the choices, and a new printer or confirmed printer options lead to a full
// redisplay. The combo boxes are filled in the order of the lists in the choices, so a combo index
// can be passed on as a list index. OK stores an outcome before closing, and the other way out
// goes through reject(), which lets the choices clean up first.
QLabel* namedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    return label;
}

} // namespace

PageSetupDialog::PageSetupDialog(PageSetup& setup, platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_choices(setup, prompts)
    , m_prompts(prompts)
    , m_makePrinter(&makeSystemPrinter)
{
    setWindowTitle(QStringLiteral("印刷用紙の設定"));
    setAccessibleName(windowTitle());
    build();
    // The result can be ignored: without a printer the lists stay empty, and showChoices() then
    // disables the widgets that need one.
    m_choices.open();
    showChoices();
}

// The widgets belong to their frames and the frames to the dialog, so Qt deletes them all and the
// member pointers are never deleted here. Nothing is filled in yet; that is left to showChoices().
void PageSetupDialog::build()
{
    auto* printerFrame = new QGroupBox(QStringLiteral("プリンタ"), this);
    printerFrame->setAccessibleName(printerFrame->title());
    m_combo3 = new QComboBox(printerFrame);
    m_combo3->setObjectName(QStringLiteral("Combo3"));
    m_combo3->setAccessibleName(QStringLiteral("プリンタ名"));
    m_properties = new QPushButton(QStringLiteral("プロパティ..."), printerFrame);
    m_properties->setAccessibleName(QStringLiteral("プロパティ..."));
    m_lblLocation = new QLabel(printerFrame);
    m_lblLocation->setObjectName(QStringLiteral("lblLocation"));
    m_lblLocation->setAccessibleName(QStringLiteral("場所："));
    // QLabel otherwise guesses the format, and a location that looks like markup would be rendered
    // instead of shown as written.
    m_lblLocation->setTextFormat(Qt::PlainText);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_combo3, 1);
    printerRow->addWidget(m_properties);
    auto* printerForm = new QFormLayout(printerFrame);
    printerForm->addRow(namedLabel(QStringLiteral("プリンタ名"), printerFrame), printerRow);
    printerForm->addRow(namedLabel(QStringLiteral("場所："), printerFrame), m_lblLocation);
    m_calibrate = new QPushButton(QStringLiteral("印刷位置の補正..."), printerFrame);
    m_calibrate->setObjectName(QStringLiteral("cmdCalibrate"));
    m_calibrate->setAccessibleName(QStringLiteral("印刷位置の補正..."));
    m_calibrate->setToolTip(QStringLiteral("このプリンタの印刷位置のずれと大きさを補正します"));
    // Push buttons in a QDialog are auto-default, so with the focus this one would take the Enter
    // key away from OK.
    m_calibrate->setAutoDefault(false);
    auto* calibrateRow = new QHBoxLayout;
    calibrateRow->addStretch();
    calibrateRow->addWidget(m_calibrate);
    printerForm->addRow(calibrateRow);

    auto* paperFrame = new QGroupBox(QStringLiteral("用紙"), this);
    paperFrame->setAccessibleName(paperFrame->title());
    m_combo1 = new QComboBox(paperFrame);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setAccessibleName(QStringLiteral("サイズ"));
    m_combo2 = new QComboBox(paperFrame);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    m_combo2->setAccessibleName(QStringLiteral("給紙方法"));
    auto* paperForm = new QFormLayout(paperFrame);
    paperForm->addRow(namedLabel(QStringLiteral("サイズ"), paperFrame), m_combo1);
    paperForm->addRow(namedLabel(QStringLiteral("給紙方法"), paperFrame), m_combo2);

    auto* orientationFrame = new QGroupBox(QStringLiteral("印刷の向き"), this);
    orientationFrame->setAccessibleName(orientationFrame->title());
    m_opTate = new QRadioButton(QStringLiteral("縦"), orientationFrame);
    m_opTate->setObjectName(QStringLiteral("opTate"));
    m_opTate->setAccessibleName(QStringLiteral("縦"));
    m_opYoko = new QRadioButton(QStringLiteral("横"), orientationFrame);
    m_opYoko->setObjectName(QStringLiteral("opYoko"));
    m_opYoko->setAccessibleName(QStringLiteral("横"));
    m_sheet = new SheetPicture(orientationFrame);
    auto* options = new QVBoxLayout;
    options->addWidget(m_opTate);
    options->addWidget(m_opYoko);
    auto* orientationRow = new QHBoxLayout(orientationFrame);
    orientationRow->addWidget(m_sheet);
    orientationRow->addLayout(options, 1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setAccessibleName(QStringLiteral("キャンセル"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperFrame, 1);
    lower->addWidget(orientationFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerFrame);
    layout->addLayout(lower);
    layout->addLayout(buttons);

    // activated comes only from the user, not from setCurrentIndex(), so refilling the lists does
    // not loop back into these handlers. It also comes when the entry already selected is picked
    // again.
    connect(m_combo3, &QComboBox::activated, this, &PageSetupDialog::onPrinterChosen);
    connect(m_combo1, &QComboBox::activated, this, [this](int index) { m_choices.chooseSize(index); });
    connect(m_combo2, &QComboBox::activated, this, &PageSetupDialog::onSourceChosen);
    // Switching the orientation toggles both buttons, one off and one on. Each handler acts only
    // on its own "on", so a switch from 縦 to 横 sets the landscape flag once.
    connect(m_opTate, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_choices.setLandscape(false);
            m_sheet->setLying(false);
        }
    });
    connect(m_opYoko, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_choices.setLandscape(true);
            m_sheet->setLying(true);
        }
    });
    connect(m_properties, &QPushButton::clicked, this, &PageSetupDialog::onProperties);
    connect(m_calibrate, &QPushButton::clicked, this, &PageSetupDialog::onCalibrate);
    connect(m_ok, &QPushButton::clicked, this, &PageSetupDialog::onOk);
    // reject() is virtual, so this reaches the override below, as the Escape key does, and the
    // choices are cancelled on either way.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PageSetupDialog::showEvent(QShowEvent* event)
{
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

void PageSetupDialog::showChoices()
{
    {
        // Clearing and refilling changes the current index on the way; the blocker hides those
        // passing values from anyone listening to the combo box. It ends with this inner block.
        const QSignalBlocker block(m_combo3);
        m_combo3->clear();
        m_combo3->addItems(m_choices.printers());
        // findText() gives -1 for a printer left out of the list or for no printer, and the box
        // then shows no selection.
        m_combo3->setCurrentIndex(m_combo3->findText(m_choices.currentPrinter()));
    }
    m_lblLocation->setText(m_choices.location());
    showSources();
    showSizes();
    showOrientation();
    // Without a printer the orientation and OK stay usable; only the widgets that depend on a
    // printer are disabled.
    const bool printer = !m_choices.currentPrinter().isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(m_combo3), static_cast<QWidget*>(m_properties),
                       static_cast<QWidget*>(m_calibrate), static_cast<QWidget*>(m_combo1),
                       static_cast<QWidget*>(m_combo2)})
        w->setEnabled(printer);
}

void PageSetupDialog::showSizes()
{
    const QSignalBlocker block(m_combo1);
    m_combo1->clear();
    for (const PaperChoice& size : m_choices.sizes())
        m_combo1->addItem(size.name, size.code);
    // An index of -1, which goes with an empty list, leaves the box without a selection.
    m_combo1->setCurrentIndex(m_choices.sizeIndex());
}

void PageSetupDialog::showSources()
{
    const QSignalBlocker block(m_combo2);
    m_combo2->clear();
    for (const PaperSource& source : m_choices.sources())
        m_combo2->addItem(source.label, source.code);
    m_combo2->setCurrentIndex(m_choices.sourceIndex());
}

void PageSetupDialog::showOrientation()
{
    (m_choices.landscape() ? m_opYoko : m_opTate)->setChecked(true);
    // Set directly as well, because setChecked() on a button that is already checked emits no
    // toggled signal and the picture would not be updated.
    m_sheet->setLying(m_choices.landscape());
}

void PageSetupDialog::onPrinterChosen(int index)
{
    const QString name = m_combo3->itemText(index);
    // Picking the current printer again stops at the first test, so the size, source and
    // orientation chosen so far are not reloaded from PageSetup.
    if (name != m_choices.currentPrinter() && m_choices.choosePrinter(name))
        emit printerChosen(name);
    // Runs after a failed choice too: the combo box already shows the picked name and has to go
    // back to the printer that is still current.
    showChoices();
}

void PageSetupDialog::onSourceChosen(int index)
{
    m_choices.chooseSource(index);
}

void PageSetupDialog::onProperties()
{
    if (m_choices.editProperties(this))
        showChoices();
}

void PageSetupDialog::onCalibrate()
{
    const QString printer = m_choices.currentPrinter();
    if (printer.isEmpty())
        return;
    // The merged record is passed by way of chosenRecord(), so PageSetup does not have to be
    // changed before OK just to calibrate.
    CalibrationDialog dialog(printer, m_choices.chosenRecord(), m_choices.store(), m_prompts, m_makePrinter, this);
    m_prompts.runModal(dialog);
}

void PageSetupDialog::reject()
{
    // Must come before QDialog::reject(), which hides the dialog and emits its closing signals;
    // whoever reacts to them then finds the new printer's paper already measured. The outcome
    // stays empty on this path.
    m_choices.cancel();
    QDialog::reject();
}

void PageSetupDialog::onOk()
{
    // Stored before the dialog closes, so that outcome() is filled by the time the accepted signal
    // is emitted. The second accept() is QDialog's own, not that of the choices.
    m_outcome = m_choices.accept();
    accept();
}

} // namespace tw::print
