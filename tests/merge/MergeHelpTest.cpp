// The dialog's ヘルプ page is among the program's help pages and reachable from the contents.
#include "merge/MergeDialog.h"

#include "platform/dialogs/HelpWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace tw::merge {
namespace {

QString helpFolder()
{
    // The fixtures folder sits in tests/ of the source tree; it need not exist.
    return QDir::cleanPath(QStringLiteral(TW_FIXTURES_DIR "/../../help"));
}

TEST(MergeHelp, TheDialogsHelpPageOpensAndTheContentsLinkToIt)
{
    platform::HelpWindows help{QStringList{helpFolder()}};
    platform::HelpWindow* window = help.showContext(kMergeHelpContext);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->pageFound()) << window->pageName().toStdString();
    const QString text = window->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("差し込み印刷")));
    EXPECT_TRUE(text.contains(QStringLiteral("（列がありません）")));
    help.closeAll();

    QFile contents(helpFolder() + QStringLiteral("/index.html"));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    EXPECT_TRUE(contents.readAll().contains(
        QStringLiteral("href=\"%1\"").arg(platform::HelpWindows::contextPage(kMergeHelpContext)).toUtf8()));
}

} // namespace
} // namespace tw::merge
