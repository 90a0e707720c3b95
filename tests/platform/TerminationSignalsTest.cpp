// SIGTERM, SIGHUP and SIGINT reach the event loop as a Qt signal instead of ending the process.
#include "platform/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using tw::platform::TerminationSignals;

TEST(TerminationSignals, EachSignalArrivesInTheEventLoopWithItsNumber)
{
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
