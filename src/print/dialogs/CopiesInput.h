// The copies box of the print dialog: what it lets the user type, the count it stands for and its arrows.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace tw::print {

constexpr int kMinCopies = 1;
constexpr int kMaxCopies = 999;

// A typed character the box takes: Backspace and the digits 0 to 9.
bool copiesBoxAccepts(QChar typed);
// The count the box stands for: an empty box (or 0) means 1; at most 999.
int copiesFromText(const QString& text);
// One press of ∧ (+1) or ∨ (−1), kept within 1 … 999.
int steppedCopies(int copies, int delta);

// Keeps a line edit to the copies rules: only the characters above are typed, pasting (Ctrl+V and
// the platform's paste keys) is refused, and nothing is dropped or pasted from a menu.
class CopiesBoxGuard : public QObject {
    Q_OBJECT
public:
    // Installs itself on the box, which becomes its parent.
    explicit CopiesBoxGuard(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tw::print
