/*
 * Keeps the edits as one list with a cursor, m_done: the steps below it can be undone, those from
 * it on redone. The caller acts on stepToUndo or stepToRedo first and then calls undone or redone,
 * which only move the cursor; nothing here touches the overlay. Text numbers shift as texts leave
 * and return, so the caller also has the numbers in the other steps rewritten. Changes of the list
 * or the cursor go through touch, which raises the revision and emits the signal; renumbering
 * alone does not.
 */
#include "document/UndoHistory.h"

#include <algorithm>

namespace tw::document {

namespace {

// With item 2, the numbers 0, 1, 2, 3, −1 become 0, 1, −1, 2, −2: the text parked last is the
// first to come back, so those already waiting move one further down.
int parked(int n, int item)
{
    if (n == item)
        return -1;
    return n < 0 ? n - 1 : n > item ? n - 1 : n;
}

int dropped(int n, int item)
{
    return n > item ? n - 1 : n;
}

// The text returns as the last one, so no number from 0 up has to move; −1 becomes item and −2
// becomes −1.
int back(int n, int item)
{
    if (n == -1)
        return item;
    return n < -1 ? n + 1 : n;
}

// The codes whose undo or redo acts on the text number of their snapshot; the others (a done
// deletion, an undone new text) bring their text back as the last one and number it then.
bool actsOnSnapshotItem(quint8 code)
{
    switch (code) {
    case Action::NewText:
    case Action::MoveLabel:
    case Action::ChangeText:
    case Action::ChangeTextUndone:
    case Action::Rotation:
    case Action::MoveRotated:
    case Action::DeleteTextUndone:
    case Action::DeleteOnlyTextUndone: return true;
    default: return false;
    }
}

} // namespace

// At least one step is kept, since record reads constLast() whenever m_newestJoinable is set.
UndoHistory::UndoHistory(int depth) : m_depth(std::max(1, depth)) {}

void UndoHistory::record(UndoStep step)
{
    // A joining step is thrown away and the older one stays as it is, so one undo goes back to
    // before the first of the run.
    const bool joins = m_newestJoinable && !step.joinKey.isEmpty() && m_steps.constLast().joinKey == step.joinKey;
    if (!joins) {
        m_steps.erase(m_steps.begin() + m_done, m_steps.end());
        // A deleted text comes back as the last one when the deletion is undone.
        if (step.code == Action::DeleteText || step.code == Action::DeleteOnlyText) {
            const int item = step.records.textSnapshot.item;
            for (UndoStep& earlier : m_steps)
                renumberTexts(earlier, [item](int n) { return parked(n, item); });
        }
        m_steps.append(std::move(step));
        if (count() > m_depth)
            m_steps.erase(m_steps.begin(), m_steps.begin() + (count() - m_depth));
        m_done = count();
    }
    m_lastMoveWasUndo = false;
    touch();
    // Set after touch, which clears it.
    m_newestJoinable = true;
}

void UndoHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_lastMoveWasUndo = false;
    touch();
}

QString UndoHistory::undoName() const
{
    return canUndo() ? m_steps.at(m_done - 1).name : QString();
}

QString UndoHistory::redoName() const
{
    return canRedo() ? m_steps.at(m_done).name : QString();
}

void UndoHistory::undone()
{
    if (!canUndo())
        return;
    --m_done;
    m_lastMoveWasUndo = true;
    touch();
}

void UndoHistory::redone()
{
    if (!canRedo())
        return;
    ++m_done;
    m_lastMoveWasUndo = false;
    touch();
}

void UndoHistory::dropStepToUndo()
{
    if (!canUndo())
        return;
    m_steps.removeAt(m_done - 1);
    --m_done;
    m_lastMoveWasUndo = false;
    touch();
}

void UndoHistory::dropStepToRedo()
{
    if (!canRedo())
        return;
    // The cursor stays, and the next undone step slides into the gap.
    m_steps.removeAt(m_done);
    m_lastMoveWasUndo = false;
    touch();
}

quint8 UndoHistory::lastAction() const
{
    if (toggleRedoes())
        return m_steps.at(m_done).code;
    return canUndo() ? m_steps.at(m_done - 1).code : quint8(0);
}

void UndoHistory::textParked(const UndoStep& acting, Side side, int item)
{
    renumberTexts(acting, side, [item](int n) { return parked(n, item); });
}

void UndoHistory::textDropped(const UndoStep& acting, Side side, int item)
{
    renumberTexts(acting, side, [item](int n) { return dropped(n, item); });
}

void UndoHistory::textBack(const UndoStep& acting, Side side, int item)
{
    renumberTexts(acting, side, [item](int n) { return back(n, item); });
}

void UndoHistory::renumberTexts(const UndoStep& acting, Side side, const std::function<int(int)>& number)
{
    // The index comes from the address, so acting must be a reference into m_steps, as stepToUndo
    // and stepToRedo return, not a copy.
    const qsizetype at = &acting - m_steps.constData();
    Q_ASSERT(at >= 0 && at < m_steps.size());
    const qsizetype from = side == Side::Before ? 0 : at + 1;
    const qsizetype to = side == Side::Before ? at : m_steps.size();
    for (qsizetype k = from; k < to; ++k)
        renumberTexts(m_steps[k], number);
}

namespace {

// The numbers are written out only while they differ from the texts' order.
void renumberShiftedTexts(AllMoveRecord& move, const std::function<int(int)>& number)
{
    // Parking text 1 of three turns 0, 1, 2 into 0, −1, 1, which is stored; once numbers equal
    // positions again the list is emptied.
    QList<qint16> numbers(move.textValues.size());
    bool inOrder = true;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        numbers[i] = qint16(number(move.textNumber(i)));
        inOrder = inOrder && numbers[i] == i;
    }
    move.textNumbers = inOrder ? QList<qint16>{} : numbers;
}

} // namespace

void UndoHistory::renumberTexts(UndoStep& step, const std::function<int(int)>& number)
{
    UndoRecords& r = step.records;
    if (actsOnSnapshotItem(step.code))
        r.textSnapshot.item = qint16(number(r.textSnapshot.item));
    for (ElementPlace& entry : r.groupSnapshot)
        entry.index = qint16(number(entry.index));
    // An undone copy carries the code GroupCopyUndone, and its numbers are left alone.
    if (step.code == Action::GroupCopy) {
        for (TextSnapshot& copy : r.copyRecords)
            copy.item = qint16(number(copy.item));
    }
    renumberShiftedTexts(r.allMove, number);
    for (auto& [item, value] : r.allMove.imageValues)
        item = number(item);
}

// Anything but a new step closes the newest one to joining.
void UndoHistory::touch()
{
    m_newestJoinable = false;
    ++m_revision;
    emit changed();
}

} // namespace tw::document
