/*
 * Builds the main editing window, keeps its parts laid out and answers its events, around a
 * document session that it refers to but does not own. The session holds the paper, options and
 * command states, and reaches back through hooks that the constructor fills and the destructor
 * empties. Layout is computed in twips and turned into pixels at the widgets: FormResize places
 * the editing view, applyScrollValues moves the page in it, and placePreviewWidgets takes over
 * while the session's previewActive is set. An application-wide event filter catches wheel, key,
 * drop and pointer events before the widgets do. Closing goes either through the questions of
 * closeDown or, when the desktop ends the session, through endSessionWithoutQuestions, and flags
 * keep the second from running twice or after a clean close.
 */
#include "app/MainWindow.h"

#include "app/CanvasWindowHost.h"
#include "app/CommandTable.h"
#include "app/Cursors.h"
#include "app/FormImageCommands.h"
#include "app/FormImageDisplay.h"
#include "app/OptionCommands.h"
#include "app/OverlayCommands.h"
#include "app/PageDecorations.h"
#include "app/PageFrame.h"
#include "app/PrintCommands.h"
#include "app/StatusBarView.h"
#include "canvas/CanvasController.h"
#include "copier/CopierPanel.h"
#include "document/AutoRecovery.h"
#include "document/DocumentCommands.h"
#include "document/PrinterArrival.h"
#include "document/Printing.h"
#include "document/Session.h"
#include "overlay/MergeFields.h"
#include "platform/dialogs/HelpWindows.h"
#include "platform/image/ImageFile.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"
#include "platform/ScreenPictures.h"
#include "platform/ScreenUnits.h"
#include "platform/WindowPlacement.h"
#include "print/job/PageExport.h"
#include "render/PageCanvas.h"
#include "scanning/ProgressScanRunner.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

namespace tw::app {

namespace {

constexpr int kWheelStep = 150; // twips per wheel notch
// Also fills the part of the preview's picture that the page does not cover.
const QColor kWindowGrey(224, 224, 224);
const QColor kPreviewGrey(128, 128, 128); // the window behind the preview's page

// The palette colour is painted only on widgets that fill their own background, which is why the
// callers' widgets have autoFillBackground set.
void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// The preview's magnifier pointer: a lens with a plus, its hot spot in the lens.
QCursor drawMagnifierCursor()
{
    // The lens and handle are drawn twice, first wide in white and then narrower in black, so that
    // a light rim keeps the pointer visible over dark parts of the page.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(19, 19), QPointF(28, 28));
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(19, 19), QPointF(28, 28));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    painter.drawLine(QPointF(8, 12), QPointF(16, 12));
    painter.drawLine(QPointF(12, 8), QPointF(12, 16));
    // The hot spot (12, 12) is the centre of the lens ellipses above; move both together or the
    // click will miss the plus.
    return QCursor(picture, 12, 12);
}

const QCursor& magnifierCursor()
{
    // Drawn at the first call and kept, because a pixmap needs the running GUI application and so
    // cannot be made as a plain global.
    static const QCursor cursor = drawMagnifierCursor();
    return cursor;
}

// What the user does with the keys, the mouse, a pen or a finger; a pointer passing over is not.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order matters: the menus and the canvas must exist before the controller and the connections
// that use them, and the hooks and command states come before the first layout at the end.
MainWindow::MainWindow(document::Session& session, QWidget* parent) : QMainWindow(parent), m_session(session)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tracewellplus"));
    setAccessibleName(QStringLiteral("Tracewellplus"));

    buildBody();
    buildFileMenu();
    buildEditMenu();
    buildOptionsMenu();
    buildHelpMenu();
    buildPreviewMenu();
    buildPopupMenus();
    // The host and the controller work on the canvas that buildBody made.
    m_canvasHost = new CanvasWindowHost(*this, session);
    m_controller = new canvas::CanvasController(session, *m_canvasHost, *m_canvas, this);
    connectCommands();
    connectToolCommands();
    connectTextMenu();
    connectCopierAndScanner();

    m_help = new platform::HelpWindows(platform::HelpWindows::standardFolders(session.programFolder), this);
    // The hooks live in the session and capture this window, so a hook added here also needs
    // clearing in the destructor.
    session.hooks.closeHelpWindows = [this] { m_help->closeAll(); };
    session.hooks.applyPageSetup = [this] { ApplyPageSetup(); };
    session.hooks.saveOverlay = [this] { return SaveOverlay(m_session); };
    session.hooks.saveFormImage = [this] { SaveFormImage(m_session); };
    session.hooks.resetScrollValues = [this] {
        m_hscroll->setValue(0);
        m_vscroll->setValue(0);
    };
    session.hooks.leavePreview = [this] { leavePreview(); };
    session.hooks.showPrintableLines = [this](bool shown) { m_decorations->setLinesShown(shown); };
    session.hooks.printerArrived = [this](const PaperGeometry& before) { showArrivedPrinter(before); };
    // When the printer is not yet known, the decorations start as unmeasured, and
    // showArrivedPrinter switches them over once its answer is in.
    m_decorations->setPaperMeasured(document::printerKnown(session));
    connect(&session.commands, &document::CommandState::enabledChanged, this, &MainWindow::syncCommandStates);
    // On the application object the filter sees the events of every widget, dialogs included, so
    // eventFilter has to test which window an event belongs to.
    qApp->installEventFilter(this);

    // Initial state is pulled in by hand, since the signals and hooks connected above report only
    // later changes.
    syncCommandStates();
    syncOptionChecks();
    refreshStatus();
    followPixelRatio();
    FormResize();
}

// Runs at construction, on show and on a change of screen. An unchanged ratio returns at once, so
// repeated show events cost no redraw; going from 1.0 to 2.0 renders the page again with twice the
// pixels each way.
void MainWindow::followPixelRatio()
{
    const double ratio = m_canvas->devicePixelRatioF();
    if (ratio == m_session.scene.pixelRatio())
        return;
    // The page is drawn anew in the screen's own pixels; where things lie stays in twips.
    m_session.scene.setPixelRatio(ratio);
    // ApplyPageSetup ends with its own redraw, so only one of the two branches is needed.
    if (m_session.formImage.present)
        ApplyPageSetup(); // the form image at the new resolution, then the page
    else
        m_session.redrawPage();
}

MainWindow::~MainWindow()
{
    // Unhooked first, so that no event reaches eventFilter while the members it uses are being
    // taken down.
    qApp->removeEventFilter(this);
    disconnectCopierAndScanner();
    // The session can outlive the window, and a hook left in place would then call into a
    // destroyed object.
    m_session.hooks.applyPageSetup = nullptr;
    m_session.hooks.resetScrollValues = nullptr;
    m_session.hooks.leavePreview = nullptr;
    m_session.hooks.showPrintableLines = nullptr;
    m_session.hooks.printerArrived = nullptr;
    m_session.hooks.closeHelpWindows = nullptr;
    m_session.hooks.saveOverlay = nullptr;
    m_session.hooks.saveFormImage = nullptr;
}

// Horizontal and vertical scales are kept apart because the session holds one for each axis. At 15
// twips per pixel, 420 twips become 28 pixels.
int MainWindow::px(int twipsX) const { return platform::pixelsFromTwips(twipsX, m_session.twipsPerPixelX); }
int MainWindow::py(int twipsY) const { return platform::pixelsFromTwips(twipsY, m_session.twipsPerPixelY); }

QRect MainWindow::toPixels(const QRect& t) const
{
    return platform::pixelsFromTwips(t, m_session.twipsPerPixelX, m_session.twipsPerPixelY);
}

// Creates the widgets without placing them; FormResize gives them their geometry. Qt parents own
// them all, so nothing here is deleted by hand. The canvas is a child of the frame, so it moves
// within the frame and is cut off at its edge.
void MainWindow::buildBody()
{
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("FormBody"));
    m_body->setAccessibleName(QStringLiteral("編集画面"));
    m_body->setAutoFillBackground(true);
    setBackground(m_body, kWindowGrey);
    setCentralWidget(m_body);

    m_grayBottom = new QWidget(m_body);
    m_grayBottom->setObjectName(QStringLiteral("shpGrayBottom"));
    m_grayBottom->setAutoFillBackground(true);
    setBackground(m_grayBottom, kWindowGrey);
    m_frame = new PageFrame(m_body);
    m_canvas = new render::PageCanvas(m_session.scene, m_frame);
    m_canvas->setObjectName(QStringLiteral("Picture2"));
    // Without tracking, Qt sends move events only while a button is held.
    m_canvas->setMouseTracking(true);
    m_canvas->setFocusPolicy(Qt::ClickFocus);
    m_decorations = new PageDecorations(m_canvas);
    m_canvas->setAcceptDrops(true);
    m_canvas->installEventFilter(this);

    m_copierPanel = new copier::CopierPanel(m_session, m_body);

    m_hscroll = new QScrollBar(Qt::Horizontal, m_body);
    m_hscroll->setObjectName(QStringLiteral("HScroll1"));
    m_hscroll->setAccessibleName(QStringLiteral("横スクロールバー"));
    m_vscroll = new QScrollBar(Qt::Vertical, m_body);
    m_vscroll->setObjectName(QStringLiteral("VScroll1"));
    m_vscroll->setAccessibleName(QStringLiteral("縦スクロールバー"));
    m_corner = new QWidget(m_body);
    m_corner->setObjectName(QStringLiteral("picSumi"));
    m_corner->setAutoFillBackground(true);
    setBackground(m_corner, kWindowGrey);
    m_corner->hide();

    m_previewBox = new QLabel(m_body);
    m_previewBox->setObjectName(QStringLiteral("picLayout"));
    m_previewBox->setAccessibleName(QStringLiteral("印刷プレビュー"));
    m_previewBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_previewBox->hide();
    m_hscroll2 = new QScrollBar(Qt::Horizontal, m_body);
    m_hscroll2->setObjectName(QStringLiteral("HScroll2"));
    m_hscroll2->setAccessibleName(QStringLiteral("プレビュー横スクロールバー"));
    m_vscroll2 = new QScrollBar(Qt::Vertical, m_body);
    m_vscroll2->setObjectName(QStringLiteral("VScroll2"));
    m_vscroll2->setAccessibleName(QStringLiteral("プレビュー縦スクロールバー"));
    m_hscroll2->hide();
    m_vscroll2->hide();

    m_tools = buildToolBars(m_body);
    m_status = new StatusBarView(m_body);

    // Both editing bars lead to one slot that reads the two values afresh, so the order in which
    // they change does not matter.
    connect(m_hscroll, &QScrollBar::valueChanged, this, &MainWindow::applyScrollValues);
    connect(m_vscroll, &QScrollBar::valueChanged, this, &MainWindow::applyScrollValues);
    // Preview scrolling stores the value in the preview's own state and moves the finished
    // picture; the page is not drawn again.
    connect(m_hscroll2, &QScrollBar::valueChanged, this, [this](int v) {
        m_preview.setHValue(v);
        m_previewBox->move(toPixels(m_preview.box()).topLeft());
    });
    connect(m_vscroll2, &QScrollBar::valueChanged, this, [this](int v) {
        m_preview.setVValue(v);
        m_previewBox->move(toPixels(m_preview.box()).topLeft());
    });
    m_previewBox->installEventFilter(this);
    // The magnifier pointer has to follow the mouse with no button pressed, as does the arrow that
    // the body gives back.
    m_previewBox->setMouseTracking(true);
    m_body->installEventFilter(this);
    m_body->setMouseTracking(true);
}

// A general pass sets every action from its group, then the narrower rules below overwrite single
// commands. They must stay after the loops, or the loops would undo them.
void MainWindow::syncCommandStates()
{
    // A command whose operation does not exist yet stays disabled, whatever its group says.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_built.contains(it.key()) && m_session.commands.isEnabled(it.key()));
    for (auto it = m_tools.buttons.cbegin(); it != m_tools.buttons.cend(); ++it)
        it.value()->setEnabled(m_built.contains(it.key()) && m_session.commands.isEnabled(it.key()));
    syncEditCommands();
    // The group state knows nothing of the zoom limits, so in the preview the two zoom commands
    // take their state from the preview itself.
    if (m_session.previewActive) {
        m_actions.value(QStringLiteral("mnuZoomIn"))->setEnabled(m_preview.zoomInEnabled());
        m_actions.value(QStringLiteral("mnuZoomOut"))->setEnabled(m_preview.zoomOutEnabled());
    }
    syncMergePrintCommand();
}

// Applies the general rule again and adds the merge field condition, so it gives the right state
// whether it is called alone or at the end of syncCommandStates.
void MainWindow::syncMergePrintCommand()
{
    const QString id = QStringLiteral("mnuMergePrint");
    m_actions.value(id)->setEnabled(m_built.contains(id) && m_session.commands.isEnabled(id)
                                    && overlay::hasMergeFields(m_session.overlay));
}

// The paired entries are set from one flag and its opposite, so exactly one of each pair is
// checked. The default size and the printable lines come from the session itself, not from the
// stored options.
void MainWindow::syncOptionChecks()
{
    const document::StartupOptions& o = m_session.options;
    m_actions.value(QStringLiteral("mnuDefaultSize"))->setChecked(m_session.entryDefaultSizeChecked);
    m_actions.value(QStringLiteral("mnuInputPlace"))->setChecked(o.entryAtInputPoint);
    m_actions.value(QStringLiteral("mnuUserPlace"))->setChecked(!o.entryAtInputPoint);
    m_actions.value(QStringLiteral("mnuBarShow"))->setChecked(o.menuBarShow);
    m_actions.value(QStringLiteral("mnuBarHide"))->setChecked(!o.menuBarShow);
    m_actions.value(QStringLiteral("mnuFontDefault"))->setChecked(!o.userFont);
    m_actions.value(QStringLiteral("mnuFontUser"))->setChecked(o.userFont);
    m_actions.value(QStringLiteral("mnuLinesShow"))->setChecked(m_session.printableLinesShown);
    m_actions.value(QStringLiteral("mnuLinesHide"))->setChecked(!m_session.printableLinesShown);
}

void MainWindow::refreshStatus()
{
    m_status->showTexts(m_session.status);
    m_tools.txtOpenFileName->setText(m_session.overlay.openFileName());
    m_tools.txtPaper->setText(paperText(m_session));
}

void MainWindow::showVersion()
{
    ClosePalettes(m_session);
    m_session.prompts().message({QStringLiteral("Tracewellplus　Ver 4.01\n帳票に重ねて印刷するための編集ソフトです。"),
                                 QStringLiteral("バージョン情報"), platform::PromptIcon::Information,
                                 platform::PromptButtons::Ok});
}

// Context 0 is the contents page.
void MainWindow::showHelp(int context)
{
    if (context == 0)
        m_help->showContents(this);
    else
        m_help->showContext(context, this);
    m_session.helpOpened = true;
}

void MainWindow::showHelp(int context, QWidget* opener)
{
    m_help->showContext(context, opener);
    m_session.helpOpened = true;
}

// Brings the body's pixel size into twips for the layout: a body 1000 pixels wide at 15 twips per
// pixel gives 15000. The canvas's present x goes in as well, so the result can depend on how far
// the page is scrolled.
LayoutInput MainWindow::layoutInput() const
{
    LayoutInput in;
    in.tppX = m_session.twipsPerPixelX;
    in.tppY = m_session.twipsPerPixelY;
    in.innerWidth = m_body->width() * in.tppX;
    in.innerHeight = m_body->height() * in.tppY;
    in.maximised = isMaximized();
    in.canvasX = m_canvas->x() * in.tppX;
    in.paper = m_session.paper;
    return in;
}

void MainWindow::placeFixedParts()
{
    const int width = m_body->width();
    // Each tool bar is 420 twips high and the second starts where the first ends.
    const int barHeight = py(420);
    m_tools.toolbar1->setGeometry(0, 0, width, barHeight);
    m_tools.toolbar2->setGeometry(0, barHeight, width, barHeight);
    // The panel's size is given in pixels, unlike its top edge, so it does not change with the
    // twips scale.
    m_copierPanel->setGeometry(0, py(kToolBarsHeight), 466, 375);
    m_status->setGeometry(0, m_body->height() - py(kStatusBarHeight), width, py(kStatusBarHeight));
    raiseFixedParts();
}

// Tool bars and status bar stay above the scroll bars and the page frame.
void MainWindow::raiseFixedParts()
{
    for (QWidget* top : {static_cast<QWidget*>(m_tools.toolbar1), static_cast<QWidget*>(m_tools.toolbar2),
                         static_cast<QWidget*>(m_status)})
        top->raise();
}

// The page shows between the tool bars and the status bar, wherever the frame lies.
void MainWindow::clipPageFrame()
{
    // The open area is worked out in body coordinates and then shifted into the frame's own. With
    // the open area starting at y 56 and the frame at (10, 40), the viewport starts at (-10, 16).
    const int top = py(kToolBarsHeight);
    const QRect open(0, top, m_body->width(), m_body->height() - top - py(kStatusBarHeight));
    m_frame->setViewport(open.translated(-m_frame->pos()));
}

// A bar to be hidden keeps its old range and value, so a caller that wants it back at zero must
// set that itself, as FormResize does for the horizontal bar.
void MainWindow::applyScrollBar(QScrollBar* bar, const ScrollBarLayout& layout)
{
    bar->setVisible(layout.visible);
    if (!layout.visible)
        return;
    bar->setGeometry(toPixels(layout.rect));
    // A page smaller than the view may give a negative maximum, which becomes an empty range.
    // Narrowing the range also pulls the value in: 2000 in a range cut to 1200 becomes 1200 and
    // fires valueChanged.
    bar->setRange(0, std::max(0, layout.maximum));
    bar->setPageStep(layout.largeChange);
    bar->setSingleStep(layout.smallChange);
    bar->raise();
}

// Safe to call at any time: minimised, it leaves the editing layout alone, and in the preview it
// places the preview instead. Otherwise it asks for a layout, applies it and keeps it in m_layout
// for the scrolling and preview code.
void MainWindow::FormResize()
{
    placeFixedParts();
    // Done before the early returns, so the canvas takes the size of a changed paper even while
    // the window is minimised or in the preview.
    m_canvas->setPageTwips(m_session.paper.pageTwips(), m_session.twipsPerPixelX, m_session.twipsPerPixelY);
    if (isMinimized() || m_session.previewActive) {
        if (m_session.previewActive)
            placePreviewWidgets();
        return;
    }
    // The qualifier is needed, because inside the class the member of the same name hides the free
    // function that computes the layout.
    const EditLayout layout = app::FormResize(layoutInput());
    // The computed layout is dropped here and m_layout keeps the last one applied. The clip is
    // still renewed, since it depends on the body's size and not on the layout.
    if (!layout.moved) {
        clipPageFrame();
        return;
    }
    m_layout = layout;
    m_frame->setGeometry(toPixels(layout.frame));
    clipPageFrame();
    m_grayBottom->setGeometry(toPixels(layout.grayBottom));
    m_grayBottom->lower();
    applyScrollBar(m_hscroll, layout.hscroll);
    applyScrollBar(m_vscroll, layout.vscroll);
    m_corner->setVisible(layout.cornerVisible);
    if (layout.cornerVisible) {
        m_corner->setGeometry(toPixels(layout.corner));
        m_corner->raise();
    }
    // A horizontal bar that disappears must not leave the page shifted sideways with no means of
    // bringing it back.
    if (!layout.hscroll.visible || layout.zeroBothScrollValues || layout.zeroHScrollValue)
        m_hscroll->setValue(0);
    if (layout.zeroBothScrollValues)
        m_vscroll->setValue(0);
    m_decorations->setGeometryTwips(layout, m_session.paper, m_session.twipsPerPixelX, m_session.twipsPerPixelY);
    // Called directly because a setValue that changes nothing sends no signal, while the frame
    // line still needs the new size from m_layout.
    applyScrollValues();
    // Last, because the scroll bars and the corner raised themselves above.
    raiseFixedParts();
}

void MainWindow::applyScrollValues()
{
    // isVisible is also false while the window itself is not shown, so the layout made in the
    // constructor takes the horizontal offset as 0.
    const int h = m_hscroll->isVisible() ? m_hscroll->value() : 0;
    const int v = m_vscroll->value();
    const QPoint canvas = canvasTopLeft(h, v, m_session.twipsPerPixelX, m_session.twipsPerPixelY);
    m_canvas->move(px(canvas.x()), py(canvas.y()));
    const QPoint line = frameLineTopLeft(v, m_session.twipsPerPixelX);
    m_frame->setFrameLine(QRect(QPoint(px(line.x()), py(line.y())),
                                QSize(px(m_layout.frameLineSize.width()), py(m_layout.frameLineSize.height()))));
}

void MainWindow::wheelTurned(int delta)
{
    // Only the sign of the delta counts: 120 and 240 both move the page 150 twips up.
    const int step = delta > 0 ? -kWheelStep : kWheelStep;
    // Near an end the step is cut short: from 100, a turn upwards would give -50 and stops at the
    // minimum 0.
    m_vscroll->setValue(std::clamp(m_vscroll->value() + step, m_vscroll->minimum(), m_vscroll->maximum()));
}

// Reads the form image from its file again on each call and fits it to the present paper,
// magnification, shift and pixel ratio. Without a form image it does nothing at all, not even a
// redraw, so callers such as followPixelRatio redraw the page themselves in that case.
void MainWindow::ApplyPageSetup()
{
    if (!m_session.formImage.present)
        return;
    const std::optional<image::LoadedImage> loaded = image::loadImage(m_session.formImage.path);
    // The old background goes first, so a file that cannot be read leaves the page without a form
    // image instead of with an outdated one.
    m_session.scene.setBackground(QImage());
    FormPlacementInput in;
    in.paper = m_session.paper;
    in.magnification = m_session.formImage.magnification;
    in.shiftXmm = m_session.formImage.shiftXmm;
    in.shiftYmm = m_session.formImage.shiftYmm;
    in.tppX = m_session.twipsPerPixelX;
    in.tppY = m_session.twipsPerPixelY;
    in.pixelRatio = m_session.scene.pixelRatio();
    FormResize(); // sizes the canvas for the paper's orientation
    // The device page size is read only now, after the layout above has run.
    if (loaded)
        m_session.scene.setBackground(composeFormBackground(loaded->image, in, m_session.scene.devicePageSize()));
    m_canvas->update();
    m_session.redrawPage();
}

// Called through the printerArrived hook once the session already holds the new paper; the
// argument is the paper before it, used only to decide how much must be drawn again.
void MainWindow::showArrivedPrinter(const PaperGeometry& before)
{
    m_decorations->setPaperMeasured(true);
    FormResize(); // the masks and lines of the measured paper, the page turned with it
    // With a form image, any difference in the paper places it anew. Without one, a redraw is
    // needed only when the page size itself changed.
    if (m_session.paper != before) {
        // As after 印刷用紙の設定: the form image placed anew on the paper, the page redrawn.
        if (m_session.formImage.present)
            ApplyPageSetup();
        else if (m_session.paper.pageTwips() != before.pageTwips())
            m_session.redrawPage();
    }
    m_copierPanel->ShowSP();
    m_copierPanel->takePrinterCopies();
    m_canvas->update();
    refreshStatus();
    // Sent last, so a listener finds the layout, copier panel and status already up to date.
    emit printerShown();
}

PreviewEnvironment MainWindow::previewEnvironment() const
{
    PreviewEnvironment env;
    env.innerWidth = m_body->width() * m_session.twipsPerPixelX;
    env.innerHeight = m_body->height() * m_session.twipsPerPixelY;
    env.paperWidth = m_session.paper.paperWidth;
    env.paperHeight = m_session.paper.paperHeight;
    // The lower bounds keep a zero or negative maximum, as with a page that fits the window, from
    // reaching the preview's calculation.
    env.editHMax = std::max(40, m_layout.hscroll.maximum);
    env.editVMax = std::max(1, m_layout.vscroll.maximum);
    return env;
}

// The paper as it prints, drawn at the preview's size in the screen's own pixels: the form image,
// the figures with their pictures from all their pixels, and the texts in the printer's fonts,
// without any printer's calibration.
QImage MainWindow::pageImage(QSize devicePixels) const
{
    const QSize paper(m_session.paper.paperWidth, m_session.paper.paperHeight);
    // Collected from the session at each call, so the preview shows the document as it is now;
    // only the decoded form image is reused, from showPreview until leavePreview.
    const print::PrintJobInput in = document::printJobInput(m_session);
    if (!m_previewForm)
        return print::renderPaperImage(in, paper, devicePixels);
    return print::renderPaperImage(in, *m_previewForm, paper, devicePixels);
}

// Renders the page at the present zoom and places box, bars and corner around it. Runs on opening,
// after each zoom click and on a resize, always from the state already held in m_preview, so that
// state must be updated first.
void MainWindow::placePreviewWidgets()
{
    const QRect box = toPixels(m_preview.box());
    const QSize drawn(px(m_preview.drawnSize().width()), py(m_preview.drawnSize().height()));
    const double ratio = devicePixelRatioF();
    // The picture is made in device pixels and tagged with the ratio, so painting still uses
    // logical coordinates. A box of 400 x 300 at ratio 2 gets 800 x 600 real pixels.
    QPixmap picture(platform::devicePixels(box.size(), ratio));
    picture.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and the page may cover less than the box or come back
    // empty.
    picture.fill(kWindowGrey);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage page = pageImage(platform::devicePixels(drawn, ratio));
        if (!page.isNull())
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(drawn)), page);
    }
    m_previewBox->setPixmap(picture);
    m_previewBox->setGeometry(box);
    m_previewBox->show();
    const auto place = [this](QScrollBar* bar, const ScrollBarLayout& layout, int value) {
        bar->setVisible(layout.visible);
        if (!layout.visible)
            return;
        // Setting range and value would otherwise fire valueChanged, and its handlers would write
        // half-finished values back into the preview and move the box.
        QSignalBlocker block(bar);
        bar->setGeometry(toPixels(layout.rect));
        bar->setRange(kPreviewScrollMinimum, std::max(kPreviewScrollMinimum, layout.maximum));
        bar->setPageStep(layout.largeChange);
        bar->setSingleStep(layout.smallChange);
        bar->setValue(value);
        bar->raise();
    };
    place(m_hscroll2, m_preview.hscroll(), m_preview.hValue());
    place(m_vscroll2, m_preview.vscroll(), m_preview.vValue());
    m_corner->setVisible(m_preview.cornerVisible());
    if (m_preview.cornerVisible()) {
        // QRect::right() is left + width - 1, so one is added to start just past the bar: left 0
        // and width 3000 give right 2999 and a corner at 3000. bottom() works the same way.
        m_corner->setGeometry(px(m_preview.hscroll().rect.right() + 1), py(m_preview.vscroll().rect.bottom() + 1),
                              px(255), py(255));
        m_corner->raise();
    }
    syncCommandStates();
}

// Swaps the editing widgets and menus with the preview's menu entries. The horizontal bar returns
// only if the last applied layout had it.
void MainWindow::setEditingViewVisible(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(m_tools.toolbar1), static_cast<QWidget*>(m_tools.toolbar2),
                       static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_frame), m_grayBottom, static_cast<QWidget*>(m_copierPanel),
                       static_cast<QWidget*>(m_vscroll)})
        w->setVisible(visible);
    m_hscroll->setVisible(visible && m_layout.hscroll.visible);
    for (QMenu* menu : m_editingMenus)
        menu->menuAction()->setVisible(visible);
    for (QAction* a : m_previewMenus)
        a->setVisible(!visible);
}

void MainWindow::showPreview()
{
    // Set before the widgets and menus are swapped, so that a resize caused by the swap already
    // takes the preview branch of FormResize.
    m_session.previewActive = true;
    m_session.previewZoomStep = 1;
    m_preview.setActive(true);
    setEditingViewVisible(false);
    setBackground(m_body, kPreviewGrey);
    m_corner->hide();
    m_actions.value(QStringLiteral("mnuZoomOut"))->setEnabled(false);
    // The page is drawn again at every size and zoom; its form image is decoded once for them all.
    m_previewForm = print::readPrintedForm(document::printJobInput(m_session));
    // The fit has to come first, as placePreviewWidgets only reads the sizes and bars it works
    // out.
    m_preview.FitPreview(previewEnvironment());
    placePreviewWidgets();
}

void MainWindow::leavePreview()
{
    // Cleared first, because FormResize below would otherwise place the preview again and return.
    m_session.previewActive = false;
    m_session.previewZoomStep = 1;
    m_preview.leave();
    QApplication::restoreOverrideCursor();
    // Frees the decoded form image; the next preview reads it again and so picks up a changed one.
    m_previewForm.reset();
    m_previewBox->clear();
    m_previewBox->hide();
    m_hscroll2->hide();
    m_vscroll2->hide();
    m_corner->hide();
    setBackground(m_body, kWindowGrey);
    // The widgets must be visible again before the layout, since applyScrollValues counts a hidden
    // horizontal bar as 0.
    setEditingViewVisible(true);
    FormResize();
    m_session.redrawPage();
    activateWindow();
    syncCommandStates();
}

void MainWindow::applyStoredPlacement()
{
    const document::StartupOptions& o = m_session.options;
    const int tx = m_session.twipsPerPixelX;
    const int ty = m_session.twipsPerPixelY;
    // Used when no screen is reported: 1920 x 1080 pixels, which is 28800 x 16200 twips at 15
    // twips per pixel.
    QSize screenTwips(1920 * tx, 1080 * ty);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenTwips = QSize(screen->geometry().width() * tx, screen->geometry().height() * ty);
    const QRect twips = document::placeWindow(o, screenTwips);
    resize(px(twips.width()), py(twips.height()));
    platform::placeWindow(*this, QPoint(px(twips.left()), py(twips.top())));
    // The state comes after size and position, so the stored rectangle is what the window returns
    // to when restored. Adding the flag keeps any other state bits.
    if (o.formState == document::WindowState::Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (o.formState == document::WindowState::Minimised)
        setWindowState(windowState() | Qt::WindowMinimized);
}

WindowSnapshot MainWindow::snapshot() const
{
    WindowSnapshot s;
    // Tested first, because a window minimised from the maximised state can carry both flags, and
    // minimised is then the one stored.
    if (isMinimized())
        s.state = document::WindowState::Minimised;
    else if (isMaximized())
        s.state = document::WindowState::Maximised;
    const QRect g = frameGeometry();
    s.normalTwips = QRect(g.x() * m_session.twipsPerPixelX, g.y() * m_session.twipsPerPixelY,
                          g.width() * m_session.twipsPerPixelX, g.height() * m_session.twipsPerPixelY);
    return s;
}

void MainWindow::recordFrameWidth()
{
    m_session.frameWidthTwips =
        platform::roundHalfEven((frameGeometry().width() - width()) * m_session.twipsPerPixelX / 2.0);
}

// Ends in one of three ways: accepted without questions at the end of a session, refused by the
// user, or accepted after the questions. If the session is ending but the recovery folder is
// behind the document, the questions are asked after all.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // A scan still reading is stopped and waited for before anything is stored or removed.
    if (m_scanRunner && m_scanRunner->isRunning())
        m_scanRunner->cancelAndWait();
    // The session ends and the recovery folder holds the work as it is: nobody is asked.
    if (m_sessionEnding && (!m_session.recovery || m_session.recovery->upToDate())) {
        endSessionWithoutQuestions();
        event->accept();
        return;
    }
    // A refusal leaves the recovery data and the loaded session untouched, so work goes on as
    // before.
    if (closeDown(m_session, snapshot()) == CloseOutcome::Refuse) {
        event->ignore();
        return;
    }
    // Closed with every question answered: what was not saved was let go on purpose.
    if (m_session.recovery)
        m_session.recovery->discard();
    unloadSession(m_session);
    // From here on endSessionWithoutQuestions does nothing, so it cannot write work the user has
    // just let go back into the recovery folder.
    m_closedCleanly = true;
    event->accept();
}

// Only saves and sets the flag; the window stays usable. The result of the save is not kept,
// because closeEvent asks the recovery itself whether it is still up to date, which also covers
// changes made in between.
void MainWindow::prepareForSessionEnd()
{
    m_sessionEnding = true;
    app::prepareForSessionEnd(m_session, snapshot());
}

void MainWindow::endSessionWithoutQuestions()
{
    if (m_sessionEnded || m_closedCleanly)
        return;
    // Set before the work starts, so a second call made meanwhile returns at the check above.
    m_sessionEnded = true;
    // closeEvent has already waited for the scan, but a caller that comes here directly has not.
    if (m_scanRunner && m_scanRunner->isRunning())
        m_scanRunner->cancelAndWait();
    endSession(m_session, snapshot());
}

bool MainWindow::event(QEvent* event)
{
    // The base class goes first: it does the painting for an update request, so firstPainted is
    // sent after the first paint and not before it.
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::UpdateRequest:
        if (!m_painted) {
            m_painted = true;
            emit firstPainted();
        }
        break;
    case QEvent::WindowStateChange:
        // Minimising returns early in FormResize; restoring or maximising lays the view out for
        // the new state.
        FormResize();
        break;
    case QEvent::Show:
    case QEvent::ScreenChangeInternal: // moved to a screen of another device pixel ratio
        followPixelRatio();
        break;
    default:
        break;
    }
    return handled;
}

// Returning true swallows the event, false lets it go on to its widget. Only wheel turns, usable
// drags and drops, key presses the controller takes and preview clicks are swallowed.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt tells no cancelled logout (nor a save of the session that ends nothing): the user's own
    // key or click says the session goes on, and a close after it is theirs and asks as usual.
    if (m_sessionEnding && isUserInput(event->type()))
        m_sessionEnding = false;
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Wheel turns over any widget of this window scroll the page, while those in dialogs and
        // help windows stay with their own widgets.
        if (widget && widget->window() == this) {
            wheelTurned(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        }
    }
    // The body is watched, not the window, because its size is what the layout is computed from.
    // The event still goes on to the body.
    if (watched == m_body && event->type() == QEvent::Resize)
        FormResize();
    if (watched == m_canvas && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        // The cast holds for both types, since Qt's drag enter event derives from the drop event.
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = drop->mimeData() ? droppedLocalPaths(*drop->mimeData()) : QStringList();
        if (paths.isEmpty())
            return false;
        // The drag enter must be accepted too, or Qt never delivers the drop. A drag without local
        // files was passed on above.
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop) {
            DropFiles(m_session, paths);
            refreshStatus();
        }
        return true;
    }
    // The bare window gives the standard arrow back.
    if (watched == m_body && event->type() == QEvent::MouseMove)
        setCursor(Qt::ArrowCursor);
    // Key preview: the window sees every key before its controls: Ctrl and the arrows nudge a
    // selection, and in move mode Ctrl shows the copy pointer until the key is let go.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The preview has no selection to nudge, so keys go past the controller there.
        if (widget && widget->window() == this && !m_session.previewActive) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::KeyRelease) {
                // A release is reported but never swallowed, so the focused control still sees it.
                m_controller->keyReleased();
            } else if (m_controller->keyPressed(key->key(), key->modifiers())) {
                return true;
            }
        }
    }
    if (watched == m_previewBox && m_session.previewActive) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The position is relative to the preview box and is turned into twips for the
            // preview: (20, 10) at 15 twips per pixel becomes (300, 150).
            const QPoint twips(p.x() * m_session.twipsPerPixelX, p.y() * m_session.twipsPerPixelY);
            if (m_preview.magnifierAt(twips))
                m_previewBox->setCursor(magnifierCursor());
            else
                m_previewBox->setCursor(Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonPress) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_preview.click(QPoint(p.x() * m_session.twipsPerPixelX, p.y() * m_session.twipsPerPixelY),
                            previewEnvironment());
            // The session keeps its own copy of the zoom step, which has to follow every click.
            m_session.previewZoomStep = m_preview.zoomStep();
            placePreviewWidgets();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tw::app
