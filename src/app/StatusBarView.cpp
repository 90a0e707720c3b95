/*
 * Lays out one row of captions and value fields, and fills the changing ones from a set of
 * ready-made texts. The constructor creates the layout and then adds the labels from left to right
 * through addLabel. It keeps pointers to the five labels that showTexts later overwrites; the
 * other two captions stay as built.
 */
#include "app/StatusBarView.h"

#include "document/CommandState.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tw::app {

StatusBarView::StatusBarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picStatus"));
    setAccessibleName(QStringLiteral("ステータスバー"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(4);
    addLabel(QStringLiteral("Label1"), QStringLiteral("現在位置(mm)"), QStringLiteral("現在位置(mm)"), 0);
    m_pointer = addLabel(QStringLiteral("lblPointer"), QString(), QStringLiteral("現在位置"), 110);
    m_start = addLabel(QStringLiteral("Label4"), QStringLiteral("始点"), QStringLiteral("始点"), 0);
    m_firstPoint = addLabel(QStringLiteral("Label2"), QString(), QStringLiteral("始点の位置"), 150);
    m_end = addLabel(QStringLiteral("lblEnd"), QString(), QStringLiteral("終点の位置"), 110);
    addLabel(QStringLiteral("Label3"), QStringLiteral("移動距離"), QStringLiteral("移動距離"), 0);
    m_moved = addLabel(QStringLiteral("lblMove"), QString(), QStringLiteral("移動距離の値"), 110);
    layout->addStretch(1);
}

// Needs the layout to exist already, since the label is appended to layout(). A minWidth above 0
// marks a value field: it gets a sunken frame and keeps its width while its text is short or
// empty. 0 leaves a plain caption.
QLabel* StatusBarView::addLabel(const QString& objectName, const QString& text, const QString& accessibleName,
                                int minWidth)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setAccessibleName(accessibleName);
    if (minWidth > 0) {
        label->setMinimumWidth(minWidth);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    layout()->addWidget(label);
    return label;
}

void StatusBarView::showTexts(const document::StatusTexts& texts)
{
    m_pointer->setText(texts.pointer);
    m_start->setText(texts.startLabel);
    m_firstPoint->setText(texts.firstPoint);
    m_end->setText(texts.endPoint);
    m_moved->setText(texts.moved);
}

} // namespace tw::app
