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

// The middle of a placed piece's ink, in the layout's units.
QPointF inkMiddle(const PlacedGlyphs& placed)
{
    QRectF ink;
    const QRawFont raw = placed.run.rawFont();
    for (qsizetype k = 0; k < placed.run.glyphIndexes().size(); ++k)
        ink |= raw.boundingRect(placed.run.glyphIndexes()[k]).translated(placed.run.positions()[k]);
    return placed.origin + ink.center();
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
    ASSERT_EQ(layout->glyphs.size(), c.text.size());
    for (qsizetype j = 0; j < layout->glyphs.size(); ++j)
        EXPECT_NEAR(inkMiddle(layout->glyphs[j]).x(), (c.firstCell + j + 0.5) * 50.0, 0.01) << j;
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
    ASSERT_EQ(layout->glyphs.size(), 3);
    EXPECT_NEAR(inkMiddle(layout->glyphs[0]).x(), 75.0, 0.01);
    EXPECT_NEAR(inkMiddle(layout->glyphs[2]).x(), 125.0, 0.01);
    EXPECT_GT(inkMiddle(layout->glyphs[2]).y(), inkMiddle(layout->glyphs[0]).y() + 40.0);
}

TEST(WritingLayout, ColumnsRunDownwardsAndLinesFromRightToLeft)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const auto layout = layOutWriting(QStringLiteral("東京\r\n都"), TextWriting{true, 0, 0}, metricsOf(ipaGothic()));
    ASSERT_EQ(layout->glyphs.size(), 3);
    const QPointF east = inkMiddle(layout->glyphs[0]), capital = inkMiddle(layout->glyphs[1]);
    const QPointF metropolis = inkMiddle(layout->glyphs[2]);
    EXPECT_NEAR(east.x(), capital.x(), 2.0);
    EXPECT_NEAR(capital.y() - east.y(), 40.0, 2.0); // one em further down
    EXPECT_NEAR(east.x() - metropolis.x(), 48.0, 2.0); // the second line one line step to the left
    EXPECT_DOUBLE_EQ(layout->size.width(), 96.0);
    EXPECT_DOUBLE_EQ(layout->size.height(), 80.0);
    EXPECT_FALSE(layout->glyphs[0].sideways);
}

TEST(WritingLayout, ColumnsTakeVerticalFormsLatinLiesOnItsSideAndTwoDigitsStandTogether)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const QFont font = ipaGothic();
    const auto layout = layOutWriting(QStringLiteral("ー（ABC、12月2024"), TextWriting{true, 0, 0}, metricsOf(font));
    ASSERT_EQ(layout->glyphs.size(), 7); // ー, （, ABC, 、, 12, 月, 2024: one run each
    const auto glyph = [&](int k) { return layout->glyphs[k].run.glyphIndexes().first(); };
    EXPECT_NE(glyph(0), horizontalGlyph(font, QStringLiteral("ー")));
    EXPECT_NE(glyph(1), horizontalGlyph(font, QStringLiteral("（")));
    EXPECT_TRUE(layout->glyphs[2].sideways);
    EXPECT_EQ(layout->glyphs[2].run.glyphIndexes().size(), 3);
    EXPECT_FALSE(layout->glyphs[4].sideways); // 12 upright, side by side
    EXPECT_EQ(layout->glyphs[4].run.glyphIndexes().size(), 2);
    EXPECT_LE(layout->glyphs[4].scaleX, 1.0);
    EXPECT_TRUE(layout->glyphs[6].sideways); // four digits are a run like any other
    EXPECT_FALSE(layout->glyphs[5].sideways);
}
