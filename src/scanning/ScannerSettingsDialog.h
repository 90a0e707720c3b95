// The dialog "スキャナの設定" and the command スキャナの設定...(&S): the resolution and the colour of later scans.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace tw::document {
class Session;
}

namespace tw::scanning {

// What a form scan reads, as "Extended" and "PixType" hold it.
struct ScanChoice {
    bool extended = false; // 600 dpi; false: 300 dpi
    qint16 pixType = 1;    // 0 白黒, 1 グレー, 2 カラー
};

// "解像度" with "300 dpi" and "600 dpi", "読み取り" with "カラー", "グレー" and "白黒", "OK" and
// "キャンセル". It opens on the choice given; a pixel type other than 0, 1 or 2 shows as グレー,
// which is what a scan makes of it.
class ScannerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScannerSettingsDialog(const ScanChoice& current, QWidget* parent = nullptr);

    ScanChoice choice() const;

    QRadioButton* dpi300() const { return m_dpi300; }
    QRadioButton* dpi600() const { return m_dpi600; }
    QRadioButton* colour() const { return m_colour; }
    QRadioButton* grey() const { return m_grey; }
    QRadioButton* blackWhite() const { return m_blackWhite; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QRadioButton* m_dpi300 = nullptr;
    QRadioButton* m_dpi600 = nullptr;
    QRadioButton* m_colour = nullptr;
    QRadioButton* m_grey = nullptr;
    QRadioButton* m_blackWhite = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// スキャナの設定...(&S): the dialog on the session's "Extended" and pixel type in force; OK sets both
// for every later scan of the editor and the copier (and close-down stores them, as it stores what
// the copier's カラー and モノクロ set); キャンセル changes nothing.
void ChangeScannerSettings(document::Session& session, QWidget* owner);

} // namespace tw::scanning
