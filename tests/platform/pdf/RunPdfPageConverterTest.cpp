// Running the PDF page converter: real PDFs through the converter built here, and stand-in
// scripts in its place for the time limit, crashes, stale and untrusted output.
#include "platform/pdf/PdfRunMessages.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include "PdfFixtures.h"
#include "platform/image/ImageFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw::pdf;
using namespace tw::pdf::test;

namespace {

// Sets up a private working folder, where the converter is installed and leaves its output, and a
// separate folder for the input files. A test first puts the real converter or a script at
// converterPath(), then calls run() and looks at the result and at what is left in the working
// folder.
class RunPdfPageConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        folder = base.path() + QStringLiteral("/work/");
        documents = base.path() + QStringLiteral("/documents/");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(documents));
        // The mode is set explicitly because that of a new folder depends on the umask, and the
        // runner refuses a folder that others may enter.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    }

    // The real converter and the scripts go to this same path, so the runner handles both in the
    // same way.
    QString converterPath() const { return folder + pdfConverterCopyName(); }

    void installConverter()
    {
        // QFile::copy does not overwrite, so nothing may stand at the path yet. It carries the
        // permissions along, which keeps the copy executable.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TW_PDF_CONVERTER), converterPath()));
    }

    // A failed ASSERT leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    void installScript(const QByteArray& body) { ASSERT_TRUE(writeScript(converterPath(), body)); }

    // The page is passed as text, so tests can also hand over what is not a number.
    PdfRunResult run(const QString& pdf, const QString& page, int timeLimitMs = 60000)
    {
        return RunPdfPageConverter(pdf, page, PdfRunOptions{folder, timeLimitMs});
    }

    QString threePages()
    {
        const QString path = documents + QStringLiteral("three.pdf");
        // Written once for each test and reused by later calls, as the folder is new for every
        // test.
        if (!QFile::exists(path)) {
            EXPECT_TRUE(writeThreePages(path));
        }
        return path;
    }

    // The converter's files still in the working folder.
    QStringList leftOutput() const
    {
        // QDir::System is needed for pipes and devices, which QDir::Files alone would not list.
        // The pattern "tmpPDF*" also catches a partial "tmpPDF.png.part".
        return QDir(folder).entryList({QStringLiteral("tmpPDF*"), QStringLiteral("NumPDF*")}, QDir::Files | QDir::System);
    }

    QTemporaryDir base;
    QString folder;
    QString documents;
};

} // namespace

TEST_F(RunPdfPageConverterTest, EachPageOfThreeIsThePageAskedFor)
{
    installConverter();
    const QString pdf = threePages();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const PdfRunResult result = run(pdf, QString::number(page));
        ASSERT_EQ(result.status, PdfRunStatus::Written);
        EXPECT_EQ(result.pageCount, 3);
        EXPECT_EQ(result.dpi, tw::image::Dpi(300));
        EXPECT_FALSE(result.resolutionLowered);
        // A page taken at full resolution calls for no message; only lowering the resolution does.
        EXPECT_TRUE(pdfRunMessageText(result).isEmpty());
        // A4 at 300 dpi, whatever way the renderer rounds.
        EXPECT_NEAR(result.image.width(), 2480, 2);
        // 297 mm at 300 dpi are 3507.9 pixels and 210 mm are 2480.3, hence the tolerance of 2.
        EXPECT_NEAR(result.image.height(), 3508, 2);
        for (int third = 1; third <= 3; ++third) {
            SCOPED_TRACE(third);
            // Samples the middle of each third, at heights of 0.167, 0.5 and 0.833, well away from
            // the edges where colours blend.
            const QColor seen = colourAt(result.image, 0.5, (third - 0.5) / 3.0);
            // The other two thirds must be white, so a wrong page or several pages drawn over each
            // other would be noticed.
            if (third == page)
                EXPECT_TRUE(nearColour(seen, pageMark(page))) << seen.name().toStdString();
            else
                EXPECT_TRUE(nearColour(seen, Qt::white)) << seen.name().toStdString();
        }
        // The image is held in the result by now, so the working files are expected to be gone.
        EXPECT_TRUE(leftOutput().isEmpty()) << leftOutput().join(u' ').toStdString();
    }
}

TEST_F(RunPdfPageConverterTest, PathWithBlanksJapaneseAndALeadingDashReachesTheConverterWhole)
{
    installConverter();
    const QString odd = base.path() + QStringLiteral("/帳票 フォルダ/");
    ASSERT_TRUE(QDir().mkpath(odd));
    // The two blanks in a row would shrink to one if the path were split and joined again, and the
    // leading dash must not turn the name into an option.
    const QString pdf = odd + QStringLiteral("-申請 書  2.pdf");
    ASSERT_TRUE(writeThreePages(pdf));
    const PdfRunResult result = run(pdf, QStringLiteral("2"));
    ASSERT_EQ(result.status, PdfRunStatus::Written);
    EXPECT_TRUE(nearColour(colourAt(result.image, 0.5, 0.5), pageMark(2)));
}

TEST_F(RunPdfPageConverterTest, ArgumentAndWorkingFolderAreExactlyWhatTheConverterGets)
{
    // The script records its first argument, the number of arguments and its working folder.
    // printf '%s' adds no line feed, so the argument can be compared byte for byte. Status 14 is
    // reported as NotWritten.
    installScript("printf '%s' \"$1\" > arg.txt\nprintf '%s' \"$#\" > count.txt\npwd > cwd.txt\nexit 14");
    // This PDF is never created; the runner starts the converter all the same and leaves it to
    // find out. The name holds blanks, both kinds of quotes, a semicolon and a command
    // substitution.
    const QString pdf = base.path() + QStringLiteral("/帳票 a b/-x $(touch hacked) ;'\".pdf");
    const PdfRunResult result = run(pdf, QStringLiteral("12"));
    EXPECT_EQ(result.status, PdfRunStatus::NotWritten);
    QFile arg(folder + QStringLiteral("arg.txt"));
    ASSERT_TRUE(arg.open(QIODevice::ReadOnly));
    // Page "12" has two digits, so the argument starts with "212".
    EXPECT_EQ(QString::fromUtf8(arg.readAll()), QStringLiteral("212") + pdf);
    QFile count(folder + QStringLiteral("count.txt"));
    ASSERT_TRUE(count.open(QIODevice::ReadOnly));
    EXPECT_EQ(count.readAll(), "1");
    QFile cwd(folder + QStringLiteral("cwd.txt"));
    ASSERT_TRUE(cwd.open(QIODevice::ReadOnly));
    // Both sides are made canonical, since the temporary folder may be reached through a link and
    // pwd prints no trailing slash.
    EXPECT_EQ(QFileInfo(QString::fromUtf8(cwd.readAll().trimmed())).canonicalFilePath(),
              QFileInfo(folder).canonicalFilePath());
    // This file would appear if a shell had evaluated the $(…) in the name.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("hacked")));
}

TEST_F(RunPdfPageConverterTest, LandscapePageComesOutWide)
{
    installConverter();
    const QString pdf = documents + QStringLiteral("landscape.pdf");
    ASSERT_TRUE(writeLandscape(pdf));
    const PdfRunResult result = run(pdf, QStringLiteral("1"));
    ASSERT_EQ(result.status, PdfRunStatus::Written);
    // The sizes are those of the portrait page exchanged; a page drawn without its orientation
    // would fail here.
    EXPECT_NEAR(result.image.width(), 3508, 2);
    EXPECT_NEAR(result.image.height(), 2480, 2);
    // The band covers the left tenth, so 0.02 lies within it. On a page turned by a right angle it
    // would run along the top or bottom.
    EXPECT_TRUE(nearColour(colourAt(result.image, 0.02, 0.5), Qt::black));
    EXPECT_TRUE(nearColour(colourAt(result.image, 0.5, 0.5), Qt::white));
}

TEST_F(RunPdfPageConverterTest, LargestPdfPageIsTakenAtLowerResolutionWithinTheImageLimit)
{
    installConverter();
    const QString pdf = documents + QStringLiteral("huge.pdf");
    ASSERT_TRUE(writeHugePage(pdf));
    const PdfRunResult result = run(pdf, QStringLiteral("1"));
    ASSERT_EQ(result.status, PdfRunStatus::Written);
    EXPECT_TRUE(result.resolutionLowered);
    EXPECT_EQ(result.dpi, tw::image::Dpi(40)); // 41 dpi would give 8200 × 8200 pixels, over 256 MiB
    // 200 inches at 40 dpi are 8000 pixels.
    EXPECT_NEAR(result.image.width(), 8000, 2);
    EXPECT_FALSE(tw::image::exceedsDecodeLimit(result.image.width(), result.image.height()));
    // The black square fills the top-left quarter, so the first point is its middle and the second
    // the middle of the opposite quarter. This shows that the drawing was scaled with the page and
    // not cut off.
    EXPECT_TRUE(nearColour(colourAt(result.image, 0.25, 0.25), Qt::black));
    EXPECT_TRUE(nearColour(colourAt(result.image, 0.75, 0.75), Qt::white));
    EXPECT_EQ(pdfRunMessageText(result), QStringLiteral("この頁は大きいため、解像度を下げて取り込みました。"));
}

TEST_F(RunPdfPageConverterTest, PageTooLargeEvenAtTenDpiIsRefused)
{
    installConverter();
    const QString pdf = documents + QStringLiteral("oversized.pdf");
    // 100000 points are about 1389 inches, or 13889 pixels a side at 10 dpi. At four bytes a pixel
    // that is some 772 million bytes, far over 256 MiB.
    ASSERT_TRUE(writeOversizedPage(pdf));
    const PdfRunResult result = run(pdf, QStringLiteral("1"));
    EXPECT_EQ(result.status, PdfRunStatus::TooLarge);
    EXPECT_TRUE(result.image.isNull());
    EXPECT_TRUE(leftOutput().isEmpty());
}

TEST_F(RunPdfPageConverterTest, PageBeyondTheLastOrZeroNamesTheLastPage)
{
    installConverter();
    const QString pdf = threePages();
    // "0" and "999999999" are well-formed page texts, so they reach the converter and are answered
    // with NoSuchPage, not InvalidPage.
    for (const QString& page : {QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("999999999")}) {
        SCOPED_TRACE(page.toStdString());
        const PdfRunResult result = run(pdf, page);
        EXPECT_EQ(result.status, PdfRunStatus::NoSuchPage);
        // The count is known although no page was drawn, and the message is built from it.
        EXPECT_EQ(result.pageCount, 3);
        EXPECT_TRUE(result.image.isNull());
        EXPECT_EQ(pdfRunMessageText(result), QStringLiteral("このPDFファイルの最終頁は、3頁です。"));
        EXPECT_TRUE(leftOutput().isEmpty());
    }
}

TEST_F(RunPdfPageConverterTest, AProbeReadsThePageCountDrawsNothingAndRulesOutUnusableFiles)
{
    installConverter();
    const PdfRunResult good = ProbePdfFile(threePages(), PdfRunOptions{folder, 60000});
    // NoSuchPage is the good outcome of a probe: the file was opened and its pages counted, but
    // none drawn. Callers should therefore ask probeRulesOutEveryPage and not look for Written.
    EXPECT_EQ(good.status, PdfRunStatus::NoSuchPage);
    EXPECT_EQ(good.pageCount, 3);
    EXPECT_FALSE(probeRulesOutEveryPage(good));
    EXPECT_TRUE(leftOutput().isEmpty());

    // Both contents go to the same path in turn, which works because writeBytes truncates.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("This is not a PDF file.\n")}) {
        const QString path = documents + QStringLiteral("bad.pdf");
        ASSERT_TRUE(writeBytes(path, bytes));
        const PdfRunResult bad = ProbePdfFile(path, PdfRunOptions{folder, 60000});
        EXPECT_EQ(bad.status, PdfRunStatus::Damaged);
        EXPECT_TRUE(probeRulesOutEveryPage(bad));
    }
    // True stands for outcomes that no choice of page would change, such as a password or a
    // missing converter. TooLarge is false because size belongs to a single page, and another page
    // of the same file may fit.
    const struct {
        PdfRunStatus status;
        bool rulesOut;
    } statuses[] = {{PdfRunStatus::Written, false},    {PdfRunStatus::NoSuchPage, false}, {PdfRunStatus::Password, true},
                    {PdfRunStatus::Damaged, true},     {PdfRunStatus::TooLarge, false},   {PdfRunStatus::NotWritten, false},
                    {PdfRunStatus::NoConverter, true}, {PdfRunStatus::Crashed, true},     {PdfRunStatus::TimedOut, true},
                    {PdfRunStatus::InvalidPage, false}};
    // Only the status is filled in, so the answer must come from it and not from the page count or
    // the image.
    for (const auto& c : statuses) {
        PdfRunResult result;
        result.status = c.status;
        EXPECT_EQ(probeRulesOutEveryPage(result), c.rulesOut) << int(c.status);
    }
}

TEST_F(RunPdfPageConverterTest, DamagedEmptyAndNonPdfFilesAreDamaged)
{
    installConverter();
    struct Bad {
        const char* name;
        QByteArray bytes;
        // Files cut from a real PDF are described by a fraction, as their bytes exist only once
        // writeTruncated has made them.
        double keptOfThreePages; // > 0: the first part of the three-page file instead of the bytes
    };
    // The cases run from no bytes at all, through other kinds of file, to PDFs that begin
    // correctly. Half a file still has its header and some objects but has lost the end, where the
    // cross-reference table stands.
    const Bad cases[] = {
        {"empty.pdf", QByteArray(), 0},
        {"text.pdf", "This is not a PDF file.\n", 0},
        {"picture.pdf", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, '\0'), 0},
        {"cut-short.pdf", QByteArray(), 0.02},
        {"cut-in-half.pdf", QByteArray(), 0.5},
        {"header-only.pdf", "%PDF-1.4\n", 0},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString path = documents + QString::fromLatin1(bad.name);
        // Both writers return bool, so one assertion covers whichever of them prepares the file.
        ASSERT_TRUE(bad.keptOfThreePages > 0 ? writeTruncated(path, bad.keptOfThreePages) : writeBytes(path, bad.bytes));
        const PdfRunResult result = run(path, QStringLiteral("1"));
        EXPECT_EQ(result.status, PdfRunStatus::Damaged);
        EXPECT_EQ(pdfRunMessageText(result), QStringLiteral("このPDFファイルは壊れているか、PDFではありません。"));
        EXPECT_TRUE(leftOutput().isEmpty());
    }
    // A path with no file behind it has no status of its own and is reported as Damaged too.
    EXPECT_EQ(run(documents + QStringLiteral("missing.pdf"), QStringLiteral("1")).status, PdfRunStatus::Damaged);
}

TEST_F(RunPdfPageConverterTest, PasswordProtectedFileIsRefused)
{
    // The check comes first because GTEST_SKIP leaves the test at once, before anything is
    // installed.
    if (qpdfProgram().isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    installConverter();
    const QString locked = documents + QStringLiteral("locked.pdf");
    // qpdf writes to a second path, so the readable source stays as it is.
    ASSERT_TRUE(encryptWithQpdf(threePages(), locked));
    const PdfRunResult result = run(locked, QStringLiteral("1"));
    EXPECT_EQ(result.status, PdfRunStatus::Password);
    EXPECT_EQ(pdfRunMessageText(result), QStringLiteral("このPDFファイルはパスワードで保護されているため取り込めません。"));
    EXPECT_TRUE(leftOutput().isEmpty());
}

TEST_F(RunPdfPageConverterTest, NeverEndingConverterIsStoppedAtTheTimeLimitAndItsOutputRemoved)
{
    // The script leaves a partial image, an image under its final name and a page count, then
    // hangs. exec replaces the shell with sleep, so the process that overruns is the very one the
    // runner started.
    installScript("printf 'half' > tmpPDF.png.part\nprintf 'half' > tmpPDF.png\nprintf '3' > NumPDF.txt\n"
                  "exec sleep 600");
    QElapsedTimer clock;
    clock.start();
    const PdfRunResult result = run(threePages(), QStringLiteral("1"), 500);
    EXPECT_EQ(result.status, PdfRunStatus::TimedOut);
    // The bound is wide enough for a slow machine, yet far below the 600 seconds of the sleep, so
    // it shows that the converter was stopped and not waited for.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(pdfRunMessageText(result), QStringLiteral("PDFの変換が時間内に終わりませんでした。"));
    // The page count looked complete, but after a timeout it goes with the rest.
    EXPECT_TRUE(leftOutput().isEmpty()) << leftOutput().join(u' ').toStdString();
}

TEST_F(RunPdfPageConverterTest, OutputLeftFromAnEarlierRunIsNotTakenForThisPage)
{
    // A real page image and page count from before, then converters that claim success but write nothing.
    QImage earlier(50, 50, QImage::Format_RGB32);
    // The picture is a readable PNG, so if it were taken for this page the status would be Written
    // and not NotWritten.
    earlier.fill(Qt::red);
    struct Claim {
        const char* script;
        PdfRunStatus expected;
    };
    // Status 0 claims a written page and status 10 a page that does not exist. If the old count
    // were believed, the second run would report NoSuchPage with 7 pages.
    for (const Claim claim : {Claim{"exit 0", PdfRunStatus::NotWritten}, Claim{"exit 10", PdfRunStatus::NotWritten}}) {
        SCOPED_TRACE(claim.script);
        // The old files are put back for each script, because a run clears them away.
        ASSERT_TRUE(earlier.save(folder + QStringLiteral("tmpPDF.png"), "png"));
        ASSERT_TRUE(writeBytes(folder + QStringLiteral("NumPDF.txt"), "7\n"));
        installScript(claim.script);
        const PdfRunResult result = run(threePages(), QStringLiteral("1"));
        EXPECT_EQ(result.status, claim.expected);
        EXPECT_TRUE(result.image.isNull());
        // 0 stands for a count that is not known.
        EXPECT_EQ(result.pageCount, 0);
        EXPECT_TRUE(leftOutput().isEmpty());
        QFile::remove(converterPath());
    }
}

namespace {

// The checksum that PNG puts after each chunk, worked out bit by bit without a table: it starts
// with all bits set and is inverted at the end.
quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        // char may be signed; without the cast a byte such as 0x89 would be extended and change
        // the upper 24 bits as well.
        crc ^= quint8(byte);
        // Negating the lowest bit gives a mask of all ones or all zeros, so the constant is
        // applied only when a 1 is shifted out. A crc of 2 becomes 1, and a crc of 3 becomes 1 ^
        // 0xedb88320 = 0xedb88321.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG signature and header that claims a 20000 × 20000 colour image (1.6 GB decoded), no pixels.
QByteArray pngClaimingHugeSize()
{
    // The chunk type opens this array because the checksum covers type and data, but not the
    // length in front.
    QByteArray ihdr("IHDR");
    // Width and height are written with the highest byte first: 20000 is 0x4e20 and becomes 00 00
    // 4e 20.
    for (quint32 v : {20000u, 20000u})
        for (int shift : {24, 16, 8, 0})
            ihdr.append(char((v >> shift) & 0xffu));
    // Eight bits a channel, colour type 2 (RGB), then the default compression, filter and
    // interlace methods. The length is given because the zero bytes would otherwise end the
    // literal.
    ihdr.append(QByteArray("\x08\x02\x00\x00\x00", 5));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data alone: 4 + 4 + 5 = 13 bytes, without the four of the type.
    png.append(QByteArray("\x00\x00\x00\x0d", 4));
    png.append(ihdr);
    // The checksum is correct, so the header is valid and its claimed size is what remains to
    // refuse.
    const quint32 crc = crc32Of(ihdr);
    for (int shift : {24, 16, 8, 0})
        png.append(char((crc >> shift) & 0xffu));
    return png;
}

} // namespace

TEST_F(RunPdfPageConverterTest, OutputThatFailsTheChecksIsRefused)
{
    // Kept among the documents; the script copies it into the working folder as if the converter
    // had drawn it.
    ASSERT_TRUE(writeBytes(documents + QStringLiteral("huge-claim.png"), pngClaimingHugeSize()));
    struct Case {
        const char* what;
        QByteArray script;
        PdfRunStatus expected;
        // Stays 0 wherever the count is refused, so that a rejected number never reaches the
        // caller.
        int pageCount;
    };
    // "1234567890" would fit in an int, so it is its ten digits that are refused and not an
    // overflow. '5%0100d' prints a 5 and a hundred zeros, 101 bytes in all. The last case is the
    // counterpart: a carriage return and line feed after the number are accepted.
    const Case cases[] = {
        {"page image that is not a picture", "printf 'garbage' > tmpPDF.png\nexit 0", PdfRunStatus::NotWritten, 0},
        {"page image beyond the decode limit",
         "cp '" + QFile::encodeName(documents) + "huge-claim.png' tmpPDF.png\nexit 0", PdfRunStatus::NotWritten, 0},
        {"page count that is not a number", "printf 'abc' > NumPDF.txt\nexit 10", PdfRunStatus::NotWritten, 0},
        {"page count of ten digits", "printf '1234567890' > NumPDF.txt\nexit 10", PdfRunStatus::NotWritten, 0},
        {"page count of zero", "printf '0' > NumPDF.txt\nexit 10", PdfRunStatus::NotWritten, 0},
        {"page count file that is not short", "printf '5%0100d' 0 > NumPDF.txt\nexit 10", PdfRunStatus::NotWritten, 0},
        {"negative page count", "printf -- '-5' > NumPDF.txt\nexit 10", PdfRunStatus::NotWritten, 0},
        {"page count with a line break", "printf '12\\r\\n' > NumPDF.txt\nexit 10", PdfRunStatus::NoSuchPage, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installScript(c.script);
        const PdfRunResult result = run(threePages(), QStringLiteral("5"));
        EXPECT_EQ(result.status, c.expected);
        EXPECT_EQ(result.pageCount, c.pageCount);
        EXPECT_TRUE(result.image.isNull());
        EXPECT_TRUE(leftOutput().isEmpty());
        // The script is taken away after each case, so the next one starts with the path free.
        QFile::remove(converterPath());
    }
}

// The output is trusted by its name only as a file the converter wrote: tmpPDF.png as a link to
// /dev/zero was read without end, as a pipe it was waited on for ever, and a link to a picture
// elsewhere was taken for the page.
TEST_F(RunPdfPageConverterTest, OutputThatIsALinkAPipeOrADeviceIsRefusedWithoutWaiting)
{
    QImage page(40, 30, QImage::Format_RGB32);
    // A proper picture, so its contents give no reason to refuse it; what counts is how it comes
    // to be in the working folder.
    page.fill(Qt::blue);
    const QByteArray elsewhere = QFile::encodeName(documents + QStringLiteral("elsewhere.png"));
    ASSERT_TRUE(page.save(QString::fromLocal8Bit(elsewhere), "png"));
    ASSERT_TRUE(writeBytes(documents + QStringLiteral("two.txt"), "2\n"));
    // The image cases come with a valid page count, which leaves the image as the one thing that
    // can cause the refusal.
    const QByteArray count = "printf '3' > NumPDF.txt\n";
    struct Case {
        const char* what;
        QByteArray script;
        PdfRunStatus expected;
    };
    // Opening a pipe that has no writer blocks, and reading /dev/zero never reaches an end, so the
    // kind of file has to be settled before any reading.
    const Case cases[] = {
        {"page image linked to /dev/zero", count + "ln -s /dev/zero tmpPDF.png\nexit 0", PdfRunStatus::NotWritten},
        {"page image that is a pipe", count + "mkfifo tmpPDF.png\nexit 0", PdfRunStatus::NotWritten},
        {"page image linked to a picture elsewhere", count + "ln -s '" + elsewhere + "' tmpPDF.png\nexit 0",
         PdfRunStatus::NotWritten},
        {"page count linked to a file elsewhere",
         "ln -s '" + QFile::encodeName(documents) + "two.txt' NumPDF.txt\nexit 10", PdfRunStatus::NotWritten},
        {"page count that is a pipe", "mkfifo NumPDF.txt\nexit 10", PdfRunStatus::NotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installScript(c.script);
        QElapsedTimer clock;
        clock.start();
        const PdfRunResult result = run(threePages(), QStringLiteral("2"), 20000);
        EXPECT_EQ(result.status, c.expected);
        EXPECT_TRUE(result.image.isNull());
        // 15 seconds lies below the run's own limit of 20, so a run that merely waited for that
        // limit would fail here as well.
        EXPECT_LT(clock.elapsed(), 15000);
        // leftOutput() lists pipes too, so a mkfifo left behind would show up.
        EXPECT_TRUE(leftOutput().isEmpty()) << leftOutput().join(u' ').toStdString();
        QFile::remove(converterPath());
    }
    // The same picture written in place is taken.
    installScript(count + "cp '" + elsewhere + "' tmpPDF.png\nexit 0");
    EXPECT_EQ(run(threePages(), QStringLiteral("2")).status, PdfRunStatus::Written);
}

namespace {

// Whether a process of that number is still running (a zombie left for a reaper counts as ended).
bool processRuns(pid_t pid)
{
    // Signal 0 delivers nothing and only asks whether the process exists.
    if (::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The process may have ended since the call above, in which case its entry is gone.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The line reads "42 (sleep) S …". The name may itself hold blanks and brackets, so the last
    // closing bracket is searched for; the state letter stands two places after it.
    const qsizetype close = line.lastIndexOf(')');
    // A line without a bracket counts as running, so that an unreadable state is never taken for
    // the end of the process.
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

} // namespace

// A converter that ignores SIGTERM and forked a child: stopping it at the time limit ends the
// child too, and so does its normal end.
TEST_F(RunPdfPageConverterTest, WhatTheConverterStartedEndsWithIt)
{
    // The first ending overruns the time limit, the second is an ordinary exit while the child is
    // still asleep.
    for (const QByteArray& end : {QByteArray("exec sleep 600"), QByteArray("exit 0")}) {
        SCOPED_TRACE(end.constData());
        // A signal ignored by the shell stays ignored in the processes it starts and across exec,
        // so SIGTERM ends neither sleep and a stronger signal is needed. $! is the number of the
        // child in the background.
        installScript("trap '' TERM\nsleep 600 &\necho $! > child.pid\n" + end);
        const PdfRunResult result = run(threePages(), QStringLiteral("1"), 1000);
        // Status 0 without an image counts as NotWritten, so the second ending is no success
        // either.
        EXPECT_EQ(result.status, end.startsWith("exec") ? PdfRunStatus::TimedOut : PdfRunStatus::NotWritten);
        QFile pidFile(folder + QStringLiteral("child.pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        const pid_t child = pid_t(pidFile.readAll().trimmed().toInt());
        // toInt gives 0 for text that is no number, and kill with 0 would address the test's own
        // process group.
        ASSERT_GT(child, 0);
        QElapsedTimer clock;
        clock.start();
        // The signal takes effect a little later than it is sent, so the child gets up to five
        // seconds, looked at every 20 ms.
        while (processRuns(child) && clock.elapsed() < 5000)
            QThread::msleep(20);
        EXPECT_FALSE(processRuns(child));
        // If the expectation failed, the child is ended here and does not sleep on for ten minutes
        // after the test.
        if (processRuns(child))
            ::kill(child, SIGKILL);
        // Without this the second pass could read the number of the first child and pass without
        // having checked its own.
        pidFile.remove();
        QFile::remove(converterPath());
    }
}

TEST_F(RunPdfPageConverterTest, CrashOrAStatusTheConverterNeverGivesIsACrash)
{
    // The first script dies by a signal; the other two end normally with a status that has no
    // meaning for the runner. All three count as a crash.
    for (const char* script : {"kill -SEGV $$", "exit 3", "exit 1"}) {
        SCOPED_TRACE(script);
        // The count written beforehand is plausible, which shows that output of a crashed run is
        // removed and not used.
        installScript(QByteArray("printf '1' > NumPDF.txt\n") + script);
        const PdfRunResult result = run(threePages(), QStringLiteral("1"));
        EXPECT_EQ(result.status, PdfRunStatus::Crashed);
        EXPECT_FALSE(pdfRunMessageText(result).isEmpty());
        EXPECT_TRUE(leftOutput().isEmpty());
        QFile::remove(converterPath());
    }
}

TEST_F(RunPdfPageConverterTest, ConverterRunsOnlyFromOurPrivateFolderAsARegularFileOfOurs)
{
    // The script creates this file as its first act. Its absence therefore proves that the script
    // was never started, which the status alone would not show.
    const QString marker = base.path() + QStringLiteral("/ran");
    const QByteArray body = "touch '" + QFile::encodeName(marker) + "'\nexit 14";
    const QString elsewhere = base.path() + QStringLiteral("/elsewhere.sh");
    // The target of the link is itself a proper script with mode 0700, so being a link is all that
    // speaks against it.
    ASSERT_TRUE(writeScript(elsewhere, body));
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray converterName = QFile::encodeName(converterPath());

    struct Setup {
        const char* what;
        std::function<void()> prepare;
    };
    // Each set-up breaks one condition and keeps the others. 0755 opens the folder to others, 0772
    // lets group and others write the converter, and 0600 takes away the right to execute it.
    const Setup setups[] = {
        {"no converter", [] {}},
        {"folder others may enter", [&] { installScript(body); ::chmod(folderName.constData(), 0755); }},
        {"converter others may write", [&] { installScript(body); ::chmod(converterName.constData(), 0772); }},
        {"converter is a symlink", [&] { QFile::link(elsewhere, converterPath()); }},
        {"converter is a folder", [&] { QDir().mkpath(converterPath()); }},
        {"converter is not executable", [&] { installScript(body); ::chmod(converterName.constData(), 0600); }},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        setup.prepare();
        const PdfRunResult result = run(threePages(), QStringLiteral("1"));
        EXPECT_EQ(result.status, PdfRunStatus::NoConverter);
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_FALSE(pdfRunMessageText(result).isEmpty());
        ::chmod(folderName.constData(), 0700);
        // Deletes a file or the link itself, not the link's target; it has no effect on a folder,
        // which the next line removes.
        QFile::remove(converterPath());
        QDir(converterPath()).removeRecursively();
    }

    // The same script, put in place properly, does run: the refusals above are the checks' doing.
    installScript(body);
    // Status 14 is reported as NotWritten, so this is the script's own answer and differs from the
    // NoConverter of the refusals.
    EXPECT_EQ(run(threePages(), QStringLiteral("1")).status, PdfRunStatus::NotWritten);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(RunPdfPageConverterTest, ConverterOfAnotherUserIsNotRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString marker = base.path() + QStringLiteral("/ran");
    installScript("touch '" + QFile::encodeName(marker) + "'\nexit 14");
    // The mode stays 0700 and root could still execute the file, so the owner is the one thing
    // left to refuse it for.
    ASSERT_EQ(::chown(QFile::encodeName(converterPath()).constData(), 65534, 65534), 0);
    EXPECT_EQ(run(threePages(), QStringLiteral("1")).status, PdfRunStatus::NoConverter);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(RunPdfPageConverterTest, PageTextThatIsNotOneToNineDigitsRunsNothing)
{
    const QString marker = base.path() + QStringLiteral("/ran");
    installScript("touch '" + QFile::encodeName(marker) + "'\nexit 14");
    // The full-width １ is a digit to Unicode and " 1" is a number to QString::toInt, so the check
    // has to compare with the ASCII digits themselves.
    for (const QString& page : {QString(), QStringLiteral("abc"), QStringLiteral("1234567890"), QStringLiteral("-1"),
                                QStringLiteral("１"), QStringLiteral(" 1")}) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_EQ(run(threePages(), page).status, PdfRunStatus::InvalidPage);
    }
    // An empty path is answered with the same status as a bad page text.
    EXPECT_EQ(run(QString(), QStringLiteral("1")).status, PdfRunStatus::InvalidPage);
    // Looked at once after the loop, as a single start in any of the runs would have left the
    // file.
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(PdfRunMessages, EachOutcomeHasItsJapaneseMessage)
{
    // Fills in just the fields a message can depend on and leaves the rest at their defaults.
    const auto text = [](PdfRunStatus status, bool lowered = false, int pages = 0) {
        PdfRunResult result;
        result.status = status;
        result.resolutionLowered = lowered;
        result.pageCount = pages;
        return pdfRunMessageText(result);
    };
    EXPECT_EQ(text(PdfRunStatus::NoSuchPage, false, 10), QStringLiteral("このPDFファイルの最終頁は、10頁です。"));
    EXPECT_EQ(text(PdfRunStatus::Damaged), QStringLiteral("このPDFファイルは壊れているか、PDFではありません。"));
    EXPECT_EQ(text(PdfRunStatus::Password), QStringLiteral("このPDFファイルはパスワードで保護されているため取り込めません。"));
    EXPECT_EQ(text(PdfRunStatus::TimedOut), QStringLiteral("PDFの変換が時間内に終わりませんでした。"));
    // For a written page the lowered resolution decides between a note and no message at all, as
    // the next line shows.
    EXPECT_EQ(text(PdfRunStatus::Written, true), QStringLiteral("この頁は大きいため、解像度を下げて取り込みました。"));
    EXPECT_TRUE(text(PdfRunStatus::Written).isEmpty());
    QStringList others;
    for (PdfRunStatus status : {PdfRunStatus::TooLarge, PdfRunStatus::NotWritten, PdfRunStatus::NoConverter,
                                PdfRunStatus::Crashed, PdfRunStatus::InvalidPage})
        others << text(status);
    // The wording of these messages is left open; they must exist and differ from each other, so a
    // count of 1 means that the text is shared with no other status in the list.
    for (const QString& message : others) {
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(others.count(message), 1) << "each failure says what happened: " << message.toStdString();
    }
}
