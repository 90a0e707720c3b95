// twlexport --data: one page per CSV row, into one PDF or numbered PNGs, the same pages as the
// rows' values written into the overlay by hand; a file it cannot use writes nothing.
#include "overlay/file/OverlayData.h"
#include "overlay/file/OverlayFile.h"
#include "overlay/file/OverlayWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Runs the twlexport program as a separate process and judges it by its exit code, its standard
// error and the files it leaves. Each test writes a CSV into a temporary directory, merges it with
// the fixture overlay and looks at the result: PDFs through poppler's pdfinfo and pdftotext, PNGs
// by comparing pixels with an export of the same values typed into the captions. The CSV text and
// the table of expected rows describe the same data and must be changed together.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// A crash is reported as -1, since QProcess gives a meaningful exit code only after a normal exit;
// it can thus not pass for the 1 that the failure tests expect.
ToolRun twlexport(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TW_TWLEXPORT_PATH), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Only standard output is returned, and it is empty when the tool cannot be started.
QString output(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Takes the number after the "Pages:" label, six characters long, so "Pages:   3" gives 3. Without
// such a line, as for a PDF that is absent, the -1 matches no expected count.
int pageCount(const QString& pdf)
{
    for (const QString& line : output(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Pages count from 1. The same number as first and last page limits the text to that page, and the
// final "-" sends it to standard output instead of a file.
QString pageText(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    return output(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

// A short write counts as a failure too, so a test does not go on with half a file.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString kFixture = QStringLiteral(TW_FIXTURES_DIR "/merge-fields.twl");

// fixtures/merge-fields.twl holds "{{氏名}} 様", "No. {{番号}}" and "{{番号}}" (turned) as items 0 … 2.
const QString kCsv = QStringLiteral("氏名,番号,備考\r\n"
                                    "山田 太郎,A-001,x\r\n"
                                    "佐藤 花子,B-0002222,\"y, z\"\r\n"
                                    "鈴木,C3,\r\n");
struct Row {
    QString name;
    QString number;
};
// Data row n of kCsv is kRows[n - 1]. The 備考 column is left out because no caption in the fixture
// uses it; its quoted "y, z" also checks that a comma inside quotes does not split the cell.
const Row kRows[] = {{"山田 太郎", "A-001"}, {"佐藤 花子", "B-0002222"}, {"鈴木", "C3"}};

class TwlexportData : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }

    // The fixture with one row's values typed into its captions.
    QString writtenOut(const Row& row) const
    {
        // The fixture is read afresh for each row and the result goes to a new file, so one row's
        // values cannot linger in the next and the fixture stays as it is.
        overlay::file::ReadResult read = overlay::file::readOverlayFile(kFixture);
        EXPECT_TRUE(read.complete);
        read.data.texts[0].caption = row.name + QStringLiteral(" 様");
        read.data.texts[1].caption = QStringLiteral("No. ") + row.number;
        read.data.texts[2].caption = row.number;
        // Named after the number, which differs in each row, so the files do not overwrite one
        // another.
        const QString path = file(row.number + QStringLiteral(".twl"));
        EXPECT_TRUE(writeBytes(path, overlay::file::encodeOverlay(read.data)));
        return path;
    }

    // Made anew for each test and removed with it.
    QTemporaryDir dir;
};

} // namespace

TEST_F(TwlexportData, EachRowBecomesAPageOfOnePdfInOrder)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    // UTF-8 with a byte order mark, as LibreOffice may write it.
    ASSERT_TRUE(writeBytes(file("rows.csv"), QByteArray("\xEF\xBB\xBF") + kCsv.toUtf8()));
    const ToolRun run = twlexport({QStringLiteral("--data"), file("rows.csv"), kFixture, file("rows.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(pageCount(file("rows.pdf")), 3);
    for (int page = 0; page < 3; ++page) {
        const QString text = pageText(file("rows.pdf"), page + 1);
        EXPECT_TRUE(text.contains(kRows[page].name + QStringLiteral(" 様"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("No. ") + kRows[page].number)) << text.toStdString();
    }
}

// Spreadsheets write ",," for empty lines at the end; such rows printed blank pages.
TEST_F(TwlexportData, RowsOfEmptyCellsAreNoPagesAndTheCountSaysSo)
{
    // kCsv already ends in a line break, so the addition makes data rows 4 and 5, both empty; five
    // rows must give three pages.
    ASSERT_TRUE(writeBytes(file("rows.csv"), (kCsv + QStringLiteral(",,\r\n,,\r\n")).toUtf8()));
    // Kept apart from the CSV's directory so that counting the files counts the pages.
    QTemporaryDir out;
    const ToolRun run = twlexport({QStringLiteral("--data"), file("rows.csv"), QStringLiteral("--dpi"), QStringLiteral("36"),
                                   kFixture, out.filePath(QStringLiteral("page.png"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 3);
    // The note arrives on standard error even though the run succeeds, so text there does not by
    // itself mean failure.
    EXPECT_TRUE(run.errors.contains(file("rows.csv") + QStringLiteral(" has 3 data rows (2 rows whose cells are all empty were skipped).")))
        << run.errors.toStdString();

    // With its one row skipped the file has nothing to print, and that is an error, not an empty
    // PDF.
    ASSERT_TRUE(writeBytes(file("empty.csv"), QByteArray("氏名,番号\r\n,\r\n")));
    const ToolRun none = twlexport({QStringLiteral("--data"), file("empty.csv"), kFixture, out.filePath(QStringLiteral("x.pdf"))});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.errors.contains(QStringLiteral("has no data rows (1 row whose cells are all empty was skipped)")))
        << none.errors.toStdString();
}

TEST_F(TwlexportData, PngPagesOfARangeAreNamedAfterTheirRowsAndMatchTheValuesTypedIn)
{
    // Excel's Japanese CSV: cp932 with CR LF, read with the encoding detected and with it named.
    QStringEncoder cp932("Shift_JIS");
    // Qt has this encoding only where its build supports it, as through ICU; without it the test
    // stops here instead of writing a wrong CSV.
    ASSERT_TRUE(cp932.isValid());
    ASSERT_TRUE(writeBytes(file("rows.csv"), cp932.encode(kCsv)));
    for (const QStringList& encoding : {QStringList{}, QStringList{QStringLiteral("--encoding"), QStringLiteral("cp932")}}) {
        SCOPED_TRACE(encoding.join(' ').toStdString());
        QTemporaryDir out;
        const ToolRun run = twlexport(QStringList{QStringLiteral("--data"), file("rows.csv"), QStringLiteral("--rows"),
                                              QStringLiteral("2-3"), QStringLiteral("--dpi"), QStringLiteral("100")}
                                  << encoding << kFixture << out.filePath(QStringLiteral("page.png")));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // The numbers are those of the rows, so the range 2-3 starts at 0002 and not at 0001. The
        // listing has to come before the loop, which adds its typed images to the same directory.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files),
                  (QStringList{QStringLiteral("page-0002.png"), QStringLiteral("page-0003.png")}));
        for (int row = 2; row <= 3; ++row) {
            const QString typed = out.filePath(QStringLiteral("typed%1.png").arg(row));
            // The same 100 dpi as the merged run, or the sizes would differ and the images could
            // not be equal.
            ASSERT_EQ(twlexport({QStringLiteral("--dpi"), QStringLiteral("100"), writtenOut(kRows[row - 1]), typed}).exitCode, 0);
            const QImage merged(out.filePath(QStringLiteral("page-%1.png").arg(row, 4, 10, QLatin1Char('0'))));
            // Two images that failed to load would compare equal, so the merged one must be shown
            // to exist first.
            ASSERT_FALSE(merged.isNull());
            EXPECT_EQ(merged, QImage(typed)) << "row " << row;
        }
    }
}

TEST_F(TwlexportData, AFileThatCannotBeUsedIsToldAndNothingIsWritten)
{
    struct Case {
        const char* what;
        QByteArray csv;
        QStringList extra;
        QString said; // part of the message
    };
    const QList<Case> cases{
        {"ragged row", QByteArray("氏名,番号\r\n山田,A,余分\r\n"), {}, QStringLiteral("2 行目")},
        {"field without column", QByteArray("氏名,住所\r\n山田,東京\r\n"), {}, QStringLiteral("{{番号}}")},
        {"rows beyond the file", kCsv.toUtf8(), {QStringLiteral("--rows"), QStringLiteral("3-4")}, QStringLiteral("3 data rows")},
        {"header only", QByteArray("氏名,番号\r\n"), {}, QStringLiteral("no data rows")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("data.csv"));
        ASSERT_TRUE(writeBytes(csv, c.csv));
        // Both kinds of output are tried, since one goes to a single file and the other to
        // numbered ones.
        for (const QString& name : {QStringLiteral("out.pdf"), QStringLiteral("out.png")}) {
            const ToolRun run = twlexport(QStringList{QStringLiteral("--data"), csv} << c.extra << kFixture << out.filePath(name));
            EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains(c.said)) << run.errors.toStdString();
        }
        // The CSV lies in the output directory, so finding it alone after both runs shows that
        // neither left a PDF, a PNG or a numbered page behind.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.csv")});
    }
    // A missing file is a reading error too.
    EXPECT_EQ(twlexport({QStringLiteral("--data"), file("none.csv"), kFixture, file("out.pdf")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(file("out.pdf")));
}
