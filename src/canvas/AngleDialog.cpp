/*
 * Asks for a rotation in whole degrees and a direction, and turns them into one counter-clockwise
 * angle. Keys typed into the angle box pass eventFilter first; a change of its text then runs
 * normaliseText, which may rewrite it. OK puts the box and the direction through angleFor and
 * closes the dialog as accepted even when no angle results, so a caller has to look at chosenAngle
 * as well as the dialog's result.
 */
#include "canvas/AngleDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tw::canvas {

namespace {

// Takes ASCII digits only; QChar::isDigit would also accept full-width ones such as ５. Empty text
// does not count.
bool isDigitText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

AngleDialog::AngleDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("カスタム回転"));
    setAccessibleName(QStringLiteral("カスタム回転"));

    auto* caption = new QLabel(QStringLiteral("角度"), this);
    caption->setAccessibleName(QStringLiteral("角度"));
    m_angle = new QLineEdit(QStringLiteral("0"), this);
    m_angle->setObjectName(QStringLiteral("txtAngle"));
    m_angle->setAccessibleName(QStringLiteral("角度"));
    m_angle->setContextMenuPolicy(Qt::NoContextMenu); // no paste through the menu
    m_angle->setAcceptDrops(false);
    m_angle->installEventFilter(this);
    caption->setBuddy(m_angle);

    m_left = new QRadioButton(QStringLiteral("反時計回り"), this);
    m_left->setObjectName(QStringLiteral("opLeft"));
    m_left->setAccessibleName(QStringLiteral("反時計回り"));
    m_left->setChecked(true);
    m_right = new QRadioButton(QStringLiteral("時計回り"), this);
    m_right->setObjectName(QStringLiteral("opRight"));
    m_right->setAccessibleName(QStringLiteral("時計回り"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setAccessibleName(QStringLiteral("キャンセル"));

    auto* grid = new QGridLayout;
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_angle, 0, 1);
    grid->addWidget(m_left, 1, 0, 1, 2);
    grid->addWidget(m_right, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Connected after the box received its initial 0, so that 0 stays until the first edit.
    connect(m_angle, &QLineEdit::textChanged, this, [this] { normaliseText(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_chosen.reset();
        reject();
    });
}

void AngleDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_angle->setFocus();
    // With the cursor behind the 0, typing 4 gives 04, which normaliseText cuts to 4.
    m_angle->setCursorPosition(int(m_angle->text().size()));
}

bool AngleDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key; false lets it go on to the box.
    if (watched == m_angle && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste))
            return true; // pasting is refused
        if (key->key() == Qt::Key_Backspace)
            return false;
        const QString text = key->text();
        // Keys that type a character pass only when it is a digit; the others (arrows, Delete,
        // Tab, Return) keep their usual meaning.
        if (!text.isEmpty() && text.at(0).isPrint() && !isDigitText(text))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AngleDialog::normaliseText()
{
    QString text = m_angle->text();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Text that is no number, or a value over 360, becomes 359: typing 5 after 36 makes 365 and
    // leaves 359. An empty box stays empty.
    if (!text.isEmpty() && (!ok || value > 360))
        text = QStringLiteral("359");
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    // Writing only on a difference ends the recursion: 007 becomes 07, the nested run makes it 7,
    // and the run after that changes nothing. A lone 0 ends as an empty box.
    if (text != m_angle->text())
        m_angle->setText(text); // runs this again for the next leading zero
    m_angle->setCursorPosition(int(m_angle->text().size()));
}

std::optional<qint16> AngleDialog::angleFor(const QString& boxText, bool clockwise)
{
    bool ok = false;
    const int value = boxText.isEmpty() ? 0 : boxText.toInt(&ok);
    if (!boxText.isEmpty() && !ok)
        return std::nullopt;
    // Clockwise 90 becomes 270, while counter-clockwise 90 stays 90. An entry of 0 or 360 gives 0
    // or 360 in either direction and so no angle, which leaves 1 to 359 as results.
    const int angle = clockwise ? 360 - value : value;
    if (angle == 0 || angle == 360 || angle < 0 || angle > 360)
        return std::nullopt;
    return qint16(angle);
}

void AngleDialog::confirm()
{
    // An empty box counts as 0: nothing changes.
    m_chosen = angleFor(m_angle->text(), m_right->isChecked());
    accept();
}

} // namespace tw::canvas
