// The dialog "差し込み印刷": a CSV file, its encoding, the fields against its columns, the rows, a row's preview, 印刷.
#pragma once

#include "merge/CsvFileBox.h"
#include "merge/MergeServices.h"
#include "merge/MergeSetup.h"
#include "merge/RowRangeBox.h"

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
// The preview is asked for at this resolution and scaled to fit its box.
inline constexpr int kMergePreviewDpi = 96;

// The file is read by the group CSVファイル (CsvFileBox), the rows chosen in 印刷する行 (RowRangeBox).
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
    bool isReading() const { return m_fileBox->isReading(); }
    bool isPrinting() const { return m_printing; }
    // Reads a file as if it had been chosen (the open dialog and the remembered folder left out).
    void loadFile(const QString& path);

    // Esc and the close box do nothing while printing (the progress window has 中止).
    void reject() override;

    QLineEdit* pathEdit() const { return m_fileBox->pathEdit(); }
    QPushButton* chooseButton() const { return m_fileBox->chooseButton(); }
    QComboBox* encodingBox() const { return m_fileBox->encodingBox(); }
    QLabel* readEncodingLabel() const { return m_fileBox->readEncodingLabel(); }
    QProgressBar* readBar() const { return m_fileBox->readBar(); }
    QPushButton* stopReadingButton() const { return m_fileBox->stopReadingButton(); }
    QListWidget* fieldList() const { return m_fields; }
    QSpinBox* firstRowBox() const { return m_rowBox->firstRowBox(); }
    QSpinBox* lastRowBox() const { return m_rowBox->lastRowBox(); }
    QLabel* rowCountLabel() const { return m_rowBox->rowCountLabel(); }
    QSpinBox* previewRowBox() const { return m_previewRow; }
    QLabel* previewBox() const { return m_preview; }
    QLabel* reasonLabel() const { return m_reason; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    CsvLoader& csvLoader() { return m_fileBox->csvLoader(); }

signals:
    // After each finished read, with or without a table.
    void fileRead();
    // The progress window was shown for a print; for tests that press its 中止.
    void printProgressShown(QDialog* progressWindow);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Enter that a field passed on (a row box, the file name, the encoding) has settled that field
    // and presses no button; Enter on a focused button still presses that button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildFieldArea();
    QWidget* buildPreviewArea();
    void readingFinished();
    void refresh();
    void refreshFields();
    void refreshRows();
    void refreshPreview();
    void showPreviewImage();
    void printRows();

    platform::Prompts& m_prompts;
    MergeServices m_services;
    MergeSetup m_setup;
    bool m_printing = false;
    QImage m_previewImage;

    CsvFileBox* m_fileBox = nullptr;
    QListWidget* m_fields = nullptr;
    RowRangeBox* m_rowBox = nullptr;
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
