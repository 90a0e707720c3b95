// The program's style and its resource pictures read with the built-in PNG reader: the same pictures.
#include "app/ProgramStyle.h"
#include "app/ResourcePictures.h"
#include "app/ToolBars.h"

#include <QAction>
#include <QCommonStyle>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tw::app;

// The program's pictures live in a static library: registered explicitly, as the program does.
static void initialiseResources()
{
    // Q_INIT_RESOURCE declares an external function and can't be used inside a namespace, so this
    // helper has to stay outside the unnamed one below.
    Q_INIT_RESOURCE(resources);
}

namespace {

QImage shown(const QIcon& icon, QSize size)
{
    // QImage's == also compares the pixel format, so both sides are brought to one format and only
    // size and pixels can differ.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(ProgramStyle, ToolBarExtensionArrowsAreQtsOwnAtEverySize)
{
    ProgramStyle style;
    QCommonStyle qt;
    for (const auto arrow : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon ours = style.standardIcon(arrow);
        const QIcon theirs = qt.standardIcon(arrow);
        ASSERT_FALSE(ours.isNull());
        // The lists are compared in order, so the loop below asks both icons for the same sizes.
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
        for (const QSize size : theirs.availableSizes())
            EXPECT_EQ(shown(ours, size), shown(theirs, size)) << size.width() << "x" << size.height();
    }
}

TEST(ProgramStyle, OtherPicturesAreThePlatformStyles)
{
    ProgramStyle style;
    const QIcon ours = style.standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon theirs = style.baseStyle()->standardIcon(QStyle::SP_MessageBoxWarning);
    EXPECT_EQ(shown(ours, QSize(32, 32)), shown(theirs, QSize(32, 32)));
}

TEST(ResourcePictures, ToolBarButtonsShowTheirPngs)
{
    // Registration has to come before the tool bars are built and the PNG is read, since both look
    // under ":/toolbar/".
    initialiseResources();
    QWidget parent;
    const ToolBarSet set = buildToolBars(&parent);
    const QImage png(QStringLiteral(":/toolbar/New.png"));
    ASSERT_FALSE(png.isNull());
    // The icon is asked for at the PNG's own size, so that no scaling enters the pixel comparison.
    EXPECT_EQ(shown(set.buttons.value(QStringLiteral("New"))->icon(), png.size()),
              png.convertToFormat(QImage::Format_ARGB32));
    // A path without a picture gives a null image and a null icon, not a blank one.
    EXPECT_TRUE(resourcePng(QStringLiteral(":/toolbar/absent.png")).isNull());
    EXPECT_TRUE(resourcePngIcon(QStringLiteral(":/toolbar/absent.png")).isNull());
}
