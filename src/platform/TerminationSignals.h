// SIGTERM, SIGHUP and SIGINT delivered as a Qt signal in the event loop, so that the program can end cleanly.
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace tw::platform {

// While the object lives, the three signals no longer end the process at once. Their handler only
// writes the signal's number into a socket pair (nothing else is safe in a signal handler) and, at
// the first signal, arms an alarm: a process whose event loop does not get to end it within
// kAlarmSeconds is ended by SIGALRM. The event loop reads the number and emits `received`.
// A signal the process was started ignoring (nohup, "&" from a script) is left alone and stays ignored.
// One object per process; the handlers before it are put back, and the alarm taken back, when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr unsigned kAlarmSeconds = 3;

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (the signals then end the process as before).
    bool isActive() const { return m_active; }

signals:
    void received(int signalNumber);

private:
    void readSignal();

    bool m_active = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace tw::platform
