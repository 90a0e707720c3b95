// Paths that name no regular file (a named pipe nobody writes, a link to /dev/zero, a folder) and a guard for calls that might wait on them.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tw::test {

// A named pipe in the folder that nobody writes to: opening it to read waits for ever.
inline QString makeFifo(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

// A link in the folder to /dev/zero, which reads zeros without end and says it holds nothing.
inline QString makeLinkToZeros(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    return path;
}

// The three, named after the file name given (a pipe, a link to the device, a folder).
inline std::vector<QString> pathsThatAreNoFile(const QTemporaryDir& dir, const QString& fileName)
{
    const QString folder = dir.filePath(QStringLiteral("folder-") + fileName);
    EXPECT_TRUE(QDir().mkpath(folder));
    return {makeFifo(dir, QStringLiteral("pipe-") + fileName), makeLinkToZeros(dir, QStringLiteral("zero-") + fileName),
            folder};
}

// Runs `call` on a thread of its own and returns its result. A call still running after the time
// limit (waiting on a pipe, or reading a device without end) fails the test; a writer then opens
// and closes every pipe given, so that a read waiting on one ends and the test program goes on.
template <typename Call>
auto withoutWaiting(Call call, const std::vector<QString>& pipes, std::chrono::seconds limit = std::chrono::seconds(20))
{
    auto running = std::async(std::launch::async, std::move(call));
    if (running.wait_for(limit) == std::future_status::timeout) {
        ADD_FAILURE() << "still reading after " << limit.count() << " s";
        for (const QString& pipe : pipes) {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return running.get();
}

} // namespace tw::test
