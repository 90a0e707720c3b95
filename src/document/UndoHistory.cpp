#include "document/UndoHistory.h"

#include <algorithm>

namespace tw::document {

UndoHistory::UndoHistory(int depth) : m_depth(std::max(1, depth)) {}

void UndoHistory::record(UndoStep step)
{
    const bool joins = m_newestJoinable && !step.joinKey.isEmpty() && m_steps.constLast().joinKey == step.joinKey;
    if (!joins) {
        m_steps.erase(m_steps.begin() + m_done, m_steps.end());
        m_steps.append(std::move(step));
        if (count() > m_depth)
            m_steps.erase(m_steps.begin(), m_steps.begin() + (count() - m_depth));
        m_done = count();
    }
    m_lastMoveWasUndo = false;
    touch();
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
    m_steps.removeAt(m_done);
    m_lastMoveWasUndo = false;
    touch();
}

quint8 UndoHistory::lastAction() const
{
    if (m_lastMoveWasUndo && canRedo())
        return m_steps.at(m_done).code;
    return canUndo() ? m_steps.at(m_done - 1).code : quint8(0);
}

// Anything but a new step closes the newest one to joining.
void UndoHistory::touch()
{
    m_newestJoinable = false;
    ++m_revision;
    emit changed();
}

} // namespace tw::document
