/*
 * Checks saving: the bytes that reach the disk, the messages for failures, and what happens to a
 * file that was there before. Failures are produced by a missing folder, a device with limited
 * room, a process file size limit and a picture too large for its record. After a failed save the
 * old file must be unchanged, and neither success nor failure may leave extra files in the folder.
 * Characters outside code page 932 do not stop a save but are reported by text index.
 */
#include "FileBytes.h"
#include "SampleDocument.h"
#include "common/TestSupport.h"

#include "overlay/file/OverlayFile.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace tw::overlay;
using namespace tw::overlay::file;
using namespace tw::overlay::file::test;

namespace {

// A device that accepts `capacity` bytes and then refuses, like a full disk.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }

protected:
    // Pure virtual in QIODevice, so even a device that is only written to has to define it.
    qint64 readData(char*, qint64) override { return -1; }
    // Takes a block whole or not at all. A refused block leaves m_written unchanged, so a smaller
    // one may still fit afterwards, and success of the last write alone proves nothing.
    qint64 writeData(const char*, qint64 size) override
    {
        if (m_written + size > m_capacity)
            return -1;
        m_written += size;
        return size;
    }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
};

} // namespace

TEST(OverlayFile, SaveWritesTheWholeFileAndShortensALongerOne)
{
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/order.twl";
    // Longer than the encoded sample, so any old bytes left at the end would show up in the
    // comparison.
    ASSERT_TRUE(writeAll(path, QByteArray(100000, 'x')));
    const OverlayData d = everyKindOfItem();

    const SaveResult result = saveOverlayFile(path, d);
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(readAll(path), encodeOverlay(d));
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList{"order.twl"}); // no leftovers

    const ReadResult back = readOverlayFile(path);
    EXPECT_TRUE(back.opened);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.data, d);
}

TEST(OverlayFile, SaveIntoAMissingFolderFailsWithAMessage)
{
    tw::test::IsolatedEnvironment env;
    const SaveResult result = saveOverlayFile(env.path() + "/no/such/folder/a.twl", OverlayData{});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("作成できません")));
}

TEST(OverlayFile, WriterReportsADeviceThatRunsOutOfRoom)
{
    OverlayData d;
    // The row is needed: a picture that no row shows is saved without its pixels and could fit
    // into 4096 bytes. With the row, the pixels alone take 600 × 600 × 3 = 1,080,000 bytes.
    d.figures = {FigureRow{12, 0, 0, 100, 100, 0, 0, 0, 0, 0}};
    d.pictures = {patternPicture(600, 600, 1)}; // about 1 MiB of pixels
    FullDevice small(4096);
    EXPECT_FALSE(writeOverlay(small, d));
    FullDevice roomy(8 << 20);
    EXPECT_TRUE(writeOverlay(roomy, d));
}

#ifdef Q_OS_UNIX
// The file size limit makes writes past it fail as on a full disk, without a special file system.
TEST(OverlayFile, FailedWriteLeavesThePreviousFileUntouched)
{
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/keep.twl";
    const QByteArray previous = encodeOverlay(everyKindOfItem());
    ASSERT_TRUE(writeAll(path, previous));

    OverlayData big;
    big.figures = {FigureRow{12, 0, 0, 100, 100, 0, 0, 0, 0, 0}};
    big.pictures = {patternPicture(700, 700, 3)};

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past the limit also raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered, so it can be raised again without special rights. The new
    // picture needs about 1.47 MB against these 64 KiB.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const SaveResult result = saveOverlayFile(path, big);
    // Put back before the checks, so that neither they nor later tests run under the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("以前のファイルはそのまま残っています")));
    EXPECT_EQ(readAll(path), previous);
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList{"keep.twl"});
}
#endif

TEST(OverlayFile, TextsCodePage932LacksAreFoundBeforeSavingAndWrittenWithQuestionMarks)
{
    OverlayData d;
    d.texts = {textItem(QStringLiteral("請求書 ①～ ｶﾅ?"), 0, 0), textItem(QStringLiteral("A😀B한C"), 0, 0),
               textItem(QStringLiteral("ok"), 0, 0)};
    // Text 2 is reported for its font name alone. Text 0 contains a real question mark, which must
    // not be mistaken for a replaced character.
    d.texts[2].fontName = QStringLiteral("Noto Sans 한국어");
    d.rotations = {0, 0, 0};
    EXPECT_EQ(textsNotInCodePage932(d), (QList<int>{1, 2}));

    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/q.twl";
    const SaveResult result = saveOverlayFile(path, d);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.replacedTexts, (QList<int>{1, 2}));
    const ReadResult back = readOverlayFile(path);
    ASSERT_EQ(back.data.texts.size(), 3);
    EXPECT_EQ(back.data.texts[0].caption, d.texts[0].caption);
    // The emoji is two UTF-16 units but one character, so it becomes a single question mark.
    EXPECT_EQ(back.data.texts[1].caption, QStringLiteral("A?B?C"));
    EXPECT_EQ(back.data.texts[2].fontName, QStringLiteral("Noto Sans ???"));
}

TEST(OverlayFile, PictureTooLargeForARecordIsRefused)
{
    OverlayData d;
    d.figures = {FigureRow{12, 0, 0, 100, 100, 0, 0, 0, 0, 0}};
    // 36000 × 40000 pixels would need 4.3 GB of 24-bit rows, more than a record's UInt32 count
    // holds. A 1-bit image keeps the stand-in at 180 MB of untouched memory.
    QImage huge(36000, 40000, QImage::Format_Mono);
    if (huge.isNull())
        GTEST_SKIP() << "not enough memory for the stand-in picture";
    d.pictures = {huge};
    EXPECT_TRUE(reasonNotWritable(d).has_value());
    tw::test::IsolatedEnvironment env;
    const SaveResult result = saveOverlayFile(env.path() + "/big.twl", d);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("画像が大きすぎるため保存できません。"));
    // A refused save must leave nothing behind, not even an empty file.
    EXPECT_FALSE(QFile::exists(env.path() + "/big.twl"));
}
