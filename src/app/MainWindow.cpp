#include "app/MainWindow.h"

#include "app/DocumentCommands.h"
#include "app/OptionCommands.h"
#include "app/Session.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"
#include "render/PageCanvas.h"

#include <QActionGroup>
#include <QRegularExpression>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

namespace tw::app {

namespace {

const QSize kPortraitPageTwips(11907, 16840);

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), m_session(session)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tracewellplus"));
    setAccessibleName(QStringLiteral("Tracewellplus"));

    m_canvas = new render::PageCanvas(session.scene);
    m_canvas->setObjectName(QStringLiteral("Picture2"));
    m_canvas->setPageTwips(kPortraitPageTwips, session.twipsPerPixelX, session.twipsPerPixelY);
    m_pageArea = new QScrollArea;
    m_pageArea->setObjectName(QStringLiteral("Picture1"));
    m_pageArea->setAccessibleName(QStringLiteral("用紙"));
    m_pageArea->setBackgroundRole(QPalette::Dark);
    m_pageArea->setWidget(m_canvas);
    setCentralWidget(m_pageArea);

    buildFileMenu();
    buildOptionsMenu();
    buildHelpMenu();

    connect(&session.commands, &CommandState::enabledChanged, this, &MainWindow::syncCommandStates);
    syncCommandStates();
    syncOptionChecks();
}

QAction* MainWindow::addCommand(QMenu* menu, const QString& id, const QString& caption, const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(id);
    a->setShortcut(key);
    // Screen readers and automated checks find the entry by its caption without the accelerator.
    QString spoken = caption;
    spoken.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    a->setToolTip(spoken);
    a->setStatusTip(spoken);
    m_actions.insert(id, a);
    return a;
}

void MainWindow::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->setAccessibleName(QStringLiteral("ファイル"));
    connect(addCommand(file, CommandId::MenuNew, QStringLiteral("新規作成(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { NewDocument(m_session); m_canvas->update(); });
    file->addSeparator();
    connect(addCommand(file, CommandId::MenuEraseOverlay, QStringLiteral("文字（図形・画像）データを消去(&D)")),
            &QAction::triggered, this, [this] { EraseOverlayData(m_session); m_canvas->update(); });
    file->addSeparator();
    connect(addCommand(file, QStringLiteral("mnuExit"), QStringLiteral("終了(&X)")), &QAction::triggered, this,
            &QWidget::close);
}

void MainWindow::buildOptionsMenu()
{
    QMenu* options = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    options->setObjectName(QStringLiteral("mnuOption"));
    options->setAccessibleName(QStringLiteral("オプション"));
    // Choosing the scanner comes with scanning.
    addCommand(options, QStringLiteral("mnuScanner"), QStringLiteral("スキャナの選択...(&T)"))->setEnabled(false);
    options->addSeparator();

    QMenu* entry = options->addMenu(QStringLiteral("文字入力ウィンドウ(&W)"));
    entry->setAccessibleName(QStringLiteral("文字入力ウィンドウ"));
    QMenu* size = entry->addMenu(QStringLiteral("サイズ(&S)"));
    size->setAccessibleName(QStringLiteral("サイズ"));
    QAction* defaultSize = addCommand(size, QStringLiteral("mnuDefaultSize"), QStringLiteral("デフォルトサイズ"));
    defaultSize->setCheckable(true);
    connect(defaultSize, &QAction::triggered, this, [this] { chooseDefaultEntrySize(m_session); syncOptionChecks(); });

    QMenu* place = entry->addMenu(QStringLiteral("表示位置(&P)"));
    place->setAccessibleName(QStringLiteral("表示位置"));
    auto* placeGroup = new QActionGroup(this);
    QAction* userPlace = addCommand(place, QStringLiteral("mnuUserPlace"), QStringLiteral("ユーザー設定"));
    QAction* inputPlace = addCommand(place, QStringLiteral("mnuInputPlace"), QStringLiteral("文字入力場所に合わせる"));
    for (QAction* a : {userPlace, inputPlace}) {
        a->setCheckable(true);
        placeGroup->addAction(a);
    }
    connect(userPlace, &QAction::triggered, this, [this] { setEntryAtInputPoint(m_session, false); syncOptionChecks(); });
    connect(inputPlace, &QAction::triggered, this, [this] { setEntryAtInputPoint(m_session, true); syncOptionChecks(); });

    QMenu* menuBarMenu = entry->addMenu(QStringLiteral("メニューバー(&M)"));
    menuBarMenu->setAccessibleName(QStringLiteral("メニューバー"));
    auto* barGroup = new QActionGroup(this);
    QAction* barShow = addCommand(menuBarMenu, QStringLiteral("mnuBarShow"), QStringLiteral("表示"));
    QAction* barHide = addCommand(menuBarMenu, QStringLiteral("mnuBarHide"), QStringLiteral("非表示"));
    for (QAction* a : {barShow, barHide}) {
        a->setCheckable(true);
        barGroup->addAction(a);
    }
    connect(barShow, &QAction::triggered, this, [this] { setEntryMenuBarShown(m_session, true); syncOptionChecks(); });
    connect(barHide, &QAction::triggered, this, [this] { setEntryMenuBarShown(m_session, false); syncOptionChecks(); });

    QMenu* font = options->addMenu(QStringLiteral("標準フォント(&F)"));
    font->setAccessibleName(QStringLiteral("標準フォント"));
    auto* fontGroup = new QActionGroup(this);
    QAction* fontDefault = addCommand(font, QStringLiteral("mnuFontDefault"), QStringLiteral("デフォルト"));
    QAction* fontUser = addCommand(font, QStringLiteral("mnuFontUser"), QStringLiteral("ユーザ設定"));
    for (QAction* a : {fontDefault, fontUser}) {
        a->setCheckable(true);
        fontGroup->addAction(a);
    }
    connect(fontDefault, &QAction::triggered, this, [this] { chooseDefaultFont(m_session); syncOptionChecks(); });
    connect(fontUser, &QAction::triggered, this, [this] { chooseUserFont(m_session); syncOptionChecks(); });
    options->addSeparator();

    QMenu* lines = options->addMenu(QStringLiteral("印刷可能域ライン(&L)"));
    lines->setAccessibleName(QStringLiteral("印刷可能域ライン"));
    auto* linesGroup = new QActionGroup(this);
    QAction* linesShow = addCommand(lines, QStringLiteral("mnuLinesShow"), QStringLiteral("表示"));
    QAction* linesHide = addCommand(lines, QStringLiteral("mnuLinesHide"), QStringLiteral("非表示"));
    for (QAction* a : {linesShow, linesHide}) {
        a->setCheckable(true);
        linesGroup->addAction(a);
    }
    connect(linesShow, &QAction::triggered, this, [this] { setPrintableLinesShown(m_session, true); syncOptionChecks(); });
    connect(linesHide, &QAction::triggered, this, [this] { setPrintableLinesShown(m_session, false); syncOptionChecks(); });
}

void MainWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->setAccessibleName(QStringLiteral("ヘルプ"));
    connect(addCommand(help, QStringLiteral("mnuAbout"), QStringLiteral("バージョン情報(&A)")), &QAction::triggered,
            this, &MainWindow::showVersion);
}

void MainWindow::syncCommandStates()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("mnu")) && it.key() != QLatin1String("mnuScanner"))
            it.value()->setEnabled(m_session.commands.isEnabled(it.key()));
    }
}

void MainWindow::syncOptionChecks()
{
    const StartupOptions& o = m_session.options;
    m_actions.value(QStringLiteral("mnuDefaultSize"))->setChecked(m_session.entryDefaultSizeChecked);
    m_actions.value(o.entryAtInputPoint ? QStringLiteral("mnuInputPlace") : QStringLiteral("mnuUserPlace"))->setChecked(true);
    m_actions.value(o.menuBarShow ? QStringLiteral("mnuBarShow") : QStringLiteral("mnuBarHide"))->setChecked(true);
    m_actions.value(o.userFont ? QStringLiteral("mnuFontUser") : QStringLiteral("mnuFontDefault"))->setChecked(true);
    m_actions.value(m_session.printableLinesShown ? QStringLiteral("mnuLinesShow") : QStringLiteral("mnuLinesHide"))
        ->setChecked(true);
}

void MainWindow::showVersion()
{
    ClosePalettes(m_session);
    m_session.prompts().message({QStringLiteral("Tracewellplus　Ver 4.01\n帳票に重ねて印刷するための編集ソフトです。"),
                                 QStringLiteral("バージョン情報"), platform::PromptIcon::Information,
                                 platform::PromptButtons::Ok});
}

void MainWindow::applyStoredPlacement()
{
    const StartupOptions& o = m_session.options;
    const int tx = m_session.twipsPerPixelX;
    const int ty = m_session.twipsPerPixelY;
    QSize screenTwips(1920 * tx, 1080 * ty);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenTwips = QSize(screen->geometry().width() * tx, screen->geometry().height() * ty);
    const QRect twips = placeWindow(o, screenTwips);
    const QRect pixels(platform::roundHalfEven(double(twips.left()) / tx), platform::roundHalfEven(double(twips.top()) / ty),
                       platform::roundHalfEven(double(twips.width()) / tx), platform::roundHalfEven(double(twips.height()) / ty));
    resize(pixels.size());
    move(pixels.topLeft());
    if (o.formState == WindowState::Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (o.formState == WindowState::Minimised)
        setWindowState(windowState() | Qt::WindowMinimized);
}

WindowSnapshot MainWindow::snapshot() const
{
    WindowSnapshot s;
    if (isMinimized())
        s.state = WindowState::Minimised;
    else if (isMaximized())
        s.state = WindowState::Maximised;
    const QRect g = frameGeometry();
    s.normalTwips = QRect(g.x() * m_session.twipsPerPixelX, g.y() * m_session.twipsPerPixelY,
                          g.width() * m_session.twipsPerPixelX, g.height() * m_session.twipsPerPixelY);
    return s;
}

void MainWindow::recordFrameWidth()
{
    m_session.frameWidthTwips = platform::roundHalfEven((frameGeometry().width() - width()) * m_session.twipsPerPixelX / 2.0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closeDown(m_session, snapshot()) == CloseOutcome::Refuse) {
        event->ignore();
        return;
    }
    unloadSession(m_session);
    event->accept();
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::UpdateRequest && !m_painted) {
        m_painted = true;
        emit firstPainted();
    }
    return handled;
}

} // namespace tw::app
