// A named pipe the tests write a CSV file into piece by piece, to hold the reader where they want it.
#pragma once

#include "platform/csv/CsvReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::merge::test {

constexpr qsizetype kPiece = qsizetype(1) << 20;

// Rows "rowN,x" filling a little more than one piece of the reader, the first numbered `from`.
inline QByteArray rowsOverAPiece(int from, int* next)
{
    QByteArray bytes;
    int n = from;
    while (bytes.size() <= kPiece + 100)
        bytes += "row" + QByteArray::number(n++) + ",x\n";
    *next = n;
    return bytes;
}

// A named pipe: the reader blocks on it until the test writes, so the test controls when the
// reading can go on. The reader takes the file in pieces of 1 MiB (or what is left at its end).
// Declared after the loader, so that it closes first and a read still waiting on it ends.
class Pipe {
public:
    explicit Pipe(const QTemporaryDir& dir) : m_path(dir.filePath(QStringLiteral("pipe.csv")))
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        // A reader that stopped closes its end; writing then fails instead of ending the test program.
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~Pipe() { close(); }
    QString path() const { return m_path; }
    // Opens the writing end; blocks until the reader has opened the pipe.
    void open() { m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY); }
    // True when all bytes went in; false when the reader has closed its end.
    bool write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    QString m_path;
    int m_fd = -1;
};

// Reads the pipe with the reader's own parsing, pieces and progress: readCsvFile itself refuses a
// named pipe, so the tests that hold the reading hand the loader this instead.
inline csv::CsvReadResult readFromPipe(const QString& path, const csv::CsvReadOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        csv::CsvReadResult result;
        result.error.kind = csv::CsvErrorKind::CannotOpen;
        return result;
    }
    return csv::readCsv(file, options);
}

} // namespace tw::merge::test
