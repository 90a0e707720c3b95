/*
 * Builds small overlays in memory and checks how texts, rotations, figures and pictures stay in
 * step as items come and go. Each test starts with its own Overlay or PictureStore, so no state
 * passes between tests. Rotations live in a list beside the texts and are matched by index, which
 * is why most tests compare the whole list after a change.
 */
#include "overlay/Overlay.h"

#include <gtest/gtest.h>

using namespace tw::overlay;

namespace {

TextItem item(const QString& caption)
{
    TextItem t;
    t.caption = caption;
    t.fontName = QStringLiteral("ＭＳ 明朝");
    return t;
}

} // namespace

TEST(Overlay, StartsEmptyWithOneRotationEntry)
{
    Overlay o;
    EXPECT_EQ(o.textCount(), 0);
    EXPECT_EQ(o.figures().count(), 0);
    // The list holds one entry although there is no text yet, so its length can exceed the text
    // count.
    EXPECT_EQ(o.textRotation(), QList<qint16>{0});
    EXPECT_FALSE(o.dirty());
    EXPECT_EQ(o.printDocumentName(), QStringLiteral("名称未設定"));
    EXPECT_EQ(o.openFileName(), QStringLiteral("File Name"));
}

TEST(Overlay, AddingTextsKeepsOneRotationPerItem)
{
    Overlay o;
    EXPECT_EQ(o.addText(item("a")), 0);
    // The first text takes over the initial entry instead of appending a second one.
    EXPECT_EQ(o.textRotation().size(), 1);
    o.textRotation()[0] = 90;
    EXPECT_EQ(o.addText(item("b")), 1);
    EXPECT_EQ(o.textRotation(), (QList<qint16>{90, 0}));
    EXPECT_TRUE(o.dirty());
}

TEST(Overlay, AddingATextWorksFromARotationListWithNoEntry)
{
    Overlay o;
    o.addText(item("a"));
    o.removeLastTexts(1);
    EXPECT_TRUE(o.textRotation().isEmpty()); // removed by undo or the erase tool: no entry at all
    o.addText(item("b"));
    EXPECT_EQ(o.textRotation(), QList<qint16>{0});
    EXPECT_EQ(o.text(0).caption, QStringLiteral("b"));
}

TEST(Overlay, ClearEmptiesEverythingButKeepsFlagsForTheCaller)
{
    Overlay o;
    o.addText(item("a"));
    o.textRotation()[0] = 45;
    o.addFigure({FigureKind::Line, 0, 0, 100, 100, 1, 0, 0, 0, 0});
    o.pictures().add(QImage(4, 4, QImage::Format_RGB32));
    o.alphas().add(QImage(4, 4, QImage::Format_Grayscale8));
    o.setOpenFileName("form.twl");
    // Goes back to the starting values, including the single rotation 0 in place of 45, yet the
    // overlay still counts as changed.
    o.clear();
    EXPECT_EQ(o.textCount(), 0);
    EXPECT_EQ(o.textRotation(), QList<qint16>{0});
    EXPECT_EQ(o.figures().count(), 0);
    EXPECT_EQ(o.pictures().count(), 0);
    EXPECT_EQ(o.alphas().count(), 0);
    EXPECT_EQ(o.openFileName(), QStringLiteral("File Name"));
    EXPECT_TRUE(o.dirty());
}

TEST(PictureStore, IndicesStartAtZeroAndPicturesKeepTheirPixels)
{
    PictureStore s;
    EXPECT_EQ(s.add(QImage(10, 20, QImage::Format_RGB32)), 0);
    EXPECT_EQ(s.add(QImage(3, 4, QImage::Format_RGB32)), 1);
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.picture(0).size(), QSize(10, 20));
    // An index past the end gives a null image.
    EXPECT_TRUE(s.picture(2).isNull());
    s.clear();
    EXPECT_EQ(s.add(QImage(1, 1, QImage::Format_RGB32)), 0);
}

TEST(Overlay, RemovingAnItemRenumbersTheLaterOnesWithTheirRotations)
{
    tw::overlay::Overlay overlay;
    for (const char* caption : {"a", "b", "c", "d"}) {
        tw::overlay::TextItem item;
        item.caption = QString::fromLatin1(caption);
        overlay.addText(item);
    }
    overlay.textRotation() = {0, 90, 180, 0};
    overlay.removeText(1);
    ASSERT_EQ(overlay.textCount(), 3);
    EXPECT_EQ(overlay.text(1).caption, QStringLiteral("c"));
    EXPECT_EQ(overlay.text(2).caption, QStringLiteral("d"));
    // Index 1 takes its 90 with it, so "c" moves to index 1 and keeps 180.
    EXPECT_EQ(overlay.textRotation(), (QList<qint16>{0, 180, 0}));
    overlay.removeText(7); // no such item: nothing changes
    EXPECT_EQ(overlay.textCount(), 3);
}
