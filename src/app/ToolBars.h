// Builds the two tool bars from the command table, with their pictures and text boxes.
#pragma once

#include <QHash>
#include <QString>

class QAction;
class QLineEdit;
class QToolBar;
class QWidget;

namespace tw::app {

struct ToolBarSet {
    QToolBar* toolbar1 = nullptr;
    QToolBar* toolbar2 = nullptr;
    QHash<QString, QAction*> buttons; // by key: "New", "Open_F", …
    QLineEdit* txtPapersize = nullptr;
    QLineEdit* txtPaper = nullptr;
    QLineEdit* txtInsert = nullptr;
    QLineEdit* txtPrinterName = nullptr;
    QLineEdit* txtOpenFileName = nullptr;
};

ToolBarSet buildToolBars(QWidget* parent);

} // namespace tw::app
