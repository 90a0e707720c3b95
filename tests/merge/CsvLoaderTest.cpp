// Reading a CSV file off the window thread: results, progress, stopping and a second read replacing the first.
#include "merge/CsvLoader.h"

#include "NamedPipe.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace tw::merge {
namespace {

using test::Pipe;
using test::kPiece;
using test::rowsOverAPiece;

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(CsvLoader, ReadsUtf8AndCp932FilesIntoATable)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("氏名,住所\r\n山田 太郎,東京都\r\n鈴木 花子,大阪府\r\n");
    struct Case {
        QString path;
        csv::CsvEncoding chosen;
        csv::CsvEncoding readIn;
    };
    const Case cases[] = {
        {writeFile(dir, QStringLiteral("u.csv"), "\xEF\xBB\xBF" + text.toUtf8()), csv::CsvEncoding::Auto, csv::CsvEncoding::Utf8},
        {writeFile(dir, QStringLiteral("s.csv"), platform::cp932::encode(text)), csv::CsvEncoding::Auto, csv::CsvEncoding::Cp932},
        {writeFile(dir, QStringLiteral("s2.csv"), platform::cp932::encode(text)), csv::CsvEncoding::Cp932, csv::CsvEncoding::Cp932},
    };
    for (const Case& c : cases) {
        CsvLoader loader;
        QSignalSpy finished(&loader, &CsvLoader::finished);
        loader.start(c.path, c.chosen);
        ASSERT_TRUE(finished.wait(10000)) << c.path.toStdString();
        EXPECT_FALSE(loader.isRunning());
        EXPECT_EQ(loader.error().kind, csv::CsvErrorKind::None) << loader.error().message.toStdString();
        EXPECT_EQ(loader.encoding(), c.readIn);
        const auto table = loader.takeTable();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->columns(), (QStringList{QStringLiteral("氏名"), QStringLiteral("住所")}));
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->cell(1, 0), QStringLiteral("鈴木 花子"));
        EXPECT_EQ(table->cell(1, 1), QStringLiteral("大阪府"));
        EXPECT_FALSE(loader.table());
    }
}

TEST(CsvLoader, ABadFileGivesTheReadersMessageAndNoTable)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("bad.csv"), "a,b\n1,2\n3\n");
    CsvLoader loader;
    QSignalSpy finished(&loader, &CsvLoader::finished);
    loader.start(path, csv::CsvEncoding::Auto);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(loader.error().kind, csv::CsvErrorKind::CellCount);
    EXPECT_EQ(loader.error().line, 3);
    EXPECT_TRUE(loader.error().message.contains(QStringLiteral("3"))) << loader.error().message.toStdString();
    EXPECT_FALSE(loader.table());
}

// The reading waits on a pipe the test has not written yet: start() must come back at once, and
// the window thread's events go on while the data trickles in.
TEST(CsvLoader, ReadsOffTheWindowThreadWithProgress)
{
    QTemporaryDir dir;
    CsvLoader loader;
    loader.setReadFile(test::readFromPipe);
    Pipe pipe(dir);
    QSignalSpy finished(&loader, &CsvLoader::finished);
    QSignalSpy progress(&loader, &CsvLoader::progress);
    loader.start(pipe.path(), csv::CsvEncoding::Auto);
    EXPECT_TRUE(loader.isRunning());
    pipe.open();
    ASSERT_TRUE(pipe.write("name,town\n"));
    int next = 0;
    for (int piece = 1; piece <= 2; ++piece) {
        ASSERT_TRUE(pipe.write(rowsOverAPiece(next, &next)));
        ASSERT_TRUE(progress.wait(10000)) << "no progress for piece " << piece;
        EXPECT_EQ(progress.last().at(0).toLongLong(), piece * kPiece);
        EXPECT_TRUE(finished.isEmpty());
        EXPECT_TRUE(loader.isRunning());
    }
    pipe.close();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(loader.error().kind, csv::CsvErrorKind::None) << loader.error().message.toStdString();
    ASSERT_TRUE(loader.table());
    EXPECT_EQ(loader.table()->rowCount(), next);
    EXPECT_EQ(loader.table()->cell(next - 1, 0), QStringLiteral("row%1").arg(next - 1));
}

TEST(CsvLoader, StoppingEndsTheReadWithoutATable)
{
    QTemporaryDir dir;
    CsvLoader loader;
    loader.setReadFile(test::readFromPipe);
    Pipe pipe(dir);
    QSignalSpy finished(&loader, &CsvLoader::finished);
    QSignalSpy progress(&loader, &CsvLoader::progress);
    loader.start(pipe.path(), csv::CsvEncoding::Auto);
    pipe.open();
    int next = 0;
    ASSERT_TRUE(pipe.write("name,town\n" + rowsOverAPiece(next, &next)));
    ASSERT_TRUE(progress.wait(10000));
    loader.cancel();
    // The reader looks at the stop flag before its next piece; it may close the pipe before it
    // has taken all of this.
    pipe.write(rowsOverAPiece(next, &next));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(loader.error().kind, csv::CsvErrorKind::Cancelled);
    EXPECT_FALSE(loader.table());
}

// A read stuck on a pipe nobody writes to is left behind when another file is chosen: the new
// file's table arrives, and the stuck read's end is never reported.
TEST(CsvLoader, ASecondReadReplacesAStuckOneWithoutWaitingForIt)
{
    QTemporaryDir dir;
    const QString good = writeFile(dir, QStringLiteral("good.csv"), "k\nv\n");
    CsvLoader loader;
    loader.setReadFile(test::readFromPipe);
    Pipe pipe(dir);
    QSignalSpy finished(&loader, &CsvLoader::finished);
    QSignalSpy progress(&loader, &CsvLoader::progress);
    loader.start(pipe.path(), csv::CsvEncoding::Auto);
    pipe.open();
    int next = 0;
    ASSERT_TRUE(pipe.write("name,town\n" + rowsOverAPiece(next, &next)));
    // Once the first piece is in, the reader waits in its read of the second.
    ASSERT_TRUE(progress.wait(10000));
    loader.start(good, csv::CsvEncoding::Auto);
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_TRUE(loader.table());
    EXPECT_EQ(loader.table()->cell(0, 0), QStringLiteral("v"));
    // Let the stuck read end; nothing more may be reported.
    pipe.write(rowsOverAPiece(next, &next));
    pipe.close();
    EXPECT_FALSE(finished.wait(500));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(progress.size(), 2); // the first piece of the stuck read and the new file's one piece
    EXPECT_EQ(loader.table()->rowCount(), 1);
}

} // namespace
} // namespace tw::merge
