// What a step of the undo history keeps so that its edit can be taken back and brought again.
#pragma once

#include "overlay/FigureTable.h"
#include "overlay/TextItem.h"

#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <array>

namespace tw::document {

// The action codes of the steps: those the editing operations record, and those a step takes
// once it is undone (its reverse, so that acting on it again redoes the edit).
namespace Action {
constexpr quint8 NewText = 1;
constexpr quint8 MoveLabel = 2;
constexpr quint8 ChangeText = 3;
constexpr quint8 DeleteText = 4;
constexpr quint8 NewFigure = 5;
constexpr quint8 MoveFigure = 6;
constexpr quint8 DeleteFigure = 7;
constexpr quint8 NewPicture = 8; // a picture, seal or hand drawing was placed; the new row is the last
constexpr quint8 GroupMove = 9;
constexpr quint8 Rotation = 10;
constexpr quint8 NewTextUndone = 11;
constexpr quint8 DeleteOnlyText = 24;
constexpr quint8 AllMove = 30;   // the whole overlay shifted by the move-all palette
constexpr quint8 ChangeTextUndone = 33;
constexpr quint8 DeleteTextUndone = 44;
constexpr quint8 NewFigureUndone = 55;
constexpr quint8 MoveFigureUndone = 66;
constexpr quint8 DeleteFigureUndone = 77;
constexpr quint8 MoveRotated = 102;
constexpr quint8 AllMoveUndone = 130;
constexpr quint8 DeleteOnlyTextUndone = 144;
constexpr quint8 GroupCopy = 201;
constexpr quint8 GroupCopyUndone = 211;
} // namespace Action

// A text item as a step keeps it: the whole item (whatever properties items carry, unselected),
// its number and its rotation. For the moves (2, 102) `place` is where the moved element, the
// label or the rotated image, lay before the move.
struct TextSnapshot {
    qint16 item = 0;
    overlay::TextItem text;
    qint16 rotation = 0;
    QPointF place;

    bool operator==(const TextSnapshot&) const = default;
};

// Where one element of a moved group lay: a label (isText −1) or a rotated image (0) of an item.
struct ElementPlace {
    qint16 isText = 0;
    qint16 index = 0;
    QPointF place;

    bool operator==(const ElementPlace&) const = default;
};

// A figure row as a step keeps it.
struct SavedRow {
    qint16 row = 0;
    qint16 kind = 0;
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qint32 col5 = 0, col6 = 0, col7 = 0;
    qint16 col8 = 0, col9 = 0;

    bool operator==(const SavedRow&) const = default;
};

// Row r of the figure table as a step keeps it, and the table row it stands for.
inline SavedRow savedRowOf(const overlay::FigureRow& row, int r)
{
    return {qint16(r), qint16(row[0]), row[1], row[2], row[3], row[4], row[5], row[6], row[7],
            qint16(row[8]), qint16(row[9])};
}
inline overlay::FigureRow rowOf(const SavedRow& s)
{
    return {s.kind, s.x1, s.y1, s.x2, s.y2, s.col5, s.col6, s.col7, s.col8, s.col9};
}

// The status texts of the first point (Label2) and the end point (lblEnd) before an action.
struct ReadoutMemory {
    QString firstPoint;
    QString endPoint;

    bool operator==(const ReadoutMemory&) const = default;
};

// A shift of the whole overlay: its direction, and the coordinate it changed of every text and
// every rotated image as it was before, so that taking it back puts each exactly where it lay
// (the figure rows, whole twips, come back exactly by the opposite step).
struct AllMoveRecord {
    int direction = -1;
    QList<float> textValues;                  // left or top of each text, in the texts' order
    QList<QPair<int, float>> imageValues;     // rotated image number and its left or top
    QList<qint16> textNumbers;                // the text each value belongs to; empty: value i is text i

    // Kept empty until the history renumbers the texts: most shifts never need the numbers.
    int textNumber(qsizetype i) const { return textNumbers.isEmpty() ? int(i) : textNumbers.at(i); }

    bool operator==(const AllMoveRecord&) const = default;
};

// Everything a step may need; each code uses the part its row of the table names.
struct UndoRecords {
    TextSnapshot textSnapshot;
    overlay::TextItem redoText;              // 3 → 33: the item as undoing the change found it
    SavedRow savedRow;
    QList<ElementPlace> groupSnapshot;        // 9: where each moved element lay
    QList<TextSnapshot> copyRecords;          // 201, 211: CopyRecordList
    ReadoutMemory readoutMemory;
    AllMoveRecord allMove;

    bool operator==(const UndoRecords&) const = default;
};

} // namespace tw::document
