// The copier panel, the scan runner and the scanner commands wired to the main window.
#include "app/MainWindow.h"

#include "app/CanvasWindowHost.h"
#include "copier/CopierPanel.h"
#include "document/Scanning.h"
#include "document/Session.h"
#include "formtools/FormToolCommands.h"
#include "inserts/PictureInsertion.h"
#include "platform/dialogs/HelpWindows.h"
#include "render/PageCanvas.h"
#include "scanning/ProgressScanRunner.h"
#include "scanning/ScanSourceChooser.h"
#include "scanning/ScannerSettingsDialog.h"

#include <QAction>

namespace tw::app {

// Ties the session to this window's copier panel and scan runner. The panel and the menus must
// exist already. The hooks capture the window, so disconnectCopierAndScanner has to clear them
// before the window goes.
void MainWindow::connectCopierAndScanner()
{
    // Window and session share the runner. The window keeps its own pointer so that it can later
    // stop this runner and recognise it in the session.
    m_scanRunner = std::make_shared<scanning::ProgressScanRunner>(m_session.prompts(), this);
    m_session.scanning.runner = m_scanRunner;

    m_session.hooks.showCopierDisplay = [this] { m_copierPanel->ShowSP(); };
    m_session.hooks.showCopierAdjusting = [this] { m_copierPanel->ShowSP_ajust(); };
    m_session.hooks.showCopierCounter = [this] { m_copierPanel->takePrinterCopies(); };

    formtools::FormToolsWindow formTools;
    formTools.owner = this;
    // Help asked for from the panel's form tools goes straight to m_help, and the session is told
    // that help has been opened.
    formTools.showHelp = [this](int context, QWidget* opener) {
        m_help->showContext(context, opener);
        m_session.helpOpened = true;
    };
    m_copierPanel->setFormToolsWindow(formTools);
    connect(m_copierPanel, &copier::CopierPanel::exitRequested, this, &QWidget::close);
    connect(m_copierPanel, &copier::CopierPanel::pageChanged, this, [this] {
        m_canvas->update();
        refreshStatus();
    });

    auto on = [this](const QString& id, auto&& slot) {
        m_built.insert(id);
        connect(m_actions.value(id), &QAction::triggered, this, [this, slot] {
            slot();
            m_canvas->update();
            refreshStatus();
        });
    };
    on(QStringLiteral("mnuScanForm"), [this] { document::ScanFormImage(m_session); });
    on(QStringLiteral("mnuScanner"), [this] { scanning::ChooseScanner(m_session, this); });
    on(QStringLiteral("mnuScannerSettings"), [this] { scanning::ChangeScannerSettings(m_session, this); });
    // The scan is passed in as a function, so the insertion decides when to call it.
    on(QStringLiteral("mnuPictureScanner"), [this] {
        inserts::InsertPictureFromScanner(m_session, *m_canvasHost, &document::ScanPictureIntoTempFile);
    });
}

// The scan is cancelled and waited for first, while the hooks and the runner it may use are still
// in place.
void MainWindow::disconnectCopierAndScanner()
{
    if (m_scanRunner)
        m_scanRunner->cancelAndWait();
    // Only the runner set by this window is removed; another one put in its place stays.
    if (m_session.scanning.runner == m_scanRunner)
        m_session.scanning.runner.reset();
    m_session.hooks.showCopierDisplay = nullptr;
    m_session.hooks.showCopierAdjusting = nullptr;
    m_session.hooks.showCopierCounter = nullptr;
}

} // namespace tw::app
