// The dialog "差し込み印刷": a CSV file, its encoding, the fields against its columns, the rows, a row's preview, 印刷.
#pragma once

#include "merge/CsvLoader.h"
#include "merge/MergeServices.h"
#include "merge/MergeSetup.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tw::platform {
class Prompts;
}

namespace tw::merge {

// The help page of the dialog's "ヘルプ".
inline constexpr int kMergeHelpContext = 72;
// Key of section "Startup" that remembers the folder of the CSV files.
inline const QString kMergePathKey = QStringLiteral("MergePath");
// The preview is asked for at this resolution and scaled to fit its box.
inline constexpr int kMergePreviewDpi = 96;

// The file is read off the window thread (CsvLoader) while a bar and "読み込み中止" show it; a
// file that cannot be read leaves no table and its message is shown through the prompts.
// 印刷 is enabled only when MergeSetup allows it; the label under the lists says why not. The
// dialog prints nothing itself: 印刷 calls services.print with the chosen rows while the window
// MergePrintProgress shows the pages done; the dialog closes (Accepted) when all were printed
// and stays open after 中止 or a failure.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(platform::Prompts& prompts, MergeServices services, QWidget* parent = nullptr);
    ~MergeDialog() override;

    const MergeSetup& setup() const { return m_setup; }
    bool isReading() const { return m_loader.isRunning(); }
    bool isPrinting() const { return m_printing; }
    // Reads a file as if it had been chosen (the open dialog and the remembered folder left out).
    void loadFile(const QString& path);

    // Esc and the close box do nothing while printing (the progress window has 中止).
    void reject() override;

    QLineEdit* pathEdit() const { return m_path; }
    QPushButton* chooseButton() const { return m_choose; }
    QComboBox* encodingBox() const { return m_encoding; }
    QLabel* readEncodingLabel() const { return m_readEncoding; }
    QProgressBar* readBar() const { return m_readBar; }
    QPushButton* stopReadingButton() const { return m_stopReading; }
    QListWidget* fieldList() const { return m_fields; }
    QSpinBox* firstRowBox() const { return m_first; }
    QSpinBox* lastRowBox() const { return m_last; }
    QLabel* rowCountLabel() const { return m_rowCount; }
    QSpinBox* previewRowBox() const { return m_previewRow; }
    QLabel* previewBox() const { return m_preview; }
    QLabel* reasonLabel() const { return m_reason; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    CsvLoader& csvLoader() { return m_loader; }

signals:
    // After each finished read, with or without a table.
    void fileRead();
    // The progress window was shown for a print; for tests that press its 中止.
    void printProgressShown(QDialog* progressWindow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildFileArea();
    QWidget* buildFieldArea();
    QWidget* buildRowArea();
    QWidget* buildPreviewArea();
    void chooseFile();
    void encodingChosen();
    void startReading();
    void readingFinished();
    void firstRowChanged(int row);
    void lastRowChanged(int row);
    void refresh();
    void refreshFields();
    void refreshRows();
    void refreshPreview();
    void showPreviewImage();
    void printRows();

    platform::Prompts& m_prompts;
    MergeServices m_services;
    MergeSetup m_setup;
    CsvLoader m_loader;
    bool m_printing = false;
    bool m_updatingRows = false;
    QImage m_previewImage;

    QLineEdit* m_path = nullptr;
    QPushButton* m_choose = nullptr;
    QComboBox* m_encoding = nullptr;
    QLabel* m_readEncoding = nullptr;
    QWidget* m_readingRow = nullptr;
    QProgressBar* m_readBar = nullptr;
    QPushButton* m_stopReading = nullptr;
    QListWidget* m_fields = nullptr;
    QSpinBox* m_first = nullptr;
    QSpinBox* m_last = nullptr;
    QLabel* m_rowCount = nullptr;
    QSpinBox* m_previewRow = nullptr;
    QLabel* m_preview = nullptr;
    QTimer* m_previewTimer = nullptr;
    QLabel* m_reason = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

// Opens the dialog modally through the prompts; returns its result (QDialog::Accepted after a
// full print).
int runMergeDialog(platform::Prompts& prompts, MergeServices services, QWidget* parent);

} // namespace tw::merge
