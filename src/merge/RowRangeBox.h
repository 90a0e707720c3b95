// The group of the rows a merge uses: 開始行 and 終了行 within the table, and how many rows the table has.
#pragma once

#include "merge/MergeSetup.h"

#include <QGroupBox>

class QLabel;
class QSpinBox;

namespace tw::merge {

// A row number box (1-based rows), empty and disabled until there are rows; a typed number counts
// once it is whole.
QSpinBox* makeRowBox(const QString& accessibleName, QWidget* parent);
// A row count as a spin box holds it.
int rowBoxValue(qsizetype row);
// "（全 12 行）" for the setup's table, with the rows of empty cells the reader left out when
// there were any: "（全 12 行。空の行 2 行は除きました）"; "" without a table.
QString rowCountText(const MergeSetup& setup);

// The boxes change the setup's range as the user sets them; refresh() shows the setup's range.
class RowRangeBox : public QGroupBox {
    Q_OBJECT
public:
    RowRangeBox(MergeSetup& setup, const QString& title, QWidget* parent);

    // Shows the setup's rows and range; the boxes are enabled when there are rows and `enabled`.
    void refresh(bool enabled);

    QSpinBox* firstRowBox() const { return m_first; }
    QSpinBox* lastRowBox() const { return m_last; }
    QLabel* rowCountLabel() const { return m_rowCount; }

signals:
    // The user changed the first or the last row (the setup holds the new range).
    void rangeChanged();

private:
    void firstRowChanged(int row);
    void lastRowChanged(int row);

    MergeSetup& m_setup;
    bool m_updating = false;
    QSpinBox* m_first = nullptr;
    QSpinBox* m_last = nullptr;
    QLabel* m_rowCount = nullptr;
};

} // namespace tw::merge
