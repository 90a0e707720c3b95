// Merge fields: which parts of a caption are "{{name}}" fields, the names an overlay uses, and the captions with a row's values.
#include "overlay/MergeFields.h"

#include "overlay/Overlay.h"

#include <gtest/gtest.h>

using namespace tw::overlay;

namespace {

// The expected names are listed in caption order with repeats kept, so "{{name}}/{{name}}" expects
// two entries.
struct FindCase {
    const char* name;
    QString caption;
    QStringList fieldNames;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

class MergeFieldFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(MergeFieldFindTest, FindsTheFieldsOfACaption)
{
    const FindCase& c = GetParam();
    QStringList names;
    for (const MergeField& field : findMergeFields(c.caption)) {
        names.append(field.name);
        // Each field covers exactly its "{{…}}" in the caption.
        const QString written = c.caption.mid(field.start, field.length);
        EXPECT_TRUE(written.startsWith(QStringLiteral("{{")) && written.endsWith(QStringLiteral("}}"))) << c.name;
        // The 4 stands for the two brace pairs. For "{{ 氏名 }}" the length is 8, so mid(2, 4) gives
        // the name with a blank on each side, and trimming leaves the name itself.
        EXPECT_EQ(written.mid(2, written.size() - 4).trimmed(), field.name) << c.name;
    }
    // This also catches missing or surplus fields, which the loop can't: with no field found its
    // body doesn't run at all.
    EXPECT_EQ(names, c.fieldNames);
}

// When braces overlap, the field begins at the last possible "{{": "{{a {{b}}" gives only b, and
// in "{{{氏名}}" the first brace stays text. The lambda turns each case name into part of the test
// name, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Captions, MergeFieldFindTest,
    ::testing::Values(
        FindCase{"NoField", u("山田 太郎 様"), {}},
        FindCase{"OneField", u("{{氏名}} 様"), {u("氏名")}},
        FindCase{"SeveralFieldsInOneCaption", u("〒{{郵便番号}}\r\n{{住所1}}{{住所2}}"),
                 {u("郵便番号"), u("住所1"), u("住所2")}},
        FindCase{"SameFieldTwice", u("{{name}}/{{name}}"), {u("name"), u("name")}},
        FindCase{"BlanksAroundNameIgnored", u("{{ 氏名 }}{{\t金額}}{{　日付　}}"), {u("氏名"), u("金額"), u("日付")}},
        FindCase{"BlanksInsideNameKept", u("{{お 名前}}"), {u("お 名前")}},
        FindCase{"LoneBracesStayText", u("{ } {氏名} }} {"), {}},
        FindCase{"UnclosedFieldStaysText", u("{{氏名 様"), {}},
        FindCase{"UnclosedBeforeAField", u("{{a {{b}}"), {u("b")}},
        FindCase{"EmptyNameIsText", u("{{}} {{  }}"), {}},
        FindCase{"LineBreakInNameIsText", u("{{氏\r\n名}}"), {}},
        FindCase{"BraceInNameIsText", u("{{a{b}}"), {}},
        FindCase{"ExtraOpeningBraceIsText", u("{{{氏名}}"), {u("氏名")}},
        FindCase{"ExtraClosingBraceIsText", u("{{氏名}}}"), {u("氏名")}},
        FindCase{"FullWidthBracesAreText", u("｛｛氏名｝｝"), {}},
        FindCase{"AsciiAndSymbolsInName", u("{{No.1 (税込)}}"), {u("No.1 (税込)")}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SubstituteCase {
    const char* name;
    QString caption;
    QString expected;
};

void PrintTo(const SubstituteCase& c, std::ostream* os) { *os << c.name; }

// The row separates an empty value from a missing one: 空 is present but empty and its field
// vanishes, while 電話 has no entry and its field stays as written. 括弧 holds text that itself looks
// like a field, and 複数行 mixes \n, \r and \r\n in one value.
const QHash<QString, QString> kRow = {
    {u("氏名"), u("山田 太郎")},
    {u("住所"), u("東京都千代田区千代田1-1 霞が関ビルディング 最上階 総務部 御中")},
    {u("金額"), u("1,234,567")},
    {u("空"), QString()},
    {u("括弧"), u("{{氏名}}")},
    {u("複数行"), u("一行目\n二行目\r三行目\r\n四行目")},
};

} // namespace

class MergeFieldSubstituteTest : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(MergeFieldSubstituteTest, PutsTheRowValuesInPlace)
{
    EXPECT_EQ(substituteMergeFields(GetParam().caption, kRow), GetParam().expected);
}

// Replacement makes one pass over the caption, so braces that arrive with a value are plain text.
// In "{{{氏名}}}" only the inner two pairs are replaced, which leaves one brace on each side of the
// value.
INSTANTIATE_TEST_SUITE_P(
    Captions, MergeFieldSubstituteTest,
    ::testing::Values(
        SubstituteCase{"PlainTextUnchanged", u("御中 { }"), u("御中 { }")},
        SubstituteCase{"FieldWithTextAround", u("{{氏名}} 様"), u("山田 太郎 様")},
        SubstituteCase{"SeveralFields", u("{{ 氏名 }}／{{金額}}円"), u("山田 太郎／1,234,567円")},
        // A value longer than its placeholder goes in whole.
        SubstituteCase{"LongValueNeverCut", u("[{{住所}}]"),
                       u("[東京都千代田区千代田1-1 霞が関ビルディング 最上階 総務部 御中]")},
        SubstituteCase{"EmptyValue", u("a{{空}}b"), u("ab")},
        SubstituteCase{"ValueIsNotSearchedAgain", u("{{括弧}}"), u("{{氏名}}")},
        SubstituteCase{"FieldWithoutValueStays", u("{{電話}} {{氏名}}"), u("{{電話}} 山田 太郎")},
        SubstituteCase{"ValueLineBreaksBecomeCrLf", u("{{複数行}}"), u("一行目\r\n二行目\r\n三行目\r\n四行目")},
        SubstituteCase{"LoneBracesNextToAFieldStay", u("{{{氏名}}}"), u("{山田 太郎}")}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

TextItem item(const QString& caption)
{
    TextItem t;
    t.caption = caption;
    t.fontName = QStringLiteral("ＭＳ 明朝");
    return t;
}

} // namespace

TEST(MergeFields, OverlayListsDistinctNamesInOrderOfFirstUse)
{
    Overlay o;
    o.addText(item(u("{{住所}}")));
    o.addText(item(u("御中")));
    o.addText(item(u("{{氏名}} 様 {{住所}}")));
    o.addText(item(u("{{ 金額 }}円 {{氏名}}")));
    // 住所 comes from the first text, 氏名 from the third and 金額 from the fourth. The later 住所 and 氏名
    // add nothing, and the blanks around 金額 are not part of its name.
    EXPECT_EQ(mergeFieldNames(o), (QStringList{u("住所"), u("氏名"), u("金額")}));
    EXPECT_TRUE(hasMergeFields(o));
}

TEST(MergeFields, OverlayWithoutFieldsHasNone)
{
    Overlay o;
    // An overlay with no texts at all must also answer false.
    EXPECT_FALSE(hasMergeFields(o));
    o.addText(item(u("{氏名} 様")));
    o.addText(item(u("{{}}")));
    // Single braces and an empty name don't count, so texts with braces in them are not enough.
    EXPECT_FALSE(hasMergeFields(o));
    EXPECT_TRUE(mergeFieldNames(o).isEmpty());
}

TEST(MergeFields, SubstitutingAnOverlayChangesOnlyCaptions)
{
    Overlay o;
    TextItem first = item(u("{{氏名}} 様"));
    first.left = 567.0f;
    first.fontSize = 14.0f;
    o.addText(first);
    o.addText(item(u("固定")));
    // Adding texts marks the overlay as changed. The flag is cleared here so that the last check
    // shows what the substitution itself does to it.
    o.setDirty(false);
    // This overload changes the overlay in place, whereas the one for a single caption returns the
    // new text.
    substituteMergeFields(o, kRow);
    EXPECT_EQ(o.text(0).caption, u("山田 太郎 様"));
    // The floats can be compared exactly because they are only carried along, not calculated.
    EXPECT_EQ(o.text(0).left, 567.0f);
    EXPECT_EQ(o.text(0).fontSize, 14.0f);
    EXPECT_EQ(o.text(1).caption, u("固定"));
    EXPECT_FALSE(o.dirty());
}
