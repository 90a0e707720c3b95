/*
 * Drives HelpWindows with real widgets and small pages written to a temporary folder, and checks
 * which window comes back, what it shows and when it goes away. Without an opener the calls share
 * one window; with an opener the window belongs to that widget and goes when it hides or is
 * destroyed. Page lookup failures are expected to appear as text inside the window, so no test
 * waits on a modal box. The last test leaves the temporary pages and follows the links of the help
 * folder in the source tree.
 */
#include "platform/dialogs/HelpWindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::platform;

namespace {

// ASSERT_TRUE returns from this helper only. When it fails during SetUp, googletest records a
// fatal failure and skips the test body.
void writePage(const QString& folder, const QString& name, const QString& title, const QString& body)
{
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // %1 is used twice, so the title is both the document title, which the window title is
    // compared with, and the heading in the text.
    file.write(QStringLiteral("<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>%1</title></head>"
                              "<body><h1>%1</h1><p>%2</p></body></html>")
                   .arg(title, body)
                   .toUtf8());
}

bool anyMessageBoxShown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            return true;
    }
    return false;
}

class HelpWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager already exists when these pages are written, so it has to look for a page
        // when asked, not at construction.
        writePage(dir.path(), "index.html", QStringLiteral("目次"), QStringLiteral("目次のページ"));
        writePage(dir.path(), "64.html", QStringLiteral("操作の概要"), QStringLiteral("ツールバーの説明"));
    }
    void TearDown() override
    {
        help.closeAll();
        QApplication::processEvents();
    }

    // Declared before the manager because its path is needed to construct it; members are
    // destroyed in reverse, so the folder also outlives the manager.
    QTemporaryDir dir;
    HelpWindows help{QStringList{dir.path()}};
};

} // namespace

TEST_F(HelpWindowsTest, ContentsOpensAtTheIndexPage)
{
    HelpWindow* window = help.showContents();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pageName(), "index.html");
    EXPECT_TRUE(window->pageFound());
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("目次のページ")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("目次"));
}

TEST_F(HelpWindowsTest, ContextNumberOpensItsPageInTheSameWindow)
{
    HelpWindow* contents = help.showContents();
    // No opener is passed, as with the contents, so the same window must change its page instead
    // of a second one opening.
    HelpWindow* topic = help.showContext(64);
    EXPECT_EQ(topic, contents);
    EXPECT_EQ(topic->pageName(), "64.html");
    EXPECT_TRUE(topic->browser()->toPlainText().contains(QStringLiteral("ツールバーの説明")));
    EXPECT_EQ(help.openWindows().size(), 1);
}

TEST_F(HelpWindowsTest, AHelpWindowOpensOverItsOpenerAndWithinTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog opener; // a dialog low on the screen, as 差し込み印刷 can be
    opener.resize(500, 300);
    // The 300 pixel high dialog starts 320 above the bottom edge, so a taller window placed level
    // with it would run off the screen.
    opener.move(area.left() + 600, area.bottom() - 320);
    opener.show();
    HelpWindow* window = help.showContext(64, &opener);
    ASSERT_TRUE(window);
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.top() << " to " << frame.bottom();
    // QRect::bottom() is the last row inside the rectangle, so equality means the window was moved
    // up just far enough to touch the edge.
    EXPECT_EQ(frame.bottom(), area.bottom());
    // Across, it stays centred over the opener.
    EXPECT_NEAR(frame.center().x(), opener.frameGeometry().center().x(), 2);
}

TEST_F(HelpWindowsTest, MissingPageShowsAMessageInTheHelpWindow)
{
    // SetUp writes no 52.html, so this number has no page behind it.
    HelpWindow* window = help.showContext(52);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->pageFound());
    const QString text = window->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("ヘルプのページ「52.html」が見つかりませんでした。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dir.path())));
    EXPECT_FALSE(anyMessageBoxShown());

    // The contents are still reachable from the same window.
    help.showContents();
    EXPECT_TRUE(window->pageFound());
}

TEST_F(HelpWindowsTest, NoHelpFolderAtAllStillShowsTheMessage)
{
    // This manager is local to the test, so TearDown does not cover it and the test closes its
    // windows itself.
    HelpWindows nowhere{QStringList{dir.path() + "/absent"}};
    HelpWindow* window = nowhere.showContents();
    EXPECT_FALSE(window->pageFound());
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("「index.html」")));
    nowhere.closeAll();
}

TEST_F(HelpWindowsTest, CloseAllClosesEveryWindowOpened)
{
    QWidget seal;
    QDialog pad;
    seal.show();
    pad.show();
    // Three different openers, counting none as one, give three windows. Pages 44 and 40 do not
    // exist here, which must not stop their windows from opening. QPointer turns null when a
    // window is deleted, so the loops below can look at it safely at either stage.
    QList<QPointer<HelpWindow>> windows{help.showContents(), help.showContext(44, &seal), help.showContext(40, &pad)};
    EXPECT_EQ(help.openWindows().size(), 3);

    help.closeAll();
    EXPECT_TRUE(help.openWindows().isEmpty());
    for (const auto& w : windows)
        EXPECT_TRUE(!w || !w->isVisible());
    QApplication::processEvents();
    // processEvents() does not carry out a deleteLater() posted outside a running event loop, so
    // the deferred deletions are sent explicitly before the pointers are expected to be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& w : windows)
        EXPECT_TRUE(w.isNull());
}

TEST_F(HelpWindowsTest, ClosingTheOpenerClosesItsHelpWindowOnly)
{
    QDialog printDialog;
    printDialog.show();
    HelpWindow* main = help.showContents();
    QPointer<HelpWindow> dialogHelp = help.showContext(56, &printDialog);
    ASSERT_NE(dialogHelp.data(), main);
    EXPECT_EQ(help.openWindows().size(), 2);

    printDialog.reject(); // a dialog that finishes hides
    // Right after the opener hides, the window may be deleted already or only hidden; both count
    // as closed.
    EXPECT_TRUE(!dialogHelp || !dialogHelp->isVisible());
    ASSERT_EQ(help.openWindows().size(), 1);
    EXPECT_EQ(help.openWindows().constFirst(), main);

    // Opening help again from the dialog makes a new window.
    printDialog.show();
    HelpWindow* again = help.showContext(56, &printDialog);
    EXPECT_TRUE(again->isVisible());
    printDialog.close();
    // Read through a plain pointer, so this line needs the window to be hidden but not yet deleted
    // when close() returns.
    EXPECT_FALSE(again->isVisible());
}

TEST_F(HelpWindowsTest, DestroyedOpenerTakesItsHelpWindowAlong)
{
    auto* seal = new QWidget;
    seal->show();
    QPointer<HelpWindow> window = help.showContext(44, seal);
    delete seal;
    // No events run between the delete and this check, so the window must go together with its
    // opener, not through a deferred deletion.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(help.openWindows().size(), 0);
}

TEST(HelpWindowsLifetime, WindowsGoWithTheirManager)
{
    QTemporaryDir dir;
    writePage(dir.path(), "index.html", QStringLiteral("目次"), QStringLiteral("本文"));
    QWidget opener;
    QPointer<HelpWindow> plain;
    QPointer<HelpWindow> owned;
    {
        // The inner scope destroys the manager while the opener lives on, the reverse of the test
        // above.
        HelpWindows help{QStringList{dir.path()}};
        plain = help.showContents();
        owned = help.showContext(64, &opener);
        ASSERT_FALSE(plain.isNull());
        ASSERT_FALSE(owned.isNull());
    }
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(owned.isNull());
    opener.show();
    opener.hide(); // no filter left behind on the opener
}

TEST(HelpFolders, ProgramFolderComesFirst)
{
    // The trailing slash must not double in the result: "bin/" gives "bin/help".
    const QStringList folders = HelpWindows::standardFolders(QStringLiteral("/opt/tracewellplus/bin/"));
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.constFirst(), QStringLiteral("/opt/tracewellplus/bin/help"));
    EXPECT_TRUE(folders.size() == 1 || folders.at(1).endsWith(QStringLiteral("/share/tracewellplus/help")));
}

// The pages shipped with the program: every page the program opens exists and every link resolves.
TEST(ShippedHelp, EveryOpenedPageExistsAndLinksResolve)
{
    const QString folder = QDir::cleanPath(QStringLiteral(TW_FIXTURES_DIR) + "/../../help");
    HelpWindows help{QStringList{folder}};
    QStringList pages{HelpWindows::contentsPage()};
    for (int context : {64, 56, 52, 44, 40})
        pages << HelpWindows::contextPage(context);
    for (const QString& page : pages) {
        ASSERT_FALSE(help.findPage(page).isEmpty()) << page.toStdString();
        QFile file(help.findPage(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // The match stops at a # sign, so a link to "64.html#top" is checked as 64.html, and a
        // link within the page, "#top", is not matched at all.
        const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(QDir(folder).filePath(target))) << page.toStdString() << " → " << target.toStdString();
        }
        HelpWindow* window = help.showPage(page);
        EXPECT_TRUE(window->pageFound()) << page.toStdString();
    }
    help.closeAll();
}
