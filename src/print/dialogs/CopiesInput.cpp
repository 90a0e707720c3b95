// The copies box of the print dialog: what it lets the user type, the count it stands for and its arrows.
#include "print/dialogs/CopiesInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tw::print {

namespace {

constexpr int kMaxDigits = 3; // 999

} // namespace

bool copiesBoxAccepts(QChar typed)
{
    return typed == QChar(u'\b') || (typed >= QChar(u'0') && typed <= QChar(u'9'));
}

int copiesFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < kMinCopies)
        return kMinCopies;
    return qMin(value, kMaxCopies);
}

int steppedCopies(int copies, int delta)
{
    return qBound(kMinCopies, copies + delta, kMaxCopies);
}

CopiesBoxGuard::CopiesBoxGuard(QLineEdit* box)
    : QObject(box)
{
    box->setMaxLength(kMaxDigits);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), box));
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(this);
}

bool CopiesBoxGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrlV = (key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_V;
    if (ctrlV || key->matches(QKeySequence::Paste))
        return true;
    const QString text = key->text();
    // Keys without a character (arrows, Delete, Home) move and edit as usual.
    if (text.isEmpty() || (text.size() == 1 && text[0].category() == QChar::Other_Control && text[0] != u'\b'))
        return false;
    for (QChar c : text)
        if (!copiesBoxAccepts(c))
            return true;
    return false;
}

} // namespace tw::print
