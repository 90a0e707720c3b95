// The main window Form1: menus, the page, and the close-down when the user closes it.
#pragma once

#include "app/Lifecycle.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QActionGroup;
class QMenu;
class QScrollArea;

namespace tw::render { class PageCanvas; }

namespace tw::app {

class Session;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);

    // Applies the stored state, size and position (the 100000 centring rule).
    void applyStoredPlacement();
    // The window as the close-down stores it: state and normal geometry in twips.
    WindowSnapshot snapshot() const;
    // Records (outer width − inner width) / 2 in twips once the window has a frame.
    void recordFrameWidth();

    QAction* action(const QString& id) const { return m_actions.value(id); }

signals:
    void firstPainted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QAction* addCommand(QMenu* menu, const QString& id, const QString& caption, const QKeySequence& key = {});
    void buildFileMenu();
    void buildOptionsMenu();
    void buildHelpMenu();
    void syncCommandStates();
    void syncOptionChecks();
    void showVersion();

    Session& m_session;
    render::PageCanvas* m_canvas = nullptr;
    QScrollArea* m_pageArea = nullptr;
    QHash<QString, QAction*> m_actions;
    bool m_painted = false;
};

} // namespace tw::app
