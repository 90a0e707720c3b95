// Vertical and boxed text: the font's vertical forms, where each character goes, and what it looks like drawn.
#include "render/AngledText.h"
#include "render/VerticalForms.h"
#include "render/WritingLayout.h"

#include "platform/FontFaces.h"
#include "render/RenderTestSupport.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tw::render;
using tw::overlay::TextItem;
using tw::overlay::TextWriting;
using tw::test::blankSurface;
using tw::test::inkBounds;

namespace {

constexpr double kUnitsPerMm = 10.0; // a surface of 10 units a millimetre: a 5.0 mm pitch is 50

bool ipaGothicInstalled()
{
    return QFontDatabase::families().contains(QStringLiteral("IPAGothic"));
}

QFont ipaGothic(int pixels = 40)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(pixels);
    return font;
}

WritingMetrics metricsOf(const QFont& font)
{
    return {font, 48.0, kUnitsPerMm, kUnitsPerMm};
}

// One glyph of a layout: which, the middle of its ink (layout units), how it is set.
struct GlyphAt {
    quint32 glyph;
    QPointF middle;
    bool sideways;
    double scaleX;
};

QList<GlyphAt> glyphsOf(const WritingLayout& layout)
{
    QList<GlyphAt> out;
    for (const PlacedGlyphs& placed : layout.glyphs) {
        const QRawFont raw = placed.run.rawFont();
        for (qsizetype k = 0; k < placed.run.glyphIndexes().size(); ++k) {
            const quint32 g = placed.run.glyphIndexes()[k];
            QPointF middle = raw.boundingRect(g).translated(placed.run.positions()[k]).center();
            if (placed.sideways)
                middle = QPointF(-middle.y(), middle.x());
            out.append({g, placed.origin + middle, placed.sideways, placed.scaleX});
        }
    }
    return out;
}

quint32 horizontalGlyph(const QFont& font, const QString& c)
{
    const QList<quint32> glyphs = QRawFont::fromFont(font).glyphIndexesForString(c);
    return glyphs.isEmpty() ? 0 : glyphs.first();
}

struct BoxCase {
    QString text;
    int boxes;
    int firstCell; // where the first character lands
};

class BoxedLine : public ::testing::TestWithParam<BoxCase> {};

} // namespace

TEST(VerticalForms, IpaFacesGiveBracketsLongVowelCommasAndSmallKanaTheirVerticalForms)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const QRawFont raw = QRawFont::fromFont(ipaGothic());
    const QHash<quint32, quint32>& forms = verticalSubstitutions(raw);
    for (const QString c : {"「", "」", "（", "）", "ー", "〜", "…", "、", "。", "ぁ", "ッ"}) {
        const quint32 g = horizontalGlyph(ipaGothic(), c);
        ASSERT_NE(g, 0u) << c.toStdString();
        EXPECT_TRUE(forms.contains(g)) << c.toStdString() << " has no vertical form";
        EXPECT_NE(forms.value(g), g) << c.toStdString();
    }
    EXPECT_FALSE(forms.contains(horizontalGlyph(ipaGothic(), QStringLiteral("東"))));
}

TEST(VerticalForms, SingleSubstitutionsAreReadFromBothFormatsAndThroughExtensions)
{
    // A GSUB table by hand: one 'vert' feature with two lookups, a format 2 substitution
    // (glyphs 5, 6 → 50, 60) and an extension holding a format 1 one (glyph 7 → 7 + 3).
    QByteArray t;
    auto u16 = [&t](quint16 v) { char b[2]; qToBigEndian(v, b); t.append(b, 2); };
    auto u32 = [&t](quint32 v) { char b[4]; qToBigEndian(v, b); t.append(b, 4); };
    u16(1); u16(0); u16(10); u16(10); u16(26);             // header: scripts, features at 10, lookups at 26
    u16(1); t.append("vert"); u16(8);                       // feature list: one record, table at +8
    u16(0); u16(2); u16(0); u16(1);                         // feature (18): lookups 0 and 1
    u16(2); u16(6); u16(32);                                // lookup list (26): lookups at +6, +32
    u16(1); u16(0); u16(1); u16(8);                         // lookup 0 (32): type 1, subtable at +8
    u16(2); u16(10); u16(2); u16(50); u16(60);              // subtable (40): format 2, coverage at +10
    u16(1); u16(2); u16(5); u16(6);                         // coverage (50): glyphs 5, 6
    u16(7); u16(0); u16(1); u16(8);                         // lookup 1 (58): extension, subtable at +8
    u16(1); u16(1); u32(8);                                 // extension (66): type 1 at +8
    u16(1); u16(6); u16(3);                                 // format 1 (74): coverage at +6, delta 3
    u16(1); u16(1); u16(7);                                 // coverage: glyph 7
    const QHash<quint32, quint32> forms = parseVerticalSubstitutions(t);
    EXPECT_EQ(forms, (QHash<quint32, quint32>{{5, 50}, {6, 60}, {7, 10}}));
    // Cut anywhere, the table gives what it still holds and never reads past its end.
    for (qsizetype n = 0; n < t.size(); ++n)
        EXPECT_LE(parseVerticalSubstitutions(t.first(n)).size(), 3) << n;
    EXPECT_TRUE(parseVerticalSubstitutions(QByteArray(64, '\xFF')).isEmpty());
}

TEST_P(BoxedLine, EachCharacterIsCentredInItsCellAndTheTextEndsInTheLastBox)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const BoxCase& c = GetParam();
    const auto layout = layOutWriting(c.text, TextWriting{false, 50, qint16(c.boxes)}, metricsOf(ipaGothic()));
    const QList<GlyphAt> glyphs = glyphsOf(*layout);
    ASSERT_EQ(glyphs.size(), c.text.size());
    for (qsizetype j = 0; j < glyphs.size(); ++j)
        EXPECT_NEAR(glyphs[j].middle.x(), (c.firstCell + j + 0.5) * 50.0, 0.01) << j;
    EXPECT_DOUBLE_EQ(layout->size.width(), std::max<qsizetype>(c.boxes, c.firstCell + c.text.size()) * 50.0);
}

INSTANTIATE_TEST_SUITE_P(WritingLayout, BoxedLine,
                         ::testing::Values(BoxCase{QStringLiteral("1234567"), 7, 0},
                                           BoxCase{QStringLiteral("12,800"), 8, 2},
                                           BoxCase{QStringLiteral("１２3ア"), 0, 0},
                                           BoxCase{QStringLiteral("123456789"), 7, 0}));

TEST(WritingLayout, BoxedLinesAreRightAlignedEachOnItsOwn)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const auto layout = layOutWriting(QStringLiteral("12\r\n3"), TextWriting{false, 50, 3}, metricsOf(ipaGothic()));
    const QList<GlyphAt> glyphs = glyphsOf(*layout);
    ASSERT_EQ(glyphs.size(), 3);
    EXPECT_NEAR(glyphs[0].middle.x(), 75.0, 0.01);
    EXPECT_NEAR(glyphs[2].middle.x(), 125.0, 0.01);
    EXPECT_GT(glyphs[2].middle.y(), glyphs[0].middle.y() + 40.0);
}

TEST(WritingLayout, ColumnsRunDownwardsAndLinesFromRightToLeft)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const auto layout = layOutWriting(QStringLiteral("東京\r\n都"), TextWriting{true, 0, 0}, metricsOf(ipaGothic()));
    const QList<GlyphAt> glyphs = glyphsOf(*layout);
    ASSERT_EQ(glyphs.size(), 3);
    const QPointF east = glyphs[0].middle, capital = glyphs[1].middle, metropolis = glyphs[2].middle;
    EXPECT_NEAR(east.x(), capital.x(), 2.0);
    EXPECT_NEAR(capital.y() - east.y(), 40.0, 2.0); // one em further down
    EXPECT_NEAR(east.x() - metropolis.x(), 48.0, 2.0); // the second line one line step to the left
    EXPECT_DOUBLE_EQ(layout->size.width(), 96.0);
    EXPECT_DOUBLE_EQ(layout->size.height(), 80.0);
    EXPECT_FALSE(glyphs[0].sideways);
}

TEST(WritingLayout, ColumnsTakeVerticalFormsLatinLiesOnItsSideAndTwoDigitsStandTogether)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const QFont font = ipaGothic();
    const auto layout = layOutWriting(QStringLiteral("ー（ABC、12月2024"), TextWriting{true, 0, 0}, metricsOf(font));
    const QList<GlyphAt> g = glyphsOf(*layout);
    ASSERT_EQ(g.size(), 13); // ー （ A B C 、 1 2 月 2 0 2 4
    EXPECT_NE(g[0].glyph, horizontalGlyph(font, QStringLiteral("ー")));
    EXPECT_NE(g[1].glyph, horizontalGlyph(font, QStringLiteral("（")));
    EXPECT_NE(g[5].glyph, horizontalGlyph(font, QStringLiteral("、")));
    for (int k : {2, 3, 4, 9, 10, 11, 12})
        EXPECT_TRUE(g[k].sideways) << k; // Latin, and four digits, lie on their side
    for (int k : {0, 1, 5, 6, 7, 8})
        EXPECT_FALSE(g[k].sideways) << k;
    // 12 upright side by side in one cell, pressed to fit when wider than it.
    EXPECT_NEAR(g[6].middle.y(), g[7].middle.y(), 1.0);
    EXPECT_LT(g[6].middle.x(), g[7].middle.x());
    EXPECT_LE(g[6].scaleX, 1.0);
    // The run on its side goes downwards: C below A.
    EXPECT_GT(g[4].middle.y(), g[2].middle.y() + 10.0);
    EXPECT_NEAR(g[4].middle.x(), g[2].middle.x(), 2.0);
}
