// What the editing operations record so that their last edit can be taken back.
#pragma once

#include "overlay/FigureTable.h"
#include "overlay/Selection.h"
#include "overlay/TextItem.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

namespace tw::document {

// The last action codes: those the text and figure operations set, and those undo sets after
// taking an action back (its reverse, so that the next undo redoes it).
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
constexpr quint8 ChangeTextUndone = 33;
constexpr quint8 DeleteTextUndone = 44;
constexpr quint8 NewFigureUndone = 55;
constexpr quint8 MoveFigureUndone = 66;
constexpr quint8 DeleteFigureUndone = 77;
constexpr quint8 MoveRotated = 102;
constexpr quint8 DeleteOnlyTextUndone = 144;
constexpr quint8 GroupCopy = 201;
constexpr quint8 GroupCopyUndone = 211;
} // namespace Action

// A text item and its properties (16-bit where the record keeps them so).
struct TextSnapshot {
    qint16 item = 0;
    QString caption;
    QString fontName;
    qint16 fontSize = 0;
    qint16 bold = 0;
    qint16 italic = 0;
    qint16 strikethrough = 0;
    qint16 underline = 0;
    quint32 color = 0;
    qint16 left = 0;
    qint16 top = 0;
    qint16 rotation = 0;
    overlay::TextWriting writing;

    bool operator==(const TextSnapshot&) const = default;
};

// The text, font and place that undoing a text change replaced, for redoing it. The place is kept
// because the entry window moves an item's top when its size changes.
struct RedoText {
    QString caption;
    QString fontName;
    qint16 fontSize = 0;
    qint16 bold = 0;
    qint16 italic = 0;
    qint16 strikethrough = 0;
    qint16 underline = 0;
    quint32 color = 0;
    qint16 left = 0;
    qint16 top = 0;
    overlay::TextWriting writing;

    bool operator==(const RedoText&) const = default;
};

// A figure row as undo keeps it.
struct SavedRow {
    qint16 row = 0;
    qint16 kind = 0;
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qint32 col5 = 0, col6 = 0, col7 = 0;
    qint16 col8 = 0, col9 = 0;

    bool operator==(const SavedRow&) const = default;
};

// Row r of the figure table as undo keeps it, and the table row it stands for.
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
};

struct UndoState {
    TextSnapshot textSnapshot;
    RedoText redoText;
    // The snapshot the decoration menu and the double-click take of their item. It becomes the
    // record only when the command they lead to sets its code; a cancelled one leaves the record.
    TextSnapshot heldSnapshot;
    SavedRow savedRow;
    QList<overlay::SelectionEntry> groupSnapshot;
    QList<TextSnapshot> copyRecords; // CopyRecordList
    ReadoutMemory readoutMemory;
};

} // namespace tw::document
