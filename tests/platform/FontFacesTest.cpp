/*
 * Checks that four Japanese Windows face names resolve to their IPA faces and that Qt then draws
 * with those. The name lookup is tested everywhere, the drawing only where the IPA face is
 * installed. Other names come back unchanged, without substitutes.
 */
#include "platform/FontFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace tw::platform;

struct FaceCase {
    QString windowsName;
    QString installedFace;
};

class FaceSubstitution : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceSubstitution, WindowsFaceNameDrawsWithTheIpaFace)
{
    const FaceCase c = GetParam();
    EXPECT_EQ(resolveFaceName(c.windowsName), c.installedFace);
    if (!QFontDatabase::families().contains(c.installedFace))
        GTEST_SKIP() << "font not installed: " << c.installedFace.toStdString();
    // Needed before the font is matched. QFontInfo tells the family in use, whereas
    // QFont::family() would repeat the requested one.
    registerFaceSubstitutions();
    const QFontInfo info(QFont(c.windowsName, 12));
    EXPECT_EQ(info.family(), c.installedFace);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceSubstitution,
                         ::testing::Values(FaceCase{"ＭＳ 明朝", "IPAMincho"}, FaceCase{"ＭＳ Ｐ明朝", "IPAPMincho"},
                                           FaceCase{"ＭＳ ゴシック", "IPAGothic"},
                                           FaceCase{"ＭＳ Ｐゴシック", "IPAPGothic"}));

TEST(FaceSubstitution, OtherNamesAreKeptAsWritten)
{
    EXPECT_EQ(resolveFaceName("DejaVu Sans"), "DejaVu Sans");
    EXPECT_TRUE(faceSubstitutes("Arial").isEmpty());
}
