// The merge dialog's state: fields against columns, the row range and when 印刷 is allowed.
#include "merge/MergeSetup.h"

#include "platform/csv/CsvReader.h"

#include <gtest/gtest.h>

namespace tw::merge {
namespace {

// Goes through the real reader, so the cases also depend on how it treats headers and blanks. A
// text that cannot be read is reported but does not end the test, because ASSERT cannot be used in
// a function that returns a value.
std::shared_ptr<const csv::CsvTable> tableOf(const char* text)
{
    csv::CsvReadResult result = csv::readCsvBytes(QByteArray(text));
    EXPECT_TRUE(result.ok()) << result.error.message.toStdString();
    return std::make_shared<const csv::CsvTable>(std::move(result.table));
}

// The path is set before the table, since a change of path drops a table that is already there.
MergeSetup loaded(const QStringList& fields, const char* csv)
{
    MergeSetup setup(fields);
    setup.setFilePath(QStringLiteral("/data/people.csv"));
    setup.setTable(tableOf(csv), csv::CsvEncoding::Utf8);
    return setup;
}

// One set of fields and CSV text with the lists expected from them. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct FieldCase {
    const char* name;
    QStringList fields;
    const char* csv;
    QStringList missing;
    QStringList unused;
};

class MergeSetupFields : public testing::TestWithParam<FieldCase> {};

TEST_P(MergeSetupFields, FieldsWithoutAColumnAreMissingAndBlockPrinting)
{
    const FieldCase& c = GetParam();
    const MergeSetup setup = loaded(c.fields, c.csv);
    // Lists are compared with their order: missing fields follow the order of the fields, unused
    // columns that of the file.
    EXPECT_EQ(setup.missingFields(), c.missing);
    EXPECT_EQ(setup.unusedColumns(), c.unused);
    for (const QString& field : c.fields)
        EXPECT_EQ(setup.fieldHasColumn(field), !c.missing.contains(field)) << field.toStdString();
    // Each case has at least one field and one data row, so a missing column is the only thing
    // that can block printing here.
    EXPECT_EQ(setup.canPrint(), c.missing.isEmpty());
    if (!c.missing.isEmpty()) {
        for (const QString& field : c.missing)
            EXPECT_TRUE(setup.printBlockedReason().contains(field)) << setup.printBlockedReason().toStdString();
        // A blocked setup counts no rows, although the table has one and the range covers it.
        EXPECT_EQ(setup.rowsToPrint(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeSetupFields,
    testing::Values(
        FieldCase{"AllMatch", {"氏名", "住所"}, "氏名,住所\n山田,東京\n", {}, {}},
        FieldCase{"UnusedColumnsAreFine", {"氏名"}, "番号,氏名,備考\n1,山田,x\n", {}, {"番号", "備考"}},
        FieldCase{"OneMissing", {"氏名", "住所"}, "氏名,電話\n山田,03\n", {"住所"}, {"電話"}},
        FieldCase{"AllMissingKeepFieldOrder", {"b", "a"}, "c\n1\n", {"b", "a"}, {"c"}},
        // Column names lose the blanks around them; fields are compared exactly otherwise.
        FieldCase{"BlanksAroundColumnNamesDoNotCount", {"氏名"}, " 氏名 ,x\n山田,1\n", {}, {"x"}},
        FieldCase{"LetterCaseCounts", {"Name"}, "name\nyamada\n", {"Name"}, {"name"}},
        FieldCase{"WidthCounts", {"ＮＯ"}, "NO\n1\n", {"ＮＯ"}, {"NO"}},
        // A field takes the first column of its name; the second is left over.
        FieldCase{"DuplicateColumnSecondIsUnused", {"a"}, "a,a\n1,2\n", {}, {"a"}}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(MergeSetup, WithoutATableEveryFieldIsMissingAndNothingPrints)
{
    MergeSetup setup({QStringLiteral("氏名")});
    EXPECT_FALSE(setup.canPrint());
    EXPECT_EQ(setup.printBlockedReason(), QStringLiteral("CSVファイルを選択してください。"));
    setup.setFilePath(QStringLiteral("/data/a.csv"));
    EXPECT_EQ(setup.printBlockedReason(), QStringLiteral("CSVファイルが読み込まれていません。"));
    EXPECT_EQ(setup.missingFields(), QStringList{QStringLiteral("氏名")});
    EXPECT_TRUE(setup.unusedColumns().isEmpty());
    // Row numbers start at 1, so 0 stands for no row at all.
    EXPECT_EQ(setup.firstRow(), 0);
    EXPECT_EQ(setup.lastRow(), 0);
}

TEST(MergeSetup, AnOverlayWithoutFieldsCannotPrint)
{
    const MergeSetup setup = loaded({}, "a\n1\n");
    EXPECT_FALSE(setup.canPrint());
    // Only the presence of a reason is checked, so its wording may change freely.
    EXPECT_FALSE(setup.printBlockedReason().isEmpty());
}

TEST(MergeSetup, ATableOfOnlyColumnNamesCannotPrint)
{
    MergeSetup setup = loaded({QStringLiteral("a")}, "a\n");
    EXPECT_EQ(setup.rowCount(), 0);
    EXPECT_EQ(setup.firstRow(), 0);
    EXPECT_EQ(setup.lastRow(), 0);
    // With no rows the upper limit wins over the lower one: asking for 1 gives 0, not a row that
    // does not exist.
    setup.setFirstRow(1);
    EXPECT_EQ(setup.firstRow(), 0);
    EXPECT_EQ(setup.printBlockedReason(), QStringLiteral("CSVファイルにデータの行がありません。"));
}

TEST(MergeSetup, ALoadedTableSelectsAllRows)
{
    const MergeSetup setup = loaded({QStringLiteral("a")}, "a\n1\n2\n3\n4\n5\n");
    EXPECT_EQ(setup.firstRow(), 1);
    EXPECT_EQ(setup.lastRow(), 5);
    EXPECT_TRUE(setup.canPrint());
    EXPECT_EQ(setup.rowsToPrint(), 5);
}

// The range asked for, the range expected after clamping, and whether it may be printed.
struct RangeCase {
    const char* name;
    qsizetype first; // asked for
    qsizetype last;
    qsizetype keptFirst;
    qsizetype keptLast;
    bool canPrint;
};

class MergeSetupRange : public testing::TestWithParam<RangeCase> {};

// Ten data rows; the setters clamp to 1 … 10, a start after the end blocks printing.
TEST_P(MergeSetupRange, RangeStaysWithinTheTable)
{
    const RangeCase& c = GetParam();
    MergeSetup setup = loaded({QStringLiteral("n")}, "n\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    // Each setter clamps to the table only, not to the other end; otherwise the case 8 to 3 could
    // not keep both numbers and be reported as a wrong order.
    setup.setFirstRow(c.first);
    setup.setLastRow(c.last);
    EXPECT_EQ(setup.firstRow(), c.keptFirst);
    EXPECT_EQ(setup.lastRow(), c.keptLast);
    EXPECT_EQ(setup.canPrint(), c.canPrint) << setup.printBlockedReason().toStdString();
    // Counted from the clamped range: 2 to 99 becomes 2 to 10, which is 9 rows. For 50 to 10 the
    // start becomes 10, leaving one row.
    EXPECT_EQ(setup.rowsToPrint(), c.canPrint ? c.keptLast - c.keptFirst + 1 : 0);
    if (!c.canPrint) {
        EXPECT_EQ(setup.printBlockedReason(), QStringLiteral("開始行が終了行より後になっています。"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeSetupRange,
                         testing::Values(RangeCase{"Whole", 1, 10, 1, 10, true},
                                         RangeCase{"Inside", 3, 7, 3, 7, true},
                                         RangeCase{"OneRow", 4, 4, 4, 4, true},
                                         RangeCase{"LastRowOnly", 10, 10, 10, 10, true},
                                         RangeCase{"BelowOneIsOne", 0, 5, 1, 5, true},
                                         RangeCase{"NegativeIsOne", -3, -3, 1, 1, true},
                                         RangeCase{"PastTheEndIsTheEnd", 2, 99, 2, 10, true},
                                         RangeCase{"StartPastTheEndIsTheLastRow", 50, 10, 10, 10, true},
                                         RangeCase{"StartAfterEndBlocks", 8, 3, 8, 3, false}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(MergeSetup, ChoosingAnotherFileOrEncodingDropsTheTable)
{
    MergeSetup setup = loaded({QStringLiteral("a")}, "a\n1\n2\n");
    // Moving the start off its default makes a needless reset visible: if setting the same path
    // dropped or reselected anything, the start would no longer be 2.
    setup.setFirstRow(2);
    setup.setFilePath(QStringLiteral("/data/people.csv")); // the same file: nothing changes
    EXPECT_TRUE(setup.hasTable());
    EXPECT_EQ(setup.firstRow(), 2);

    // Rows decoded in one encoding say nothing about another, so the table and its range go and
    // the file has to be read again.
    setup.setEncoding(csv::CsvEncoding::Cp932);
    EXPECT_FALSE(setup.hasTable());
    EXPECT_FALSE(setup.canPrint());
    EXPECT_EQ(setup.firstRow(), 0);

    setup.setTable(tableOf("a\n1\n2\n3\n"), csv::CsvEncoding::Cp932);
    EXPECT_EQ(setup.lastRow(), 3);
    EXPECT_EQ(setup.readEncoding(), csv::CsvEncoding::Cp932);
    setup.setFilePath(QStringLiteral("/data/other.csv"));
    EXPECT_FALSE(setup.hasTable());
    EXPECT_EQ(setup.lastRow(), 0);
}

TEST(MergeSetup, ANewTableSelectsAllOfItsRowsAgain)
{
    MergeSetup setup = loaded({QStringLiteral("a")}, "a\n1\n2\n3\n4\n");
    setup.setFirstRow(2);
    setup.setLastRow(3);
    // The new table arrives without a change of path or encoding, so setTable() itself has to
    // reset the range; keeping 2 to 3 would silently leave out rows.
    setup.setTable(tableOf("a\n1\n2\n3\n4\n5\n6\n"), csv::CsvEncoding::Utf8);
    EXPECT_EQ(setup.firstRow(), 1);
    EXPECT_EQ(setup.lastRow(), 6);
}

} // namespace
} // namespace tw::merge
