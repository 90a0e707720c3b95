/*
 * Lets the user type or step to a PDF page number and closes with OK only when the field holds a
 * number other than 0. The field's text is the source: each change of it goes through
 * pdfPageNumberFromText into m_pageNumber, which the two steppers read before they write the next
 * number back into the field. PageNumberField shuts out unwanted text separately for each way in,
 * so a new way of entering text needs its own guard. After acceptance a caller can take the number
 * from pageNumber() or the raw text from pageText().
 */
#include "formtools/PdfPageChooser.h"

#include "platform/Prompts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <memory>

namespace tw::formtools {

namespace {

// Zero digits match as well, so the field can be emptied while a new number is typed.
const QString kDigitsPattern = QStringLiteral("[0-9]{0,9}");

bool isAsciiDigit(QChar c)
{
    // Compared with the ASCII range because QChar::isDigit would also let through full-width
    // digits such as "１".
    return c >= u'0' && c <= u'9';
}

// The line edit's own shortcuts that bring in no text of their own.
bool isEditingShortcut(const QKeyEvent* event)
{
    // These keys can carry a control character as their text (Ctrl+A gives character 1), so the
    // digit test in keyPressEvent would drop them if they were not recognised here.
    for (QKeySequence::StandardKey key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                          QKeySequence::Undo, QKeySequence::Redo}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

} // namespace

// Leading zeros do not count: "007" gives 7. "0" and "000" give 0, not 1, and confirm() relies on
// that to tell a typed zero from an empty field.
quint32 pdfPageNumberFromText(const QString& text)
{
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // The field holds at most nine digits; anything else is not a page the field could show.
    if (!ok || value > kMaxPdfPageNumber)
        return 1;
    return quint32(value);
}

PageNumberField::PageNumberField(QWidget* parent) : QLineEdit(parent)
{
    // Nine is also the length of kMaxPdfPageNumber, so a number set by the steppers is never cut
    // short.
    setMaxLength(9);
    // Typed input is checked key by key below; the validator also stops input methods.
    setValidator(new QRegularExpressionValidator(QRegularExpression(kDigitsPattern), this));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setAcceptDrops(false);
}

void PageNumberField::keyPressEvent(QKeyEvent* event)
{
    // Has to come before the editing keys: Shift+Insert is a paste key on some platforms and
    // brings no text, so the empty-text test below would let it through.
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Backspace, Return, Escape and Tab are named because their text is a control character, not
    // empty. Return and Escape have to reach the base class, which passes them on to the dialog
    // for OK and 取消.
    const bool editingKey = text.isEmpty() // arrows, Delete, Home, End …
        || isEditingShortcut(event)
        || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (editingKey || (text.size() == 1 && isAsciiDigit(text.front()))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept(); // every other character is dropped, Ctrl+V (character 22) among them
}

void PageNumberField::contextMenuEvent(QContextMenuEvent* event)
{
    // The caller owns the menu that createStandardContextMenu returns. exec() blocks until the
    // menu closes, so the pointer can delete it at the end of this method.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        // "edit-paste" is the object name Qt gives the action; its visible text changes with the
        // language and would be no use for finding it.
        if (action->objectName() == QLatin1String("edit-paste"))
            action->setVisible(false);
    }
    menu->exec(event->globalPos());
}

// The X11 selection is pasted by the middle button: not into this field.
void PageNumberField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

// QLineEdit inserts the X11 selection when the middle button is released, so swallowing the press
// alone would not keep it out.
void PageNumberField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

PdfPageChooser::PdfPageChooser(platform::Prompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmPDF"));
    setWindowTitle(QStringLiteral("PDF表示"));
    setAccessibleName(QStringLiteral("PDF表示"));

    auto* label = new QLabel(QStringLiteral("表示頁："), this);
    m_field = new PageNumberField(this);
    m_field->setObjectName(QStringLiteral("txtPage"));
    m_field->setAccessibleName(QStringLiteral("表示頁"));
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(m_field);

    m_up = new QPushButton(QStringLiteral("∧"), this);
    m_up->setObjectName(QStringLiteral("cmdUp"));
    m_up->setAccessibleName(QStringLiteral("次の頁"));
    m_up->setToolTip(QStringLiteral("次の頁"));
    m_down = new QPushButton(QStringLiteral("∨"), this);
    m_down->setObjectName(QStringLiteral("cmdDown"));
    m_down->setAccessibleName(QStringLiteral("前の頁"));
    m_down->setToolTip(QStringLiteral("前の頁"));
    for (QPushButton* stepper : {m_up, m_down}) {
        // Push buttons in a QDialog are auto-default, so a stepper with the focus would take the
        // Enter key. With this off, Enter still means OK after a click on "∧" or "∨".
        stepper->setAutoDefault(false);
        stepper->setFixedWidth(28);
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAccessibleName(QStringLiteral("取消"));
    m_cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0, 2, 1);
    grid->addWidget(m_field, 0, 1, 2, 1);
    grid->addWidget(m_up, 0, 2);
    grid->addWidget(m_down, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Connected before showPage(1) below, so m_pageNumber follows the field from its first text
    // on.
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_pageNumber = pdfPageNumberFromText(text); });
    // Steps start from m_pageNumber, not from the text: with an empty field it is 1, so "∧" shows
    // 2. At kMaxPdfPageNumber the click does nothing.
    connect(m_up, &QPushButton::clicked, this, [this] {
        if (m_pageNumber < kMaxPdfPageNumber)
            showPage(m_pageNumber + 1);
    });
    // Never goes below 1: from 5 it shows 4, from 1 or a typed 0 it shows 1, and in an empty field
    // it writes 1.
    connect(m_down, &QPushButton::clicked, this, [this] { showPage(m_pageNumber > 1 ? m_pageNumber - 1 : 1); });
    connect(m_ok, &QPushButton::clicked, this, &PdfPageChooser::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    showPage(1);
    // The first digit typed replaces the 1 instead of being added to it.
    m_field->selectAll();
}

QString PdfPageChooser::pageText() const
{
    return m_field->text();
}

void PdfPageChooser::confirm()
{
    const QString text = m_field->text();
    // The number alone cannot show an empty field, since that counts as 1; the text is therefore
    // tested too. "000" is refused just like "0".
    const bool zero = !text.isEmpty() && pdfPageNumberFromText(text) == 0;
    if (!text.isEmpty() && !zero) {
        accept();
        return;
    }
    m_prompts.message({zero ? QStringLiteral("0は頁の番号ではありません。1以上の番号を入力してください。")
                            : QStringLiteral("表示する頁の番号を入力してください。"),
                       QStringLiteral("PDF表示"), platform::PromptIcon::Warning, platform::PromptButtons::Ok});
    // With the focus back and the old text selected, the next digits typed replace the refused
    // entry.
    m_field->setFocus();
    m_field->selectAll();
}

void PdfPageChooser::showPage(quint32 page)
{
    m_field->setText(QString::number(page));
    m_pageNumber = page;
}

} // namespace tw::formtools
