// The page setup dialog frmWin2k, "印刷用紙の設定": printer, paper size and source, orientation.
#pragma once

#include "print/PrinterFactory.h"
#include "print/dialogs/PageSetupChoices.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tw::print {

class SheetPicture;

// A view over PageSetupChoices. Run it modally; after OK, outcome() tells what changed (the caller
// then resets the form image's magnification and shift when the orientation changed, refreshes
// the copier panel and calls ApplyPageSetup). A printer chosen here stays chosen even when the
// dialog is cancelled (its paper is then measured on cancel).
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    PageSetupDialog(PageSetup& setup, platform::Prompts& prompts, QWidget* parent = nullptr);

    void reject() override;

    // Set by OK.
    const std::optional<PageSetupOutcome>& outcome() const { return m_outcome; }
    // Whether a printer was chosen while the dialog was open.
    bool printerChanged() const { return m_choices.printerChanged(); }
    PageSetupChoices& choices() { return m_choices; }
    // Where "印刷位置の補正..." prints its calibration sheet (the system's printer unless set).
    void setPrinterFactory(PrinterFactory makePrinter) { m_makePrinter = std::move(makePrinter); }

    QComboBox* printerList() const { return m_combo3; }
    QComboBox* sizeList() const { return m_combo1; }
    QComboBox* sourceList() const { return m_combo2; }
    QLabel* locationLabel() const { return m_lblLocation; }
    QRadioButton* portraitOption() const { return m_opTate; }
    QRadioButton* landscapeOption() const { return m_opYoko; }
    SheetPicture* sheetPicture() const { return m_sheet; }
    QPushButton* propertiesButton() const { return m_properties; }
    QPushButton* calibrationButton() const { return m_calibrate; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // A printer was chosen and is now current ("NowPrinter" already stored).
    void printerChosen(const QString& name);

protected:
    // Opens in the middle of the screen.
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void showChoices();
    void showSizes();
    void showSources();
    void showOrientation();
    void onPrinterChosen(int index);
    void onSourceChosen(int index);
    void onProperties();
    // "印刷位置の補正...": the calibration window for the current printer, its sheet printed with
    // the settings the dialog shows.
    void onCalibrate();
    void onOk();

    PageSetupChoices m_choices;
    platform::Prompts& m_prompts;
    PrinterFactory m_makePrinter;
    std::optional<PageSetupOutcome> m_outcome;

    QComboBox* m_combo3 = nullptr;
    QPushButton* m_properties = nullptr;
    QPushButton* m_calibrate = nullptr;
    QLabel* m_lblLocation = nullptr;
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QRadioButton* m_opTate = nullptr;
    QRadioButton* m_opYoko = nullptr;
    SheetPicture* m_sheet = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tw::print
