// The window "印刷位置の補正": prints the calibration sheet and stores what was measured on it for the printer.
#pragma once

#include "print/PrintCalibration.h"
#include "print/PrinterFactory.h"
#include "print/PrinterSettingsRecord.h"

#include <QDialog>
#include <QSizeF>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tw::platform {
class Prompts;
class SettingsStore;
} // namespace tw::platform

namespace tw::print {

// Opened from 印刷用紙の設定 for the current printer. "補正用紙を印刷" prints the sheet on the
// printer with the given settings (portrait); the four fields take the lengths measured on it in
// millimetres. "OK" stores the calibration under the printer's name and closes; "リセット" removes
// the stored one and closes; "キャンセル" closes without a change. Refused measurements are told
// through the prompts and the focus goes back to the field concerned.
class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Unchanged, Stored, Cleared };

    CalibrationDialog(const QString& printerName, const PrinterSettingsRecord& record, platform::SettingsStore& store,
                      platform::Prompts& prompts, PrinterFactory makePrinter, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    // The portrait paper the sheet is printed on and the lengths are measured against.
    QSizeF paperMm() const { return m_paperMm; }

    QLineEdit* field(CalibrationField which) const { return m_fields[size_t(which)]; }
    QLabel* printerLabel() const { return m_printer; }
    QLabel* stateLabel() const { return m_state; }
    QPushButton* printSheetButton() const { return m_printSheet; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void build();
    void showStored();
    void printSheet();
    void onOk();
    void onReset();
    void warn(const QString& text);

    QString m_printerName;
    PrinterSettingsRecord m_record;
    platform::SettingsStore& m_store;
    platform::Prompts& m_prompts;
    PrinterFactory m_makePrinter;
    QSizeF m_paperMm;
    Outcome m_outcome = Outcome::Unchanged;

    QLabel* m_printer = nullptr;
    QLabel* m_state = nullptr;
    std::array<QLineEdit*, kCalibrationFieldCount> m_fields{};
    QPushButton* m_printSheet = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "現在の補正：…": the stored calibration in words, or that there is none.
QString calibrationStateText(const std::optional<PrintCalibration>& calibration);

} // namespace tw::print
