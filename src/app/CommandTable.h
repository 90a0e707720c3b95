// Every command of the main window: tool bar positions with keys and tooltips, and the menus.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace tw::app {

struct ToolPosition {
    QString key;     // empty for a separator
    QString tooltip;
    bool isSeparator() const { return key.isEmpty(); }
};

// Toolbar1: 18 positions; Toolbar2: 30 positions, of which 1 to 16 leave room for its text boxes.
const QList<ToolPosition>& toolbar1Positions();
const QList<ToolPosition>& toolbar2Positions();

struct MenuEntry {
    QString id;        // object name of the entry, e.g. "mnuNew"
    QString caption;   // with its accelerator, e.g. "新規作成(&N)"
    QKeySequence shortcut;
    bool separatorAfter = false;
};

const QList<MenuEntry>& fileMenuEntries();

// The caption without its accelerator: "新規作成(&N)" → "新規作成", "スキャナの選択...(&T)" → "スキャナの選択...".
QString spokenCaption(const QString& caption);

} // namespace tw::app
