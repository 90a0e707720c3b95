/*
 * Shows one printer's stored calibration, prints the sheet it is measured on, and turns the four
 * typed lengths into a new calibration. The constructor creates the widgets before it fills them
 * from the store, because filling writes into them. The paper size taken from the record at
 * construction serves the nominal lengths, the stored lengths shown and the final calculation
 * alike, so all three refer to the same sheet. OK and reset write to the store and close the
 * dialog with accept, and m_outcome tells them apart; a refused input or a failed write gives a
 * warning and leaves the dialog open.
 */
#include "print/dialogs/CalibrationDialog.h"

#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "print/CalibrationSheet.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tw::print {

namespace {

const QString kTitle = QStringLiteral("印刷位置の補正");

QLabel* namedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    // Plain text keeps a printer name with characters such as < or & from being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* namedButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    return button;
}

// A length as the user would type it: to 0.01 mm, without trailing zeros after the first decimal.
QString lengthText(double mm)
{
    // There are two decimals at this point, so at most one zero goes: 170.00 becomes 170.0, and
    // 20.35 stays.
    QString text = QString::number(mm, 'f', 2);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// Rounds before it picks the word, so the direction and the digits agree: -0.04 mm reads as no
// shift with 0.0, not as a shift of 0.0 to the negative side. The word carries the sign and the
// number is printed without one.
QString shiftText(double mm, const QString& positive, const QString& negative, const QString& none)
{
    const double rounded = std::round(mm * 10.0) / 10.0;
    if (rounded == 0.0)
        return none + QStringLiteral(" 0.0 mm");
    return (rounded > 0 ? positive : negative) + QStringLiteral(" %1 mm").arg(std::abs(rounded), 0, 'f', 1);
}

} // namespace

QString calibrationStateText(const std::optional<PrintCalibration>& c)
{
    if (!c)
        return QStringLiteral("現在の補正：なし");
    // The four texts go in by a single arg call, which fills the places in one pass. The percent
    // signs without a digit stay as they are, so a scale of 1.004 reads "100.40 %".
    return QStringLiteral("現在の補正：ずれ %1、%2／倍率 横 %3 %、縦 %4 %")
        .arg(shiftText(c->offsetXmm, QStringLiteral("右へ"), QStringLiteral("左へ"), QStringLiteral("左右")),
             shiftText(c->offsetYmm, QStringLiteral("下へ"), QStringLiteral("上へ"), QStringLiteral("上下")),
             QString::number(c->scaleX * 100.0, 'f', 2), QString::number(c->scaleY * 100.0, 'f', 2));
}

// An empty factory is replaced by makeSystemPrinter, so printSheet can call it without a test.
CalibrationDialog::CalibrationDialog(const QString& printerName, const PrinterSettingsRecord& record,
                                     platform::SettingsStore& store, platform::Prompts& prompts,
                                     PrinterFactory makePrinter, QWidget* parent)
    : QDialog(parent)
    , m_printerName(printerName)
    , m_record(record)
    , m_store(store)
    , m_prompts(prompts)
    , m_makePrinter(makePrinter ? std::move(makePrinter) : PrinterFactory(&makeSystemPrinter))
    , m_paperMm(sheetPaperMm(record))
{
    setObjectName(QStringLiteral("frmCalibration"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    build();
    showStored();
}

// Qt takes the tab order from the order in which widgets are created: the sheet button, the four
// fields, then OK, reset and cancel. Moving a block here moves its place in that order too.
void CalibrationDialog::build()
{
    auto* intro = namedLabel(QStringLiteral("「補正用紙を印刷」で印刷した用紙の4つの長さを、ものさしで 0.1 mm 単位まで測って"
                                            "入力してください。「OK」で、このプリンタで印刷するページの位置と大きさが補正されます。"),
                             this);
    intro->setWordWrap(true);

    auto* printerRow = new QHBoxLayout;
    m_printer = namedLabel(QStringLiteral("プリンタ：%1").arg(m_printerName), this);
    m_printer->setObjectName(QStringLiteral("lblPrinter"));
    m_printSheet = namedButton(QStringLiteral("補正用紙を印刷"), this);
    m_printSheet->setObjectName(QStringLiteral("cmdPrintSheet"));
    // Push buttons in a dialog are auto-default unless told otherwise. With this off here and on
    // reset and cancel, Enter in a length field presses OK.
    m_printSheet->setAutoDefault(false);
    m_printSheet->setEnabled(!m_printerName.isEmpty());
    printerRow->addWidget(m_printer, 1);
    printerRow->addWidget(m_printSheet);

    auto* lengths = new QGroupBox(QStringLiteral("測った長さ (mm)"), this);
    lengths->setAccessibleName(lengths->title());
    auto* grid = new QGridLayout(lengths);
    const double in = kCalibrationMarkInsetMm;
    // In the order of CalibrationField, because the loop casts its index to that enum. A4 portrait
    // (210 × 297 mm) gives 20, 20, 170 and 257.
    const double nominal[kCalibrationFieldCount] = {in, in, m_paperMm.width() - 2.0 * in, m_paperMm.height() - 2.0 * in};
    for (int i = 0; i < kCalibrationFieldCount; ++i) {
        const QString caption = calibrationFieldLabel(CalibrationField(i));
        const QString nominalText = QString::number(nominal[i], 'f', 1);
        auto* edit = new QLineEdit(lengths);
        edit->setObjectName(QStringLiteral("txtLength%1").arg(i + 1));
        edit->setAccessibleName(caption + QStringLiteral(" (mm)"));
        edit->setToolTip(QStringLiteral("ずれがなければ %1 mm").arg(nominalText));
        // Only a hint: a field left untouched still has empty text, which
        // calibrationFromMeasurements refuses.
        edit->setPlaceholderText(nominalText);
        edit->setMaxLength(16);
        auto* label = namedLabel(caption, lengths);
        label->setBuddy(edit);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(namedLabel(QStringLiteral("mm（ずれがなければ %1）").arg(nominalText), lengths), i, 2);
        m_fields[size_t(i)] = edit;
    }
    grid->setColumnStretch(1, 1);

    m_state = namedLabel(QString(), this);
    m_state->setObjectName(QStringLiteral("lblState"));
    // Set by hand because namedLabel was given an empty text and would leave the label without a
    // name for screen readers.
    m_state->setAccessibleName(QStringLiteral("現在の補正"));
    m_state->setWordWrap(true);

    m_ok = namedButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_reset = namedButton(QStringLiteral("リセット"), this);
    m_reset->setAutoDefault(false);
    m_reset->setToolTip(QStringLiteral("このプリンタの補正を取り消します"));
    m_cancel = namedButton(QStringLiteral("キャンセル"), this);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_reset);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(printerRow);
    layout->addWidget(lengths);
    layout->addWidget(m_state);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    connect(m_printSheet, &QPushButton::clicked, this, &CalibrationDialog::printSheet);
    connect(m_ok, &QPushButton::clicked, this, &CalibrationDialog::onOk);
    connect(m_reset, &QPushButton::clicked, this, &CalibrationDialog::onReset);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The fields show the lengths the stored calibration was made from, so OK keeps it as it is.
void CalibrationDialog::showStored()
{
    const std::optional<PrintCalibration> stored = LoadPrintCalibration(m_store, m_printerName);
    m_state->setText(calibrationStateText(stored));
    m_reset->setEnabled(stored.has_value());
    // Without a stored calibration the fields stay empty and show their nominal lengths as
    // placeholders.
    if (!stored)
        return;
    // On A4, an offset of 1.5 mm to the right and a scaleX of 1.004 come back as 21.5 mm from the
    // left edge and 170.68 mm between the top marks.
    const std::array<double, kCalibrationFieldCount> lengths = measurementsOf(*stored, m_paperMm);
    for (int i = 0; i < kCalibrationFieldCount; ++i)
        m_fields[size_t(i)]->setText(lengthText(lengths[size_t(i)]));
}

void CalibrationDialog::warn(const QString& text)
{
    m_prompts.message({text, kTitle, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
}

void CalibrationDialog::printSheet()
{
    // Declared outside the inner block, which ends the busy pointer and releases the printer
    // before a warning can open.
    bool printed = false;
    {
        platform::BusyPointer busy;
        // The sheet measures the printer as it is: never through a stored calibration.
        const std::unique_ptr<QPrinter> printer = m_makePrinter(m_printerName, m_record);
        // The factory may return null, so the pointer is tested before it is dereferenced; both
        // failures lead to the same warning.
        printed = printer && printCalibrationSheet(*printer, m_printerName, QDate::currentDate());
    }
    if (!printed)
        warn(QStringLiteral("補正用紙を印刷できませんでした。\nプリンタ「%1」を確かめてください。").arg(m_printerName));
}

void CalibrationDialog::onOk()
{
    std::array<QString, kCalibrationFieldCount> texts;
    for (int i = 0; i < kCalibrationFieldCount; ++i)
        texts[size_t(i)] = m_fields[size_t(i)]->text();
    // The texts are passed on as typed, since blanks and full-width digits are dealt with there.
    const CalibrationResult result = calibrationFromMeasurements(texts, m_paperMm);
    if (!result.ok()) {
        warn(result.message);
        // No field is named when the paper itself is too small to measure, and the focus then
        // stays where it was. Otherwise the refused text is selected, so typing replaces it.
        if (result.field) {
            QLineEdit* edit = field(*result.field);
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
        return;
    }
    if (!SavePrintCalibration(m_store, m_printerName, *result.calibration)) {
        warn(QStringLiteral("補正を設定ファイルに保存できませんでした。"));
        return;
    }
    // Set only after the write has succeeded, so a failed save never counts as stored.
    m_outcome = Outcome::Stored;
    accept();
}

void CalibrationDialog::onReset()
{
    // Clears at once, without asking; the button is enabled only when a calibration was stored as
    // the dialog opened.
    if (!ClearPrintCalibration(m_store, m_printerName)) {
        warn(QStringLiteral("補正を設定ファイルから取り消せませんでした。"));
        return;
    }
    m_outcome = Outcome::Cleared;
    accept();
}

} // namespace tw::print
