// 縦書き and 文字枠 of placed text items by keyboard, and their help pages from the windows that set them.
#include "CanvasFixture.h"

#include "document/CommandState.h"
#include "platform/dialogs/HelpWindows.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

using namespace tw;

namespace {

class TextWritingCommands : public CanvasFixture {
protected:
    // A whole-pixel point inside item i's label.
    QPointF inside(int i) const
    {
        const QRect r = session->scene.label(i).rectTwips;
        const int tpp = session->twipsPerPixelX;
        return QPointF((r.left() + 30 + tpp - 1) / tpp * tpp, r.center().y() / tpp * tpp);
    }
    QPoint globalOf(QPoint twips) const
    {
        return canvas->mapToGlobal(QPoint(twips.x() / session->twipsPerPixelX, twips.y() / session->twipsPerPixelY));
    }
    // The pages the help windows show now.
    QStringList helpPages() const
    {
        QStringList pages;
        for (const platform::HelpWindow* w : window->helpWindows()->openWindows())
            pages << w->pageName();
        return pages;
    }
    QMenu* menu() const { return window->textMenu(); }
};

struct MenuKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
};

class MenuKeys : public TextWritingCommands, public ::testing::WithParamInterface<MenuKey> {};

} // namespace

TEST_P(MenuKeys, OpenTheDecorationMenuOnTheSelectedItemWhoseWritingThenChanges)
{
    const MenuKey& k = GetParam();
    placeText(QPointF(1995, 3000), QStringLiteral("東京都"));
    placeText(QPointF(1995, 4500), QStringLiteral("千代田区"));

    // A Ctrl+click marks the item; the key opens its menu there, as a right-click on it would.
    click(inside(1), Qt::ControlModifier);
    ASSERT_EQ(session->overlay.selection().count(), 1);
    key(k.key, k.modifiers);
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(session->currentTextItem, 1);
    EXPECT_EQ(session->overlay.selection().count(), 0);
    EXPECT_FALSE(window->action(QStringLiteral("mnuTextVertical"))->isChecked());
    EXPECT_LE((menu()->pos() - globalOf(session->scene.label(1).rectTwips.center())).manhattanLength(), 2);
    window->action(QStringLiteral("mnuTextVertical"))->trigger();
    menu()->close();
    EXPECT_TRUE(item(1).writing.vertical);
    EXPECT_FALSE(item(0).writing.vertical);
    EXPECT_GT(session->scene.label(1).rectTwips.height(), session->scene.label(1).rectTwips.width());

    // A plain click leaves nothing marked: the key takes the item clicked last; the menu shows it vertical.
    click(inside(0));
    click(inside(1));
    key(k.key, k.modifiers);
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(session->currentTextItem, 1);
    EXPECT_TRUE(window->action(QStringLiteral("mnuTextVertical"))->isChecked());
    menu()->close();

    // A click on the empty page selects nothing: the key opens no menu (and types nothing).
    answerEntry(nullptr, false);
    click(QPointF(9000, 9000));
    ASSERT_EQ(session->overlay.textCount(), 2);
    key(k.key, k.modifiers);
    EXPECT_FALSE(menu()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(TextWritingCommands, MenuKeys,
                         ::testing::Values(MenuKey{"MenuKey", Qt::Key_Menu, Qt::NoModifier},
                                           MenuKey{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWritingCommands, TheItemClickedLastStaysTheKeysItemThroughAnEditButNotIntoAnotherFile)
{
    const QString file = env.path() + QStringLiteral("/two.twl");
    placeText(QPointF(1995, 3000), QStringLiteral("一"));
    placeText(QPointF(1995, 4500), QStringLiteral("二"));
    prompts.queueFile(file);
    window->action(document::CommandId::MenuSaveOverlay)->trigger();
    ASSERT_TRUE(QFileInfo::exists(file));

    // 二 edited to 三 by a double-click is still the item the key opens.
    answerEntry([](entry::TextEntryWindow& e) {
        e.inputBox()->clear();
        typeInto(e, QStringLiteral("三"));
    });
    doubleClick(inside(1));
    ASSERT_EQ(item(1).caption, QStringLiteral("三"));
    key(Qt::Key_Menu);
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(session->currentTextItem, 1);
    menu()->close();

    // The saved file has as many items, but its second is not the item clicked.
    prompts.queueAnswer(platform::PromptAnswer::No); // do not save the change
    prompts.queueFile(file);
    window->action(QStringLiteral("mnuOpenOverlay"))->trigger();
    ASSERT_EQ(item(1).caption, QStringLiteral("二"));
    key(Qt::Key_Menu);
    EXPECT_FALSE(menu()->isVisible());
}

TEST_F(TextWritingCommands, HelpOfTheEntryWindowAndOfBothBoxesDialogsOpensPages76And77)
{
    QStringList shown;
    QStringList unnamed;
    prompts.modalHandler = [&](QDialog& dialog) {
        if (auto* entry = qobject_cast<entry::TextEntryWindow*>(&dialog)) {
            entry->findChild<QAction*>(QStringLiteral("mnuHelpTate"))->trigger();
            shown << helpPages().join(u' ');
            entry->findChild<QAction*>(QStringLiteral("mnuMoziWaku"))->trigger();
            entry->inputBox()->insertPlainText(QStringLiteral("1000001"));
            QTest::keyClick(entry->inputBox(), Qt::Key_Return, Qt::ShiftModifier);
            return entry->result();
        }
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("文字枠の設定"));
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)) && w->accessibleName().isEmpty())
                unnamed << w->objectName();
        }
        auto* help = dialog.findChild<QPushButton*>(QStringLiteral("cmdHelp"));
        EXPECT_NE(help, nullptr);
        if (!help)
            return int(QDialog::Rejected);
        EXPECT_EQ(help->text(), QStringLiteral("ヘルプ"));
        help->click();
        shown << helpPages().join(u' ');
        return int(QDialog::Rejected);
    };
    // From the entry window: its ヘルプ menu and 文字枠の設定's ヘルプ.
    click(QPointF(3000, 3000));
    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(shown.value(0), QStringLiteral("76.html"));
    EXPECT_TRUE(shown.value(1).contains(QStringLiteral("77.html"))) << shown.join(u' ').toStdString();
    EXPECT_TRUE(session->helpOpened);

    // From the decoration menu's 文字枠....
    shown.clear();
    click(inside(0), Qt::NoModifier, Qt::RightButton);
    menu()->close();
    window->action(QStringLiteral("mnuTextBoxes"))->trigger();
    EXPECT_TRUE(shown.value(0).contains(QStringLiteral("77.html"))) << shown.join(u' ').toStdString();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
}
