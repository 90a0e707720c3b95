// Closing the main window and the recovery folder: a clean close lets the work go, a close at the
// session's end asks nothing while the folder holds the work as it is.
#include "document/RecoveryFixture.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "document/AutoRecovery.h"

#include <QFileInfo>
#include <QTest>

using namespace tw;
using namespace tw::app;
using namespace tw::document;
using platform::PromptAnswer;

namespace {

class WindowClose : public RecoveryFixture {
protected:
    void SetUp() override
    {
        loadSession(*session);
        session->tempFolder = env.tmp() + "/"; // the program's folder is fixed for the run: this test's own
        window = std::make_unique<MainWindow>(*session);
        recovery = std::make_unique<AutoRecovery>(*session, recoveryFolder());
        session->recovery = recovery.get();
        fillUnsavedWork();
        ASSERT_TRUE(recovery->writeNow(5000));
        ASSERT_TRUE(QFileInfo::exists(recovery->setFolder()));
    }
    void TearDown() override
    {
        session->recovery = nullptr;
        window.reset();
        recovery.reset();
    }
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<AutoRecovery> recovery;
};

} // namespace

TEST_F(WindowClose, ACleanCloseWithEveryQuestionAnsweredLetsTheWorkGo)
{
    prompts.queueAnswer(PromptAnswer::No); // the form image
    prompts.queueAnswer(PromptAnswer::No); // the overlay
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.messages().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(recovery->setFolder()));
}

TEST_F(WindowClose, ARefusedCloseKeepsTheWork)
{
    prompts.queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(QFileInfo::exists(recovery->setFolder()));
}

// The desktop asked to save before it ends the session; the close that follows asks nothing and
// keeps the work for the next start. A change after it (the logout was cancelled) asks again.
TEST_F(WindowClose, AtTheSessionsEndTheCloseAsksNothingWhileTheWorkIsKeptAsItIs)
{
    window->prepareForSessionEnd();
    EXPECT_TRUE(recovery->upToDate());
    EXPECT_EQ(stored("FormState"), "0");
    session->history.record({Action::NewFigure, QStringLiteral("四角形の描画"), {}, {}});
    prompts.queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts.messages().size(), 1);

    window->prepareForSessionEnd();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(recovery->setFolder()));
    EXPECT_FALSE(QFileInfo::exists(session->formImage.path)); // the temporary files are gone
}

// A logout that was cancelled (or a save of the session that ended nothing) is not told: the
// user's next click says the session goes on, and their close asks even while the recovery folder
// holds the work as it is.
TEST_F(WindowClose, AfterTheSessionWentOnTheUsersCloseAsksAgain)
{
    window->prepareForSessionEnd();
    ASSERT_TRUE(recovery->upToDate());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(recovery->upToDate());
    prompts.queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(recovery->setFolder()));

    // Asked again at the session's end, nothing is asked.
    window->prepareForSessionEnd();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.messages().size(), 1);
}
