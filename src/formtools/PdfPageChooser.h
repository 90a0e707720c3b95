// The page chooser "PDF表示": which page of a PDF file becomes the form image.
#pragma once

#include <QDialog>
#include <QLineEdit>

class QPushButton;

namespace tw::platform {
class Prompts;
}

namespace tw::formtools {

// The field takes at most nine digits and "∧" stops here, so the page always fits 32 bits and
// its text length is one digit.
inline constexpr quint32 kMaxPdfPageNumber = 999999999;

// PdfPageNumber for the field's text: its value, 1 when the field is empty.
quint32 pdfPageNumberFromText(const QString& text);

// The page field: digits only. Backspace, the editing keys and the editing shortcuts (Ctrl+A,
// copy, cut, undo) pass; every other character, Ctrl+V and any other paste (menu, middle button,
// drop) are dropped.
class PageNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit PageNumberField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// "PDF表示": "表示頁：", the page field, "∧" and "∨", "OK" and "取消" (the close box and
// Escape are 取消). It opens at page 1. OK closes it with a page number in the field; with the
// field empty or 0 it says that a page number is wanted and stays open.
class PdfPageChooser : public QDialog {
    Q_OBJECT
public:
    explicit PdfPageChooser(platform::Prompts& prompts, QWidget* parent = nullptr);

    // PdfPageNumber: follows the field, 1 when it is empty.
    quint32 pageNumber() const { return m_pageNumber; }
    // The page as typed, handed to the converter as it is.
    QString pageText() const;

    QLineEdit* field() const { return m_field; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showPage(quint32 page);
    void confirm();

    platform::Prompts& m_prompts;
    PageNumberField* m_field = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    quint32 m_pageNumber = 1;
};

} // namespace tw::formtools
