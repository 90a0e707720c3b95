/*
 * Checks the two conversions between a live Overlay and the OverlayData kept in a file:
 * takeFromOverlay on the way out and applyToOverlay on the way in. Some tests go through a real
 * file or the encoder, so that what saving leaves out is covered too, while others hand the data
 * straight over. Figure rows refer to pictures and alphas by index, so a slot may come back null
 * but must keep its number, or rows would show the wrong image.
 */
#include "FileBytes.h"
#include "SampleDocument.h"
#include "common/TestSupport.h"

#include "overlay/Overlay.h"
#include "overlay/file/OverlayFile.h"

#include <gtest/gtest.h>

using namespace tw::overlay;
using namespace tw::overlay::file;
using namespace tw::overlay::file::test;

namespace {

// Pictures and alphas are added in sample order, because the figure rows refer to them by index.
Overlay overlayWithEveryKindOfItem()
{
    const OverlayData d = everyKindOfItem();
    Overlay o;
    for (qsizetype i = 0; i < d.texts.size(); ++i) {
        o.addText(d.texts[i]);
        // addText has to run first: it makes the rotation entry that this line fills.
        o.textRotation()[i] = d.rotations[i];
    }
    for (const QImage& p : d.pictures)
        o.pictures().add(p);
    for (const QImage& a : d.alphas)
        o.alphas().add(a);
    for (const FigureRow& row : d.figures)
        o.addFigure(row);
    // Selection is not kept in the file, so the round trip must bring this text back unselected.
    o.text(1).selected = true;
    return o;
}

} // namespace

TEST(OverlayFile, OverlaySurvivesSaveAndOpen)
{
    const Overlay original = overlayWithEveryKindOfItem();
    tw::test::IsolatedEnvironment env;
    const QString path = env.path() + "/all.twl";
    ASSERT_TRUE(saveOverlayFile(path, takeFromOverlay(original)).ok);

    Overlay opened;
    // Opening must replace what the overlay held. A text or picture left over from here would put
    // the counts below off by one.
    opened.addText(textItem(QStringLiteral("left over"), 0, 0));
    opened.pictures().add(patternPicture(2, 2, 99));
    applyToOverlay(readOverlayFile(path).data, opened);

    EXPECT_FALSE(opened.dirty());
    ASSERT_EQ(opened.textCount(), original.textCount());
    for (int i = 0; i < original.textCount(); ++i) {
        TextItem expected = original.text(i);
        expected.selected = false;
        EXPECT_EQ(opened.text(i), expected) << i;
    }
    EXPECT_EQ(opened.textRotation(), original.textRotation());
    ASSERT_EQ(opened.figures().count(), original.figures().count());
    for (int r = 0; r < original.figures().count(); ++r)
        EXPECT_EQ(opened.figures().row(r), original.figures().row(r)) << r;
    ASSERT_EQ(opened.pictures().count(), original.pictures().count());
    for (int i = 0; i < original.pictures().count(); ++i)
        EXPECT_EQ(opened.pictures().picture(i), original.pictures().picture(i)) << i;
    ASSERT_EQ(opened.alphas().count(), 1);
    EXPECT_EQ(opened.alphas().picture(0), original.alphas().picture(0));
}

TEST(OverlayFile, OpeningRestoresPicturesOnlyForRowsThatShowThem)
{
    OverlayData d;
    // Picture 0 is referred to by nothing but a check mark's column 6, which is no picture index:
    // a picture the user deleted must not stay in the file because of it.
    d.figures = {FigureRow{14, 0, 0, 10, 10, 4, 0, 255, 255, 255}, FigureRow{54, 0, 0, 10, 10, 0, 1, 0, 0, 0},
                 FigureRow{122, 0, 0, 10, 10, 0, 2, 0, 0, 0}, FigureRow{51, 0, 0, 10, 10, 0, 3, 1, 0, 0}};
    d.pictures = {patternPicture(2, 2, 1), patternPicture(2, 2, 2), patternPicture(2, 2, 3), patternPicture(2, 2, 4)};
    // Only alpha 1 is in use, through column 7 of the kind-51 row. Alpha 0 therefore comes back
    // null below, while the count stays at 2.
    d.alphas = {patternPicture(2, 2, 5), patternPicture(2, 2, 6)};
    const ReadResult r = readBinaryOverlay(encodeOverlay(d));
    ASSERT_EQ(r.data.pictures.size(), 4);
    EXPECT_TRUE(r.data.pictures[0].isNull());  // the check mark saves nothing
    EXPECT_EQ(r.data.pictures[2], d.pictures[2]); // a kind-122 row saves its picture like kind 12

    Overlay o;
    applyToOverlay(r.data, o);
    EXPECT_EQ(o.pictures().count(), 4);
    EXPECT_TRUE(o.pictures().picture(0).isNull());
    EXPECT_EQ(o.pictures().picture(1), d.pictures[1]);
    EXPECT_EQ(o.pictures().picture(2), d.pictures[2]); // … and gets it back, keeping its kind
    EXPECT_EQ(o.figures().row(2)[0], 122);
    EXPECT_EQ(o.pictures().picture(3), d.pictures[3]);
    EXPECT_EQ(o.alphas().count(), 2);
    EXPECT_TRUE(o.alphas().picture(0).isNull());
    EXPECT_EQ(o.alphas().picture(1), d.alphas[1]);
}

TEST(OverlayFile, ACheckMarkSharingIndexZeroWithAPictureKeepsThatPicture)
{
    OverlayData d;
    // The check mark stands first, so its 0 in column 6 must not cause slot 0 to be dropped before
    // the picture row that does use it.
    d.figures = {FigureRow{14, 0, 0, 10, 10, 4, 0, 255, 255, 255}, FigureRow{12, 0, 0, 10, 10, 0, 0, 0, 0, 0}};
    d.pictures = {patternPicture(3, 2, 7)};
    const ReadResult r = readBinaryOverlay(encodeOverlay(d));
    ASSERT_EQ(r.data.pictures.size(), 1);
    EXPECT_EQ(r.data.pictures[0], d.pictures[0]);
}

TEST(OverlayFile, OpeningPicturePositionsAreClampedLikeNewPictures)
{
    OverlayData d;
    // The second corner, 40000 and 50000, lies beyond 32767 and is cut to it. The data goes
    // straight to applyToOverlay, so the limit is applied on opening and not by the encoder.
    d.figures = {FigureRow{12, 32000, 32000, 40000, 50000, 0, 0, 0, 0, 0}};
    Overlay o;
    applyToOverlay(d, o);
    EXPECT_EQ(o.figures().row(0)[3], 32767);
    EXPECT_EQ(o.figures().row(0)[4], 32767);
}

TEST(OverlayFile, TakingFromAnEmptyOverlayGivesTheEmptyFile)
{
    Overlay o;
    // The empty file is four 16-bit numbers: 10000 plus the text count, then the counts of
    // figures, pictures and alphas.
    EXPECT_EQ(encodeOverlay(takeFromOverlay(o)), QByteArray(Bytes().i16s({10000, 0, 0, 0})));
    // A deleted last row leaves one stored row behind; it is not part of the file.
    o.addFigure(FigureRow{4, 0, 0, 1, 1, 1, 0, 0, 0, 0});
    o.figures().remove(0);
    EXPECT_TRUE(takeFromOverlay(o).figures.isEmpty());
}
