// Merge printing: a CSV row's values in the overlay's fields, one page per row in one job, the
// preview of a row, and the overlay (and its file) left as it was.
#include "common/TestSupport.h"
#include "document/SessionFixture.h"
#include "print/dialogs/FakePrinterDriver.h"
#include "print/job/PrintJobTestSupport.h"
#include "print/job/WritingChecks.h"

#include "document/MergePrinting.h"
#include "document/Printing.h"
#include "overlay/MergeFields.h"
#include "overlay/file/OverlayFile.h"
#include "platform/csv/CsvReader.h"
#include "print/job/PageExport.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPrinter>

#include <functional>

using namespace tw;
using namespace tw::print::testsupport;

namespace {

// Fills an overlay's fields from CSV rows, then checks what is printed, what is previewed and what
// is left unchanged. The fixture swaps the session's printer factory for one that writes a PDF
// into the test's folder; the tests run a range of rows through it and read the file back as a
// page count, text and ink. Ink is measured against a page whose captions were written out by
// hand, so the expected picture does not come from the merge code. Rows count from 0 without the
// header line, and a range includes both its first and its last row.
constexpr int kDpi = 300;
// One pixel at 300 dpi is 25.4 / 300 = 0.085 mm, so this allows an edge to move by a little over
// two pixels between the two renderings.
constexpr double kWithinMm = 0.2;

// The overlay of fixtures/merge-fields.twl: "{{氏名}} 様" at 40, 40 mm (ＭＳ ゴシック 14 pt),
// "No. {{番号}}" at 40, 60 mm, "{{番号}}" turned 90° at 150, 150 mm, text that only looks like a
// field ("{料金} {{ }}", "{{氏名") at 40, 200 mm, and a black box at 10 … 20 mm.
overlay::Overlay fieldOverlay()
{
    overlay::Overlay o;
    o.addText(textItem(QStringLiteral("{{氏名}} 様"), 2268, 2268, 14.0f, QStringLiteral("ＭＳ ゴシック")));
    o.addText(textItem(QStringLiteral("No. {{番号}}"), 2268, 3402, 12.0f, QStringLiteral("DejaVu Sans")));
    o.addText(textItem(QStringLiteral("{{番号}}"), 8505, 8505, 16.0f, QStringLiteral("DejaVu Sans")));
    o.addText(textItem(QStringLiteral("{料金} {{ }}\r\n{{氏名"), 2268, 11340, 12.0f, QStringLiteral("DejaVu Sans")));
    // Index 2 is the third text added above. writtenOut() and the caption checks address the texts
    // by the same positions, so a text inserted earlier in the list would shift them all.
    o.textRotation()[2] = 90;
    o.addFigure({overlay::FigureKind::FilledBox, 567, 567, 1134, 1134, 1, 0, 0, 0, 0});
    return o;
}

QString fixturePath()
{
    return QStringLiteral(TW_FIXTURES_DIR "/merge-fields.twl");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which would make two missing files look equal.
    // The callers therefore first assert a size, or a completed read and save, before they trust a
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three rows, one column the overlay does not use; values longer and shorter than the fields.
csv::CsvTable threeRows()
{
    // The quoted cell holds a comma and the last row ends in an empty cell, so the table keeps
    // three columns in all its rows only if both are read properly.
    csv::CsvReadResult read = csv::readCsvBytes(QStringLiteral("氏名,番号,備考\r\n"
                                                               "山田 太郎,A-001,x\r\n"
                                                               "佐藤 花子,B-0002222,\"y, z\"\r\n"
                                                               "鈴木,C3,\r\n")
                                                    .toUtf8());
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns nothing.
    EXPECT_TRUE(read.ok()) << read.error.message.toStdString();
    // The table is a member of a local, which a return statement would copy; the explicit move
    // avoids that.
    return std::move(read.table);
}

struct RowPage {
    QString name;
    QString number;
};
// In the order of threeRows(), so one index serves as the table's row, the entry here and the page
// of a job that starts at row 0.
const RowPage kRowPages[] = {{"山田 太郎", "A-001"}, {"佐藤 花子", "B-0002222"}, {"鈴木", "C3"}};

// Where the fields' values are looked for on the sheet, in millimetres: each item's line, and the
// turned item running up from 150, 150 mm.
const QRectF kFieldAreas[] = {QRectF(35, 35, 120, 15), QRectF(35, 55, 120, 12), QRectF(140, 60, 25, 95)};

// Gives each test a session with one measured A4 printer at 300 dpi, the field overlay with
// nothing unsaved, and a printer factory that counts its calls and prints to a file.
class MergePrinting : public SessionFixture {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<test::FakePrinterDriver>();
        fake->add("Office", test::measuredPrinter(test::a4At300Dpi()));
        fake->defaultName = "Office";
        // The driver has to be in place before printing starts, since the default printer is taken
        // from it. The factory is replaced after that, on the printing services the session then
        // has.
        document::installPrinterDriver(*session, std::move(fake));
        document::startPrinting(*session);
        ASSERT_TRUE(session->printing->setup.hasPrinter());
        // Called when a job needs its printer, so the count tells one job of three pages from
        // three jobs of one page. The output always goes to the same path: a later job in the same
        // test replaces the earlier file.
        session->printing->makePrinter = [this](const QString&, const print::PrinterSettingsRecord& record) {
            ++printersMade;
            auto printer = print::makeSystemPrinter(QString(), record);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
        session->overlay = fieldOverlay();
        session->overlay.setPrintDocumentName(QStringLiteral("merge-fields"));
        // Cleared after the other changes, so that a test can start from an overlay without
        // unsaved work.
        session->overlay.setDirty(false);
    }

    // The session's page with the captions written out by hand, as the row should fill them.
    print::PrintJobInput writtenOut(const RowPage& row) const
    {
        // Starts from the session's own job input, so paper and the remaining items match the real
        // job. Just the three captions with fields are replaced; the fourth text has no complete
        // field and must come out as typed.
        print::PrintJobInput in = document::printJobInput(*session);
        in.overlay.text(0).caption = row.name + QStringLiteral(" 様");
        in.overlay.text(1).caption = QStringLiteral("No. ") + row.number;
        in.overlay.text(2).caption = row.number;
        return in;
    }

    // The base class is constructed first, so its folder already exists when this path is built.
    QString pdf = env.path() + "/merged.pdf";
    int printersMade = 0;
};

// Compares the bounding box of the ink inside one area, edge by edge, instead of pixels: one image
// went through a PDF and pdftoppm, the other came straight from the page renderer, and their edge
// smoothing may differ. The null checks come first because two empty areas would otherwise agree.
// A failed ASSERT leaves this helper only, and the calling test goes on to its next area.
void expectInkAlike(const QImage& printed, const QImage& expected, const QRectF& area, const char* what)
{
    const QRectF want = inkRectMm(expected, kDpi, area);
    const QRectF got = inkRectMm(printed, kDpi, area);
    ASSERT_FALSE(want.isNull()) << what << ": nothing drawn";
    ASSERT_FALSE(got.isNull()) << what << ": nothing printed";
    EXPECT_NEAR(got.left(), want.left(), kWithinMm) << what;
    EXPECT_NEAR(got.top(), want.top(), kWithinMm) << what;
    EXPECT_NEAR(got.right(), want.right(), kWithinMm) << what;
    EXPECT_NEAR(got.bottom(), want.bottom(), kWithinMm) << what;
}

bool havePoppler()
{
    // pdfinfo gives the page count, pdftotext the text and pdftoppm the picture of a page; the
    // tests that open the PDF need them.
    return !findTool(QStringLiteral("pdfinfo")).isEmpty() && !findTool(QStringLiteral("pdftotext")).isEmpty() &&
           !findTool(QStringLiteral("pdftoppm")).isEmpty();
}

} // namespace

TEST(MergeRowValues, EveryFieldWithAColumnGetsThatRowsCellAndOthersNone)
{
    const csv::CsvTable table = threeRows();
    // One name has no column in the table, and the order differs from the header's, so the cells
    // must be found by column name and not by position.
    const QStringList fields{QStringLiteral("番号"), QStringLiteral("住所"), QStringLiteral("氏名")};
    // Row 1 is the second data row, as the header is not counted.
    const QHash<QString, QString> second = document::mergeRowValues(fields, table, 1);
    const QHash<QString, QString> expected{{QStringLiteral("番号"), QStringLiteral("B-0002222")},
                                           {QStringLiteral("氏名"), QStringLiteral("佐藤 花子")}};
    EXPECT_EQ(second, expected);
    // An empty cell is a value: the field is emptied, not left as written.
    const QHash<QString, QString> third = document::mergeRowValues({QStringLiteral("備考")}, table, 2);
    // value() also returns an empty string for a key that is absent, so the key's presence has to
    // be checked by itself.
    ASSERT_TRUE(third.contains(QStringLiteral("備考")));
    EXPECT_TRUE(third.value(QStringLiteral("備考")).isEmpty());
    // The table has rows 0 to 2: 3 is the first one past the end, and -1 lies before the start.
    // Both give no values at all.
    EXPECT_TRUE(document::mergeRowValues(fields, table, 3).isEmpty());
    EXPECT_TRUE(document::mergeRowValues(fields, table, -1).isEmpty());
}

TEST_F(MergePrinting, ThreeRowsPrintAsOneJobOfThreePagesWithEachRowsValuesWhereTheFieldsAre)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    const csv::CsvTable table = threeRows();
    QList<qsizetype> done;
    const document::MergePrintResult result =
        document::printMergeRows(*session, table, {0, 2}, [&done](qsizetype d, qsizetype total) {
            // The callback hears the number of pages done after each page, here 1, 2 and 3 of 3,
            // and its return value decides whether the run continues.
            EXPECT_EQ(total, 3);
            done << d;
            return true;
        });
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(done, (QList<qsizetype>{1, 2, 3}));
    // A single printer made for three pages is what shows that they went out as one job.
    EXPECT_EQ(printersMade, 1);
    // A complete run must give the user no message, so the prompt list stays empty.
    document::warnMergePrintResult(*session, result);
    EXPECT_TRUE(prompts.messages().isEmpty());

    ASSERT_EQ(pdfPageCount(pdf), 3);
    QList<double> turnedHeights;
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        const RowPage& row = kRowPages[page];
        // PDF pages are numbered from 1, the rows from 0.
        const QString text = pdfPageText(pdf, page + 1);
        EXPECT_TRUE(text.contains(row.name + QStringLiteral(" 様"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("No. ") + row.number)) << text.toStdString();
        // What only looks like a field is printed as written.
        EXPECT_TRUE(text.contains(QStringLiteral("{料金} {{ }}"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("{{氏名"))) << text.toStdString();
        // The complete field must be gone from the page, while the unclosed one checked just
        // before must still be there.
        EXPECT_FALSE(text.contains(QStringLiteral("{{番号}}"))) << text.toStdString();

        const QImage printed = rasterisePdfPage(pdf, page + 1, kDpi, env.path());
        ASSERT_FALSE(printed.isNull());
        const QImage expected = print::renderPageImage(writtenOut(row), kDpi);
        expectInkAlike(printed, expected, kFieldAreas[0], "name");
        expectInkAlike(printed, expected, kFieldAreas[1], "number");
        expectInkAlike(printed, expected, kFieldAreas[2], "turned number");
        // The turned item runs up the page: taller than wide, longer for a longer value.
        const QRectF turned = inkRectMm(printed, kDpi, kFieldAreas[2]);
        // The text is turned by 90°, so its length shows as height.
        EXPECT_GT(turned.height(), turned.width());
        turnedHeights << turned.height();
        // The box has no field in it; its position shows that filling texts does not shift the
        // rest of the page.
        expectInkAlike(printed, expected, QRectF(5, 5, 20, 20), "box");
    }
    ASSERT_EQ(turnedHeights.size(), 3);
    // The values have 9, 5 and 2 characters, so the heights must fall in the order of pages 2, 1,
    // 3. This would fail if one row's value were repeated on all pages.
    EXPECT_GT(turnedHeights[1], turnedHeights[0]); // B-0002222 against A-001
    EXPECT_GT(turnedHeights[0], turnedHeights[2]); // A-001 against C3
}

TEST_F(MergePrinting, AStoppedRunSendsThePagesDoneAndTellsHowManyOfHowMany)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    const csv::CsvTable table = threeRows();
    // The callback returns true after page 1 and false after page 2, so the second page is still
    // sent and the third is never begun.
    const document::MergePrintResult result =
        document::printMergeRows(*session, table, {0, 2}, [](qsizetype done, qsizetype) { return done < 2; });
    // A stopped run still counts as ok; the cancelled flag is what tells it from a complete one.
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.pagesPrinted, 2);
    ASSERT_EQ(pdfPageCount(pdf), 2);
    EXPECT_TRUE(pdfPageText(pdf, 2).contains(QStringLiteral("佐藤 花子")));
    document::warnMergePrintResult(*session, result);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().front().text,
              QStringLiteral("印刷を中止しました。\n全 3 件のうち 2 件を印刷に送りました。"));
}

TEST_F(MergePrinting, ARangeOfRowsPrintsOnlyThoseAndOneOutsideTheTableNothing)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    const csv::CsvTable table = threeRows();
    // An empty callback is allowed: the run then goes through without reporting progress.
    const document::MergePrintResult two = document::printMergeRows(*session, table, {1, 2}, {});
    ASSERT_TRUE(two.ok());
    ASSERT_EQ(pdfPageCount(pdf), 2);
    EXPECT_TRUE(pdfPageText(pdf, 1).contains(QStringLiteral("佐藤 花子")));
    EXPECT_TRUE(pdfPageText(pdf, 2).contains(QStringLiteral("鈴木")));

    // One range runs past the last row, one has its ends reversed and one starts before the first
    // row.
    for (const document::MergeRows rows : {document::MergeRows{2, 3}, document::MergeRows{2, 1},
                                           document::MergeRows{-1, 0}}) {
        SCOPED_TRACE(testing::Message() << rows.first << "-" << rows.last);
        // The run before this loop left a PDF and a count of its own, and both would hide what the
        // refused range did.
        QFile::remove(pdf);
        printersMade = 0;
        const document::MergePrintResult result = document::printMergeRows(*session, table, rows, {});
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.rowsOutOfRange);
        // The range is checked before a printer is made, so a refused one leaves no empty job or
        // file behind.
        EXPECT_EQ(printersMade, 0);
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // Rows 0 to 2 exist and only row 3 does not, yet the whole range is refused instead of being
    // cut to fit. The loop above showed no messages, so the one counted next comes from here.
    document::warnMergePrintResult(*session, document::printMergeRows(*session, table, {0, 3}, {}));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().front().title, QStringLiteral("印刷"));
    EXPECT_TRUE(prompts.messages().front().text.startsWith(QStringLiteral("印刷できませんでした。")));
}

TEST_F(MergePrinting, APrinterThatCannotBeOpenedIsToldAndNothingCounted)
{
    const csv::CsvTable table = threeRows();
    // The folder in the output path does not exist, so the PDF cannot be created and the job fails
    // at its start, before any page.
    session->printing->makePrinter = [](const QString&, const print::PrinterSettingsRecord& record) {
        auto printer = print::makeSystemPrinter(QString(), record);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QStringLiteral("/nonexistent-folder/merged.pdf"));
        return printer;
    };
    const document::MergePrintResult result = document::printMergeRows(*session, table, {0, 2}, {});
    EXPECT_EQ(result.status, print::PrintResult::Status::PrinterNotStarted);
    EXPECT_EQ(result.pagesPrinted, 0);
    document::warnMergePrintResult(*session, result);
    ASSERT_EQ(prompts.messages().size(), 1);
    // The message names the session's current printer, although the factory made its printer
    // without a name.
    EXPECT_EQ(prompts.messages().front().text,
              QStringLiteral("印刷できませんでした。\nプリンタ「Office」を開けませんでした。"));
}

TEST_F(MergePrinting, PreviewShowsTheChosenRowAsThePageIsPrinted)
{
    const csv::CsvTable table = threeRows();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QImage preview = document::mergeRowPreview(*session, table, row, kDpi);
        ASSERT_FALSE(preview.isNull());
        // Compared pixel for pixel, with no tolerance: both images come from the page renderer at
        // the same resolution, without a PDF in between.
        EXPECT_EQ(preview, print::renderPageImage(writtenOut(kRowPages[row]), kDpi));
    }
    // Two rows must differ, otherwise a preview that ignored the row number could pass at this
    // resolution.
    EXPECT_NE(document::mergeRowPreview(*session, table, 0, 72), document::mergeRowPreview(*session, table, 1, 72));
    EXPECT_TRUE(document::mergeRowPreview(*session, table, 3, 72).isNull());
    EXPECT_TRUE(document::mergeRowPreview(*session, table, -1, 72).isNull());
}

TEST_F(MergePrinting, PrintingAndPreviewLeaveTheOverlayItsUnsavedFlagAndItsFileBytesAsTheyWere)
{
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(fixturePath());
    ASSERT_TRUE(read.complete);
    // Replaces the fixture's overlay with the one read from disk, so that the bytes saved at the
    // end can be held against that same file.
    overlay::file::applyToOverlay(read.data, session->overlay);
    ASSERT_FALSE(session->overlay.dirty());
    // Taken before the preview and the job, to compare the whole overlay afterwards and not just
    // the captions with fields.
    const overlay::file::OverlayData before = overlay::file::takeFromOverlay(session->overlay);
    const csv::CsvTable table = threeRows();

    ASSERT_FALSE(document::mergeRowPreview(*session, table, 1, 72).isNull());
    ASSERT_TRUE(document::printMergeRows(*session, table, {0, 2}, {}).ok());

    EXPECT_FALSE(session->overlay.dirty());
    EXPECT_EQ(overlay::file::takeFromOverlay(session->overlay), before);
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("{{氏名}} 様"));
    const QString saved = env.path() + "/saved.twl";
    ASSERT_TRUE(overlay::file::saveOverlayFile(saved, overlay::file::takeFromOverlay(session->overlay)).ok);
    EXPECT_EQ(fileBytes(saved), fileBytes(fixturePath()));
}

TEST(MergeFieldsFile, AnOverlayWithFieldsSavesTheBytesWrittenBeforeMergePrintingExisted)
{
    // fixtures/merge-fields.twl was written by the overlay writer before merge printing was added;
    // the captions are stored as typed (cp932), the turned item's rotation as 1090.
    const QByteArray golden = fileBytes(fixturePath());
    // Stops here when the fixture is missing and read as empty, before the comparisons below.
    ASSERT_EQ(golden.size(), 305);
    EXPECT_EQ(overlay::file::encodeOverlay(overlay::file::takeFromOverlay(fieldOverlay())), golden);
    // The four bytes are 氏名 in cp932, so the braces are stored around the name as ordinary text.
    EXPECT_TRUE(golden.contains(QByteArray("{{\x8e\x81\x96\xbc}} ")));
    const overlay::file::ReadResult read = overlay::file::readOverlayBytes(golden, fixturePath());
    ASSERT_TRUE(read.complete);
    overlay::Overlay opened;
    overlay::file::applyToOverlay(read.data, opened);
    // Names come in the order of the texts, and 番号 is listed once though two texts use it. The
    // empty braces and the unclosed field yield no name.
    EXPECT_EQ(overlay::mergeFieldNames(opened), (QStringList{QStringLiteral("氏名"), QStringLiteral("番号")}));
}

TEST_F(MergePrinting, APostcodeColumnFillsItsSevenBoxesOnEveryPage)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are needed";
    // Without the font Qt would substitute another one, whose digits may sit differently in the
    // boxes.
    if (!QFontDatabase::families().contains(QStringLiteral("IPAGothic")))
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    session->overlay = overlay::Overlay();
    session->overlay.addText(postcodeField());
    const csv::CsvReadResult read =
        csv::readCsvBytes(QStringLiteral("郵便番号,氏名\r\n1000001,山田\r\n5300001,佐藤\r\n9071801,鈴木\r\n").toUtf8());
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(document::printMergeRows(*session, read.table, {0, 2}, {}).ok());
    ASSERT_EQ(pdfPageCount(pdf), 3);
    const QStringList codes{QStringLiteral("1000001"), QStringLiteral("5300001"), QStringLiteral("9071801")};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        // Twice the resolution of the other tests, about 0.04 mm to a pixel, for finer measuring
        // of the digits in their boxes.
        const QImage printed = rasterisePdfPage(pdf, page + 1, 600, env.path());
        ASSERT_FALSE(printed.isNull());
        expectPostcodeInBoxes(printed, 600);
        QString text = pdfPageText(pdf, page + 1);
        // The digits are spread over separate boxes, and pdftotext may put spaces in the gaps, so
        // 1 0 0 0 0 0 1 has to be joined before the search.
        text.remove(QLatin1Char(' '));
        EXPECT_TRUE(text.contains(codes[page])) << text.toStdString();
    }
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("{{郵便番号}}"));
}
