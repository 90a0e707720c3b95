// The start-up as named steps: the time each one ends, and the steps that wait for the first paint.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>

namespace tw::app {

// What runs before the main window first paints is only what that paint shows; everything else
// is a step after the first paint, run in the order added, one per turn of the event loop, so the
// window is on the screen (and answers input) before any of them starts.
//
// With TRACEWELLPLUS_STARTUP_TIMES=1 in the environment, each step that ends writes a line
//     tracewellplus startup: <step> <milliseconds since the start-up began> ms <shared objects loaded> objects
// to the standard error (the start-up benchmark reads them).
class StartupSteps {
public:
    StartupSteps();

    // The step `name` has just ended.
    void done(const QString& name);

    // Adds a step to run after the first paint.
    void afterFirstPaint(const QString& name, std::function<void()> step);
    // Starts the steps after the first paint (the main window calls it once it has painted);
    // `finished` runs when the last one has ended.
    void runAfterFirstPaint(std::function<void()> finished = {});
    bool afterFirstPaintDone() const { return m_ranAll; }

    // Milliseconds since the start-up began.
    double elapsedMs() const;

private:
    struct Deferred {
        QString name;
        std::function<void()> step;
    };
    void runNext();

    QElapsedTimer m_clock;
    bool m_printTimes = false;
    QList<Deferred> m_deferred;
    std::function<void()> m_finished;
    bool m_started = false;
    bool m_ranAll = false;
};

} // namespace tw::app
