// The undo history: every edit is a step that 元に戻す takes back and やり直し brings again.
#pragma once

#include "document/UndoRecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace tw::document {

// One step: the code of its edit while it is done (the reverse code once it is undone), the
// name the menus show (「四角形の描画」) and the records taking it back and bringing it again need.
// A step never holds a picture: a placed picture stays in the overlay's picture store, and the
// step keeps only the figure row that shows it.
struct UndoStep {
    quint8 code = 0;
    QString name;
    UndoRecords records;
    // Steps that continue the step before them (the same selection nudged again with the keys)
    // carry the same key: they join that step instead of becoming one of their own.
    QString joinKey;

    bool operator==(const UndoStep&) const = default;
};

// The steps in the order they were made: those before the cursor are done, those after it were
// undone and can be redone. A new step drops the undone ones; beyond the depth the oldest goes.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDepth = 100;
    explicit UndoHistory(int depth = kDefaultDepth);

    int depth() const { return m_depth; }
    int count() const { return int(m_steps.size()); }
    const UndoStep& step(int i) const { return m_steps.at(i); }

    // A new edit. It joins the newest step instead when both carry the same join key and the
    // history did nothing else since that step was recorded.
    void record(UndoStep step);
    // Opening or creating a document: no step is left.
    void clear();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < count(); }
    // The names of the step 元に戻す and やり直し would act on; empty when there is none.
    QString undoName() const;
    QString redoName() const;

    // The step to take back (the newest done one) and the step to bring again (the oldest
    // undone one); only while canUndo() or canRedo().
    UndoStep& stepToUndo() { return m_steps[m_done - 1]; }
    UndoStep& stepToRedo() { return m_steps[m_done]; }
    // Moves the cursor over the step just acted on.
    void undone();
    void redone();
    // A step whose records no longer fit the overlay is dropped, so that the steps before it stay
    // reachable: the one undo would act on, or the one redo would.
    void dropStepToUndo();
    void dropStepToRedo();

    // Text numbers. Undoing a deletion brings the text back as the last one and redoing a new
    // text appends it again, wherever they stood before; so that every step still acts on its own
    // texts, each keeps the numbers they will have when it acts. A text that is not in the overlay
    // now but that a step on the way brings back as the last one (deleted by a done step, or to
    // be made again by an undone one) is numbered below zero: −1 for the first to come back, −2
    // for the next. The renumberings below rewrite the steps before `acting` (Side::Before) or
    // after it (Side::After), never `acting` itself, which keeps its own records.
    enum class Side { Before, After };
    // Text `item` leaves the overlay, and the steps on `side` will see it come back as the last:
    // it becomes −1, the texts after it move down.
    void textParked(const UndoStep& acting, Side side, int item);
    // Text `item` leaves the overlay and the steps on `side` never see it: the texts after it move down.
    void textDropped(const UndoStep& acting, Side side, int item);
    // The text the steps on `side` wait for first (−1) comes back as number `item`, the last.
    void textBack(const UndoStep& acting, Side side, int item);

    // The tool button's toggle: after an undo it redoes, otherwise it undoes.
    bool lastMoveWasUndo() const { return m_lastMoveWasUndo; }
    // The tool button's next press redoes: the last move was an undo and there is a step to redo.
    bool toggleRedoes() const { return m_lastMoveWasUndo && canRedo(); }
    // The code of the step the tool button acts on next; 0 when there is none.
    quint8 lastAction() const;

    // Grows with every change of the history: a cheap way to tell whether the document changed.
    quint64 revision() const { return m_revision; }

signals:
    void changed();

private:
    void touch();
    void renumberTexts(const UndoStep& acting, Side side, const std::function<int(int)>& number);
    static void renumberTexts(UndoStep& step, const std::function<int(int)>& number);

    QList<UndoStep> m_steps;
    int m_done = 0;
    int m_depth = kDefaultDepth;
    bool m_lastMoveWasUndo = false;
    bool m_newestJoinable = false; // the newest step was the last change: the next may join it
    quint64 m_revision = 0;
};

} // namespace tw::document
