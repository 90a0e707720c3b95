/*
 * Builds two fixed, icon-only tool bars from command-table positions and read-only text boxes.
 * buildToolBars fills one ToolBarSet as it goes: actions are stored by key and each box in its own
 * pointer, so a caller can find them later. A bar appends what it is given, so the order of the
 * calls is the order on the screen. The bars own their contents through Qt's parent links; the set
 * only points at them.
 */
#include "app/ToolBars.h"

#include "app/CommandTable.h"
#include "app/ResourcePictures.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QToolBar>

namespace tw::app {

namespace {

// The box only shows text: besides being read-only, it refuses focus, so a click or Tab leaves the
// keyboard where it was.
QLineEdit* addTextBox(QToolBar* bar, const QString& name, const QString& text, const QString& accessibleName,
                      int widthPixels)
{
    auto* box = new QLineEdit(text, bar);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(widthPixels);
    box->setFrame(false);
    bar->addWidget(box);
    return box;
}

QToolBar* newBar(QWidget* parent, const QString& name, const QString& accessibleName)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setAccessibleName(accessibleName);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

// firstPosition is a zero-based index; one at or past the end adds nothing. A key met twice keeps
// only the later action in set.buttons.
void addPositions(QToolBar* bar, const QList<ToolPosition>& positions, int firstPosition, ToolBarSet& set)
{
    for (int i = firstPosition; i < positions.size(); ++i) {
        const ToolPosition& p = positions.at(i);
        if (p.isSeparator()) {
            bar->addSeparator();
            continue;
        }
        const QIcon icon = resourcePngIcon(QStringLiteral(":/toolbar/%1.png").arg(p.key));
        // Without a picture the action is made from its tooltip text alone, which the button then
        // shows in place of an icon.
        QAction* a = icon.isNull() ? bar->addAction(p.tooltip) : bar->addAction(icon, p.tooltip);
        a->setObjectName(p.key);
        a->setToolTip(p.tooltip);
        set.buttons.insert(p.key, a);
    }
}

} // namespace

ToolBarSet buildToolBars(QWidget* parent)
{
    ToolBarSet set;
    set.toolbar1 = newBar(parent, QStringLiteral("Toolbar1"), QStringLiteral("ツールバー1"));
    addPositions(set.toolbar1, toolbar1Positions(), 0, set);
    set.toolbar1->addSeparator();
    set.txtPapersize = addTextBox(set.toolbar1, QStringLiteral("txtPapersize"), QStringLiteral("用紙サイズ"),
                                  QStringLiteral("用紙サイズ"), 64);
    set.txtPaper = addTextBox(set.toolbar1, QStringLiteral("txtPaper"), QString(), QStringLiteral("用紙"), 200);

    // Positions 1 to 16 of the second bar are the room its text boxes stand in.
    set.toolbar2 = newBar(parent, QStringLiteral("Toolbar2"), QStringLiteral("ツールバー2"));
    set.txtInsert = addTextBox(set.toolbar2, QStringLiteral("txtInsert"), QStringLiteral("挿入："),
                               QStringLiteral("挿入"), 40);
    set.toolbar2->addSeparator();
    set.txtPrinterName = addTextBox(set.toolbar2, QStringLiteral("txtPrinterName"), QStringLiteral("ファイル名"),
                                    QStringLiteral("ファイル名"), 64);
    set.txtOpenFileName = addTextBox(set.toolbar2, QStringLiteral("txtOpenFileName"), QStringLiteral("File Name"),
                                     QStringLiteral("開いているファイル名"), 220);
    // palette() is changed as a copy and set back, so only this box gets blue text.
    QPalette blue = set.txtOpenFileName->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    set.txtOpenFileName->setPalette(blue);
    set.toolbar2->addSeparator();
    // Index 16 is the seventeenth position; indices 0 to 15 are the room described above.
    addPositions(set.toolbar2, toolbar2Positions(), 16, set);
    return set;
}

} // namespace tw::app
