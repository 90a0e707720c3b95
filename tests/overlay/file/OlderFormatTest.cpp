/*
 * Feeds hand-written samples of the four older text formats to the overlay reader and checks the
 * texts, rotations, figures and pictures that come out. One parameterised test reads the same kind
 * of document in each format from disk; others pass bytes straight to readOlderOverlay, with a
 * path only where numbered picture files matter. The rest cover the steps underneath: telling a
 * text file from a binary one by its first field, splitting fields, and turning a field into a
 * number. Japanese captions and font names are encoded in code page 932 before they enter a
 * sample.
 */
#include "FileBytes.h"
#include "common/TestSupport.h"

#include "overlay/file/OverlayFile.h"
#include "overlay/file/TextFields.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

using namespace tw::overlay;
using namespace tw::overlay::file;
using namespace tw::overlay::file::test;

namespace {

QByteArray sjis(const QString& text) { return tw::platform::cp932::encode(text); }

// The eight numbers of an item: size, bold, italic, strike, underline, colour, left, top.
const QByteArray kNumbers = "12,-1,0,0,1,255,1000.5,2000\r\n";

// Holds for the first text of each variant because they share the font and kNumbers. Both -1 and 1
// count as set: bold is stored as -1 and underline as 1, and each reads as true.
void expectFirstItem(const TextItem& t)
{
    EXPECT_EQ(t.fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(t.fontSize, 12.0f);
    EXPECT_TRUE(t.bold);
    EXPECT_FALSE(t.italic);
    EXPECT_FALSE(t.strikethrough);
    EXPECT_TRUE(t.underline);
    EXPECT_EQ(t.color, 255u);
    EXPECT_EQ(t.left, 1000.5f);
    EXPECT_EQ(t.top, 2000.0f);
}

struct VariantCase {
    const char* name;
    OverlayFormat format;
    QByteArray bytes;
    QString firstCaption;
    // Expected rotation of the second text in degrees; the first text is expected at 0. Only the
    // VuviFile3 sample stores rotations, so the other cases expect 0 here.
    qint16 secondRotation;
};

// GoogleTest finds this overload by itself and prints the case name on a failure instead of
// dumping the struct's raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class OlderVariant : public ::testing::TestWithParam<VariantCase> {};

// A row holds eight numbers here against ten in FigureRow, and Opens expects the last two as 0.
// The second row includes 32767 and -32768, the ends of the 16-bit range.
QByteArray figureSection() { return "\"Figure\",2\r\n4,100,200,300,400,2,1,3\r\n1,-5,0,32767,-32768,1,0,15\r\n"; }

std::vector<VariantCase> variantCases()
{
    const QByteArray font = "\"" + sjis(QStringLiteral("ＭＳ 明朝")) + "\",";
    // VuviFile keeps a caption as one quoted field, so the comma inside it is data. The other
    // three formats give a line count and then that many raw lines, where quote marks are ordinary
    // characters and must come back with the caption.
    const QByteArray twoLines = "2\r\n" + sjis(QStringLiteral("御中")) + "\r\nline, \"two\"\r\n";
    const QByteArray caption2 = twoLines + font + kNumbers;
    const QByteArray other = "1\r\nB\r\n" + font + kNumbers;
    // For VuviFile3, chopped(2) takes the CRLF off kNumbers so that a ninth number can follow on
    // the same line. It is a rotation code: 0 reads as 0 degrees and 2 as 180.
    return {
        {"VuviFile", OverlayFormat::VuviFile,
         "\"VuviFile\",2\r\n\"" + sjis(QStringLiteral("御中, 様")) + "\"," + font + kNumbers + "\"B\"," + font + kNumbers
             + figureSection(),
         QStringLiteral("御中, 様"), 0},
        {"VuviFile2", OverlayFormat::VuviFile2, "\"VuviFile2\",2\r\n" + caption2 + other + figureSection(),
         QStringLiteral("御中\r\nline, \"two\""), 0},
        {"TwlFile", OverlayFormat::TwlFile, "\"TwlFile\",2\r\n" + caption2 + other + figureSection(),
         QStringLiteral("御中\r\nline, \"two\""), 0},
        {"VuviFile3", OverlayFormat::VuviFile3,
         "\"VuviFile3\",2\r\n" + twoLines + font + kNumbers.chopped(2) + ",0\r\n1\r\nB\r\n" + font + kNumbers.chopped(2)
             + ",2\r\n" + figureSection(),
         QStringLiteral("御中\r\nline, \"two\""), 180},
    };
}

} // namespace

TEST_P(OlderVariant, Opens)
{
    const VariantCase& c = GetParam();
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/old.sht";
    ASSERT_TRUE(writeAll(path, c.bytes));
    const ReadResult r = readOverlayFile(path);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.format, c.format);
    // Fatal, because the checks below index both texts.
    ASSERT_EQ(r.data.texts.size(), 2);
    EXPECT_EQ(r.data.texts[0].caption, c.firstCaption);
    expectFirstItem(r.data.texts[0]);
    EXPECT_EQ(r.data.texts[1].caption, QStringLiteral("B"));
    EXPECT_EQ(r.data.rotations, (QList<qint16>{0, c.secondRotation}));
    EXPECT_EQ(r.data.figures, (QList<FigureRow>{FigureRow{4, 100, 200, 300, 400, 2, 1, 3, 0, 0},
                                                FigureRow{1, -5, 0, 32767, -32768, 1, 0, 15, 0, 0}}));
    EXPECT_TRUE(r.data.pictures.isEmpty());
    EXPECT_TRUE(r.data.alphas.isEmpty());
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(OverlayFile, OlderVariant, ::testing::ValuesIn(variantCases()),
                         [](const ::testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

TEST(OverlayFile, OlderItemWithThreeLinesJoinsThemWithCrLf)
{
    // The empty second line counts as one of the three, so it survives as two CRLFs in a row.
    const ReadResult r = readOlderOverlay("\"VuviFile2\",1\r\n3\r\none\r\n\r\nthree\r\n\"Arial\"," + kNumbers, {});
    ASSERT_EQ(r.data.texts.size(), 1);
    EXPECT_EQ(r.data.texts[0].caption, QStringLiteral("one\r\n\r\nthree"));
    EXPECT_EQ(r.data.texts[0].fontName, QStringLiteral("Arial"));
    EXPECT_TRUE(r.complete);
}

TEST(OverlayFile, OlderFileEndingAfterItsTextsHasNoFigures)
{
    // The input stops where the figure header would begin. That is a normal end, so complete stays
    // true, unlike a cut inside an item.
    const ReadResult r = readOlderOverlay("\"VuviFile\",2\r\n\"a\",\"Arial\"," + kNumbers + "\"b\",\"Arial\"," + kNumbers, {});
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.data.texts.size(), 2);
    EXPECT_TRUE(r.data.figures.isEmpty());
}

TEST(OverlayFile, OlderFileWithoutTextsReadsTheFigureHeaderNext)
{
    // With a text count of 0 the next line is already the figure header. Its first field is "x"
    // here and the row is still read, so the reader does not insist on the word that figureSection
    // uses.
    const ReadResult r = readOlderOverlay("\"VuviFile\",0\r\n\"x\",1\r\n13,10,20,30,40,1,0,4\r\n", {});
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.data.texts.isEmpty());
    EXPECT_EQ(r.data.figures, (QList<FigureRow>{FigureRow{13, 10, 20, 30, 40, 1, 0, 4, 0, 0}}));
}

TEST(OverlayFile, OlderPicturesAreLoadedFromNumberedFilesBesideTheOverlay)
{
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/order.sht";
    EXPECT_EQ(olderPicturePath(path, 2), env.path() + "/order_2.bmp");
    const QImage picture = patternPicture(7, 5, 11);
    ASSERT_TRUE(picture.save(env.path() + "/order_2.bmp", "BMP"));
    // Row 1 names picture 2 (file present) with a count of 1 in column 7; row 2 names picture 0
    // whose file is missing; the count must still cover number 2.
    ASSERT_TRUE(writeAll(path, "\"VuviFile\",0\r\n\"\",3\r\n12,0,0,105,75,0,2,1\r\n12,0,0,15,15,0,0,9\r\n"
                               "4,0,0,10,10,1,3,0\r\n"));
    const ReadResult r = readOverlayFile(path);
    ASSERT_EQ(r.data.figures.size(), 3);
    // Column 7 of the first picture row asks for one slot, and index 2 in column 6 raises that to
    // three. The 9 in the second picture row is not taken as a count, or there would be nine
    // slots.
    ASSERT_EQ(r.data.pictures.size(), 3);
    EXPECT_EQ(r.data.pictures[2], picture);
    EXPECT_TRUE(r.data.pictures[0].isNull());
    EXPECT_TRUE(r.data.pictures[1].isNull());
}

TEST(OverlayFile, OlderPictureCountComesFromTheFirstPictureRow)
{
    // The row names picture 0 but column 7 says 4, so four slots are made although the folder has
    // no files to fill them.
    const ReadResult r = readOlderOverlay("\"VuviFile\",0\r\n\"\",1\r\n12,0,0,105,75,0,0,4\r\n", QStringLiteral("/nonexistent/x.sht"));
    EXPECT_EQ(r.data.pictures.size(), 4);
}

TEST(OverlayFile, ShortOlderFileKeepsWhatItHolds)
{
    // The header promises five texts, but the input ends inside the second, after one of its two
    // caption lines. Fields that were not reached stay empty or 0. Rotation code 3 of the first
    // text reads as 90 degrees.
    const ReadResult r = readOlderOverlay("\"VuviFile3\",5\r\n1\r\nfirst\r\n\"Arial\",12,0,0,0,0,0,10,20,3\r\n2\r\nonly one",
                                          {});
    EXPECT_FALSE(r.complete);
    ASSERT_EQ(r.data.texts.size(), 2); // items beyond the end of the file are not made
    EXPECT_EQ(r.data.rotations, (QList<qint16>{90, 0}));
    EXPECT_EQ(r.data.texts[1].caption, QStringLiteral("only one"));
    EXPECT_EQ(r.data.texts[1].fontName, QString());
    EXPECT_EQ(r.data.texts[1].fontSize, 0.0f);
}

TEST(OverlayFile, FirstFieldDecidesBetweenTextAndBinary)
{
    // Quotes and blanks around the word do not matter, but its case and exact spelling do. A
    // binary file begins with a 16-bit number instead of a known word, so it gives no value.
    EXPECT_EQ(olderFormatOf("\"TwlFile\",0\r\n"), OverlayFormat::TwlFile);
    EXPECT_EQ(olderFormatOf("  VuviFile3 ,0\r\n"), OverlayFormat::VuviFile3);
    EXPECT_FALSE(olderFormatOf("\"vuvifile\",0\r\n").has_value());
    EXPECT_FALSE(olderFormatOf("\"VuviFile4\",0\r\n").has_value());
    EXPECT_FALSE(olderFormatOf(encodeOverlay(OverlayData{})).has_value());
    EXPECT_FALSE(olderFormatOf({}).has_value());

    const ReadResult binary = readOverlayBytes(Bytes().i16s({10000, 0, 0, 0}).bytes(), {});
    EXPECT_EQ(binary.format, OverlayFormat::Current);
    EXPECT_TRUE(binary.complete);
}

struct FieldCase {
    const char* name;
    QByteArray input;
    QList<QByteArray> fields;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class TextFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TextFields, SplitAtCommasAndLineEnds)
{
    TextFieldReader in(GetParam().input);
    QList<QByteArray> fields;
    // The loop ends on an empty optional, which is not the same as an empty field: ",,\r\n" gives
    // three empty fields and then the end, with no fourth field after the line break.
    while (const auto field = in.readField())
        fields.append(*field);
    EXPECT_EQ(fields, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    OverlayFile, TextFields,
    ::testing::Values(FieldCase{"QuotedAndPlain", "\"a b\",12,  -3.5 \r\n", {"a b", "12", "-3.5"}},
                      FieldCase{"CommaAndLineBreakInsideQuotes", "\"x,y\r\nz\",1", {"x,y\r\nz", "1"}},
                      FieldCase{"EmptyFields", ",,\r\n", {"", "", ""}},
                      FieldCase{"TextAfterClosingQuoteIsDropped", "\"a\"junk,b", {"a", "b"}},
                      FieldCase{"UnterminatedQuote", "\"abc", {"abc"}},
                      FieldCase{"LoneLineFeedsAndCarriageReturns", "1\n2\r3", {"1", "2", "3"}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(OverlayFile, UnreadableNumbersReadAsZero)
{
    // Blanks and exponents are accepted. "inf" is listed because many number parsers accept it,
    // and it must still give 0.
    EXPECT_EQ(fieldNumber("12.5"), 12.5);
    EXPECT_EQ(fieldNumber(" 1E3 "), 1000.0);
    EXPECT_EQ(fieldNumber("abc"), 0.0);
    EXPECT_EQ(fieldNumber(""), 0.0);
    EXPECT_EQ(fieldNumber("inf"), 0.0);
    // A 16-bit field out of range reads as 0, so a huge count makes nothing.
    const ReadResult r = readOlderOverlay("\"VuviFile\",99999\r\n\"x\",40000\r\n", {});
    EXPECT_TRUE(r.data.texts.isEmpty());
    EXPECT_TRUE(r.data.figures.isEmpty());
}
