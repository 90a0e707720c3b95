// Reading a CSV file on a thread of its own, so that the window stays responsive, with progress and stopping.
#pragma once

#include "platform/csv/CsvReader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace tw::merge {

// One read at a time: starting another tells the running one to stop (it stops before its next
// piece of about 1 MiB) and drops its result without waiting for it, so a read stuck on a slow
// device never holds up the window. progress() and finished() arrive on the loader's own thread
// through its event loop.
class CsvLoader : public QObject {
    Q_OBJECT
public:
    explicit CsvLoader(QObject* parent = nullptr);
    // Stops a running read and waits for its thread.
    ~CsvLoader() override;

    // How a read takes its file: csv::readCsvFile, unless a test reads through something of its
    // own (a named pipe it fills, which readCsvFile refuses, to hold the reading where it wants).
    using ReadFile = std::function<csv::CsvReadResult(const QString& path, const csv::CsvReadOptions& options)>;
    void setReadFile(ReadFile read) { m_readFile = std::move(read); }

    void start(const QString& path, csv::CsvEncoding encoding);
    // Asks the running read to stop; finished() then reports CsvErrorKind::Cancelled.
    void cancel();
    // Stops every read and waits for their threads; the running read's finished() is never emitted.
    void cancelAndWait();
    bool isRunning() const { return m_running; }

    // The last finished read: its table (nullptr unless it was read whole), the encoding it was
    // read in and its error (kind None when it succeeded).
    const std::shared_ptr<const csv::CsvTable>& table() const { return m_table; }
    csv::CsvEncoding encoding() const { return m_encoding; }
    const csv::CsvError& error() const { return m_error; }
    // Hands the table over; the loader keeps no copy of it afterwards.
    std::shared_ptr<const csv::CsvTable> takeTable() { return std::move(m_table); }

signals:
    void progress(qint64 bytesRead, qint64 bytesTotal);
    void finished();

private:
    void deliver(int generation, const std::shared_ptr<csv::CsvReadResult>& result);
    void joinThread();
    void retireThread();
    void deleteEndedThreads();

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    // Threads of reads told to stop that may still be running.
    struct Retired {
        QThread* thread;
        std::shared_ptr<std::atomic_bool> cancel;
    };
    std::vector<Retired> m_retired;
    ReadFile m_readFile = [](const QString& path, const csv::CsvReadOptions& options) {
        return csv::readCsvFile(path, options);
    };
    int m_generation = 0;
    bool m_running = false;
    std::shared_ptr<const csv::CsvTable> m_table;
    csv::CsvEncoding m_encoding = csv::CsvEncoding::Utf8;
    csv::CsvError m_error;
};

} // namespace tw::merge
