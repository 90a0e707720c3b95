// The CSV reader: quoting, line breaks, encodings, the rows it refuses with the line they are on, progress and cancelling.
#include "platform/csv/CsvReader.h"

#include "common/NotAFile.h"
#include "platform/Cp932.h"
#include "platform/image/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

using namespace tw::csv;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Goes through u(), so Japanese cells can be written as plain UTF-8 literals. A "" argument still
// adds an empty cell, which keeps the cell count right.
QStringList list(std::initializer_list<const char*> cells)
{
    QStringList out;
    for (const char* c : cells)
        out.append(u(c));
    return out;
}

// Copies the rows in order, so one EXPECT_EQ covers the number of rows, the cells in each and
// their text.
std::vector<QStringList> rowsOf(const CsvTable& table)
{
    std::vector<QStringList> rows;
    for (qsizetype r = 0; r < table.rowCount(); ++r)
        rows.push_back(table.row(r));
    return rows;
}

// A device that hands out its bytes a few at a time, so that every place in the input falls
// on the edge of a piece once: a CR LF, a quote pair, a character's bytes, the byte order mark.
class TrickleDevice : public QIODevice {
public:
    // Opens itself, so it can be read at once. Unbuffered keeps QIODevice's own read buffer from
    // coming between the reader and the small steps. step must be above 0, or no byte is handed
    // out.
    TrickleDevice(QByteArray bytes, int step) : m_bytes(std::move(bytes)), m_step(step)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    // Hands out the smallest of what is asked for, the step and what is left. Five bytes with step
    // 3 come as 3, then 2, then 0, so the end shows as 0 and not as -1. m_pos cannot pass the
    // size, which keeps the copy inside m_bytes.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min({maxSize, qint64(m_step), qint64(m_bytes.size()) - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    int m_step;
    qint64 m_pos = 0;
};

struct ReadCase {
    const char* name;
    QByteArray bytes;
    CsvEncoding option;
    QStringList columns;
    std::vector<QStringList> rows;
    CsvEncoding encodingRead;
    qsizetype skipped = 0; // rows of empty cells left out
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ReadCase. Without it a failing case is printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

CsvReadOptions withEncoding(CsvEncoding encoding)
{
    CsvReadOptions options;
    options.encoding = encoding;
    return options;
}

} // namespace

class CsvReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadTest, ReadsColumnsAndRows)
{
    const ReadCase& c = GetParam();
    const CsvReadResult result = readCsvBytes(c.bytes, withEncoding(c.option));
    ASSERT_TRUE(result.ok()) << result.error.message.toStdString();
    EXPECT_EQ(result.table.columns(), c.columns);
    EXPECT_EQ(rowsOf(result.table), c.rows);
    EXPECT_EQ(result.encoding, c.encodingRead);
    EXPECT_EQ(result.table.skippedEmptyRows(), c.skipped);
}

TEST_P(CsvReadTest, ReadsTheSameInPiecesOfAFewBytes)
{
    const ReadCase& c = GetParam();
    for (int step : {1, 2, 3, 7}) {
        TrickleDevice device(c.bytes, step);
        const CsvReadResult result = readCsv(device, withEncoding(c.option));
        ASSERT_TRUE(result.ok()) << "step " << step << ": " << result.error.message.toStdString();
        EXPECT_EQ(result.table.columns(), c.columns) << "step " << step;
        EXPECT_EQ(rowsOf(result.table), c.rows) << "step " << step;
        EXPECT_EQ(result.encoding, c.encodingRead) << "step " << step;
        EXPECT_EQ(result.table.skippedEmptyRows(), c.skipped) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvReadTest,
    ::testing::Values(
        ReadCase{"PlainLf", "name,city\nYamada,Tokyo\nSato,Osaka\n", CsvEncoding::Auto, list({"name", "city"}),
                 {list({"Yamada", "Tokyo"}), list({"Sato", "Osaka"})}, CsvEncoding::Utf8},
        // Excel's "CSV (コンマ区切り)": cp932, CR LF, numbers with commas quoted.
        ReadCase{"ExcelJapaneseCp932Crlf", hex("8e8196bc2c8be08a7a0d0a8e5293632c22312c303030220d0a"), CsvEncoding::Auto,
                 list({"氏名", "金額"}), {list({"山田", "1,000"})}, CsvEncoding::Cp932},
        // Second bytes 0x5C ("表", "ソ") are not backslashes, and Windows' own mappings hold.
        ReadCase{"Cp932BackslashTrailBytes", hex("955c8ea62c835c83748367") + "\r\n" + hex("81608740") + ",x\r\n",
                 CsvEncoding::Auto, list({"表示", "ソフト"}), {list({"～①", "x"})}, CsvEncoding::Cp932},
        // LibreOffice's UTF-8 CSV: LF, no byte order mark, every text cell quoted.
        ReadCase{"LibreOfficeUtf8", "\"氏名\",\"住所\"\n\"山田 太郎\",\"東京都千代田区\"\n", CsvEncoding::Auto,
                 list({"氏名", "住所"}), {list({"山田 太郎", "東京都千代田区"})}, CsvEncoding::Utf8},
        // Excel's "CSV UTF-8": byte order mark and CR LF.
        ReadCase{"Utf8WithBom", "\xEF\xBB\xBF氏名,年齢\r\n鈴木,42\r\n", CsvEncoding::Auto, list({"氏名", "年齢"}),
                 {list({"鈴木", "42"})}, CsvEncoding::Utf8},
        ReadCase{"CarriageReturnOnly", "a,b\r1,2\r3,4\r", CsvEncoding::Auto, list({"a", "b"}),
                 {list({"1", "2"}), list({"3", "4"})}, CsvEncoding::Utf8},
        ReadCase{"MixedLineEnds", "a,b\r\n1,2\n3,4\r5,6", CsvEncoding::Auto, list({"a", "b"}),
                 {list({"1", "2"}), list({"3", "4"}), list({"5", "6"})}, CsvEncoding::Utf8},
        ReadCase{"QuotedCommaQuoteAndLineBreaks",
                 "a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"line1\nline2\",\"p\r\nq\"\n\"\"\"\",\"\"\n", CsvEncoding::Auto,
                 list({"a", "b"}),
                 {list({"x,y", "say \"hi\""}), list({"line1\nline2", "p\r\nq"}), list({"\"", ""})}, CsvEncoding::Utf8},
        ReadCase{"LastRowWithoutLineBreak", "a,b\n1,2", CsvEncoding::Auto, list({"a", "b"}), {list({"1", "2"})},
                 CsvEncoding::Utf8},
        // A row of separators alone (spreadsheets write them for empty lines) holds nothing to
        // print: it is left out and counted, even with fewer cells than columns.
        ReadCase{"EmptyCellsAndTrailingComma", "a,b,c\n,,\n1,,\n,,3\n,\n,,\r\n", CsvEncoding::Auto, list({"a", "b", "c"}),
                 {list({"1", "", ""}), list({"", "", "3"})}, CsvEncoding::Utf8, 3},
        ReadCase{"EmptyLinesAreNoRows", "\r\na,b\r\n\r\n1,2\n\n\n3,4\r\n\r\n", CsvEncoding::Auto, list({"a", "b"}),
                 {list({"1", "2"}), list({"3", "4"})}, CsvEncoding::Utf8},
        ReadCase{"QuotedEmptyCellIsAnEmptyRowOfOneColumn", "a\n\"\"\nx\n\"\"", CsvEncoding::Auto, list({"a"}),
                 {list({"x"})}, CsvEncoding::Utf8, 2},
        ReadCase{"BlanksAreNoEmptyCell", "a,b\n ,\n", CsvEncoding::Auto, list({"a", "b"}), {list({" ", ""})},
                 CsvEncoding::Utf8},
        ReadCase{"QuoteInsideUnquotedCellIsText", "a,b\n5\" disk,x\"y\"\n", CsvEncoding::Auto, list({"a", "b"}),
                 {list({"5\" disk", "x\"y\""})}, CsvEncoding::Utf8},
        ReadCase{"BlanksAfterClosingQuoteIgnored", "a,b\n\"1\"  ,\"2\"\t\n", CsvEncoding::Auto, list({"a", "b"}),
                 {list({"1", "2"})}, CsvEncoding::Utf8},
        ReadCase{"ColumnNamesTrimmedValuesKept", " 氏名 ,\t住所\n  山田 , 東京 \n", CsvEncoding::Auto,
                 list({"氏名", "住所"}), {list({"  山田 ", " 東京 "})}, CsvEncoding::Utf8},
        ReadCase{"HeaderOnly", "a,b\n", CsvEncoding::Auto, list({"a", "b"}), {}, CsvEncoding::Utf8},
        // "ﾃｽ" in cp932 (C3 BD) is also valid UTF-8 ("ý"): detection says UTF-8, the choice decides.
        ReadCase{"ChosenCp932WinsOverValidUtf8", "k\n\xC3\xBD\n", CsvEncoding::Cp932, list({"k"}), {list({"ﾃｽ"})},
                 CsvEncoding::Cp932},
        ReadCase{"DetectedUtf8ForAmbiguousBytes", "k\n\xC3\xBD\n", CsvEncoding::Auto, list({"k"}), {list({"ý"})},
                 CsvEncoding::Utf8},
        ReadCase{"ChosenUtf8DropsBom", "\xEF\xBB\xBFk\nv\n", CsvEncoding::Utf8, list({"k"}), {list({"v"})},
                 CsvEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    // A plain literal would end at its first NUL byte, so the NulByte case joins arrays of a given
    // length instead.
    QByteArray bytes;
    CsvEncoding option;
    CsvErrorKind kind;
    // Counted from 1. Empty lines and line breaks inside quotes count too, and CR LF counts once.
    // 0 means that the error belongs to no line.
    qint64 line;
    const char* messagePart; // UTF-8
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CsvErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CsvErrorTest, RefusesWithTheLineInAJapaneseMessage)
{
    const ErrorCase& c = GetParam();
    // 1 << 20 is larger than any input in the table, so that step delivers everything in one read;
    // kind and line must not differ from it with 1 and 5.
    for (int step : {1, 5, 1 << 20}) {
        TrickleDevice device(c.bytes, step);
        const CsvReadResult result = readCsv(device, withEncoding(c.option));
        ASSERT_FALSE(result.ok()) << "step " << step;
        EXPECT_EQ(result.error.kind, c.kind) << "step " << step << ": " << result.error.message.toStdString();
        EXPECT_EQ(result.error.line, c.line) << "step " << step << ": " << result.error.message.toStdString();
        EXPECT_TRUE(result.error.message.contains(u(c.messagePart))) << result.error.message.toStdString();
        if (c.line > 0) {
            EXPECT_TRUE(result.error.message.contains(QStringLiteral("%1 行目").arg(c.line)))
                << result.error.message.toStdString();
        }
        EXPECT_EQ(result.table.rowCount(), 0);
        EXPECT_EQ(result.table.columnCount(), 0);
    }
}

// The line is where the trouble starts: UnterminatedQuote expects 3, where the quote opens, though
// the cell runs on to the end of the input. HeaderWithoutNames expects 2, because the empty first
// line is skipped but counted. NeitherEncoding counts a, ok and an empty line before the bad bytes
// on 4. Utf8CutOffAtTheEnd holds two bytes of a three-byte character, which differs from a
// character split between pieces only in that the input ends there.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvErrorTest,
    ::testing::Values(
        ErrorCase{"RowWithMoreCells", "a,b\n1,2\n1,2,3\n4,5\n", CsvEncoding::Auto, CsvErrorKind::CellCount, 3,
                  "値が 3 個ありますが、列の名前は 2 個です"},
        ErrorCase{"RowWithFewerCells", "a,b,c\r\n1,2,3\r\n1,2\r\n", CsvEncoding::Auto, CsvErrorKind::CellCount, 3,
                  "値が 2 個ありますが、列の名前は 3 個です"},
        // The quoted line break makes the bad row start on line 4 of the file (row 3).
        ErrorCase{"RaggedRowAfterMultilineCell", "a,b\n\"x\ny\",2\nonly\n", CsvEncoding::Auto,
                  CsvErrorKind::CellCount, 4, "値が 1 個"},
        ErrorCase{"LastRowWithoutLineBreakTooShort", "a,b\n1,2\n3", CsvEncoding::Auto, CsvErrorKind::CellCount, 3,
                  "値が 1 個"},
        ErrorCase{"UnterminatedQuote", "a,b\n1,2\n3,\"open\n4,5\n", CsvEncoding::Auto,
                  CsvErrorKind::UnterminatedQuote, 3, "閉じられていません"},
        ErrorCase{"TextAfterClosingQuote", "a,b\n\"x\"y,2\n", CsvEncoding::Auto, CsvErrorKind::TextAfterQuote, 2,
                  "「\"\"」と 2 つ重ねて"},
        ErrorCase{"EmptyFile", "", CsvEncoding::Auto, CsvErrorKind::NoHeader, 0, "ファイルが空です"},
        ErrorCase{"OnlyEmptyLines", "\r\n\r\n\n", CsvEncoding::Auto, CsvErrorKind::NoHeader, 0, "ファイルが空です"},
        ErrorCase{"HeaderWithoutNames", "\n , ,\n1,2,3\n", CsvEncoding::Auto, CsvErrorKind::NoHeader, 2,
                  "列の名前がありません"},
        ErrorCase{"NulByte", QByteArray("a,b\n1,2\nx", 9) + QByteArray(1, '\0') + "y,z\n", CsvEncoding::Auto,
                  CsvErrorKind::NotText, 3, "CSV ファイルではない"},
        ErrorCase{"ChosenUtf8WithCp932Bytes", "a\nok\n" + hex("8e5293630a"), CsvEncoding::Utf8,
                  CsvErrorKind::CannotDecode, 3, "UTF-8 として読めない文字"},
        ErrorCase{"ChosenCp932WithInvalidByte", "a\nok\nx\x80y\n", CsvEncoding::Cp932, CsvErrorKind::CannotDecode, 3,
                  "Shift_JIS として読めない文字"},
        ErrorCase{"NeitherEncoding", "a\nok\r\n\r\nx\xFF\xFEy\n", CsvEncoding::Auto, CsvErrorKind::CannotDecode, 4,
                  "UTF-8 としても Shift_JIS としても"},
        ErrorCase{"Utf8SurrogateIsNotText", "a\n\xED\xA0\x80\n", CsvEncoding::Utf8, CsvErrorKind::CannotDecode, 2,
                  "UTF-8 として"},
        ErrorCase{"Utf8CutOffAtTheEnd", "a\n\xE6\x97", CsvEncoding::Utf8, CsvErrorKind::CannotDecode, 2,
                  "UTF-8 として"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, FailedReadTellsTheEncodingItReadIn)
{
    // Detected cp932 from the first Japanese bytes, then a row too short: the dialog can still
    // show which encoding was used.
    const CsvReadResult result = readCsvBytes(hex("8e8196bc2c8be08a7a0d0a8e5293630d0a"));
    ASSERT_FALSE(result.ok());
    // The header has two names and the row one value.
    EXPECT_EQ(result.error.kind, CsvErrorKind::CellCount);
    EXPECT_EQ(result.encoding, CsvEncoding::Cp932);
}

TEST(CsvReader, APictureIsNotCsv)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // 89 50 4E 47 0D 0A 1A 0A 00…: the NUL is on the third line of the bytes taken as text.
    const CsvReadResult result = readCsvBytes(png);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, CsvErrorKind::NotText);
    EXPECT_EQ(result.error.line, 3);
}

TEST(CsvReader, MissingFileNamesTheFile)
{
    QTemporaryDir dir;
    // The folder is new and empty, so the file cannot exist. The expected brackets enclose the
    // file name alone, without its folder.
    const CsvReadResult result = readCsvFile(dir.filePath(QStringLiteral("住所録.csv")));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, CsvErrorKind::CannotOpen);
    EXPECT_TRUE(result.error.message.contains(QStringLiteral("「住所録.csv」"))) << result.error.message.toStdString();
}

// A pipe nobody writes to was waited on for ever; a pipe fed for ever, or /dev/zero, was read
// until the memory ran out. Only regular files are read.
TEST(CsvReader, APipeADeviceOrAFolderIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    for (const QString& path : tw::test::pathsThatAreNoFile(dir, QStringLiteral("住所録.csv"))) {
        const CsvReadResult result = tw::test::withoutWaiting([&] { return readCsvFile(path); }, {path});
        ASSERT_FALSE(result.ok()) << path.toStdString();
        EXPECT_EQ(result.error.kind, CsvErrorKind::NotAFile) << path.toStdString();
        EXPECT_EQ(result.error.message, tw::image::notRegularFileMessage(path));
    }
}

namespace {

// A file of `rows` rows of three cells with Japanese text, a quoted comma and a quoted line break.
QByteArray generatedCsv(int rows)
{
    QByteArray bytes = "番号,氏名,備考\r\n";
    // The remainders vary the row length, so piece edges fall at changing places in a row, and a
    // row can be checked from its number alone: row 12345 has 26 after the name and 8 x's in the
    // last cell.
    for (int i = 0; i < rows; ++i)
        bytes += QByteArray::number(i) + ",山田 太郎" + QByteArray::number(i % 97) + ",\"東京都, 千代田区\r\n" +
                 QByteArray(i % 13, 'x') + "\"\r\n";
    return bytes;
}

// Returns an empty string when the file cannot be opened or not all bytes are taken, so callers
// check that first. The QFile closes and flushes as it leaves scope, before the caller opens the
// path.
QString writeTemp(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

TEST(CsvReader, ReadsAFileOfManyPiecesWithProgressToTheEnd)
{
    QTemporaryDir dir;
    const int rows = 60000; // about 3.5 MiB: several pieces
    const QByteArray bytes = generatedCsv(rows);
    const QString path = writeTemp(dir, bytes);
    ASSERT_FALSE(path.isEmpty());

    std::vector<qint64> reported;
    CsvReadOptions options;
    // Runs inside readCsvFile, while bytes and reported are still alive. The total counts bytes,
    // not characters.
    options.progress = [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, bytes.size());
        reported.push_back(done);
    };
    const CsvReadResult result = readCsvFile(path, options);
    ASSERT_TRUE(result.ok()) << result.error.message.toStdString();
    ASSERT_EQ(result.table.rowCount(), rows);
    for (int i : {0, 1, 12345, rows - 1}) {
        EXPECT_EQ(result.table.cell(i, 0), QString::number(i));
        EXPECT_EQ(result.table.cell(i, 1), QStringLiteral("山田 太郎%1").arg(i % 97));
        EXPECT_EQ(result.table.cell(i, 2), QStringLiteral("東京都, 千代田区\r\n") + QString(i % 13, QLatin1Char('x')));
    }
    // Fewer than three reports would mean that the file was not read in several pieces. Equal
    // neighbours pass is_sorted, a step backwards does not.
    ASSERT_GE(reported.size(), 3u);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), bytes.size());
    // The cells take about the text's own size, not several times it.
    EXPECT_LT(result.table.memoryBytes(), bytes.size() + bytes.size() / 5);
}

TEST(CsvReader, CancelStopsAtTheNextPiece)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, generatedCsv(60000));
    ASSERT_FALSE(path.isEmpty());
    // The options hold only the address of the flag, so it has to outlive the read.
    std::atomic_bool cancel = false;
    int calls = 0;
    CsvReadOptions options;
    options.cancel = &cancel;
    // The first report sets the flag, and the reader has to see it before it reports again, so
    // calls stays 1. The file must be longer than one piece, or nothing would be left to stop.
    options.progress = [&](qint64, qint64) {
        ++calls;
        cancel = true;
    };
    const CsvReadResult result = readCsvFile(path, options);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, CsvErrorKind::Cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.table.rowCount(), 0);
}

TEST(CsvReader, BadRowDeepInALargeFileNamesItsLine)
{
    QByteArray bytes = generatedCsv(30000); // each row spans two lines
    bytes += "1,2\r\n";
    const CsvReadResult result = readCsvBytes(bytes);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, CsvErrorKind::CellCount);
    EXPECT_EQ(result.error.line, 1 + 2 * 30000 + 1);
}

TEST(CsvReader, Cp932FileOfManyPiecesReadsEveryCharacter)
{
    // Long enough that pieces end inside two-byte characters when cut blindly.
    QString text = QStringLiteral("氏名,ﾌﾘｶﾞﾅ\r\n");
    // 表示ソフト takes 10 bytes, ｿﾌﾄ 3, the comma and CR LF 3, so a row with a five-digit number has
    // 21. The odd length moves the two-byte characters between even and odd offsets from row to
    // row.
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("表示ソフト%1,ｿﾌﾄ\r\n").arg(i);
    const QByteArray bytes = tw::platform::cp932::encode(text);
    const CsvReadResult result = readCsvBytes(bytes);
    ASSERT_TRUE(result.ok()) << result.error.message.toStdString();
    EXPECT_EQ(result.encoding, CsvEncoding::Cp932);
    ASSERT_EQ(result.table.rowCount(), 40000);
    EXPECT_EQ(result.table.cell(39999, 0), QStringLiteral("表示ソフト39999"));
    EXPECT_EQ(result.table.cell(20000, 1), QStringLiteral("ｿﾌﾄ"));
}

TEST(CsvTable, LooksUpColumnsAndRefusesOutOfRangeCells)
{
    const CsvReadResult result = readCsvBytes("氏名,住所,氏名\n山田,東京,x\n");
    ASSERT_TRUE(result.ok());
    const CsvTable& t = result.table;
    EXPECT_EQ(t.columnIndex(QStringLiteral("住所")), 1);
    // Blanks around the name asked for are ignored, as they are around header names.
    EXPECT_EQ(t.columnIndex(QStringLiteral(" 住所 ")), 1);
    EXPECT_EQ(t.columnIndex(QStringLiteral("氏名")), 0); // the first of two
    EXPECT_EQ(t.columnIndex(QStringLiteral("電話")), -1);
    EXPECT_EQ(t.cell(0, 2), QStringLiteral("x"));
    // One past the last column, one past the last row and a negative row all give an empty string.
    // QString compares null and empty as equal, so this looks the same as an empty cell.
    EXPECT_EQ(t.cell(0, 3), QString());
    EXPECT_EQ(t.cell(1, 0), QString());
    EXPECT_EQ(t.cell(-1, 0), QString());
}

struct DetectCase {
    const char* name;
    QByteArray head;
    CsvEncoding expected;
    bool toTheEnd = false;
};

void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class CsvDetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(CsvDetectTest, TellsTheEncodingFromTheBytes)
{
    EXPECT_EQ(detectEncoding(GetParam().head, GetParam().toTheEnd), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, CsvDetectTest,
    ::testing::Values(DetectCase{"Ascii", "a,b\r\n1,2", CsvEncoding::Utf8},
                      DetectCase{"Bom", "\xEF\xBB\xBF", CsvEncoding::Utf8},
                      DetectCase{"Utf8Japanese", "氏名,住所", CsvEncoding::Utf8},
                      DetectCase{"Utf8CutOffAtTheEnd", "氏名\xE4\xBD", CsvEncoding::Utf8},
                      DetectCase{"CutOffByTheEndOfTheFileIsNoUtf8", "\xE3\x81", CsvEncoding::Cp932, true},
                      DetectCase{"CutOffAfterWholeUtf8AtTheEndOfTheFile", "氏名\xE4\xBD", CsvEncoding::Utf8, true},
                      DetectCase{"WholeUtf8ToTheEndOfTheFile", "氏名", CsvEncoding::Utf8, true},
                      DetectCase{"Cp932Japanese", hex("8e8196bc2c8be08a7a"), CsvEncoding::Cp932},
                      DetectCase{"Utf8Overlong", "\xC0\xAF", CsvEncoding::Cp932}),
    [](const auto& info) { return std::string(info.param.name); });

// A cp932 file whose only non-ASCII bytes are one kanji at its very end (E3 81, no line break)
// was refused as neither encoding: bytes cut off by the end of the file are no UTF-8 character.
TEST(CsvReader, ACp932KanjiEndingTheFileIsReadAsCp932)
{
    const QByteArray bytes = QByteArray("name,addr\r\nyamada,") + hex("e381");
    const QString kanji = tw::platform::cp932::decode(hex("e381"));
    ASSERT_EQ(kanji.size(), 1);
    for (int step : {1, 3, 1 << 20}) {
        TrickleDevice device(bytes, step);
        const CsvReadResult result = readCsv(device);
        ASSERT_TRUE(result.ok()) << step << ": " << result.error.message.toStdString();
        EXPECT_EQ(result.encoding, CsvEncoding::Cp932);
        EXPECT_EQ(result.table.cell(0, 1), kanji);
    }
    // UTF-8 cut off at the end after whole characters is still neither.
    const CsvReadResult cut = readCsvBytes(QByteArray("name,addr\r\nyamada,東京") + "\xE4\xBD");
    EXPECT_EQ(cut.error.kind, CsvErrorKind::CannotDecode);
}

// Cells and rows have limits no real file reaches; past them the file is refused, naming the line
// the row starts on, before it can fill the memory.
TEST(CsvReader, ACellOrARowPastItsLimitIsRefusedWithItsLine)
{
    const QByteArray head = "a,b\r\n1,2\r\n";
    const QByteArray longest(qsizetype(kMaxCsvCellBytes), 'x');
    const CsvReadResult fits = readCsvBytes(head + longest + ",y\r\n");
    ASSERT_TRUE(fits.ok()) << fits.error.message.toStdString();
    EXPECT_EQ(fits.table.cellUtf8(1, 0).size(), kMaxCsvCellBytes);

    const CsvReadResult cell = readCsvBytes(head + longest + "x,y\r\n");
    EXPECT_EQ(cell.error.kind, CsvErrorKind::CellTooLong);
    EXPECT_EQ(cell.error.line, 3);
    EXPECT_EQ(cell.error.message, QStringLiteral("3 行目: 1 つの値が 1 MB を超えています。CSV ファイルを確かめてください。"));

    // A quoted cell over several lines: the row's first line is named, in either encoding.
    for (CsvEncoding encoding : {CsvEncoding::Utf8, CsvEncoding::Cp932}) {
        const CsvReadResult quoted =
            readCsvBytes(head + "z,\"\r\n\r\n" + longest + "\"\r\n", withEncoding(encoding));
        EXPECT_EQ(quoted.error.kind, CsvErrorKind::CellTooLong);
        EXPECT_EQ(quoted.error.line, 3);
    }

    // A row of many cells, each within its limit: its bytes and the cells' ends count.
    QByteArray wide = "a\r\n1\r\n\r\n";
    const QByteArray wideCell = QByteArray(qsizetype(kMaxCsvCellBytes) - 1, 'x') + ',';
    for (qint64 n = 0; n < kMaxCsvRowBytes / kMaxCsvCellBytes; ++n)
        wide += wideCell;
    const CsvReadResult row = readCsvBytes(wide + "x\r\n");
    EXPECT_EQ(row.error.kind, CsvErrorKind::RowTooLong);
    EXPECT_EQ(row.error.line, 4);
    EXPECT_EQ(row.error.message, QStringLiteral("4 行目: 1 行の値が合わせて 16 MB を超えています。CSV ファイルを確かめてください。"));
}

// A first row of millions of one-letter names fits the row limit but would become millions of
// column names and list entries: the columns have the limit of the spreadsheets, named in the message.
TEST(CsvReader, AHeaderOfMoreColumnsThanSpreadsheetsHaveIsRefused)
{
    const auto names = [](qint64 count) {
        QByteArray header;
        for (qint64 i = 0; i < count; ++i)
            header += i == 0 ? "c" : ",c";
        return header;
    };
    const QByteArray widest = names(kMaxCsvColumns);
    const CsvReadResult fits = readCsvBytes(widest + "\r\n" + QByteArray(kMaxCsvColumns - 1, ',') + "x\r\n");
    ASSERT_TRUE(fits.ok()) << fits.error.message.toStdString();
    EXPECT_EQ(fits.table.columnCount(), kMaxCsvColumns);
    EXPECT_EQ(fits.table.cell(0, kMaxCsvColumns - 1), "x");

    // Past it, with or without a line break after the header, in a file of one line or after an empty line.
    for (const QByteArray& bytes : {names(kMaxCsvColumns + 1), names(kMaxCsvColumns + 1) + "\n1\n",
                                    QByteArray("\r\n") + names(8 * kMaxCsvColumns) + ","}) {
        const CsvReadResult wide = readCsvBytes(bytes);
        EXPECT_EQ(wide.error.kind, CsvErrorKind::TooManyColumns);
        EXPECT_EQ(wide.error.line, bytes.startsWith("\r\n") ? 2 : 1);
        EXPECT_EQ(wide.error.message.section(QLatin1Char(':'), 1),
                  QStringLiteral(" 列が 16384 個を超えています。CSV ファイルを確かめてください。"));
    }
    // A data row of as many cells is told as a row that does not match the columns.
    const CsvReadResult row = readCsvBytes("a,b\r\n" + names(kMaxCsvColumns + 1) + "\r\n");
    EXPECT_EQ(row.error.kind, CsvErrorKind::CellCount);
}

// Very short rows cost their text, a byte a cell and a little for the row: a file of one-letter
// rows is held within twice its size (one place per row took eight bytes more).
TEST(CsvReader, AFileOfVeryShortRowsIsHeldWithinTwiceItsSize)
{
    QByteArray bytes = "k\n";
    for (int i = 0; i < 200000; ++i)
        bytes += char('a' + i % 26) + QByteArray("\n");
    const CsvReadResult result = readCsvBytes(bytes);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.table.rowCount(), 200000);
    EXPECT_LT(result.table.memoryBytes(), 2 * bytes.size());
    for (qsizetype r : {0, 1, 31, 32, 33, 63, 64, 12345, 199999})
        EXPECT_EQ(result.table.cell(r, 0), QString(QChar(char16_t(u'a' + r % 26)))) << r;
}

// Rows of every length around the page size, so that rows start pages, fill them alone and
// follow kept rows across page ends: each is found, whole, by cell and by row.
TEST(CsvTable, RowsAreFoundAcrossPagesWhateverTheirLength)
{
    QByteArray bytes = "n,t\n";
    std::vector<qsizetype> lengths;
    for (int i = 0; i < 400; ++i)
        lengths.push_back(i % 7 == 0 ? (qsizetype(1) << 19) + i * 997 : i * 31 % 2000);
    for (size_t i = 0; i < lengths.size(); ++i)
        bytes += QByteArray::number(qulonglong(i)) + ',' + QByteArray(lengths[i], char('a' + i % 26)) + '\n';
    const CsvReadResult result = readCsvBytes(bytes);
    ASSERT_TRUE(result.ok()) << result.error.message.toStdString();
    ASSERT_EQ(result.table.rowCount(), qsizetype(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i) {
        const std::vector<QByteArrayView> row = result.table.rowUtf8(qsizetype(i));
        ASSERT_EQ(row.size(), 2u) << i;
        EXPECT_EQ(row[0], QByteArray::number(qulonglong(i))) << i;
        EXPECT_EQ(row[1].size(), lengths[i]) << i;
        EXPECT_EQ(result.table.cellUtf8(qsizetype(i), 1), row[1]) << i;
    }
    EXPECT_TRUE(result.table.rowUtf8(qsizetype(lengths.size())).empty());
    EXPECT_LT(result.table.memoryBytes(), 2 * bytes.size()); // pages half filled by rows of half a page
}
