// The code page 932 codec: round trips, Windows' own mappings, and what happens to text and bytes it cannot convert.
#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace cp932 = tw::platform::cp932;

namespace {

// One row serves both directions. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct Conversion {
    const char* name;
    const char* text; // UTF-8
    const char* bytes; // hex
};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

class Cp932RoundTripTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(Cp932RoundTripTest, EncodesToWindowsBytesAndBack)
{
    const QByteArray expected = QByteArray::fromHex(GetParam().bytes);
    // Compared as spaced hex so that a failure prints readable bytes.
    EXPECT_EQ(cp932::encode(text(GetParam().text)).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(cp932::decode(expected), text(GetParam().text));
    // The direct way to UTF-8 must agree with decoding to a QString.
    EXPECT_EQ(cp932::decodeToUtf8(expected), QByteArray(GetParam().text));
}

// Bytes per character vary: in FaceName the two wide letters take 826c and 8272, the space is the
// single byte 20, and the kanji follow as 96be and 92a9. Half-width katakana take one byte each,
// such as b6.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932RoundTripTest,
    ::testing::Values(Conversion{"Ascii", "Form1 ~\\ 0-9", "466f726d31207e5c20302d39"},
                      Conversion{"Empty", "", ""},
                      Conversion{"FaceName", "ＭＳ 明朝", "826c82722096be92a9"},
                      Conversion{"Kanji", "漢字", "8abf8e9a"},
                      Conversion{"Hiragana", "ひらがな", "82d082e782aa82c8"},
                      Conversion{"Katakana", "カタカナ", "834a835e834a8369"},
                      Conversion{"HalfWidthKatakana", "ｶﾀｶﾅ｡ﾟ", "b6c0b6c5a1df"},
                      Conversion{"WindowsTilde", "～", "8160"}, // 0x8160 is U+FF5E on Windows
                      Conversion{"NecExtension", "①Ⅰ㈱", "87408754878a"},
                      Conversion{"Mixed", "原稿 A4 ﾃｽﾄ", "8cb48d6520413420c3bdc4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds a QString because a lone surrogate cannot be written as UTF-8 and a NUL would end a C
// string. These rows are only encoded, since a question mark cannot be turned back.
struct Unmappable {
    const char* name;
    QString text;
    const char* bytes;
};

class Cp932UnmappableTest : public ::testing::TestWithParam<Unmappable> {};

TEST_P(Cp932UnmappableTest, MissingCharacterBecomesQuestionMarkAndTheRestSurvives)
{
    EXPECT_EQ(cp932::encode(GetParam().text).toHex(' '), QByteArray::fromHex(GetParam().bytes).toHex(' '));
}

// One question mark (3f) stands for one character, not for one UTF-16 unit: the emoji is a
// surrogate pair, yet a😀b gives 61 3f 62. A NUL is an ordinary character and does not cut the text
// short.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932UnmappableTest,
    ::testing::Values(Unmappable{"Emoji", text("a😀b"), "613f62"},
                      Unmappable{"OutsideBasicPlane", text("𠮷野家"), "3f96ec89c6"},
                      Unmappable{"Hangul", text("한글A"), "3f3f41"},
                      Unmappable{"OnlyUnmappable", text("😀😀"), "3f3f"},
                      Unmappable{"LoneSurrogate", QString(QChar(0xD800)) + "x", "3f78"},
                      Unmappable{"NulKept", QString("a") + QChar(0) + "b", "610062"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only encoding is checked, because 8160 decodes to U+FF5E: a wave dash comes back as the
// full-width tilde.
TEST(Cp932, WaveDashAndFullWidthTildeBothWriteTheWindowsTilde)
{
    // Linux input methods may produce U+301C where Windows uses U+FF5E for the same key.
    EXPECT_EQ(cp932::encode(text("〜")), QByteArray::fromHex("8160"));
}

struct BadBytes {
    const char* name;
    const char* bytes;
    QString expected;
};

class Cp932BadBytesTest : public ::testing::TestWithParam<BadBytes> {};

TEST_P(Cp932BadBytesTest, InvalidBytesBecomeReplacementAndDecodingGoesOn)
{
    // fromHex() skips the spaces in the rows, which only set the parts of a case apart.
    EXPECT_EQ(cp932::decode(QByteArray::fromHex(GetParam().bytes)), GetParam().expected);
    EXPECT_EQ(cp932::decodeToUtf8(QByteArray::fromHex(GetParam().bytes)), GetParam().expected.toUtf8());
}

const QChar kBad(QChar::ReplacementCharacter);

// How much is replaced depends on the second byte. In 82 20 the 20 cannot end a pair, so only 82
// is replaced and the space survives. In 85 40 the 40 can, so both bytes go into one replacement
// character. A lead byte with nothing after it is replaced alone.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp932BadBytesTest,
    ::testing::Values(BadBytes{"UndefinedSingleByte", "41 80 42", QString("A") + kBad + "B"},
                      BadBytes{"HighUndefined", "fd fe ff 41", QString(3, kBad) + "A"},
                      BadBytes{"LeadByteAtEnd", "41 82", QString("A") + kBad},
                      BadBytes{"LeadWithAsciiAfter", "82 20 41", QString(kBad) + " A"},
                      BadBytes{"UnassignedPairIsOneCharacter", "85 40 41", QString(kBad) + "A"},
                      BadBytes{"GoodTextAfterBadByte", "80 8abf8e9a", QString(kBad) + text("漢字")}),
    [](const auto& info) { return std::string(info.param.name); });

// A reader of pieces cuts only after whole characters: the lead byte of a pair cut off by the piece's
// end waits for the next piece, also when a piece holds no comma or line break for thousands of bytes.
TEST(Cp932, WholeCharactersEndBeforeALeadByteCutOff)
{
    const QByteArray pairs = QByteArray("\x82\xA0").repeated(5000); // あ × 5000
    const struct {
        QByteArray bytes;
        qsizetype end;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"\x82\xA0", 2},
        {"a\x82", 1},
        {"\x82\xA0\x82", 2},
        {"\x81\x81\x81", 2},        // a lead byte that is the second byte of a pair
        {"\x82,\x82", 2},           // a comma is never a second byte: the walk starts after it
        {"\xB1\xB2", 2},            // half-width katakana: one byte each
        {pairs, pairs.size()},
        {pairs + "\x82", pairs.size()},
        {"\x81" + pairs, pairs.size() + 1}, // 0x81 0x82 a pair, 0xA0 alone, then whole pairs again
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp932::wholeCharactersEnd(c.bytes), c.end) << c.bytes.toHex().left(16).constData();
}
