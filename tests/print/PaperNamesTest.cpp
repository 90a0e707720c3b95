// Paper codes: names as shown, the size list's codes and order, Qt page sizes, and the paper box text.
#include "print/PaperNames.h"

#include <gtest/gtest.h>

#include <QSizeF>

using namespace tw::print;

namespace {

// Pins down what a numeric paper code stands for: the name shown to the user, its place in the
// list of offered sizes, the matching Qt page size, and the text of the paper box. Names come from
// one table with a fallback for unknown codes, and the box text builds on them unless the driver
// supplies a name. The mapping to Qt loses detail, since several codes can share a size and some
// have none, so the way back is tested for size rather than for the same code.
struct NameCase {
    int code;
    const char* name;
};

class PaperNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(PaperNameTable, NameOfCodeIsShownAsUsersKnowIt)
{
    const NameCase c = GetParam();
    // For a code in the table both functions must agree. They differ for unknown codes, where
    // knownPaperName stays empty and PaperName falls back to a general text.
    EXPECT_EQ(knownPaperName(c.code), QString::fromUtf8(c.name));
    EXPECT_EQ(PaperName(c.code), QString::fromUtf8(c.name));
}

INSTANTIATE_TEST_SUITE_P(Codes, PaperNameTable,
                         ::testing::Values(NameCase{1, "Letter 8 1/2 x 11 in"}, NameCase{9, "A4 210×297 mm"},
                                           NameCase{29, "封筒 C3  324 x 458 mm"}, // two blanks
                                           NameCase{43, "ﾊｶﾞｷ 100 x 148 mm"}, NameCase{263, "ﾊｶﾞｷ 100 x 148 mm"},
                                           NameCase{69, "往復ﾊｶﾞｷ 200 x 148 mm"},
                                           NameCase{264, "往復ﾊｶﾞｷ 200 x 148 mm"}, NameCase{70, "A6 105 x 148 mm"},
                                           NameCase{260, "A6 105 x 148 mm"},
                                           NameCase{62, "B5 Transverse 182×257 mm(JISの規格）"},
                                           NameCase{256, "ﾕｰｻﾞｰ定義ｻｲｽﾞ"},
                                           NameCase{306, "ﾊｲﾋﾞｼﾞｮﾝｻｲｽﾞ 102 x 181 mm"}));

TEST(PaperNames, CodesOutsideTheTableHaveNoNameOfTheirOwn)
{
    // The values include gaps inside the table, such as 48 and 261, the first code past 306, a
    // negative one and the largest 16-bit signed value. An empty name is how a caller can tell an
    // unknown code from a known one.
    for (int code : {0, 48, 49, 123, 255, 261, 262, 307, -1, 32767}) {
        EXPECT_EQ(knownPaperName(code), QString()) << code;
        EXPECT_EQ(PaperName(code), QStringLiteral("その他のサイズ")) << code;
    }
}

TEST(OfferedPaperCodes, FollowTheSizeListOrder)
{
    // Codes ascend except for the last two, 1 and 256, which are put at the end. Comparing whole
    // lists also catches a duplicate or a missing code, so sorting the list or appending a code
    // after 256 breaks this test.
    const QList<int> expected = {2,   6,   7,   9,   10,  11,  13,  15,  18,  19,  20,  21,  22,  23,  24,  25,
                                 26,  27,  28,  31,  32,  34,  35,  36,  37,  38,  39,  43,  44,  45,  46,  47,
                                 53,  54,  55,  61,  62,  64,  65,  69,  70,  71,  72,  73,  74,  75,  77,  78,
                                 80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,
                                 96,  97,  98,  99,  100, 101, 102, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                 115, 120, 121, 122, 260, 263, 264, 268, 272, 273, 274, 275, 276, 277, 281, 284,
                                 285, 306, 1,   256};
    EXPECT_EQ(offeredPaperCodes(), expected);
}

TEST(OfferedPaperCodes, EveryOfferedCodeHasANameButA3AndB4AreNotOffered)
{
    // An offered code without a name would show up in the list as a blank or as the general
    // fallback text.
    for (int code : offeredPaperCodes())
        EXPECT_FALSE(knownPaperName(code).isEmpty()) << code;
    EXPECT_FALSE(offeredPaperCodes().contains(8));
    EXPECT_FALSE(offeredPaperCodes().contains(12));
}

struct QtSizeCase {
    int code;
    QPageSize::PageSizeId id;
    double widthMm;
    double heightMm;
};

class PaperCodeQtSize : public ::testing::TestWithParam<QtSizeCase> {};

TEST_P(PaperCodeQtSize, MapsToQtPaperOfTheSameSize)
{
    const QtSizeCase c = GetParam();
    // The sizes below are read from the expected id, so they say something about the mapping only
    // once the ids are known to match.
    ASSERT_EQ(pageSizeIdForPaperCode(c.code), c.id);
    const QSizeF mm = QPageSize::size(c.id, QPageSize::Millimeter);
    // A tolerance of 1 mm absorbs the rounding of inch sizes, for example 184.2 mm for 7 1/4 in,
    // which is exactly 184.15 mm. It still tells B4 at 250 × 353 mm from the JIS sizes.
    EXPECT_NEAR(mm.width(), c.widthMm, 1.0);
    EXPECT_NEAR(mm.height(), c.heightMm, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Codes, PaperCodeQtSize,
                         ::testing::Values(QtSizeCase{9, QPageSize::A4, 210, 297},
                                           QtSizeCase{1, QPageSize::Letter, 215.9, 279.4},
                                           QtSizeCase{7, QPageSize::ExecutiveStandard, 184.2, 266.7},
                                           QtSizeCase{13, QPageSize::JisB5, 182, 257},
                                           QtSizeCase{42, QPageSize::B4, 250, 353},
                                           QtSizeCase{35, QPageSize::EnvelopeB6, 176, 125},
                                           QtSizeCase{43, QPageSize::Postcard, 100, 148},
                                           QtSizeCase{263, QPageSize::Postcard, 100, 148},
                                           QtSizeCase{69, QPageSize::DoublePostcard, 200, 148},
                                           QtSizeCase{260, QPageSize::A6, 105, 148},
                                           QtSizeCase{91, QPageSize::EnvelopeYou4, 105, 235}));

TEST(PaperCodeForQtSize, QtSizeMapsBackToTheFirstCodeOfThatPaper)
{
    EXPECT_EQ(paperCodeForPageSizeId(QPageSize::A4), 9);
    // Codes 43 and 263 both map to Postcard, and 70 and 260 both map to A6, so the lower code
    // wins. The result need not be an offered code: A2 gives 66, which is absent from the offered
    // list.
    EXPECT_EQ(paperCodeForPageSizeId(QPageSize::Postcard), 43);
    EXPECT_EQ(paperCodeForPageSizeId(QPageSize::A6), 70);
    EXPECT_EQ(paperCodeForPageSizeId(QPageSize::A2), 66);
    EXPECT_EQ(paperCodeForPageSizeId(QPageSize::Letter), 1);
    EXPECT_EQ(paperCodeForPageSizeId(QPageSize::Executive), std::nullopt); // 7 1/2 × 10 in has no code
    EXPECT_EQ(paperCodeForPageSizeId(QPageSize::Custom), std::nullopt);
}

TEST(PaperCodeForQtSize, EveryCodeOfAQtSizeComesBackToACodeOfTheSameSize)
{
    // The range runs past both ends of the named codes, so unknown codes are tried too and
    // skipped. The code itself may change on the way, as 263 gives Postcard and then 43, but 43
    // must give Postcard again.
    for (int code = -1; code <= 400; ++code) {
        const auto id = pageSizeIdForPaperCode(code);
        if (!id)
            continue;
        const auto back = paperCodeForPageSizeId(*id);
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(pageSizeIdForPaperCode(*back), id) << code;
    }
}

TEST(PaperCodeForQtSize, FeedDirectionVariantsAndUnknownCodesHaveNoQtSize)
{
    // Having a name is not enough for a Qt size: 54, 256 and others here are offered to the user
    // and still map to nothing. Callers must be ready for an empty result.
    for (int code : {54, 55, 61, 67, 75, 77, 120, 256, 0, 999})
        EXPECT_EQ(pageSizeIdForPaperCode(code), std::nullopt) << code;
}

struct BoxCase {
    const char* driverName;
    int code;
    int orientation;
    const char* text;
};

class PaperBoxText : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PaperBoxText, ShowsNameAndPrintDirection)
{
    const BoxCase c = GetParam();
    EXPECT_EQ(paperBoxText(QString::fromUtf8(c.driverName), c.code, c.orientation), QString::fromUtf8(c.text));
}

// A driver name replaces the table name when it is not empty, and the direction is appended in
// both cases: 1 adds 縦印刷 and 2 adds 横印刷. Orientation 0 adds nothing, not even a trailing blank.
// Code 500 shows that the fallback name gets a direction as well.
INSTANTIATE_TEST_SUITE_P(Texts, PaperBoxText,
                         ::testing::Values(BoxCase{"", 9, 1, "A4 210×297 mm 縦印刷"},
                                           BoxCase{"", 9, 2, "A4 210×297 mm 横印刷"},
                                           BoxCase{"A4 (ドライバ)", 9, 2, "A4 (ドライバ) 横印刷"},
                                           BoxCase{"", 500, 1, "その他のサイズ 縦印刷"},
                                           BoxCase{"", 43, 0, "ﾊｶﾞｷ 100 x 148 mm"}));

} // namespace
