#include "app/StartWindow.h"

#include "platform/dialogs/QtPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using tw::app::StartWindow;

namespace {

// Runs `ask` (which shows a modal window) and notes, once that window is up, whether the start
// window is still shown; then closes the modal window.
bool startWindowShownWhileAsking(StartWindow& start, const std::function<void()>& ask)
{
    bool shown = true;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll.stop();
        seen = true;
        shown = start.isVisible();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    poll.start();
    ask();
    EXPECT_TRUE(seen);
    return shown;
}

} // namespace

TEST(StartWindow, StepsAsideBeforeAQuestionOrADialogOfTheStartUpShows)
{
    tw::platform::QtPrompts prompts;
    const std::function<void()> asks[] = {
        [&] { prompts.message({QStringLiteral("復元しますか？"), QStringLiteral("確認"), tw::platform::PromptIcon::Question,
                               tw::platform::PromptButtons::YesNo}); },
        [&] {
            QDialog chooser;
            chooser.setWindowTitle(QStringLiteral("PDF表示"));
            prompts.runModal(chooser);
        },
    };
    for (const auto& ask : asks) {
        StartWindow start;
        start.show();
        ASSERT_TRUE(start.isVisible());
        EXPECT_FALSE(startWindowShownWhileAsking(start, ask));
    }
}

TEST(StartWindow, StaysWhileOnlyWidgetsInsideWindowsShow)
{
    QWidget shownBefore;
    shownBefore.show();
    StartWindow start;
    start.show();
    QWidget building; // the main window while it is built: not shown yet
    (new QWidget(&building))->show();
    (new QWidget(&shownBefore))->show();
    EXPECT_TRUE(start.isVisible());
}
