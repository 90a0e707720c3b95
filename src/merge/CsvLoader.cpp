/*
 * Runs each read on its own thread and brings the result back to the loader's thread as a queued
 * call. start gives the read a cancel flag and a generation number, and deliver accepts a result
 * only while its number is current. A read that is replaced moves to m_retired with its flag,
 * where a later start or cancelAndWait deletes its thread once it has ended.
 */
#include "merge/CsvLoader.h"

#include <QThread>

namespace tw::merge {

CsvLoader::CsvLoader(QObject* parent) : QObject(parent) {}

CsvLoader::~CsvLoader()
{
    cancelAndWait();
}

void CsvLoader::start(const QString& path, csv::CsvEncoding encoding)
{
    retireThread();
    deleteEndedThreads();
    m_table.reset();
    m_error = {};
    // If read 1 is still running at the next start, retireThread raises the count to 2 and this
    // line to 3, so what read 1 still reports no longer matches.
    const int generation = ++m_generation;
    auto cancelFlag = std::make_shared<std::atomic_bool>(false);
    m_cancel = cancelFlag;
    // The thread touches only its own copies; what it reports is queued to this object, which
    // drops reports of a read it no longer waits for (an older generation).
    m_thread = QThread::create([this, path, encoding, cancelFlag, generation, read = m_readFile] {
        csv::CsvReadOptions options;
        options.encoding = encoding;
        options.cancel = cancelFlag.get();
        options.progress = [this, generation](qint64 done, qint64 total) {
            QMetaObject::invokeMethod(this, [this, generation, done, total] {
                if (generation == m_generation && m_running)
                    emit progress(done, total);
            }, Qt::QueuedConnection);
        };
        auto result = std::make_shared<csv::CsvReadResult>(read(path, options));
        QMetaObject::invokeMethod(this, [this, generation, result] { deliver(generation, result); },
                                  Qt::QueuedConnection);
    });
    m_running = true;
    m_thread->start();
}

void CsvLoader::deliver(int generation, const std::shared_ptr<csv::CsvReadResult>& result)
{
    if (generation != m_generation || !m_running)
        return;
    // Posting the result was the thread's last step, so this wait is short.
    joinThread();
    m_running = false;
    m_encoding = result->encoding;
    m_error = result->error;
    if (result->ok())
        m_table = std::make_shared<const csv::CsvTable>(std::move(result->table));
    // Emitted last, so that a slot finds the outcome complete and may call start again at once.
    emit finished();
}

void CsvLoader::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

void CsvLoader::cancelAndWait()
{
    retireThread();
    for (const Retired& r : m_retired) {
        r.cancel->store(true);
        r.thread->wait();
        delete r.thread;
    }
    m_retired.clear();
}

void CsvLoader::retireThread()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_running) {
        m_running = false;
        ++m_generation; // whatever it queued is dropped
    }
    if (m_thread)
        m_retired.push_back({m_thread, m_cancel});
    m_thread = nullptr;
    m_cancel.reset();
}

void CsvLoader::deleteEndedThreads()
{
    std::erase_if(m_retired, [](const Retired& r) {
        // A thread still stuck in its read stays in the list for a later call, so start does not
        // wait for it.
        if (!r.thread->isFinished())
            return false;
        r.thread->wait();
        delete r.thread;
        return true;
    });
}

void CsvLoader::joinThread()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

} // namespace tw::merge
