// twlexport --thumbnail as a file manager runs it: a PNG of the asked size, and nothing for a damaged or hostile file.
#include "Thumbnail.h"

#include "overlay/Overlay.h"
#include "overlay/file/OverlayFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tw;

namespace {

// The defaults describe a run that did not end properly, so an early return needs to set nothing.
struct ProcessRun {
    int exitCode = -1;
    bool crashed = true;
    QString errors;
};

ProcessRun runTwlexport(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TW_TWLEXPORT), arguments);
    ProcessRun run;
    // Taken when the tool did not start or is still running after a minute. It is killed and
    // waited for, so no process outlives the test, and the untouched defaults report a crash.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ProcessRun thumbnail(int size, const QString& in, const QString& out)
{
    return runTwlexport({QStringLiteral("--thumbnail"), QString::number(size), in, out});
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array, so compare the result with content
// that is not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small overlay: a text, a filled box and a picture.
overlay::Overlay smallOverlay()
{
    overlay::Overlay o;
    overlay::TextItem text;
    text.caption = QStringLiteral("申込者");
    text.fontName = QStringLiteral("ＭＳ 明朝");
    text.fontSize = 12.0f;
    text.left = 1500;
    text.top = 1500;
    o.addText(text);
    // The corners are in twips, left, top, right, bottom: 50, 100 to 100, 150 mm, the place where
    // the size test looks for black.
    o.addFigure({overlay::FigureKind::FilledBox, 2835, 5670, 5670, 8505, 1, 0, 0, 0, 0});
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    o.pictures().add(picture);
    // The frame is 600 × 450 twips for a picture of 40 × 30 pixels, which is 15 twips a pixel both
    // ways.
    o.addFigure({overlay::FigureKind::Picture, 6000, 6000, 6600, 6450, 0, 0, 0xFFFFFF, 0, 0});
    return o;
}

QByteArray smallOverlayBytes()
{
    return overlay::file::encodeOverlay(overlay::file::takeFromOverlay(smallOverlay()));
}

// Little-endian fields of the overlay file, for hand-made hostile files.
class Bytes {
public:
    // QDataStream writes the highest byte first unless told otherwise, so the order is set before
    // any field is written.
    Bytes() : m_stream(&m_bytes, QIODevice::WriteOnly) { m_stream.setByteOrder(QDataStream::LittleEndian); }
    // Each writer returns the object itself, so a whole file can be put together in one
    // expression, even on a temporary.
    Bytes& i16(qint16 v) { m_stream << v; return *this; }
    Bytes& i32(qint32 v) { m_stream << v; return *this; }
    Bytes& u32(quint32 v) { m_stream << v; return *this; }
    // Writes the bytes alone; the stream's << operator would put a length in front of a
    // QByteArray.
    Bytes& raw(const QByteArray& b) { m_stream.writeRawData(b.constData(), int(b.size())); return *this; }
    QByteArray bytes() const { return m_bytes; }

private:
    // Must stay declared before m_stream: members are constructed in this order, and the stream is
    // opened on this array.
    QByteArray m_bytes;
    QDataStream m_stream;
};

class ThumbnailProcess : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ThumbnailProcess, WritesAPngOfTheAskedSize)
{
    ASSERT_TRUE(writeFile(path("order.twl"), smallOverlayBytes()));
    for (const int size : {48, 128, 256, 512}) {
        // File managers name the output as they like: it is a PNG whatever its ending.
        const QString out = path(QStringLiteral("thumb-%1.tmp").arg(size));
        const ProcessRun run = thumbnail(size, path("order.twl"), out);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // The format is named because the ending .tmp says nothing about it. size() is asked
        // before read(), while the reader still stands at the start of the image.
        QImageReader reader(out, "png");
        const QSize written = reader.size();
        EXPECT_EQ(std::max(written.width(), written.height()), size);
        EXPECT_EQ(written.height(), size); // an A4 page stands upright
        // The pixel tested below is the middle of the box, 75 mm across and 125 mm down, scaled to
        // the thumbnail. At 181 × 256 that is column 64, row 107, far enough from the edges for
        // scaling not to matter.
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        // The black box (50–100 × 100–150 mm) is there.
        EXPECT_LT(qGray(image.pixel(int(75.0 / 210 * image.width()), int(125.0 / 297 * image.height()))), 60);
    }
}

TEST_F(ThumbnailProcess, DamagedOrHostileFilesGetNoThumbnail)
{
    const QByteArray whole = smallOverlayBytes();
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The first number of a binary file is 10000 plus its count of texts, so 30000 announces 20000
    // and 10000 none. The huge picture claims 30004 × 30000 × 3 = 2,700,360,000 bytes, which fits
    // only an unsigned 32-bit number, hence the u suffixes. In the picture whose sizes disagree,
    // rows of 8 pixels, 2 rows and 3 bytes a pixel need 48 bytes, but 40 are announced.
    const Case cases[] = {
        {"an empty file", {}},
        {"text that is no overlay", "これは文字(図形・画像)データではありません\n"},
        {"a file cut short inside its picture", whole.left(whole.size() - 100)},
        {"a file cut short after its first text", whole.left(40)},
        {"20000 texts announced and none there", Bytes().i16(30000).bytes()},
        {"a picture of 30000 x 30000 pixels announced with no pixels",
         Bytes().i16(10000).i16(1).i32(12).i32(0).i32(0).i32(600).i32(600).i32(0).i32(0).i32(0xFFFFFF).i32(0).i32(0)
             .i16(1).i32(30000).i32(30004).i32(30000).i16(1).u32(30004u * 30000u * 3u).i32(0).raw("abc").bytes()},
        {"a picture whose sizes disagree",
         Bytes().i16(10000).i16(1).i32(12).i32(0).i32(0).i32(600).i32(600).i32(0).i32(0).i32(0xFFFFFF).i32(0).i32(0)
             .i16(1).i32(4).i32(8).i32(2).i16(1).u32(40).i32(0).raw(QByteArray(40, '\0')).i16(0).bytes()},
        {"an older text file announcing 30000 texts", "\"TwlFile\",30000\r\n\"a\",\"b\",1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(path("bad.twl"), c.bytes));
        // The cases share one output name, so a thumbnail wrongly made for one must not be blamed
        // on the next.
        QFile::remove(path("bad.png"));
        const ProcessRun run = thumbnail(256, path("bad.twl"), path("bad.png"));
        // The file has to be refused in an orderly way, with exit code 1 and a message; a crash or
        // a run past the time limit fails here.
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.isEmpty());
        EXPECT_FALSE(QFile::exists(path("bad.png")));
    }
    // Nothing was left beside the output either (no temporary file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"bad.twl"});
}

TEST_F(ThumbnailProcess, ALargeOverlayFileWithinTheInputLimitIsStillDrawnWithinTheMemoryBound)
{
    // Twenty pictures of 1000 × 1000 screen pixels, each placed on the page: about 57 MiB.
    constexpr int kPictures = 20;
    constexpr int kSide = 1000;
    // Rows are stored wider than the picture, up to the next multiple of 4 and always by at least
    // one pixel: 1000 becomes 1004, and 1001 would too.
    constexpr int kRowWidth = kSide + 4 - kSide % 4;
    QByteArray row(kRowWidth * 3, '\0');
    // A varied pattern instead of one flat colour; it repeats after 256 bytes.
    for (int i = 0; i < row.size(); ++i)
        row[i] = char((i * 7) & 0xFF);
    // One picture is 1004 × 3 × 1000 = 3,012,000 bytes, and twenty make 60,240,000.
    const QByteArray pixels = row.repeated(kSide);
    Bytes file;
    file.i16(10000).i16(kPictures);
    // Each frame is 1500 twips wide and starts 500 after the one before, so neighbours overlap.
    // The last ends at 11000, still within an A4 page of about 11906, so every picture has to be
    // drawn.
    for (int r = 0; r < kPictures; ++r)
        file.i32(overlay::FigureKind::Picture).i32(500 * r).i32(500).i32(500 * r + 1500).i32(2000).i32(0).i32(r)
            .i32(0xFFFFFF).i32(0).i32(0);
    // The pictures follow in a section of their own with its own count, in the order of the
    // figures above.
    file.i16(kPictures);
    for (int r = 0; r < kPictures; ++r)
        file.i32(kSide).i32(kRowWidth).i32(kSide).i16(1).u32(quint32(pixels.size())).i32(0).raw(pixels);
    file.i16(0);
    const QByteArray bytes = file.bytes();
    // Above this limit the file would be turned away for its size, and the run would say nothing
    // about memory.
    ASSERT_LE(bytes.size(), twlexport::kMaxThumbnailInputBytes);
    ASSERT_TRUE(writeFile(path("large.twl"), bytes));
    const ProcessRun run = thumbnail(256, path("large.twl"), path("large.png"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // An A4 page 256 pixels high is 256 × 210 / 297 = 181 wide.
    EXPECT_EQ(QImageReader(path("large.png")).size(), QSize(181, 256));
}

TEST_F(ThumbnailProcess, MissingHugeOrFolderInputsGetNoThumbnail)
{
    // Larger than any thumbnail is read for (a sparse file: no disk is used).
    QFile huge(path("huge.twl"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte above the limit, the smallest size that has to be refused.
    ASSERT_TRUE(huge.resize(twlexport::kMaxThumbnailInputBytes + 1));
    huge.close();
    // A folder with the ending of an overlay exists as a path but cannot be read as a file.
    QDir(dir.path()).mkpath("folder.twl");
    for (const char* input : {"huge.twl", "missing.twl", "folder.twl"}) {
        SCOPED_TRACE(input);
        const ProcessRun run = thumbnail(128, path(input), path("out.png"));
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.png")));
    }
}

TEST_F(ThumbnailProcess, AFailedRequestLeavesAnEarlierOutputAsItWas)
{
    ASSERT_TRUE(writeFile(path("out.png"), "earlier"));
    ASSERT_TRUE(writeFile(path("bad.twl"), "garbage"));
    // The output already exists here, so the failing run may neither empty nor delete it; the next
    // line compares its content.
    EXPECT_EQ(thumbnail(128, path("bad.twl"), path("out.png")).exitCode, 1);
    EXPECT_EQ(readFile(path("out.png")), QByteArray("earlier"));
}

TEST_F(ThumbnailProcess, BadArgumentsWriteNothing)
{
    ASSERT_TRUE(writeFile(path("order.twl"), smallOverlayBytes()));
    // A size of zero, a size that is no number and a missing output path. The overlay itself is
    // good, so only the arguments can be the reason for refusal.
    const QStringList cases[] = {
        {"--thumbnail", "0", path("order.twl"), path("out.png")},
        {"--thumbnail", "huge", path("order.twl"), path("out.png")},
        {"--thumbnail", "256", path("order.twl")},
    };
    for (const QStringList& args : cases) {
        const ProcessRun run = runTwlexport(args);
        // Exit code 2 stands for wrong arguments, while files that cannot be read or written give
        // 1, as in the last check of this test.
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(path("out.png")));
    }
    // An output folder that does not exist.
    EXPECT_EQ(thumbnail(128, path("order.twl"), path("no/such/out.png")).exitCode, 1);
}

#ifdef Q_OS_UNIX

// The limits hold in the process that makes the thumbnail: a child applies them and tries to take
// more memory than the bound.
TEST(ThumbnailLimits, MemoryBeyondTheBoundIsRefusedAndTimeAndCoreAreBounded)
{
    // The limits apply to the whole process that sets them, so a child takes them on and the test
    // program keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit() on every path. Returning would run the rest of the test
    // program a second time, and exit() could write out buffers copied from the parent.
    if (child == 0) {
        twlexport::applyThumbnailLimits();
        struct rlimit as {}, cpu {}, core {};
        if (::getrlimit(RLIMIT_AS, &as) != 0 || as.rlim_cur > rlim_t(twlexport::kThumbnailAddressSpaceBytes))
            ::_exit(10);
        // Having no limit at all is ruled out by name, then anything above 60 seconds.
        if (::getrlimit(RLIMIT_CPU, &cpu) != 0 || cpu.rlim_cur == RLIM_INFINITY || cpu.rlim_cur > 60)
            ::_exit(11);
        if (::getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_cur != 0)
            ::_exit(12);
        // Asks for 256 MiB more than the whole address space allowed, so malloc() has to return
        // null. The block is not freed because the process ends at once.
        void* block = std::malloc(size_t(twlexport::kThumbnailAddressSpaceBytes) + (size_t(256) << 20));
        ::_exit(block == nullptr ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child ended by a signal has to
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: address space, 11: CPU time, 12: core file, 13: memory granted";
}

#endif
