// The print dialog frmAdj, "印刷": printer, its location and resolution, the number of copies, then OK to print.
#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tw::platform {
class Prompts;
}

namespace tw::print {

class PageSetup;

constexpr int kPrintHelpContext = 56;

// The resolution label: "600 DPI" (1440 / the printer's twips per pixel); "" without a printer.
QString resolutionText(const std::optional<int>& dpi);

// The dialog changes `PageSetup` directly (printer, copies, properties) and tells the caller what
// to redraw through its signals. It does not print: Accepted means "print now", and the caller
// then runs the print job with the settings in `PageSetup`. ヘルプ only asks for help: the caller
// opens it with this dialog as its opener, so that the help closes with the dialog.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(PageSetup& setup, platform::Prompts& prompts, QWidget* parent = nullptr);

    // The copies the box stands for (`CopyCount`): 1 for an empty box.
    int copyCount() const { return m_copyCount; }

    QComboBox* printerList() const { return m_combo1; }
    QLabel* locationLabel() const { return m_location; }
    QLabel* resolutionLabel() const { return m_resolution; }
    QLineEdit* copiesBox() const { return m_txtBusu; }
    QToolButton* upArrow() const { return m_up; }
    QToolButton* downArrow() const { return m_down; }
    QPushButton* propertiesButton() const { return m_properties; }
    QLabel* landscapeLabel() const { return m_landscape; }
    QLabel* startLabel() const { return m_start; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }

    // Shows the state of `PageSetup` again (as when the dialog opens).
    void refresh();

protected:
    // Opens centred over the window that owns it, also when it opens again.
    void showEvent(QShowEvent* event) override;

signals:
    // The copies changed (box or arrows); the copier panel's counter follows.
    void copyCountChanged(int copies);
    // Another printer is current and its paper measured; the caller redraws the copier panel, the
    // paper box and printable-area lines, and runs ApplyPageSetup when orientationChanged.
    void printerChanged(bool orientationChanged);
    // The printer's options were edited; the caller lays out the page for the orientation and runs
    // ApplyPageSetup when applyPageSetup (landscape, or the orientation changed).
    void propertiesChanged(bool applyPageSetup);
    // ヘルプ: open the help at this context.
    void helpRequested(int context);

private:
    void build();
    void onPrinterChosen(int index);
    void onCopiesEdited(const QString& text);
    void step(int delta);
    void onProperties();
    void setCopies(int copies);

    PageSetup& m_setup;
    platform::Prompts& m_prompts;
    int m_copyCount = 1;

    QComboBox* m_combo1 = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_resolution = nullptr;
    QLineEdit* m_txtBusu = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPushButton* m_properties = nullptr;
    QLabel* m_landscape = nullptr;
    QLabel* m_start = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace tw::print
