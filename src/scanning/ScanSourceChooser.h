// The source chooser "ソースの選択" and the command スキャナの選択...(&T) that opens it.
#pragma once

#include "platform/scan/ScanSources.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace tw::document {
class Session;
}

namespace tw::scanning {

// "ソース：" with a drop-down whose text can also be typed, "選択" and "キャンセル". The box starts
// with the default source and lists the sources in their order.
class ScanSourceChooser : public QDialog {
    Q_OBJECT
public:
    explicit ScanSourceChooser(const scan::ScanSourceChoice& choice, QWidget* parent = nullptr);

    // The box's text without surrounding blanks.
    QString chosenSource() const;

    QComboBox* sourceBox() const { return m_box; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QComboBox* m_box = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_cancel = nullptr;
};

// スキャナの選択...(&T): the attached sources are listed (busy pointer meanwhile) and offered in the
// chooser; 選択 makes the box's trimmed text "ScannerName" and redraws the copier display;
// キャンセル changes nothing.
void ChooseScanner(document::Session& session, QWidget* owner);

} // namespace tw::scanning
