// Only regular files are opened and read, never more than the limit: pipes, devices, folders and links where none are followed are refused without waiting.
#include "common/NotAFile.h"

#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "platform/image/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

using namespace tw::image;
using tw::test::makeFifo;
using tw::test::pathsThatAreNoFile;
using tw::test::withoutWaiting;

namespace {

// The tests check that reading a path yields bytes only for a regular file within a byte limit,
// and that each refusal carries its reason: not regular, missing, or too large. Temporary folders
// supply files, links and paths that are no file, while a file of /proc and an endless device
// cover sources whose size cannot be known beforehand. The picture loaders are called on the same
// refused paths to see that they refuse them too.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    // The file is closed as it goes out of scope here, so the bytes are written out before the
    // caller opens the path.
    return path;
}

// A device that hands out bytes without end and says nothing of its size, as a pipe fed for ever does.
class EndlessDevice : public QIODevice {
public:
    // QIODevice refuses to read from a device that is not open, so it opens itself.
    EndlessDevice() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Counts what QIODevice pulled from the device, including bytes it buffered ahead and the
    // reader never received.
    qint64 handedOut = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Each request is filled completely and no end or error is ever reported, so only the
        // reader's own limit can stop the reading.
        std::memset(data, 'x', size_t(maxSize));
        handedOut += maxSize;
        return maxSize;
    }
    // QIODevice declares this pure virtual, so it must exist; -1 reports an error.
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

TEST(RegularFile, PipesDevicesAndFoldersAreRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    for (const QString& path : pathsThatAreNoFile(dir, QStringLiteral("a.png"))) {
        const FileRead read = withoutWaiting([&] { return readRegularFile(path, 1000); }, {path});
        EXPECT_FALSE(read.bytes.has_value()) << path.toStdString();
        EXPECT_EQ(read.openFailure, FileOpenFailure::NotRegular) << path.toStdString();
        EXPECT_EQ(regularFileCheck(path), FileOpenFailure::NotRegular) << path.toStdString();
        // The picture loaders say why.
        const LoadAttempt attempt = withoutWaiting([&] { return tryLoadImage(path); }, {path});
        EXPECT_EQ(attempt.failure, LoadFailure::NotAFile) << path.toStdString();
        EXPECT_FALSE(withoutWaiting([&] { return readImageFileBytes(path); }, {path}).has_value());
    }
    // A path with nothing behind it is told apart from one that holds something other than a
    // regular file.
    EXPECT_EQ(readRegularFile(dir.filePath(QStringLiteral("none.png")), 1000).openFailure, FileOpenFailure::Missing);
}

TEST(RegularFile, LinksAreFollowedOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString file = writeBytes(dir, QStringLiteral("page.png"), "abc");
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(readRegularFile(link, 10).bytes, QByteArray("abc"));
    // A refused link gives the same reason as a pipe or folder, although its target is a regular
    // file that could be read.
    const FileRead refused = readRegularFile(link, 10, Links::Refuse);
    EXPECT_FALSE(refused.bytes.has_value());
    EXPECT_EQ(refused.openFailure, FileOpenFailure::NotRegular);
    EXPECT_EQ(regularFileCheck(link, Links::Refuse), FileOpenFailure::NotRegular);
    EXPECT_EQ(readRegularFile(file, 10, Links::Refuse).bytes, QByteArray("abc"));
}

TEST(RegularFile, AFileOfTheLimitIsReadAndOneByteMoreIsTooLarge)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("f"), QByteArray(100, 'a'));
    EXPECT_EQ(readRegularFile(path, 100).bytes, QByteArray(100, 'a'));
    const FileRead over = readRegularFile(path, 99);
    EXPECT_FALSE(over.bytes.has_value());
    EXPECT_TRUE(over.tooLarge);
    // The file did open, so only tooLarge tells this failure from an open failure.
    EXPECT_EQ(over.openFailure, FileOpenFailure::None);
    // An empty file under a limit of 0 is a success: the optional holds empty bytes and is not
    // nullopt.
    EXPECT_EQ(readRegularFile(writeBytes(dir, QStringLiteral("e"), {}), 0).bytes, QByteArray());
}

// A file of /proc says it holds nothing and then gives more: what comes is read up to the limit.
TEST(RegularFile, AFileThatSaysItHoldsNothingIsReadWithinTheLimit)
{
    const FileRead status = readRegularFile(QStringLiteral("/proc/self/status"), 1 << 20);
    ASSERT_TRUE(status.bytes.has_value());
    EXPECT_TRUE(status.bytes->startsWith("Name:"));
    // The reported size of zero would pass any limit, so the excess over 10 bytes can only be
    // noticed while reading.
    const FileRead small = readRegularFile(QStringLiteral("/proc/self/status"), 10);
    EXPECT_FALSE(small.bytes.has_value());
    EXPECT_TRUE(small.tooLarge);
}

TEST(RegularFile, AnEndlessDeviceIsReadToOneBytePastTheLimit)
{
    EndlessDevice endless;
    bool tooLarge = false;
    EXPECT_FALSE(readAtMost(endless, 1000000, &tooLarge).has_value());
    EXPECT_TRUE(tooLarge);
    // One byte past the limit is enough to know the source is too large: 1000000 + 1, plus one
    // buffer of 16384 bytes.
    EXPECT_LE(endless.handedOut, 1000001 + 16384) << "QIODevice may read ahead one buffer";

    QByteArray bytes("12345");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Two of the five bytes are consumed first: reading goes on from the current position, and the
    // remaining three exactly meet the limit of 3.
    buffer.read(2);
    EXPECT_EQ(readAtMost(buffer, 3), QByteArray("345"));
}

TEST(RegularFile, TheMessageNamesThePath)
{
    // The whole sentence is compared, so a change of its wording has to be made here as well.
    EXPECT_EQ(notRegularFileMessage(QStringLiteral("/tmp/p.csv")),
              QStringLiteral("「/tmp/p.csv」は通常のファイルではないため開けません。装置や名前付きパイプ、フォルダは読み込めません。"));
}
