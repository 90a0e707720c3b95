/*
 * Lets the user set the first and last row of a MergeSetup that is held by reference and must
 * outlive the group. An edit goes from a spin box through its slot into the setup and out as
 * rangeChanged; refresh carries the setup's values back to the boxes and has to be called after
 * the table changes.
 */
#include "merge/RowRangeBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace tw::merge {

QSpinBox* makeRowBox(const QString& accessibleName, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setAccessibleName(accessibleName);
    box->setRange(0, 0);
    box->setEnabled(false);
    box->setKeyboardTracking(false); // a typed number counts once it is whole
    return box;
}

// Caps the count before narrowing, as a larger qsizetype would not fit the int a spin box takes.
int rowBoxValue(qsizetype row)
{
    return int(std::min<qsizetype>(row, std::numeric_limits<int>::max()));
}

QString rowCountText(const MergeSetup& setup)
{
    if (!setup.hasTable())
        return {};
    const qsizetype skipped = setup.table()->skippedEmptyRows();
    if (skipped == 0)
        return QStringLiteral("（全 %1 行）").arg(setup.rowCount());
    return QStringLiteral("（全 %1 行。空の行 %2 行は除きました）").arg(setup.rowCount()).arg(skipped);
}

RowRangeBox::RowRangeBox(MergeSetup& setup, const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_setup(setup)
{
    setAccessibleName(title);
    m_first = makeRowBox(QStringLiteral("開始行"), this);
    m_last = makeRowBox(QStringLiteral("終了行"), this);
    m_rowCount = new QLabel(this);
    m_rowCount->setAccessibleName(QStringLiteral("データの行数"));
    auto* firstLabel = new QLabel(QStringLiteral("開始行(&S):"), this);
    firstLabel->setBuddy(m_first);
    firstLabel->setAccessibleName(QStringLiteral("開始行"));
    auto* lastLabel = new QLabel(QStringLiteral("終了行(&T):"), this);
    lastLabel->setBuddy(m_last);
    lastLabel->setAccessibleName(QStringLiteral("終了行"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(firstLabel);
    layout->addWidget(m_first);
    layout->addWidget(lastLabel);
    layout->addWidget(m_last);
    layout->addWidget(m_rowCount, 1);

    connect(m_first, &QSpinBox::valueChanged, this, &RowRangeBox::firstRowChanged);
    connect(m_last, &QSpinBox::valueChanged, this, &RowRangeBox::lastRowChanged);
}

void RowRangeBox::refresh(bool enabled)
{
    const qsizetype rows = m_setup.rowCount();
    const bool any = rows > 0;
    // setRange can move a value and emit valueChanged. For a new table of 12 rows the last box
    // goes from 0 to 1; without this flag that 1 would be stored as the last row and replace the
    // 12 before it is shown.
    m_updating = true;
    for (QSpinBox* box : {m_first, m_last}) {
        box->setRange(any ? 1 : 0, rowBoxValue(rows));
        box->setEnabled(any && enabled);
    }
    // The values follow the ranges because setValue limits a number to the range in force.
    m_first->setValue(rowBoxValue(m_setup.firstRow()));
    m_last->setValue(rowBoxValue(m_setup.lastRow()));
    m_updating = false;
    m_rowCount->setText(rowCountText(m_setup));
}

void RowRangeBox::firstRowChanged(int row)
{
    if (m_updating)
        return;
    m_setup.setFirstRow(row);
    emit rangeChanged();
}

void RowRangeBox::lastRowChanged(int row)
{
    if (m_updating)
        return;
    m_setup.setLastRow(row);
    emit rangeChanged();
}

} // namespace tw::merge
