// The dialog "PDFとして保存": with or without the form image, and one page per row of a CSV file when the overlay has fields.
#pragma once

#include "merge/MergeSetup.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tw::merge {
class CsvFileBox;
class RowRangeBox;
} // namespace tw::merge
namespace tw::platform {
class Prompts;
class SettingsStore;
} // namespace tw::platform

namespace tw::app {

// 保存(&S)... closes the dialog (Accepted); the command then asks for the file. The form image
// choice is offered only while a form image is shown; the CSV group only for an overlay with merge
// fields, read and checked as 差し込み印刷 reads it (CsvFileBox, MergeSetup): while it is on,
// 保存 waits for a file whose columns fill every field, and the label under it says why.
class SavePdfDialog : public QDialog {
    Q_OBJECT
public:
    struct Offer {
        bool formImage = false;                      // a form image is shown under the overlay
        QStringList fieldNames;                      // the overlay's merge fields
        platform::SettingsStore* settings = nullptr; // for the CSV files' remembered folder
        QString programFolder;
    };

    SavePdfDialog(platform::Prompts& prompts, const Offer& offer, QWidget* parent = nullptr);
    ~SavePdfDialog() override;

    bool includeFormImage() const;
    // One page per row of the chosen rows of the CSV file.
    bool mergesRows() const;
    const merge::MergeSetup& setup() const { return m_setup; }

    QCheckBox* formImageBox() const { return m_formImage; }
    QGroupBox* mergeBox() const { return m_merge; }
    merge::CsvFileBox* fileBox() const { return m_fileBox; }
    merge::RowRangeBox* rowBox() const { return m_rowBox; }
    QLabel* pagesLabel() const { return m_pages; }
    QLabel* reasonLabel() const { return m_reason; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // After each finished read of the CSV file.
    void fileRead();

private:
    void refresh();

    merge::MergeSetup m_setup;
    QCheckBox* m_formImage = nullptr;
    QGroupBox* m_merge = nullptr;
    merge::CsvFileBox* m_fileBox = nullptr;
    merge::RowRangeBox* m_rowBox = nullptr;
    QLabel* m_pages = nullptr;
    QLabel* m_reason = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tw::app
