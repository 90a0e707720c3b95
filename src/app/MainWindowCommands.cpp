// The main window's menus and the wiring of its commands to the operations that carry them out.
#include "app/MainWindow.h"

#include "app/CanvasWindowHost.h"
#include "app/CommandTable.h"
#include "app/FormImageCommands.h"
#include "app/OptionCommands.h"
#include "app/OverlayCommands.h"
#include "app/PrintCommands.h"
#include "app/RecentFilesMenu.h"
#include "app/SavePdfCommand.h"
#include "canvas/RotationCommands.h"
#include "canvas/TextItems.h"
#include "canvas/ToolButtons.h"
#include "canvas/Undo.h"
#include "document/DocumentCommands.h"
#include "document/StepNames.h"
#include "document/Session.h"
#include "document/UndoRecords.h"
#include "formtools/FormToolCommands.h"
#include "inserts/HandwritingPad.h"
#include "inserts/PictureInsertion.h"
#include "platform/Millimetres.h"
#include "platform/dialogs/HelpWindows.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

namespace tw::app {

// Makes one menu entry and files it in m_actions under its id. The connect functions find the
// entry again by that id alone, so an id must be unique and the menus must be built before
// anything is connected.
QAction* MainWindow::addCommand(QMenu* menu, const QString& id, const QString& caption, const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(id);
    // An empty key sequence leaves the entry without a shortcut, so table entries need not all
    // carry one.
    a->setShortcut(key);
    a->setToolTip(spokenCaption(caption));
    a->setStatusTip(spokenCaption(caption));
    m_actions.insert(id, a);
    return a;
}

// A checkable addCommand whose id enters m_built already here. Qt flips the mark of such an entry
// itself at each click, before the slot runs, so the slots of these choices end with
// syncOptionChecks.
QAction* MainWindow::addChoice(QMenu* menu, const QString& id, const QString& caption)
{
    QAction* a = addCommand(menu, id, caption);
    a->setCheckable(true);
    m_built.insert(id);
    return a;
}

// The entries come from the table returned by fileMenuEntries. A new row there gives a new entry
// here, but its slot still has to be connected under the same id.
void MainWindow::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->setAccessibleName(QStringLiteral("ファイル"));
    // This loop must be done before RecentFilesMenu is made: the menu is handed the mnuExit
    // action, and the lookup finds that only once the table has been gone through.
    for (const MenuEntry& e : fileMenuEntries()) {
        addCommand(file, e.id, e.caption, e.shortcut);
        if (e.separatorAfter)
            file->addSeparator();
    }
    // The files used lately, before 終了; they are read anew as the menu opens.
    new RecentFilesMenu(*file, m_actions.value(QStringLiteral("mnuExit")), m_session, [this] {
        m_canvas->update();
        refreshStatus();
    });
    // Typing a field changes no command group, so the entry is brought up to date as the menu opens.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::syncMergePrintCommand);
    // The ordinary menus gather in m_editingMenus and the preview's entries in m_previewMenus,
    // which keeps the two sets of the menu bar apart. The popup menus belong to neither.
    m_editingMenus << file;
}

void MainWindow::buildEditMenu()
{
    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->setAccessibleName(QStringLiteral("編集"));
    addCommand(edit, QStringLiteral("mnuUndo"), QStringLiteral("元に戻す"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = addCommand(edit, QStringLiteral("mnuRedo"), QStringLiteral("やり直し"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // setShortcuts replaces what addCommand has set, so Ctrl+Y is listed again beside
    // Ctrl+Shift+Z. It stands first because Qt shows the first shortcut of the list in the menu.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_editingMenus << edit;
    // Captions and enabled states follow the history through this signal. Connecting does not run
    // the slot, so the entries keep their plain captions until syncEditCommands is first called.
    connect(&m_session.history, &document::UndoHistory::changed, this, &MainWindow::syncEditCommands);
}

// 元に戻す and やり直し name the step they act on and are off while there is none; the tool button
// says what its next press does.
void MainWindow::syncEditCommands()
{
    const document::UndoHistory& history = m_session.history;
    // With a step named 移動, 元に戻す becomes 元に戻す：移動. An empty step name gives the bare command, so no
    // colon is left hanging.
    const auto named = [](const QString& command, const QString& step) {
        return step.isEmpty() ? command : command + QStringLiteral("：") + step;
    };
    QAction* undo = m_actions.value(QStringLiteral("mnuUndo"));
    QAction* redo = m_actions.value(QStringLiteral("mnuRedo"));
    // Both entries go through the same steps, each with its own name and state. Tool tip and
    // status tip are rewritten too: addCommand set them explicitly, so they would not follow a new
    // text.
    for (auto [action, command, step, possible] :
         {std::tuple{undo, QStringLiteral("元に戻す"), history.undoName(), history.canUndo()},
          std::tuple{redo, QStringLiteral("やり直し"), history.redoName(), history.canRedo()}}) {
        action->setText(named(command, step));
        action->setToolTip(named(command, step));
        action->setStatusTip(named(command, step));
        // During the preview both stay off even when there are steps. The flag is read only when
        // this function runs, so a change of previewActive needs another call before it shows in
        // the menu.
        action->setEnabled(possible && !m_session.previewActive);
    }
    // One button serves both directions, and toggleRedoes tells which one is next. If it is true
    // and the redo step is 移動, the tip reads やり直し：移動（Ctrl+Y）. Without such a button this part is
    // skipped.
    if (QAction* button = m_tools.buttons.value(QStringLiteral("Return"))) {
        const bool redoes = history.toggleRedoes();
        button->setToolTip(redoes ? named(QStringLiteral("やり直し"), history.redoName()) + QStringLiteral("（Ctrl+Y）")
                                  : named(QStringLiteral("元に戻す"), history.undoName()) + QStringLiteral("（Ctrl+Z）"));
    }
}

// However deeply the submenus nest, their entries all land in the one flat m_actions, so the slots
// are connected without regard to the menu structure. Submenus themselves are not filed there.
void MainWindow::buildOptionsMenu()
{
    QMenu* options = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    options->setObjectName(QStringLiteral("mnuOption"));
    options->setAccessibleName(QStringLiteral("オプション"));
    // The two scanner entries get their slots in connectCopierAndScanner, the choices below in
    // connectCommands.
    addCommand(options, QStringLiteral("mnuScanner"), QStringLiteral("スキャナの選択...(&T)"));
    addCommand(options, QStringLiteral("mnuScannerSettings"), QStringLiteral("スキャナの設定...(&S)"));
    options->addSeparator();

    QMenu* entry = options->addMenu(QStringLiteral("文字入力ウィンドウ(&W)"));
    entry->setAccessibleName(QStringLiteral("文字入力ウィンドウ"));
    QMenu* size = entry->addMenu(QStringLiteral("サイズ(&S)"));
    size->setAccessibleName(QStringLiteral("サイズ"));
    // A size choice with a single entry: there is no opposite to click, unlike the pairs further
    // down, where each entry sets one of two values.
    addChoice(size, QStringLiteral("mnuDefaultSize"), QStringLiteral("デフォルトサイズ"));
    QMenu* place = entry->addMenu(QStringLiteral("表示位置(&P)"));
    place->setAccessibleName(QStringLiteral("表示位置"));
    addChoice(place, QStringLiteral("mnuUserPlace"), QStringLiteral("ユーザー設定"));
    addChoice(place, QStringLiteral("mnuInputPlace"), QStringLiteral("文字入力場所に合わせる"));
    QMenu* bar = entry->addMenu(QStringLiteral("メニューバー(&M)"));
    bar->setAccessibleName(QStringLiteral("メニューバー"));
    addChoice(bar, QStringLiteral("mnuBarShow"), QStringLiteral("表示"));
    addChoice(bar, QStringLiteral("mnuBarHide"), QStringLiteral("非表示"));

    QMenu* font = options->addMenu(QStringLiteral("標準フォント(&F)"));
    font->setAccessibleName(QStringLiteral("標準フォント"));
    addChoice(font, QStringLiteral("mnuFontDefault"), QStringLiteral("デフォルト"));
    addChoice(font, QStringLiteral("mnuFontUser"), QStringLiteral("ユーザ設定"));
    options->addSeparator();

    QMenu* lines = options->addMenu(QStringLiteral("印刷可能域ライン(&L)"));
    lines->setAccessibleName(QStringLiteral("印刷可能域ライン"));
    addChoice(lines, QStringLiteral("mnuLinesShow"), QStringLiteral("表示"));
    addChoice(lines, QStringLiteral("mnuLinesHide"), QStringLiteral("非表示"));
    // Only the top menu is listed; the submenus are reached through it and need no place of their
    // own.
    m_editingMenus << options;
}

void MainWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->setAccessibleName(QStringLiteral("ヘルプ"));
    addCommand(help, QStringLiteral("mnuHelpTopics"), QStringLiteral("トピックの検索(&C)"), QKeySequence(Qt::Key_F1));
    help->addSeparator();
    addCommand(help, QStringLiteral("mnuAbout"), QStringLiteral("バージョン情報(&A)"));
    m_editingMenus << help;
}

// These entries sit directly on the menu bar. addCommand needs a QMenu, so its work is repeated
// here in a shorter form, without shortcut or status tip. Filing them in m_actions lets
// connectCommands treat them like other entries.
void MainWindow::buildPreviewMenu()
{
    const QList<QPair<QString, QString>> entries{{QStringLiteral("mnuPreviewPrint"), QStringLiteral("印刷(&P)...")},
                                                 {QStringLiteral("mnuZoomIn"), QStringLiteral("拡大(&I)")},
                                                 {QStringLiteral("mnuZoomOut"), QStringLiteral("縮小(&O)")},
                                                 {QStringLiteral("mnuReturn"), QStringLiteral("戻る(&R)")}};
    for (const auto& [id, caption] : entries) {
        QAction* a = menuBar()->addAction(caption);
        a->setObjectName(id);
        a->setToolTip(spokenCaption(caption));
        // The window starts with the ordinary menus, so the preview's entries are hidden until
        // something shows them.
        a->setVisible(false);
        m_actions.insert(id, a);
        m_previewMenus << a;
    }
    // connectCommands enters these ids again; m_built is a set of ids, so the repetition changes
    // nothing.
    m_built << QStringLiteral("mnuZoomIn") << QStringLiteral("mnuZoomOut") << QStringLiteral("mnuReturn");
}

// These two menus open as popups and are not added to the menu bar. The window is their parent and
// deletes them with itself. The Picture button opens m_pictureMenu.
void MainWindow::buildPopupMenus()
{
    m_pictureMenu = new QMenu(QStringLiteral("画像選択"), this);
    m_pictureMenu->setObjectName(QStringLiteral("mnuPicture"));
    m_pictureMenu->setAccessibleName(QStringLiteral("画像選択"));
    addCommand(m_pictureMenu, QStringLiteral("mnuPictureFile"), QStringLiteral("画像ファイルから...."));
    addCommand(m_pictureMenu, QStringLiteral("mnuPictureClipboard"), QStringLiteral("クリップボードから..."));
    addCommand(m_pictureMenu, QStringLiteral("mnuPictureScanner"), QStringLiteral("スキャナから..."));

    m_textMenu = new QMenu(QStringLiteral("文字の修飾"), this);
    m_textMenu->setObjectName(QStringLiteral("mnuMozi"));
    m_textMenu->setAccessibleName(QStringLiteral("文字の修飾"));
    addCommand(m_textMenu, QStringLiteral("mnuFontChange"), QStringLiteral("フォントの変更"));
    QMenu* rotation = m_textMenu->addMenu(QStringLiteral("文字列の回転"));
    rotation->setAccessibleName(QStringLiteral("文字列の回転"));
    addCommand(rotation, QStringLiteral("mnuRotateNone"), QStringLiteral("回転なし"));
    addCommand(rotation, QStringLiteral("mnuRotateLeft"), QStringLiteral("左９０度回転"));
    addCommand(rotation, QStringLiteral("mnuRotate180"), QStringLiteral("１８０度回転"));
    addCommand(rotation, QStringLiteral("mnuRotateRight"), QStringLiteral("右９０度回転"));
    addCommand(rotation, QStringLiteral("mnuRotateCustom"), QStringLiteral("カスタム回転"));
    // The check mark only displays the state. The slot in connectTextMenu takes the present
    // direction from the text item, not from this mark.
    addCommand(m_textMenu, QStringLiteral("mnuTextVertical"), QStringLiteral("縦書き(&V)"))->setCheckable(true);
    addCommand(m_textMenu, QStringLiteral("mnuTextBoxes"), QStringLiteral("文字枠(&B)..."));
    addCommand(m_textMenu, QStringLiteral("mnuTextMenuCancel"), QStringLiteral("キャンセル"));
    m_built.insert(QStringLiteral("mnuTextMenuCancel")); // closes the menu and does nothing else
}

// Connects menu entries and tool buttons to their operations. All menus and tool buttons must
// exist by now, and it may run only once: lambda connections are not merged, so a second run would
// carry out each command twice. The helper lambdas here are gone when the function returns, hence
// the slots capture them by value.
void MainWindow::connectCommands()
{
    // Menu entries are looked up first, tool buttons second. The slot is connected as it is, so
    // each one must ask for its own repaint and status refresh, unlike in connectToolCommands.
    auto on = [this](const QString& id, auto&& slot) {
        m_built.insert(id);
        QAction* a = m_actions.value(id);
        if (!a)
            a = m_tools.buttons.value(id);
        connect(a, &QAction::triggered, this, slot);
    };
    auto newDocument = [this] {
        // Takes one override cursor off Qt's stack before the new document starts; with none set
        // the call does nothing.
        QApplication::restoreOverrideCursor();
        NewDocument(m_session);
        m_canvas->update();
        refreshStatus();
    };
    // Menu entry and tool button share one slot, so the two ways to a command cannot drift apart.
    // The same pairing recurs below.
    on(document::CommandId::MenuNew, newDocument);
    on(document::CommandId::ButtonNew, newDocument);
    auto erase = [this] {
        EraseOverlayData(m_session);
        m_canvas->update();
        refreshStatus();
    };
    on(document::CommandId::MenuEraseOverlay, erase);
    on(document::CommandId::ButtonEraseOverlay, erase);
    // close() sends a close event, so leaving by the menu takes the same way as the window's own
    // close button, and the event's handler can still refuse it.
    on(QStringLiteral("mnuExit"), [this] { close(); });
    on(QStringLiteral("Text"), [this] { CommandChr(m_session); });
    // Turns a plain function on the session into a slot that also repaints the page and refreshes
    // the status. Another command of this form needs only a further line below.
    const auto formCommand = [this](void (*command)(document::Session&)) {
        return [this, command] {
            command(m_session);
            m_canvas->update();
            refreshStatus();
        };
    };
    on(QStringLiteral("mnuOpenFormImage"), formCommand(&OpenFormImage));
    on(QStringLiteral("Open_F"), formCommand(&OpenFormImage));
    on(document::CommandId::MenuSaveFormImage, formCommand(&SaveFormImage));
    on(document::CommandId::ButtonSaveFormImage, formCommand(&SaveFormImage));
    on(document::CommandId::MenuClearFormImage, formCommand(&ClearFormImage));
    on(document::CommandId::ButtonClearFormImage, formCommand(&ClearFormImage));
    // The form image tools: 原稿の濃淡・傾きの補正 (menu and FormAjust) and 原稿の縮拡・移動.
    const auto formTools = [this] {
        // Built anew at each use, inside the slot, and handed over by value. The owner is the
        // parent for the tools' windows, and help requests come back to showHelp with the widget
        // that asked.
        formtools::FormToolsWindow window;
        window.owner = this;
        window.showHelp = [this](int context, QWidget* opener) { showHelp(context, opener); };
        return window;
    };
    // The origin is fixed when the slot is connected, so AdjustFormImage can tell a menu call from
    // a press of the tool button though both run the same code.
    const auto adjustCommand = [this, formTools](formtools::AdjustOrigin origin) {
        return [this, formTools, origin] {
            formtools::AdjustFormImage(m_session, formTools(), origin);
            m_canvas->update();
            refreshStatus();
        };
    };
    on(document::CommandId::MenuFormAdjust, adjustCommand(formtools::AdjustOrigin::Menu));
    on(document::CommandId::ButtonFormAdjust, adjustCommand(formtools::AdjustOrigin::ToolButton));
    on(document::CommandId::MenuFormScale, [this, formTools] {
        formtools::ScaleFormImage(m_session, formTools());
        m_canvas->update();
        refreshStatus();
    });
    auto openOverlay = [this] {
        OpenOverlay(m_session);
        refreshStatus();
    };
    on(QStringLiteral("mnuOpenOverlay"), openOverlay);
    on(QStringLiteral("Open_C"), openOverlay);
    auto saveOverlay = [this] {
        SaveOverlay(m_session);
        refreshStatus();
    };
    on(document::CommandId::MenuSaveOverlay, saveOverlay);
    on(document::CommandId::ButtonSaveOverlay, saveOverlay);
    on(QStringLiteral("mnuAbout"), [this] { showVersion(); });
    on(QStringLiteral("About"), [this] { showVersion(); });
    on(QStringLiteral("mnuHelpTopics"), [this] { showHelp(0); });
    // The button closes the palettes before help opens and asks for another context than the menu
    // entry, which leaves the palettes alone. The two therefore do not share a slot.
    on(QStringLiteral("Help"), [this] {
        ClosePalettes(m_session);
        showHelp(64);
    });

    // Each option slot changes the session first and sets the marks afterwards. The order matters:
    // Qt has already flipped the clicked entry, so a click on the value in force would otherwise
    // leave it unmarked.
    on(QStringLiteral("mnuDefaultSize"), [this] { chooseDefaultEntrySize(m_session); syncOptionChecks(); });
    on(QStringLiteral("mnuUserPlace"), [this] { setEntryAtInputPoint(m_session, false); syncOptionChecks(); });
    on(QStringLiteral("mnuInputPlace"), [this] { setEntryAtInputPoint(m_session, true); syncOptionChecks(); });
    on(QStringLiteral("mnuBarShow"), [this] { setEntryMenuBarShown(m_session, true); syncOptionChecks(); });
    on(QStringLiteral("mnuBarHide"), [this] { setEntryMenuBarShown(m_session, false); syncOptionChecks(); });
    on(QStringLiteral("mnuFontDefault"), [this] { chooseDefaultFont(m_session); syncOptionChecks(); });
    on(QStringLiteral("mnuFontUser"), [this] { chooseUserFont(m_session); syncOptionChecks(); });
    on(QStringLiteral("mnuLinesShow"), [this] { setPrintableLinesShown(m_session, true); syncOptionChecks(); });
    on(QStringLiteral("mnuLinesHide"), [this] { setPrintableLinesShown(m_session, false); syncOptionChecks(); });

    // The environment is asked for at each press, so the zoom works with the window as it is then.
    // The widgets are placed after the zoom, not before, so that they follow its result.
    on(QStringLiteral("mnuZoomIn"), [this] {
        m_preview.zoomIn(previewEnvironment());
        placePreviewWidgets();
    });
    on(QStringLiteral("mnuZoomOut"), [this] {
        m_preview.zoomOut(previewEnvironment());
        placePreviewWidgets();
    });
    on(QStringLiteral("mnuReturn"), [this] { leavePreview(); });

    // The view lives on the stack for the length of one command. A print command may use the
    // reference until it returns but must not keep it.
    const auto printCommand = [this](void (*command)(document::Session&, PrintWindow&)) {
        return [this, command] {
            MainWindowPrintView view(*this, m_session);
            command(m_session, view);
        };
    };
    on(QStringLiteral("mnuPageSetup"), printCommand(&PageSetupCommand));
    on(QStringLiteral("Limit"), printCommand(&PageSetupCommand));
    on(QStringLiteral("mnuPrint"), printCommand(&PrintCommand));
    on(QStringLiteral("mnuMergePrint"), printCommand(&MergePrintCommand));
    on(QStringLiteral("mnuSavePdf"), printCommand(&SavePdfCommand));
    on(QStringLiteral("mnuPreviewPrint"), printCommand(&PreviewPrintCommand));
    on(QStringLiteral("mnuPreview"), printCommand(&PreviewCommand));
    on(QStringLiteral("Preview"), printCommand(&PreviewCommand));
}

// Connects the drawing, picture and undo commands. Repaint and status refresh are added by the
// helper, so the slots below leave them out. It needs the menus and buttons to be built first.
void MainWindow::connectToolCommands()
{
    auto on = [this](const QString& key, auto&& slot) {
        m_built.insert(key);
        // Tool buttons take precedence here, the reverse of connectCommands; the order counts only
        // for a key that is both a button and a menu id.
        QAction* a = m_tools.buttons.contains(key) ? m_tools.buttons.value(key) : m_actions.value(key);
        connect(a, &QAction::triggered, this, [this, slot] {
            slot();
            m_canvas->update();
            refreshStatus();
        });
    };
    on(QStringLiteral("Figure"), [this] { canvas::figureButton(m_session, *m_canvasHost); });
    on(QStringLiteral("Idou"), [this] { canvas::idouButton(m_session, *m_canvasHost); });
    on(QStringLiteral("Erase"), [this] { canvas::correctionPenButton(m_session, *m_canvasHost); });
    on(QStringLiteral("Erease"), [this] { canvas::ereaseButton(m_session, *m_canvasHost); });
    on(QStringLiteral("Manual"), [this] { inserts::ManualButton(m_session, *m_canvasHost); });
    // popup() returns at once, so the repaint after this slot happens while the menu is still
    // open. The entry chosen then runs through its own slot.
    on(QStringLiteral("Picture"), [this] {
        inserts::pictureButton(m_session);
        m_pictureMenu->popup(QCursor::pos());
    });
    on(QStringLiteral("mnuPictureFile"), [this] { inserts::InsertPictureFromFile(m_session, *m_canvasHost); });
    on(QStringLiteral("mnuPictureClipboard"), [this] { inserts::InsertPictureFromClipboard(m_session, *m_canvasHost); });
    on(QStringLiteral("LeftAjust"), [this] { canvas::alignLeftButton(m_session); });
    on(QStringLiteral("TopAjust"), [this] { canvas::alignTopButton(m_session); });
    on(QStringLiteral("Return"), [this] { canvas::ToggleUndo(m_session, *m_canvasHost); });
    // Not in the middle of a drag: the step being dragged is not recorded yet.
    on(QStringLiteral("mnuUndo"), [this] {
        // The shortcut can arrive while a mouse button is held down. Such a press is dropped, not
        // kept for later, and the user has to repeat it after letting go.
        if (QApplication::mouseButtons() == Qt::NoButton)
            canvas::Undo(m_session, *m_canvasHost);
    });
    on(QStringLiteral("mnuRedo"), [this] {
        if (QApplication::mouseButtons() == Qt::NoButton)
            canvas::Redo(m_session, *m_canvasHost);
    });
    on(QStringLiteral("AllMove"), [this] {
        // The palette appears only when allMoveButton returns true; otherwise the press ends with
        // the usual repaint.
        if (canvas::allMoveButton(m_session))
            m_canvasHost->showMoveAllPalette();
    });
}

// The decoration menu 文字の修飾 acts on the item it was opened on; what it changes is kept for undo.
void MainWindow::connectTextMenu()
{
    // Common end of all rotations: no change means nothing to do, and only a different angle
    // becomes an undo step. An oldRotation of 0 and a newRotation of 90 are recorded; 90 and 90
    // set the unsaved flag and stop there.
    auto rotated = [this](const std::optional<canvas::RotationChange>& change) {
        if (!change)
            return;
        m_session.overlay.setDirty(true);
        if (change->oldRotation == change->newRotation)
            return; // turned to the angle it had: no step
        // The item has already been turned, so the step needs its former state. That is a copy of
        // the held snapshot with the old angle put in; heldSnapshot itself stays as it was.
        document::TextSnapshot before = m_session.heldSnapshot;
        before.rotation = change->oldRotation;
        canvas::recordTextStep(m_session, change->lastAction, document::StepName::RotateText, before);
    };
    // Looks in m_actions only, as these commands have no tool button. Repaint and status refresh
    // follow the slot even when it returns early.
    auto on = [this](const QString& id, auto&& slot) {
        m_built.insert(id);
        connect(m_actions.value(id), &QAction::triggered, this, [this, slot] {
            slot();
            m_canvas->update();
            refreshStatus();
        });
    };
    on(QStringLiteral("mnuRotateLeft"), [this, rotated] { rotated(canvas::RotateLeft90(m_session.renderer, m_session.currentTextItem)); });
    on(QStringLiteral("mnuRotate180"), [this, rotated] { rotated(canvas::Rotate180(m_session.renderer, m_session.currentTextItem)); });
    on(QStringLiteral("mnuRotateRight"), [this, rotated] { rotated(canvas::RotateRight90(m_session.renderer, m_session.currentTextItem)); });
    on(QStringLiteral("mnuRotateCustom"), [this, rotated] {
        rotated(canvas::CustomRotation(m_session.renderer, m_session.prompts(), m_session.currentTextItem));
    });
    // Removing the rotation also yields a new end point. It is written to the status after the
    // step is recorded and before the helper's refreshStatus, which is why no refresh is needed
    // here.
    on(QStringLiteral("mnuRotateNone"), [this, rotated] {
        const auto result = canvas::RemoveRotation(m_session.renderer, m_session.currentTextItem);
        if (!result)
            return;
        rotated(result->change);
        m_session.status.endPoint = platform::FormatPosition(result->endPointXTwips, result->endPointYTwips);
    });
    // A change that changed nothing is not applied; an applied one has set the unsaved flag.
    auto writingChanged = [this](const std::optional<canvas::FontChange>& change, const QString& name) {
        if (change && change->applied)
            canvas::recordHeldSnapshot(m_session, change->lastAction, name);
    };
    on(QStringLiteral("mnuTextVertical"), [this, writingChanged] {
        const qint16 i = m_session.currentTextItem;
        // The menu's item index may point at nothing. With 3 texts the indices 0 to 2 pass, while
        // -1 and 3 end here, before text(i) is read.
        if (i < 0 || i >= m_session.overlay.textCount())
            return;
        // Works on a copy of the writing and flips only the direction, so the other writing
        // settings reach ChangeTextWriting unchanged.
        overlay::TextWriting writing = m_session.overlay.text(i).writing;
        writing.vertical = !writing.vertical;
        writingChanged(canvas::ChangeTextWriting(m_session.renderer, i, writing), document::StepName::ChangeVertical);
    });
    on(QStringLiteral("mnuTextBoxes"), [this, writingChanged] {
        writingChanged(canvas::ChooseTextBoxes(m_session.renderer, m_session.prompts(), m_session.currentTextItem,
                                               [this](int context, QWidget* opener) { showHelp(context, opener); }),
                       document::StepName::ChangeBoxes);
    });
    on(QStringLiteral("mnuFontChange"), [this] {
        const auto change = canvas::ChangeTextFont(m_session.renderer, m_session.prompts(), m_session.currentTextItem);
        m_session.overlay.setDirty(true);
        // Choosing the font the item already has gives no undo step, since the text then equals
        // change->before. The tests stand in this order because change->item may be read only when
        // there is a change.
        if (change && change->applied && m_session.overlay.text(change->item) != change->before)
            canvas::recordHeldSnapshot(m_session, change->lastAction, document::StepName::ChangeFont);
    });
}

} // namespace tw::app
