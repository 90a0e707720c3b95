// SIGTERM, SIGHUP and SIGINT reach the event loop as a Qt signal instead of ending the process.
#include "platform/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using tw::platform::TerminationSignals;

namespace {

// Sets the signal's action for the scope and puts the one before back.
class SignalAction {
public:
    SignalAction(int number, void (*handler)(int)) : m_number(number)
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, &m_before);
    }
    ~SignalAction() { ::sigaction(m_number, &m_before, nullptr); }
    SignalAction(const SignalAction&) = delete;
    SignalAction& operator=(const SignalAction&) = delete;

private:
    int m_number;
    struct sigaction m_before {};
};

} // namespace

TEST(TerminationSignals, EachSignalArrivesInTheEventLoopWithItsNumber)
{
    // Whatever the test runner was started with (nohup, "&" in a script), the signals are not ignored here.
    const SignalAction term(SIGTERM, SIG_DFL), hup(SIGHUP, SIG_DFL), interrupt(SIGINT, SIG_DFL);
    TerminationSignals catcher;
    ASSERT_TRUE(catcher.isActive());
    QSignalSpy received(&catcher, &TerminationSignals::received);
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        ASSERT_EQ(std::raise(number), 0);
        // The handler only writes into the socket: nothing arrives before the loop runs.
        EXPECT_EQ(received.count(), 0);
        ASSERT_TRUE(received.wait(2000)) << number;
        EXPECT_EQ(received.takeFirst().first().toInt(), number);
    }
}

// While the object lives a second one cannot take over, and once it is gone the handlers before it
// are back: here a handler the test set itself.
namespace {
volatile std::sig_atomic_t g_seen = 0;
void remember(int) { g_seen = 1; }
} // namespace

TEST(TerminationSignals, TheHandlerBeforeIsPutBack)
{
    struct sigaction own {};
    own.sa_handler = remember;
    sigemptyset(&own.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, &own, &before), 0);
    {
        TerminationSignals catcher;
        ASSERT_TRUE(catcher.isActive());
        TerminationSignals second;
        EXPECT_FALSE(second.isActive());
    }
    g_seen = 0;
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(g_seen, 1);
    ::sigaction(SIGHUP, &before, nullptr);
}

// A program started with nohup, or with "&" from a script, was told to ignore SIGHUP or SIGINT: it
// keeps ignoring them, and the other signals still reach the event loop.
TEST(TerminationSignals, ASignalIgnoredBeforeStaysIgnored)
{
    const SignalAction term(SIGTERM, SIG_DFL), hup(SIGHUP, SIG_IGN), interrupt(SIGINT, SIG_IGN);
    {
        TerminationSignals catcher;
        ASSERT_TRUE(catcher.isActive());
        QSignalSpy received(&catcher, &TerminationSignals::received);
        for (int number : {SIGHUP, SIGINT}) {
            struct sigaction now {};
            ASSERT_EQ(::sigaction(number, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, SIG_IGN) << number;
            ASSERT_EQ(std::raise(number), 0); // ignored: the process goes on
        }
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(received.wait(2000));
        EXPECT_EQ(received.count(), 1);
        EXPECT_EQ(received.takeFirst().first().toInt(), SIGTERM);
    }
    for (int number : {SIGHUP, SIGINT}) {
        struct sigaction after {};
        ASSERT_EQ(::sigaction(number, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << number;
    }
}
