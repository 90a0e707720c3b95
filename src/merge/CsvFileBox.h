// The group "CSVファイル" of the merge dialogs: the chosen file, its encoding, and its reading with a bar and 読み込み中止.
#pragma once

#include "merge/CsvLoader.h"
#include "merge/MergeSetup.h"

#include <QGroupBox>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tw::platform {
class Prompts;
class SettingsStore;
} // namespace tw::platform

namespace tw::merge {

// Key of section "Startup" that remembers the folder of the CSV files.
inline const QString kMergePathKey = QStringLiteral("MergePath");

// The box reads into the setup it is given (file, encoding, table): the file is read off the
// window thread (CsvLoader) while a bar and "読み込み中止" show it; a file that cannot be read
// leaves no table and its message is shown through the prompts, titled as the dialog.
class CsvFileBox : public QGroupBox {
    Q_OBJECT
public:
    struct Context {
        platform::Prompts* prompts = nullptr;
        platform::SettingsStore* settings = nullptr; // for the remembered folder; none: nothing remembered
        QString programFolder;                       // for readRememberedFolder
        QString dialogTitle;                         // the title of the messages
    };

    CsvFileBox(MergeSetup& setup, Context context, QWidget* parent);
    // Stops a running read and waits for it.
    ~CsvFileBox() override;

    bool isReading() const { return m_loader.isRunning(); }
    // Reads a file as if it had been chosen (the open dialog and the remembered folder left out).
    void loadFile(const QString& path);
    // Brings the encoding read in up to date with the setup.
    void refresh();

    QLineEdit* pathEdit() const { return m_path; }
    QPushButton* chooseButton() const { return m_choose; }
    QComboBox* encodingBox() const { return m_encoding; }
    QLabel* readEncodingLabel() const { return m_readEncoding; }
    QProgressBar* readBar() const { return m_readBar; }
    QPushButton* stopReadingButton() const { return m_stopReading; }
    CsvLoader& csvLoader() { return m_loader; }

signals:
    // A read began: the setup's table is gone until it ends.
    void readingStarted();
    // After each finished read, with the table in the setup or without one; before the message
    // of a read that failed.
    void readingFinished();

private:
    void chooseFile();
    void encodingChosen();
    void startReading();
    void finishReading();

    MergeSetup& m_setup;
    Context m_context;
    CsvLoader m_loader;
    QLineEdit* m_path = nullptr;
    QPushButton* m_choose = nullptr;
    QComboBox* m_encoding = nullptr;
    QLabel* m_readEncoding = nullptr;
    QWidget* m_readingRow = nullptr;
    QProgressBar* m_readBar = nullptr;
    QPushButton* m_stopReading = nullptr;
};

// A push button whose accessible name is its caption.
QPushButton* makeMergeButton(const QString& caption, QWidget* parent);

} // namespace tw::merge
