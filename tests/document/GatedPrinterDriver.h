// A test printer driver that answers only once the test opens its gate: a slow print system.
#pragma once

#include "print/dialogs/FakePrinterDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tw::test {

class GatedPrinterDriver : public FakePrinterDriver {
public:
    // Until open() the list of printers and the default printer wait (as a print system that has not
    // answered yet).
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Opens the gate from another thread after `ms` milliseconds (joined when the driver goes).
    void openAfter(int ms)
    {
        m_opener = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            open();
        });
    }
    ~GatedPrinterDriver() override
    {
        if (m_opener.joinable())
            m_opener.join();
    }

    QStringList printerNames() const override
    {
        passGate();
        return FakePrinterDriver::printerNames();
    }
    QString defaultPrinterName() const override
    {
        passGate();
        return FakePrinterDriver::defaultPrinterName();
    }
    void prepareForOtherThread() override
    {
        const std::lock_guard lock(m_mutex);
        m_preparedOn = std::this_thread::get_id();
    }
    void beginOnOtherThread() const override
    {
        const std::lock_guard lock(m_mutex);
        m_begunOn = std::this_thread::get_id();
    }

    // Calls of printerNames and defaultPrinterName.
    int timesAsked() const
    {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }
    std::thread::id askedOn() const
    {
        const std::lock_guard lock(m_mutex);
        return m_askedOn;
    }
    std::thread::id preparedOn() const
    {
        const std::lock_guard lock(m_mutex);
        return m_preparedOn;
    }
    std::thread::id begunOn() const
    {
        const std::lock_guard lock(m_mutex);
        return m_begunOn;
    }

private:
    void passGate() const
    {
        std::unique_lock lock(m_mutex);
        ++m_asked;
        m_askedOn = std::this_thread::get_id();
        m_changed.wait(lock, [this] { return m_open; });
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_open = false;
    mutable int m_asked = 0;
    mutable std::thread::id m_askedOn;
    std::thread::id m_preparedOn;
    mutable std::thread::id m_begunOn;
    std::thread m_opener;
};

// A slow print system with one printer, "Office", measured as A4 at 300 dpi and the default.
inline std::unique_ptr<GatedPrinterDriver> gatedOfficePrinter()
{
    auto driver = std::make_unique<GatedPrinterDriver>();
    driver->add("Office", measuredPrinter(a4At300Dpi()));
    driver->defaultName = "Office";
    return driver;
}

// Runs the event loop until `done` holds, at most `ms` milliseconds; whether it held.
template <typename Condition>
bool processEventsUntil(Condition done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

} // namespace tw::test
