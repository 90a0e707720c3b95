// A scanned page copied through a real CUPS queue: run by tools/cups-print-check against a private
// cupsd and a PDF queue; skipped without one.
#include "common/SaneTestConfig.h"
#include "common/TestSupport.h"
#include "print/job/PrintJobTestSupport.h"

#include "copier/CopierControls.h"
#include "copier/CopierPanel.h"
#include "document/Printing.h"
#include "document/Session.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "print/dialogs/QtPrinterDriver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace tw;
using tw::print::testsupport::findTool;

namespace {

// At 300 dpi a pixel is about 0.085 mm, so the tolerance of 0.5 mm is nearly six pixels.
constexpr int kDpi = 300;
constexpr double kToleranceMm = 0.5;

// A PDF closes with an %%EOF marker, so a file still being written is told apart by its missing
// end. Only the last 64 bytes are searched.
bool pdfComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    // For a file of 16 to 63 bytes the difference is negative, and the maximum makes the read
    // start at 0.
    file.seek(std::max<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}

// Takes the number from pdfinfo's "Pages:" line by skipping those six characters. Gives -1 when
// the tool does not finish within 30 seconds or prints no such line.
int pdfPages(const QString& pdf)
{
    QProcess info;
    info.start(findTool(QStringLiteral("pdfinfo")), {pdf});
    if (!info.waitForFinished(30000))
        return -1;
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The finished PDFs whose names hold `token`, once they hold `pages` pages together (cups-pdf may
// write the copies as one file or as several).
QStringList waitForPages(const QString& folder, const QString& token, int pages, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        QStringList found;
        int total = 0;
        bool complete = true;
        for (const QFileInfo& pdf : QDir(folder).entryInfoList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files)) {
            // One unfinished file spoils the whole round; the folder is then listed afresh after
            // half a second.
            complete = complete && pdfComplete(pdf.filePath());
            found << pdf.filePath();
            // An unreadable file reports -1 pages; counted as 0, it cannot lower the total of the
            // others.
            total += std::max(0, pdfPages(pdf.filePath()));
        }
        if (complete && total >= pages)
            return found;
        QThread::msleep(500);
    }
    return {};
}

// With -singlefile the picture is named exactly stem.png, without a page number added. Page 1 of a
// second PDF overwrites copy1.png, which is harmless because the earlier picture is already
// loaded. Gives a null image on failure.
QImage rasterisePage(const QString& pdf, int page, const QString& work)
{
    const QString stem = QDir(work).filePath(QStringLiteral("copy%1").arg(page));
    QProcess process;
    process.start(findTool(QStringLiteral("pdftoppm")),
                  {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-singlefile"), pdf, stem});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

double mmOf(int pixels) { return pixels * 25.4 / kDpi; }
// Cuts off the fraction: 15 mm is 177.2 pixels and becomes 177.
int pixelsOf(double mm) { return int(mm * kDpi / 25.4); }

// Where the sheet turns between light and dark along a row (or column), in millimetres, between
// `fromMm` and `toMm`.
QList<double> edgesMm(const QImage& sheet, bool alongRow, double atMm, double fromMm, double toMm)
{
    QList<double> out;
    const int fixed = pixelsOf(atMm);
    auto dark = [&](int i) {
        return qGray(alongRow ? sheet.pixel(i, fixed) : sheet.pixel(fixed, i)) < 128;
    };
    // Each pixel is compared with the one before it, so the walk starts one past `fromMm`. An edge
    // is reported at the first pixel of the new shade.
    for (int i = pixelsOf(fromMm) + 1; i < pixelsOf(toMm); ++i)
        if (dark(i) != dark(i - 1))
            out << mmOf(i);
    return out;
}

::testing::AssertionResult linesAtTheirMillimetres(const QList<double>& edges, double fromMm, double toMm)
{
    // Counts the multiples of 10 mm in the range: from 15 to 195 that is 19 - 1 = 18 lines, at 20,
    // 30 and so on to 190. Checking the number first catches a missing or an extra line, which the
    // distances alone would not show.
    const int expected = int(toMm / 10) - int(fromMm / 10);
    if (edges.size() != expected)
        return ::testing::AssertionFailure() << edges.size() << " edges between " << fromMm << " and " << toMm
                                             << " mm, expected " << expected;
    for (double e : edges) {
        // An edge at 49.7 mm belongs to the line at 50 and is 0.3 mm off, which passes; one at
        // 50.6 mm fails.
        const double nearest = std::round(e / 10.0) * 10.0;
        if (std::abs(e - nearest) > kToleranceMm)
            return ::testing::AssertionFailure() << "an edge at " << e << " mm, " << std::abs(e - nearest)
                                                 << " mm from its line";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(CupsQueue, AScannedGridCopiedThreeTimesHasItsLinesWithinHalfAMillimetre)
{
    const QString queue = qEnvironmentVariable("TW_CUPS_CHECK_PRINTER");
    const QString output = qEnvironmentVariable("TW_CUPS_CHECK_OUTPUT");
    if (queue.isEmpty() || output.isEmpty())
        GTEST_SKIP() << "needs a private CUPS queue; tools/cups-print-check sets one up";
    if (findTool(QStringLiteral("pdfinfo")).isEmpty() || findTool(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are needed";

    test::SaneTestConfig::instance().useTestBackend(); // the Grid: squares of 10 mm
    test::IsolatedEnvironment env;
    platform::SettingsStore settings(env.path() + QStringLiteral("/Trawell.ini"));
    platform::ScriptedPrompts prompts;
    document::Session session(settings, prompts);
    session.tempFolder = env.tmp() + QStringLiteral("/");
    // The queue is chosen before startPrinting(), and the assertion below makes sure that the
    // setup really took it.
    session.options.nowPrinter = queue;
    document::installPrinterDriver(session, std::make_unique<print::QtPrinterDriver>(prompts));
    document::startPrinting(session);
    ASSERT_EQ(session.printing->setup.printerName(), queue);
    // This name is the token waitForPages() looks for in the PDF file names, so the two must stay
    // alike.
    session.overlay.setPrintDocumentName(QStringLiteral("twcheckCopierGrid"));

    copier::CopierPanel panel(session);
    panel.show();
    const QPoint face = copier::kButtonFace.center();
    QTest::mouseClick(panel.greyButton(), Qt::LeftButton, {}, face); // モノクロ: grey at 600 dpi
    ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().first().text.toStdString();
    ASSERT_TRUE(session.formImage.present);
    // The panel starts with the copies the queue has as its default, which may lie on either side
    // of 3; at most one of the two loops does anything.
    while (panel.copyCount() < 3)
        QTest::mouseClick(panel.upArrow(), Qt::LeftButton);
    while (panel.copyCount() > 3)
        QTest::mouseClick(panel.downArrow(), Qt::LeftButton);
    QTest::mouseClick(panel.printButton(), Qt::LeftButton, {}, face);
    ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().first().text.toStdString();

    const QStringList pdfs = waitForPages(output, QStringLiteral("twcheckCopierGrid"), 3, 120);
    ASSERT_FALSE(pdfs.isEmpty()) << "three copies did not arrive in " << output.toStdString();
    QTemporaryDir work;
    int copies = 0;
    for (const QString& pdf : pdfs) {
        // Going through files and pages alike covers one PDF of three pages as well as three PDFs
        // of one page.
        for (int page = 1; page <= pdfPages(pdf); ++page) {
            SCOPED_TRACE(QStringLiteral("%1 page %2").arg(QFileInfo(pdf).fileName()).arg(page).toStdString());
            const QImage sheet = rasterisePage(pdf, page, work.path());
            ASSERT_FALSE(sheet.isNull());
            // A4 at 300 dpi: 210 mm is 2480.3 pixels and 297 mm is 3507.9, hence the leeway of one
            // pixel.
            EXPECT_NEAR(sheet.width(), 2480, 1);
            EXPECT_NEAR(sheet.height(), 3508, 1);
            // Inside the printable area: across the second row of squares, down the second column.
            EXPECT_TRUE(linesAtTheirMillimetres(edgesMm(sheet, true, 15, 15, 195), 15, 195)) << "across";
            // Both walks run at 15 mm, the middle of the squares between 10 and 20 mm, so a small
            // sideways offset does not put them on a grid line. Down to 285 mm there are 28 - 1 =
            // 27 lines.
            EXPECT_TRUE(linesAtTheirMillimetres(edgesMm(sheet, false, 15, 15, 285), 15, 285)) << "down";
            ++copies;
        }
    }
    // waitForPages() is content with three pages or more, so a surplus copy is noticed only here.
    EXPECT_EQ(copies, 3);
}
