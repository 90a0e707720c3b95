#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tw::platform {

#ifdef Q_OS_UNIX

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

int g_socket[2] = {-1, -1};            // [0] written by the handler, [1] read by the event loop
volatile sig_atomic_t g_alarmArmed = 0;
struct sigaction g_previous[3];
bool g_installed[3] = {false, false, false}; // whether the handler is ours

// Async-signal-safe only: write(), alarm(), errno.
void onSignal(int number)
{
    const int savedErrno = errno;
    if (!g_alarmArmed) {
        g_alarmArmed = 1;
        ::alarm(TerminationSignals::kAlarmSeconds);
    }
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(g_socket[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_socket[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_socket) != 0)
        return;
    // A full socket never blocks the handler; further signals are dropped, one is enough.
    ::fcntl(g_socket[0], F_SETFL, ::fcntl(g_socket[0], F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(g_socket[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int k = 0; k < 3; ++k) {
        // A signal ignored when the program started (nohup, "&" from a script) stays ignored.
        g_installed[k] = ::sigaction(kSignals[k], nullptr, &g_previous[k]) == 0 &&
                         ((g_previous[k].sa_flags & SA_SIGINFO) || g_previous[k].sa_handler != SIG_IGN) &&
                         ::sigaction(kSignals[k], &action, nullptr) == 0;
    }
    m_active = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!m_active)
        return;
    for (int k = 0; k < 3; ++k) {
        if (g_installed[k])
            ::sigaction(kSignals[k], &g_previous[k], nullptr);
        g_installed[k] = false;
    }
    // The program got to its end on its own: the alarm is not needed any more.
    if (g_alarmArmed) {
        ::alarm(0);
        g_alarmArmed = 0;
    }
    m_notifier.reset();
    ::close(g_socket[0]);
    ::close(g_socket[1]);
    g_socket[0] = g_socket[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(g_socket[1], &byte, 1) == 1)
        emit received(int(byte));
}

#else

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::readSignal() {}

#endif

} // namespace tw::platform
