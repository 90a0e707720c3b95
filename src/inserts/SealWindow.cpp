/*
 * Shows the seal window and passes what the user does to a SealPreparation, which holds the list,
 * selection, preview and outcome. Handlers call the state first and then sync, which copies the
 * state back into the widgets; the widgets decide nothing themselves. List clicks need extra care,
 * because a press and a row change can both report the same click. RunSealWindow opens the state,
 * builds the window on it and repeats the modal run for as long as the window was left for a scan.
 */
#include "inserts/SealWindow.h"

#include "document/Session.h"
#include "platform/Prompts.h"
#include "platform/ScreenUnits.h"
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace tw::inserts {

namespace {

// The window's measures in twips.
constexpr int kMargin = 120;
constexpr int kLabelHeight = 255;
constexpr int kTop = kMargin + kLabelHeight;
constexpr int kListWidth = 3615;
constexpr int kListHeight = 3525;
constexpr int kPreviewLeft = kMargin + kListWidth + 120;
constexpr int kButtonLeft = kPreviewLeft + SealPreviewTwips + 120;
constexpr int kButtonWidth = 1800;
constexpr int kButtonHeight = 405;
constexpr int kButtonStep = 480;
// 120 + 3615 + 120 puts the preview at 3855, the buttons follow at 6210, and the window is 8130
// twips wide, or 542 pixels at 15 twips per pixel.
constexpr int kWindowWidth = kButtonLeft + kButtonWidth + kMargin;
constexpr int kButtonCount = 8; // in rows of kButtonStep, the one after 保存 left empty
// The list or the column of buttons, whichever reaches lower, then the margin.
constexpr int kWindowHeight =
    std::max(kTop + kListHeight, kTop + (kButtonCount - 1) * kButtonStep + kButtonHeight) + kMargin;

const QString kCaption = QStringLiteral("電子印鑑の準備");

} // namespace

// ---- the preview ----------------------------------------------------------------------------

SealPreviewBox::SealPreviewBox(int twipsPerPixelX, int twipsPerPixelY, QWidget* parent)
    : QWidget(parent), m_tppX(twipsPerPixelX > 0 ? twipsPerPixelX : 15), m_tppY(twipsPerPixelY > 0 ? twipsPerPixelY : 15)
{
    // paintEvent fills the whole box, so Qt need not erase the background first, which avoids
    // flicker while dragging.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SealPreviewBox::setImage(const QImage& image)
{
    m_image = image;
    update();
}

// White goes down first, so an empty image still leaves a clean box. The frame comes last, over
// the picture, and is drawn one pixel smaller because drawRect's outline reaches one pixel beyond
// the given width and height.
void SealPreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, m_image);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Fractions of a pixel are dropped before scaling, so at 15 twips per pixel the result moves in
// steps of 15: 74.6 gives 1110. A drag that leaves the box can give values below 0 or beyond its
// size.
QPoint SealPreviewBox::twips(const QPointF& local) const
{
    return {int(local.x()) * m_tppX, int(local.y()) * m_tppY};
}

void SealPreviewBox::mousePressEvent(QMouseEvent* event)
{
    if (pressed)
        pressed(twips(event->position()), event->button());
}

void SealPreviewBox::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no single button that caused it, so the set of held buttons is passed on,
    // unlike for press and release.
    if (moved)
        moved(twips(event->position()), event->buttons());
}

void SealPreviewBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (released)
        released(twips(event->position()), event->button());
}

// ---- the window -----------------------------------------------------------------------------

SealWindow::SealWindow(SealPreparation& state, int twipsPerPixelX, int twipsPerPixelY, QWidget* parent)
    : QDialog(parent), m_state(state), m_tppX(twipsPerPixelX > 0 ? twipsPerPixelX : 15),
      m_tppY(twipsPerPixelY > 0 ? twipsPerPixelY : 15)
{
    setObjectName(QStringLiteral("frmStamp"));
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The controls must exist before sync, which writes to them.
    buildControls();
    setFixedSize(pixels(0, 0, kWindowWidth, kWindowHeight).size());
    sync();
}

QRect SealWindow::pixels(int left, int top, int width, int height) const
{
    return platform::pixelsFromTwips(QRect(left, top, width, height), m_tppX, m_tppY);
}

// The window owns the button as its parent. Auto-default is switched off because a QDialog would
// otherwise let Enter trigger a button that the user did not pick.
QPushButton* SealWindow::addButton(const char* name, const QString& caption, int top)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    button->setGeometry(pixels(kButtonLeft, top, kButtonWidth, kButtonHeight));
    return button;
}

// Creates the controls, which the window owns as their parent, and then connects them. Button rows
// are multiples of kButtonStep below kTop; row 3 is skipped, which sets 保存 apart from 選択実行.
void SealWindow::buildControls()
{
    m_browse = addButton("cmdBrowse", QStringLiteral("印鑑ファイル参照"), kTop);
    m_scan = addButton("cmdScan", QStringLiteral("電子印鑑作成"), kTop + kButtonStep);
    m_save = addButton("cmdSave", QStringLiteral("保存"), kTop + 2 * kButtonStep);
    m_choose = addButton("cmdSelect", QStringLiteral("選択実行"), kTop + 4 * kButtonStep);
    m_delete = addButton("cmdDelete", QStringLiteral("リストから削除"), kTop + 5 * kButtonStep);
    m_cancel = addButton("cmdCancel", QStringLiteral("ｷｬﾝｾル"), kTop + 6 * kButtonStep);
    m_help = addButton("cmdHelp", QStringLiteral("ヘルプ"), kTop + 7 * kButtonStep);

    const QString listCaption = QStringLiteral("　　　　　登録された電子印鑑");
    m_listLabel = new QLabel(listCaption, this);
    m_listLabel->setObjectName(QStringLiteral("lblList"));
    m_listLabel->setAccessibleName(listCaption.trimmed());
    m_listLabel->setGeometry(pixels(kMargin, kMargin, kListWidth, kLabelHeight));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("登録された電子印鑑"));
    m_list->setToolTip(QStringLiteral("登録された電子印鑑"));
    m_list->setGeometry(pixels(kMargin, kTop, kListWidth, kListHeight));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideNone);
    // Mouse presses in an item view arrive at its viewport, so a filter on the list itself would
    // miss them.
    m_list->viewport()->installEventFilter(this);
    m_listLabel->setBuddy(m_list);

    const QString previewCaption = QStringLiteral("プレビュー");
    m_previewLabel = new QLabel(previewCaption, this);
    m_previewLabel->setObjectName(QStringLiteral("lblPreview"));
    m_previewLabel->setAccessibleName(previewCaption);
    m_previewLabel->setGeometry(pixels(kPreviewLeft, kMargin, SealPreviewTwips, kLabelHeight));
    m_preview = new SealPreviewBox(m_tppX, m_tppY, this);
    m_preview->setObjectName(QStringLiteral("Picture1"));
    m_preview->setAccessibleName(previewCaption);
    m_preview->setToolTip(previewCaption);
    // The position is converted from twips, but the size comes from the state, so that the box and
    // the preview image drawn into it agree.
    m_preview->setGeometry(QRect(pixels(kPreviewLeft, kTop, 0, 0).topLeft(), m_state.previewPixels()));

    const QString loadingCaption = QStringLiteral("読み込み中．．．");
    // Created after the preview, so it lies above it where the two overlap.
    m_loading = new QLabel(loadingCaption, this);
    m_loading->setObjectName(QStringLiteral("lblLoading"));
    m_loading->setAccessibleName(loadingCaption);
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setGeometry(pixels(kPreviewLeft, kTop + SealPreviewCentreTwips - kLabelHeight / 2, SealPreviewTwips,
                                  kLabelHeight));
    m_loading->hide();

    connect(m_browse, &QPushButton::clicked, this, [this] {
        m_state.browse();
        sync();
    });
    connect(m_scan, &QPushButton::clicked, this, [this] {
        // The window hides while the scan runs; RunSealWindow brings it back.
        if (m_state.requestScan())
            hide();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_state.save();
        sync();
    });
    // accept ends the modal run only when a seal was handed over; otherwise the window stays open
    // and shows whatever the state now holds.
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (m_state.choose())
            accept();
        else
            sync();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_state.deleteEntry();
        sync();
    });
    // Rejecting only ends the modal run. RunSealWindow then calls the state's cancel, so this
    // button, Escape and the close box share one path.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (m_state.services().showHelp)
            m_state.services().showHelp(SealHelpContext, this);
    });
    // For a press on another row the view changes the current row first and emits pressed
    // afterwards, so rowChanged handles the click and rowPressed sees it as done.
    connect(m_list, &QListWidget::currentRowChanged, this, &SealWindow::rowChanged);
    connect(m_list, &QListWidget::pressed, this, [this](const QModelIndex& index) { rowPressed(index.row()); });

    m_preview->pressed = [this](QPoint t, Qt::MouseButton b) {
        m_state.previewPressed(t, b);
        sync();
    };
    m_preview->moved = [this](QPoint t, Qt::MouseButtons b) {
        m_state.previewMoved(t, b);
        // Only the picture is refreshed, since a full sync on every mouse move would go through
        // the whole list each time.
        m_preview->setImage(m_state.preview());
    };
    m_preview->released = [this](QPoint t, Qt::MouseButton b) {
        m_state.previewReleased(t, b);
        sync();
    };
}

// Refills the list only when its texts differ from the state's entries, then sets the scroll range
// and the current row. Call it with the list's signals blocked, as sync does, because clearing and
// selecting would otherwise come back as user clicks.
void SealWindow::syncList()
{
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown.append(m_list->item(i)->text());
    if (shown != m_state.entries()) {
        m_list->clear();
        m_list->addItems(m_state.entries());
    }
    const int range = m_state.listScrollRange();
    // A range of 0 means no sideways scrolling: the bar is off and the items get an invalid size
    // hint, which returns them to the view's own sizing.
    m_list->setHorizontalScrollBarPolicy(range > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(m_list->font());
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        // Wide enough for the text, however wide its characters are drawn.
        const int width = range > 0 ? std::max(range, metrics.horizontalAdvance(item->text()) + 8) : -1;
        item->setSizeHint(range > 0 ? QSize(width, metrics.height() + 2) : QSize());
    }
    if (m_list->currentRow() != m_state.selectedIndex()) {
        if (m_state.selectedIndex() < 0) {
            // Without a current row the highlight has to be removed too, so that the list does not
            // show a selection the state lacks.
            m_list->setCurrentRow(-1);
            m_list->clearSelection();
        } else {
            m_list->setCurrentRow(m_state.selectedIndex());
        }
    }
}

// Brings each changeable widget in line with the state; call it after any call that may have
// changed the state. m_syncing and the blocker both keep syncList's row changes from reaching
// clickEntry, which would load a seal nobody clicked.
void SealWindow::sync()
{
    m_syncing = true;
    {
        const QSignalBlocker blocker(m_list);
        syncList();
    }
    m_syncing = false;
    m_scan->setEnabled(m_state.scanAvailable());
    m_save->setEnabled(m_state.saveEnabled());
    m_preview->setImage(m_state.preview());
    m_loading->setVisible(m_state.loadingShown());
    const int cursor = m_state.previewCursor();
    // Cursor 0, or a service without pointer images, falls back to the ordinary pointer.
    if (cursor != 0 && m_state.services().toolCursor)
        m_preview->setCursor(m_state.services().toolCursor(cursor));
    else
        m_preview->unsetCursor();
}

// Handles a row change by mouse or keyboard. A negative row means there is no current entry, so
// there is nothing to load.
void SealWindow::rowChanged(int row)
{
    if (m_syncing || row < 0)
        return;
    m_state.clickEntry(row);
    // Tells rowPressed, which follows within the same mouse press, not to click the entry a second
    // time. A keyboard move leaves the flag alone.
    if (m_inPress)
        m_pressHandled = true;
    sync();
}

void SealWindow::rowPressed(int row)
{
    // A press on the entry already current changes no row: it counts as a click on it.
    if (!m_pressHandled && row >= 0) {
        m_state.clickEntry(row);
        sync();
    }
    // Both flags last for one press; eventFilter also sets them afresh at the start of the next.
    m_inPress = false;
    m_pressHandled = false;
}

// Runs before the list handles the press, so pressEntry comes ahead of the clickEntry call from
// rowChanged or rowPressed. The event is passed on, because the list must still move its current
// row.
bool SealWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const int row = m_list->indexAt(press->position().toPoint()).row();
        m_inPress = true;
        m_pressHandled = false;
        // Below the last entry indexAt finds nothing and the row is −1, so the state is not told.
        if (row >= 0) {
            m_state.pressEntry(row);
            sync();
            // The label shows before the seal loads.
            m_loading->repaint();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the modal run --------------------------------------------------------------------------

namespace {

// A remembered position wins. Otherwise the window is centred on the owner's screen, or on the
// primary screen without an owner, within the area left free by taskbars.
void place(SealWindow& window, const SealWindowPlacement& placement, QWidget* owner)
{
    if (placement.topLeft) {
        platform::placeWindow(window, *placement.topLeft);
        return;
    }
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        platform::placeWindowCentred(window, screen->availableGeometry());
}

} // namespace

// Returns once the window has been left for good. placement is read for the first position and
// updated after each modal run, so a caller that keeps it can reopen the window in the same place.
void RunSealWindow(document::Session& session, const SealWindowServices& services, SealWindowPlacement& placement,
                   QWidget* owner)
{
    SealPreparation state(session, services);
    state.open();
    // The window keeps a reference to state, so it is declared after it and destroyed before it.
    SealWindow window(state, session.twipsPerPixelX, session.twipsPerPixelY, owner);
    place(window, placement, owner);
    bool scanned = false;
    while (true) {
        // Each pass starts here, so the result of a scan is in the widgets before the window is
        // seen again.
        window.sync();
        if (scanned) {
            // The notice comes over the window showing the scanned seal.
            window.setWindowModality(Qt::ApplicationModal);
            window.show();
            state.tellScanDone();
            scanned = false;
        }
        session.prompts().runModal(window);
        placement.topLeft = window.pos();
        if (state.end() != SealWindowEnd::ScanRequested)
            break;
        window.hide();
        // False when no seal came out of the scan; the window then returns without the notice.
        scanned = state.runScan();
        platform::placeWindow(window, *placement.topLeft);
    }
    if (window.isVisible())
        window.hide();
    // Covers each way out except a chosen seal; closed then follows in both cases.
    if (state.end() != SealWindowEnd::Chosen)
        state.cancel();
    state.closed();
}

} // namespace tw::inserts
