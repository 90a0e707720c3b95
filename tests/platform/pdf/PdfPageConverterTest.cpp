// The converter program itself: its argument text, its choice of resolution, and the files and
// exit statuses it leaves when run directly.
#include "PdfPageConversion.h"
#include "ProcessLimits.h"
#include "platform/ProcessLimit.h"
#include "platform/image/ImageFile.h"
#include "platform/pdf/PdfConverterArgument.h"
#include "platform/pdf/PdfConverterStatus.h"

#include "PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tw::pdf;
using namespace tw::pdf::test;

// Each case is built and then parsed back, so the two functions are held to the same format.
TEST(PdfConverterArgument, LengthDigitThenPageTextThenThePathUnquoted)
{
    struct Case {
        QString page;
        QString path;
        QString expected;
    };
    // The first digit says how many characters of page text follow: "12" has two, giving "2" +
    // "12" + path. That count marks where the page ends, whatever character the path starts with.
    const Case cases[] = {
        {"1", "/forms/one.pdf", "11/forms/one.pdf"},
        {"3", "C:\\forms\\a.pdf", "13C:\\forms\\a.pdf"},
        {"12", "C:\\forms\\a.pdf", "212C:\\forms\\a.pdf"},
        {"12", "/f/a b.pdf", "212/f/a b.pdf"},
        {"007", "-申請 書.pdf", "3007-申請 書.pdf"},
        {"999999999", "/x.pdf", "9999999999/x.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(pdfConverterArgument(c.page, c.path), c.expected);
        const auto back = parsePdfConverterArgument(c.expected);
        ASSERT_TRUE(back.has_value());
        // The text keeps its leading zeros but the parsed page is a number: "007" comes back as 7.
        EXPECT_EQ(back->page, c.page.toUInt());
        EXPECT_EQ(back->path, c.path);
    }
}

TEST(PdfConverterArgument, MalformedTextIsRefused)
{
    // Refused page texts are an empty one, one of ten digits, one with a letter and one with a
    // sign.
    for (const QString& page : {QString(), QStringLiteral("1234567890"), QStringLiteral("1a"), QStringLiteral("+1")})
        EXPECT_TRUE(pdfConverterArgument(page, QStringLiteral("/a.pdf")).isEmpty()) << page.toStdString();
    EXPECT_TRUE(pdfConverterArgument(QStringLiteral("1"), QString()).isEmpty());

    // The length digit must fit what follows. "21" announces two digits and has one, "11" has a
    // page but no path, and "31/a.pdf" announces three digits where "1/a" stands.
    for (const QString& text : {QString(), QStringLiteral("x1/a.pdf"), QStringLiteral("01/a.pdf"),
                                QStringLiteral("21"), QStringLiteral("11"), QStringLiteral("2a1/a.pdf"),
                                QStringLiteral("-1/a.pdf"), QStringLiteral("31/a.pdf")})
        EXPECT_FALSE(parsePdfConverterArgument(text).has_value()) << text.toStdString();
}

TEST(PdfPageResolution, FullResolutionUnlessTheImageLimitForbidsIt)
{
    EXPECT_EQ(tw::toimg2::chooseResolution({595.0, 842.0}), 300);          // A4
    EXPECT_EQ(tw::toimg2::chooseResolution({842.0, 595.0}), 300);          // A4 landscape
    // 200 inches at 40 dpi is 8000 pixels a side, or 256,000,000 bytes at four bytes a pixel,
    // under the 268,435,456 of 256 MiB.
    EXPECT_EQ(tw::toimg2::chooseResolution({14400.0, 14400.0}), 40);       // 200 × 200 inches
    EXPECT_EQ(tw::toimg2::chooseResolution({100000.0, 100000.0}), 0);      // too large even at 10 dpi
    // At 10 dpi, 8190 × 8190 pixels (8191 with the bound's margin) fit 256 MiB; 8200 do not.
    EXPECT_EQ(tw::toimg2::chooseResolution({8190.0 * 72 / 10, 8190.0 * 72 / 10}), 10);
    // 8200 × 8200 pixels at four bytes each are 268,960,000 bytes, just over the limit, and there
    // is no lower resolution to fall back on.
    EXPECT_EQ(tw::toimg2::chooseResolution({8200.0 * 72 / 10, 8200.0 * 72 / 10}), 0);
    // NaN needs its own case because comparisons with it are false, so a plain "not greater than
    // zero" test written the other way round would let it through.
    for (QSizeF bad : {QSizeF(0, 842), QSizeF(-595, 842), QSizeF(std::numeric_limits<double>::quiet_NaN(), 842),
                       QSizeF(std::numeric_limits<double>::infinity(), 842)})
        EXPECT_EQ(tw::toimg2::chooseResolution(bad), 0);
    // Whatever it chooses stays within the limit.
    for (double side : {1000.0, 3000.0, 5000.0, 9000.0, 14400.0}) {
        const int dpi = tw::toimg2::chooseResolution({side, side / 2});
        ASSERT_GT(dpi, 0);
        // The two extra pixels cover the truncation here and any rounding up by the renderer: 1000
        // points at 300 dpi are 4166.7 pixels, taken as 4168.
        const qint64 w = qint64(side * dpi / 72) + 2;
        EXPECT_FALSE(tw::image::exceedsDecodeLimit(w, w / 2 + 1)) << side;
    }
}

namespace {

// Gives each test its own temporary folder. The PDF lies beside the working folder, not in it, so
// files() shows just what the converter wrote.
class PdfPageConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.path() + QStringLiteral("/three.pdf");
        // The trailing slash matters, because file names are appended to this text directly.
        work = dir.path() + QStringLiteral("/work/");
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(writeThreePages(pdf));
    }

    // Runs the converter built here; `addressSpace` (bytes, 0: its own limit) stands for a smaller memory.
    int runConverter(const QStringList& arguments, rlim_t addressSpace = 0)
    {
        // The modifier runs in the child between fork and exec; a limit set there carries over
        // into the converter and leaves the test program's own untouched.
        QProcess process;
        if (addressSpace > 0)
            process.setChildProcessModifier([addressSpace] { tw::platform::lowerProcessLimit(RLIMIT_AS, addressSpace); });
        process.setWorkingDirectory(work);
        process.start(QStringLiteral(TW_PDF_CONVERTER), arguments);
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning int cannot do.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }

    QByteArray fileText(const char* name) const
    {
        QFile file(work + QLatin1String(name));
        // An unreadable file yields a text that no test expects, so the comparison fails and its
        // message shows the reason.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QStringList files() const { return QDir(work).entryList(QDir::Files); }

    QTemporaryDir dir;
    QString pdf;
    QString work;
};

} // namespace

TEST_F(PdfPageConverterTest, WrittenPageCarriesItsResolutionAndThePageCountIsWritten)
{
    EXPECT_EQ(runConverter({QStringLiteral("12") + pdf}), int(PdfConverterStatus::Written));
    // entryList sorts by name, so the order is fixed; comparing the whole list also shows that no
    // further file stays behind.
    EXPECT_EQ(files(), QStringList({QStringLiteral("NumPDF.txt"), QStringLiteral("tmpPDF.png")}));
    EXPECT_EQ(fileText(kPdfPageCountName), "3\n");
    const auto page = tw::image::loadImage(work + QLatin1String(kPdfPageImageName));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->format, "png");
    EXPECT_EQ(page->dpi, tw::image::Dpi(300));
    EXPECT_EQ(page->bitsPerPixel, 24);
    // The centre of the image lies in the middle third, which is painted on page 2 alone; pages 1
    // and 3 are white there.
    EXPECT_TRUE(nearColour(colourAt(page->image, 0.5, 0.5), pageMark(2)));
}

TEST_F(PdfPageConverterTest, NoSuchPageStillWritesThePageCount)
{
    // After the length digit these ask for page 4, page 0 and page "004", none of which a file of
    // three pages has.
    for (const QString& page : {QStringLiteral("14"), QStringLiteral("10"), QStringLiteral("3004")}) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_EQ(runConverter({page + pdf}), int(PdfConverterStatus::NoSuchPage));
        EXPECT_EQ(files(), QStringList({QStringLiteral("NumPDF.txt")}));
        EXPECT_EQ(fileText(kPdfPageCountName), "3\n");
    }
}

TEST_F(PdfPageConverterTest, MalformedArgumentsWriteNothing)
{
    // In turn: no argument, a length that is no digit, a length of zero, nine digits announced
    // with three characters following, and a valid argument with a second one after it.
    const QList<QStringList> cases = {
        {}, {QStringLiteral("x") + pdf}, {QStringLiteral("0") + pdf}, {QStringLiteral("9") + pdf.left(3)},
        {QStringLiteral("11") + pdf, QStringLiteral("extra")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_EQ(runConverter(arguments), int(PdfConverterStatus::NotWritten));
        EXPECT_TRUE(files().isEmpty());
    }
}

// A million nested graphics states take more memory than the converter may: it ended with an
// uncaught std::bad_alloc (a crash); the page is too large, and no page image is left.
TEST_F(PdfPageConverterTest, APageNeedingMoreMemoryThanAllowedIsTooLarge)
{
    const QString nested = dir.filePath(QStringLiteral("nested.pdf"));
    // The file is only about 2 MB, two bytes a level; it is the saved states that use up the
    // memory.
    ASSERT_TRUE(writeNestedSaves(nested, 1000000));
    // Within a quarter of the converter's own limit, so that the test takes little of the machine.
    EXPECT_EQ(runConverter({QStringLiteral("11") + nested}, rlim_t(512) << 20), int(PdfConverterStatus::TooLarge));
    // Just the image is ruled out here; the page count file may or may not be present.
    EXPECT_FALSE(files().contains(QStringLiteral("tmpPDF.png")));
}

TEST(ConverterProcessLimits, MemoryCpuTimeAndFileSizeAreCapped)
{
    // In a child process, so the test program keeps its own limits.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        tw::toimg2::applyProcessLimits();
        struct rlimit limit {};
        // The count travels to the parent as the exit status, where 0 means that each limit held.
        // _exit ends the child without running the exit handlers it inherited from the test
        // program.
        int failures = 0;
        // The hard limit is checked as well, since a process may raise its soft limit up to it.
        // Values below the cap pass, so a stricter inherited limit is no failure.
        const auto cappedAt = [&](int resource, rlim_t most) {
            if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > most
                || limit.rlim_max > most)
                ++failures;
        };
        cappedAt(RLIMIT_AS, rlim_t(4) << 30);
        // CPU time is in seconds, the other limits in bytes.
        cappedAt(RLIMIT_CPU, 120);
        cappedAt(RLIMIT_FSIZE, rlim_t(2) << 30);
        cappedAt(RLIMIT_CORE, 0);
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal end, so a child killed by a signal fails
    // here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "limits not set: " << WEXITSTATUS(status);
}
