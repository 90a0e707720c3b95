// The figure rows of the overlay: ten signed 32-bit columns per row, drawn in table order.
#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

namespace tw::overlay {

// Values of column 0.
namespace FigureKind {
constexpr qint32 Line = 1;
constexpr qint32 Cross = 2;
constexpr qint32 RoundedBox = 3;
constexpr qint32 Box = 4;
constexpr qint32 HatchHorizontal = 5;
constexpr qint32 HatchVertical = 6;
constexpr qint32 HatchRising = 7;
constexpr qint32 HatchFalling = 8;
constexpr qint32 Grid = 9;
constexpr qint32 DiagonalGrid = 10;
constexpr qint32 FilledBox = 11;
constexpr qint32 Picture = 12;
constexpr qint32 Ellipse = 13;
constexpr qint32 CheckMark = 14;
constexpr qint32 AlphaPicture = 51;
constexpr qint32 PngKeyedPicture = 54;
constexpr qint32 GifKeyedPicture = 55;
constexpr qint32 StampedPicture = 101;
constexpr qint32 OldPicture = 122;

bool isPicture(qint32 kind);
} // namespace FigureKind

using FigureRow = std::array<qint32, 10>;

// Column meanings: 0 kind; 1,2 first point (top-left); 3,4 second point (bottom-right), twips;
// 5 width in dots; 6 line style or picture index; 7 colour code or second value; 8, 9 extra.
class FigureTable {
public:
    // The largest coordinate a picture's bottom-right corner may take.
    static constexpr qint32 MaxPictureCoordinate = 32767;

    qint16 count() const { return m_count; }
    const FigureRow& row(int index) const { return m_rows.at(index); }
    FigureRow& row(int index) { return m_rows[index]; }
    // Rows actually held: equal to count() while count() > 0; one empty row after the last delete.
    int storedRows() const { return int(m_rows.size()); }

    // Appends a row at the end; picture rows have their bottom-right corner clamped to 32767.
    void append(const FigureRow& row);
    // Inserts a row at `index` (later rows move up by one); used to put a deleted row back.
    void insert(int index, const FigureRow& row);
    // Deletes the row; later rows move down. Deleting the only row leaves one empty stored row.
    void remove(int index);
    // Forgets all rows by setting the count to 0; the stored rows stay and are ignored.
    void resetCount() { m_count = 0; }
    // Sets the table from a file: exactly these rows.
    void assign(const QList<FigureRow>& rows);

private:
    static FigureRow clampedForKind(FigureRow row);

    QList<FigureRow> m_rows;
    qint16 m_count = 0;
};

} // namespace tw::overlay
