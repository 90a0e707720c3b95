// The main window Form1: tool bars, menus, the page in its frame, scroll bars, status bar and preview.
#pragma once

#include "app/Lifecycle.h"
#include "app/PageLayout.h"
#include "app/PreviewView.h"
#include "app/ToolBars.h"
#include "print/job/PageComposition.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QSet>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QScrollBar;

namespace tw::render { class PageCanvas; }
namespace tw::copier { class CopierPanel; }
namespace tw::scanning { class ProgressScanRunner; }
namespace tw::canvas { class CanvasController; }

namespace tw::document {
class Session;
}
namespace tw::platform {
class HelpWindows;
}

namespace tw::app {

class CanvasWindowHost;
class PageDecorations;
class PageFrame;
class StatusBarView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(document::Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Applies the stored state, size and position (the 100000 centring rule).
    void applyStoredPlacement();
    // The window as the close-down stores it: state and normal geometry in twips.
    WindowSnapshot snapshot() const;
    // Records (outer width − inner width) / 2 in twips once the window has a frame.
    void recordFrameWidth();

    // Lays out the editing view for the paper's orientation.
    void FormResize();
    // Draws the form image store over the page and redraws the overlay.
    void ApplyPageSetup();
    // Shows the print preview at zoom step 1; 戻る(&R) leaves it.
    void showPreview();
    void leavePreview();

    QAction* action(const QString& id) const { return m_actions.value(id); }
    // The pop-up menus 画像選択 and 文字の修飾.
    QMenu* pictureMenu() const { return m_pictureMenu; }
    QMenu* textMenu() const { return m_textMenu; }
    QAction* button(const QString& key) const { return m_tools.buttons.value(key); }
    const ToolBarSet& toolBars() const { return m_tools; }
    QScrollBar* hscroll() const { return m_hscroll; }
    QScrollBar* vscroll() const { return m_vscroll; }
    QWidget* body() const { return m_body; }
    render::PageCanvas* canvas() const { return m_canvas; }
    PageFrame* pageFrame() const { return m_frame; }
    QWidget* previewBox() const { return m_previewBox; }
    const PreviewView& preview() const { return m_preview; }
    StatusBarView* statusView() const { return m_status; }
    platform::HelpWindows* helpWindows() const { return m_help; }
    CanvasWindowHost* canvasHost() const { return m_canvasHost; }
    canvas::CanvasController* canvasController() const { return m_controller; }
    copier::CopierPanel* copierPanel() const { return m_copierPanel; }
    scanning::ProgressScanRunner* scanRunner() const { return m_scanRunner.get(); }
    // The desktop asks to save before the session ends: settings and unsaved work are written, and
    // a close that follows while nothing changed asks nothing, until the user's next key or click.
    void prepareForSessionEnd();
    // The program ends without asking anyone (a signal, the session's end, an event loop that
    // ended without a clean close): settings stored, unsaved work written to the recovery folder,
    // temporary files removed. Done once, and not after a clean close.
    void endSessionWithoutQuestions();

    // Every command that exists; the others stay disabled.
    bool isBuilt(const QString& id) const { return m_built.contains(id); }
    void refreshStatus();

signals:
    void firstPainted();
    // The start-up printer's answer is shown: paper box, copier, page and printable-area lines.
    void printerShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(QMenu* menu, const QString& id, const QString& caption, const QKeySequence& key = {});
    QAction* addChoice(QMenu* menu, const QString& id, const QString& caption);
    void buildBody();
    void buildFileMenu();
    void buildEditMenu();
    void syncEditCommands();
    void buildOptionsMenu();
    void buildHelpMenu();
    void buildPreviewMenu();
    void buildPopupMenus();
    void connectCommands();
    void connectToolCommands();
    void connectTextMenu();
    void connectCopierAndScanner();
    void disconnectCopierAndScanner();
    void syncCommandStates();
    // 差し込み印刷 is offered only while some text item holds a merge field.
    void syncMergePrintCommand();
    void syncOptionChecks();
    void showVersion();
    void showHelp(int context);
    // A page shown in the help window of another window, its opener.
    void showHelp(int context, QWidget* opener);
    void placeFixedParts();
    void raiseFixedParts();
    void clipPageFrame();
    void applyScrollValues();
    void applyScrollBar(QScrollBar* bar, const ScrollBarLayout& layout);
    void wheelTurned(int delta);
    int px(int twipsX) const;
    int py(int twipsY) const;
    QRect toPixels(const QRect& twips) const;
    LayoutInput layoutInput() const;
    PreviewEnvironment previewEnvironment() const;
    QImage pageImage(QSize devicePixels) const;
    // The page's drawing follows the device pixel ratio of the screen the window is on.
    void followPixelRatio();
    void placePreviewWidgets();
    void setEditingViewVisible(bool visible);
    // The start-up printer arrived: its paper replaces `before`, the paper the page was laid out for.
    void showArrivedPrinter(const PaperGeometry& before);

    document::Session& m_session;
    QWidget* m_body = nullptr;
    ToolBarSet m_tools;
    copier::CopierPanel* m_copierPanel = nullptr;
    std::shared_ptr<scanning::ProgressScanRunner> m_scanRunner;
    QWidget* m_grayBottom = nullptr;
    PageFrame* m_frame = nullptr;
    render::PageCanvas* m_canvas = nullptr;
    PageDecorations* m_decorations = nullptr;
    QScrollBar* m_hscroll = nullptr;
    QScrollBar* m_vscroll = nullptr;
    QWidget* m_corner = nullptr;
    StatusBarView* m_status = nullptr;
    QLabel* m_previewBox = nullptr;
    QScrollBar* m_hscroll2 = nullptr;
    QScrollBar* m_vscroll2 = nullptr;
    PreviewView m_preview;
    std::optional<print::PrintedForm> m_previewForm; // the form image the preview draws, read when it opens
    EditLayout m_layout;
    QHash<QString, QAction*> m_actions;
    QList<QMenu*> m_editingMenus;
    QMenu* m_pictureMenu = nullptr;
    QMenu* m_textMenu = nullptr;
    QList<QAction*> m_previewMenus;
    QSet<QString> m_built;
    platform::HelpWindows* m_help = nullptr;
    CanvasWindowHost* m_canvasHost = nullptr;
    canvas::CanvasController* m_controller = nullptr;
    bool m_painted = false;
    bool m_sessionEnding = false;  // the desktop asked to save before it ends the session; no input since
    bool m_closedCleanly = false;
    bool m_sessionEnded = false;
};

} // namespace tw::app
