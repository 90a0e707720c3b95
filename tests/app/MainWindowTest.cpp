/*
 * Builds the main window on a loaded session and checks its menu side: which actions are enabled,
 * what captions and check marks they carry, and how closing and the stored placement behave. The
 * tests drive the window through its actions and then look at the session, the stored settings and
 * the messages recorded by the scripted prompts. The window takes its check marks from options
 * already loaded, so settings have to be written first, then the session loaded, then the window
 * built.
 */
#include "document/SessionFixture.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QMenuBar>

using namespace tw::app;
using namespace tw::document;
using tw::platform::PromptAnswer;

class MainWindowTest : public SessionFixture {
protected:
    void SetUp() override
    {
        // The options have to be in the session before the window is constructed, because the
        // window's check marks are set from them.
        loadSession(*session);
        window = std::make_unique<MainWindow>(*session);
    }
    // Declared in the derived fixture, so it is destroyed before the inherited session it refers
    // to.
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, AtStartTheDocumentCommandsAreDisabled)
{
    EXPECT_FALSE(window->action(CommandId::MenuNew)->isEnabled());
    EXPECT_FALSE(window->action(CommandId::MenuEraseOverlay)->isEnabled());
    EXPECT_TRUE(window->action("mnuExit")->isEnabled());
    // The window is not rebuilt here: a change in the session's command states has to reach its
    // existing actions.
    session->commands.enableOverlayCommands();
    EXPECT_TRUE(window->action(CommandId::MenuNew)->isEnabled());
    EXPECT_TRUE(window->action(CommandId::MenuEraseOverlay)->isEnabled());
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndAccessibleNames)
{
    QStringList titles;
    for (QAction* a : window->menuBar()->actions()) {
        // Hidden top-level entries are left out, so the list holds what the user sees, in menu bar
        // order.
        if (a->isVisible())
            titles << a->text();
    }
    EXPECT_EQ(titles, (QStringList{"ファイル(&F)", "編集(&E)", "オプション(&O)", "ヘルプ(&H)"}));
    EXPECT_EQ(window->action("mnuFontDefault")->toolTip(), QStringLiteral("デフォルト"));
    EXPECT_EQ(window->action(CommandId::MenuNew)->toolTip(), QStringLiteral("新規作成"));
    EXPECT_EQ(window->action(CommandId::MenuNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

TEST_F(MainWindowTest, OptionChecksFollowTheStoredOptions)
{
    EXPECT_TRUE(window->action("mnuDefaultSize")->isChecked());
    EXPECT_TRUE(window->action("mnuInputPlace")->isChecked());
    EXPECT_TRUE(window->action("mnuBarShow")->isChecked());
    EXPECT_TRUE(window->action("mnuFontDefault")->isChecked());
    EXPECT_TRUE(window->action("mnuLinesShow")->isChecked());

    settings->write("Startup", "WinPlace", "False");
    settings->write("Startup", "MenuBarShow", "False");
    settings->write("Startup", "UserFont", "True");
    settings->write("Startup", "WinSizeH", "4000");
    loadSession(*session);
    // A second window is built after the reload, since the one from SetUp was made from the
    // earlier options.
    MainWindow second(*session);
    EXPECT_FALSE(second.action("mnuDefaultSize")->isChecked());
    EXPECT_TRUE(second.action("mnuUserPlace")->isChecked());
    EXPECT_TRUE(second.action("mnuBarHide")->isChecked());
    EXPECT_TRUE(second.action("mnuFontUser")->isChecked());
}

TEST_F(MainWindowTest, ChoosingAnOptionMovesItsCheckMark)
{
    window->action("mnuBarHide")->trigger();
    EXPECT_TRUE(window->action("mnuBarHide")->isChecked());
    EXPECT_FALSE(window->action("mnuBarShow")->isChecked());
    EXPECT_EQ(stored("MenuBarShow"), "False");
}

TEST_F(MainWindowTest, NewFromTheMenuAsksAndEmptiesTheOverlay)
{
    tw::overlay::TextItem t;
    t.caption = "住所";
    session->overlay.addText(t);
    // QAction::trigger() does nothing on a disabled action, so New has to be enabled first.
    session->commands.enableOverlayCommands();
    prompts.queueAnswer(PromptAnswer::No);
    window->action(CommandId::MenuNew)->trigger();
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_FALSE(window->action(CommandId::MenuNew)->isEnabled());
}

TEST_F(MainWindowTest, ClosingWithACancelledQuestionKeepsTheWindowOpen)
{
    window->show();
    // Unsaved form image changes make close() ask. Cancel keeps the window, No lets it go, hence
    // two messages in the end.
    session->formImage.dirty = true;
    prompts.queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    prompts.queueAnswer(PromptAnswer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.messages().size(), 2);
}

TEST_F(MainWindowTest, VersionBoxShowsTheVersionLine)
{
    window->action("mnuAbout")->trigger();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.startsWith(QStringLiteral("Tracewellplus　Ver 4.01\n")));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("バージョン情報"));
    EXPECT_EQ(prompts.messages().first().icon, tw::platform::PromptIcon::Information);
}

TEST_F(MainWindowTest, StoredPlacementIsAppliedInPixels)
{
    settings->write("Startup", "FormState", "0");
    settings->write("Startup", "FormWidth", "12000");
    settings->write("Startup", "FormHeight", "9000");
    settings->write("Startup", "FormLeft", "1500");
    settings->write("Startup", "FormTop", "3000");
    loadSession(*session);
    MainWindow w(*session);
    w.applyStoredPlacement();
    const int tx = session->twipsPerPixelX;
    const int ty = session->twipsPerPixelY;
    // Stored values are twips. At 15 twips per pixel, 12000 by 9000 becomes 800 by 600 pixels, and
    // the position (1500, 3000) becomes (100, 200).
    EXPECT_EQ(w.size(), QSize(qRound(12000.0 / tx), qRound(9000.0 / ty)));
    EXPECT_EQ(w.pos(), QPoint(qRound(1500.0 / tx), qRound(3000.0 / ty)));
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
}
