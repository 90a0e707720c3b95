/*
 * Shows the main window at a fixed size and checks what is visible and clickable in it: tool bars,
 * scroll bars, page canvas, help window, preview and form images. Input arrives as triggered
 * actions or as Qt events sent straight to the canvas, and the results are read from widget
 * geometry, grabbed pixels, the session's scene and the scripted prompts. Page measures and scroll
 * values are in twips while widgets are in pixels, so many expected numbers are a twip value
 * divided by 15. Two tests need no window and check the command table alone.
 */
#include "document/SessionFixture.h"

#include "app/CommandTable.h"
#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/PageFrame.h"
#include "platform/dialogs/HelpWindows.h"
#include "render/PageCanvas.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>
#include <QWidgetAction>

using namespace tw::app;
using namespace tw::document;
using tw::platform::PromptAnswer;

class MainWindowView : public SessionFixture {
protected:
    void SetUp() override
    {
        loadSession(*session);
        // The trailing slash matters, because file names are appended to this folder without a
        // separator, as with Trawell.TMP below.
        session->tempFolder = env.tmp() + "/";
        window = std::make_unique<MainWindow>(*session);
        window->resize(1000, 700);
        window->show();
        // Lets the pending show and resize events run, so that the tests start from a window that
        // is laid out and visible.
        QCoreApplication::processEvents();
    }

    // Writes a picture of a single colour into the test's folder, so one pixel is enough to tell
    // whether it was drawn.
    QString writePng(const QString& name, QSize size, QColor colour)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = env.path() + "/" + name;
        EXPECT_TRUE(img.save(path));
        return path;
    }

    std::unique_ptr<MainWindow> window;
};

TEST(CommandTable, ToolBarsHaveTheirFortyEightPositions)
{
    EXPECT_EQ(toolbar1Positions().size(), 18);
    EXPECT_EQ(toolbar2Positions().size(), 30);
    // Positions are counted from 1 in these checks, the list from 0: position 2 is at(1). The
    // direct at(17) below is therefore position 18.
    const auto key = [](const QList<ToolPosition>& bar, int number) { return bar.at(number - 1).key; };
    EXPECT_EQ(key(toolbar1Positions(), 2), "New");
    EXPECT_EQ(key(toolbar1Positions(), 5), "FormAjust");
    EXPECT_EQ(key(toolbar1Positions(), 11), "Del_C");
    EXPECT_EQ(key(toolbar1Positions(), 17), "About");
    EXPECT_TRUE(toolbar1Positions().at(17).isSeparator());
    for (int n = 1; n <= 16; ++n)
        EXPECT_TRUE(toolbar2Positions().at(n - 1).isSeparator()) << n;
    EXPECT_EQ(key(toolbar2Positions(), 17), "Erase");
    EXPECT_EQ(key(toolbar2Positions(), 26), "Idou");
    EXPECT_EQ(toolbar2Positions().at(25).tooltip, QStringLiteral("図形・画像の移動・複写、縮・拡"));
    EXPECT_EQ(key(toolbar2Positions(), 30), "AllMove");
}

TEST(CommandTable, SpokenCaptionsDropTheAccelerator)
{
    // The bracketed accelerator goes as a whole, brackets included, while the dots before it stay
    // part of the caption.
    EXPECT_EQ(spokenCaption("新規作成(&N)"), "新規作成");
    EXPECT_EQ(spokenCaption("スキャナの選択...(&T)"), "スキャナの選択...");
    EXPECT_EQ(spokenCaption("ファイル(&F)"), "ファイル");
}

TEST_F(MainWindowView, AtStartTheDocumentButtonsAreDisabledButNewIsNot)
{
    for (const char* key : {"FormAjust", "Close_F", "Del_F", "Close_C", "Del_C"})
        EXPECT_FALSE(window->button(key)->isEnabled()) << key;
    // The tool bar's New and the menu's mnuNew are separate actions: at the start the button is
    // enabled and the menu entry is not.
    EXPECT_TRUE(window->button("New")->isEnabled());
    for (const char* id : {"mnuNew", "mnuSaveFormImage", "mnuClearFormImage", "mnuFormScale", "mnuFormAdjust",
                           "mnuSaveOverlay", "mnuEraseOverlay"})
        EXPECT_FALSE(window->action(id)->isEnabled()) << id;
}

TEST_F(MainWindowView, EveryButtonAndTextBoxCarriesAnAccessibleNameOrTooltip)
{
    const ToolBarSet& tools = window->toolBars();
    for (QToolBar* bar : {tools.toolbar1, tools.toolbar2})
        for (QAction* a : bar->actions()) {
            // Separators have nothing to speak, and the actions that host a widget are skipped
            // here. The text boxes are checked by accessible name in the next loop.
            if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a)) {
                EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
            }
        }
    for (QLineEdit* box : {tools.txtPapersize, tools.txtPaper, tools.txtInsert, tools.txtPrinterName, tools.txtOpenFileName})
        EXPECT_FALSE(box->accessibleName().isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(tools.txtOpenFileName->text(), "File Name");
    EXPECT_EQ(tools.txtPaper->text(), QStringLiteral("A4 210×297 mm 縦印刷"));
    EXPECT_EQ(tools.txtOpenFileName->palette().color(QPalette::Text), QColor(0, 0, 255));
}

TEST_F(MainWindowView, EveryToolBarButtonIsBuiltAndFollowsItsGroup)
{
    for (auto it = window->toolBars().buttons.cbegin(); it != window->toolBars().buttons.cend(); ++it)
        EXPECT_TRUE(window->isBuilt(it.key())) << it.key().toStdString();
    // Both groups are switched on, because the buttons and menu entries checked below are spread
    // over the form image and the overlay commands.
    session->commands.enableFormImageCommands();
    session->commands.enableOverlayCommands();
    EXPECT_TRUE(window->action("mnuNew")->isEnabled());
    EXPECT_TRUE(window->action("mnuEraseOverlay")->isEnabled());
    EXPECT_TRUE(window->button("Manual")->isEnabled());
    EXPECT_TRUE(window->button("FormAjust")->isEnabled());
    EXPECT_TRUE(window->button("Close_F")->isEnabled());
}

TEST_F(MainWindowView, ScrollBarsAndPageFollowTheLayout)
{
    const int tpp = session->twipsPerPixelX;
    // Runs the layout directly, so the positions checked next belong to the window's present size.
    window->FormResize();
    QScrollBar* v = window->vscroll();
    ASSERT_TRUE(v->isVisible());
    // The bar is 255 twips wide, which is 17 pixels at 15 twips per pixel, and starts 840 twips
    // down, at pixel 56.
    EXPECT_EQ(v->x(), window->body()->width() - qRound(255.0 / tpp));
    EXPECT_EQ(v->y(), 840 / tpp);
    // The canvas is 6 pixels in and 6 pixels + 240 twips down, less the scroll values.
    EXPECT_EQ(window->canvas()->pos(), QPoint(6, 6 + 16));
    // 794 by 1123 pixels is an A4 page of 210 by 297 mm at 96 dots per inch.
    EXPECT_EQ(window->canvas()->size(), QSize(794, 1123));
    v->setValue(300);
    // The scroll value is in twips: 300 / 15 moves the canvas up 20 pixels, from y 22 to y 2.
    EXPECT_EQ(window->canvas()->y(), 6 + 16 - 20);
}

TEST_F(MainWindowView, WheelMovesThePageByOneHundredFiftyTwipsWithinTheRange)
{
    QScrollBar* v = window->vscroll();
    v->setValue(0);
    // One wheel notch is a delta of 120. A positive delta scrolls towards the top and lowers the
    // value, a negative one raises it.
    const auto turn = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window->canvas(), &e);
    };
    turn(120);
    EXPECT_EQ(v->value(), 0); // already at the top
    turn(-120);
    turn(-120);
    EXPECT_EQ(v->value(), 300);
    turn(120);
    EXPECT_EQ(v->value(), 150);
    // Only 10 twips are left below, less than one step of 150, so the value has to stop at the
    // maximum.
    v->setValue(v->maximum() - 10);
    turn(-120);
    EXPECT_EQ(v->value(), v->maximum());
}

TEST_F(MainWindowView, APageScrolledUpStaysBelowTheToolBars)
{
    ASSERT_TRUE(OpenFormImageFile(*session, writePng("black.png", QSize(800, 1100), Qt::black)));
    window->FormResize();
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the height down
    // to the second tool bar's lower edge.
    const QRect bars(0, 0, window->body()->width(), window->toolBars().toolbar2->geometry().bottom() + 1);
    const QImage unscrolled = window->body()->grab(bars).toImage();
    // Three notches of 150 twips give the 450 asserted below, which is 30 pixels.
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window->canvas(), &e);
    }
    ASSERT_EQ(window->vscroll()->value(), 450);
    // Scrolled up by 30 pixels, the page's top lies under the second tool bar.
    const QPoint canvasInBody = window->canvas()->mapTo(window->body(), QPoint(0, 0));
    // Guards the comparison that follows: if the canvas did not reach under the tool bars, equal
    // pictures would prove nothing.
    ASSERT_LT(canvasInBody.y(), bars.bottom());

    // The tool bars look as they did: no black page, no red margin line between their buttons.
    EXPECT_EQ(window->body()->grab(bars).toImage(), unscrolled);
    // Below them the page shows.
    const QImage body = window->body()->grab().toImage();
    // The sample point is 20 pixels below the bars and 100 pixels in from the page's left edge,
    // where the black form image has to show.
    EXPECT_EQ(body.pixel(canvasInBody.x() + 100, bars.bottom() + 20), qRgb(0, 0, 0));
}

TEST_F(MainWindowView, HelpOpensAtTheContentsOrAtContext64AndClosesAtExit)
{
    window->action("mnuHelpTopics")->trigger();
    EXPECT_TRUE(session->helpOpened);
    ASSERT_EQ(window->helpWindows()->openWindows().size(), 1);
    window->button("Help")->trigger();
    EXPECT_EQ(window->helpWindows()->openWindows().size(), 1); // the window's help window is reused
    // Unloading the session both clears the flag and closes the help windows, though the main
    // window itself still exists.
    unloadSession(*session);
    EXPECT_FALSE(session->helpOpened);
    EXPECT_TRUE(window->helpWindows()->openWindows().isEmpty());
}

TEST_F(MainWindowView, KeyReleaseInMoveModeSetsTheMovePointerAgain)
{
    session->toolMode = 15;
    // The cross is set first so that a change can be seen. In mode 15 a key release replaces it on
    // the canvas and on the window, in mode 0 the cross stays.
    window->canvas()->setCursor(Qt::CrossCursor);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(window->canvas(), &release);
    // Qt reports BitmapCursor for a pointer made from a picture, so this tells the move pointer
    // from the built-in shapes.
    EXPECT_EQ(window->canvas()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(0, 0));

    session->toolMode = 0;
    window->canvas()->setCursor(Qt::CrossCursor);
    QCoreApplication::sendEvent(window->canvas(), &release);
    EXPECT_EQ(window->canvas()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(MainWindowView, PreviewReplacesTheEditingViewUntilReturn)
{
    const auto background = [&] { return window->centralWidget()->palette().color(QPalette::Window); };
    EXPECT_EQ(background(), QColor(224, 224, 224));
    window->showPreview();
    EXPECT_TRUE(session->previewActive);
    EXPECT_EQ(background(), QColor(128, 128, 128));
    EXPECT_FALSE(window->toolBars().toolbar1->isVisible());
    EXPECT_TRUE(window->previewBox()->isVisible());
    EXPECT_TRUE(window->action("mnuReturn")->isVisible());
    EXPECT_FALSE(window->action("mnuZoomOut")->isEnabled());
    // One step in takes the zoom to step 2, and from there zooming out becomes possible.
    window->action("mnuZoomIn")->trigger();
    EXPECT_EQ(window->preview().zoomStep(), 2);
    EXPECT_TRUE(window->action("mnuZoomOut")->isEnabled());
    // A close request during the preview leaves the preview instead of closing.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(session->previewActive);
    EXPECT_TRUE(window->toolBars().toolbar1->isVisible());
    EXPECT_FALSE(window->previewBox()->isVisible());
    EXPECT_FALSE(window->action("mnuReturn")->isVisible());
    EXPECT_EQ(background(), QColor(224, 224, 224));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowView, OpeningAFormImageDrawsItAndEnablesItsCommands)
{
    const QString path = writePng("form.png", QSize(124, 175), QColor(10, 200, 30));
    ASSERT_TRUE(OpenFormImageFile(*session, path));
    EXPECT_TRUE(session->formImage.present);
    // The session points at a copy in its temporary folder, not at the file the user chose.
    EXPECT_EQ(session->formImage.path, session->tempFolder + "Trawell.TMP");
    EXPECT_TRUE(QFile::exists(session->formImage.path));
    EXPECT_FALSE(session->formImage.dirty);
    EXPECT_TRUE(window->action("mnuNew")->isEnabled());
    // The picture is just 124 by 175 pixels, so its colour at (400, 600) shows that it was
    // stretched over the whole page.
    EXPECT_EQ(session->scene.background().pixel(400, 600), qRgb(10, 200, 30));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(MainWindowView, TextToolReturnsToModeZeroAndRedrawsFiguresOverTheFormImage)
{
    const QString path = writePng("form.png", QSize(124, 175), QColor(10, 200, 30));
    ASSERT_TRUE(OpenFormImageFile(*session, path));
    // A red filled box from (1500, 1500) to (3000, 3000) twips: pixels 100 … 200.
    session->overlay.addFigure({tw::overlay::FigureKind::FilledBox, 1500, 1500, 3000, 3000, 1, 0, 12, 0, 0});
    session->toolMode = 15;
    // No redraw is asked for after the figure is added, so the red pixel has to come from the
    // button's own redraw. The mode starts at 15 to show that it returns to 0.
    window->button("Text")->trigger();
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_EQ(session->scene.drawing().pixel(150, 150), qRgb(255, 0, 0));
    EXPECT_EQ(session->scene.drawing().pixel(400, 600), qRgb(10, 200, 30));
}

TEST_F(MainWindowView, AFileDroppedOnThePageOpensByItsEnding)
{
    const QString path = writePng("dropped.png", QSize(124, 175), QColor(200, 10, 30));
    QMimeData mime;
    // The first path decides what is opened. The second names a file that was never written, and
    // neither it nor its other ending may get in the way.
    mime.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(env.path() + "/second.twl")});
    // The event keeps a pointer to the mime data without owning it, so the data has to live until
    // both events have been delivered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->canvas(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->canvas(), &drop);
    EXPECT_TRUE(session->formImage.present);
    EXPECT_EQ(session->scene.background().pixel(400, 600), qRgb(200, 10, 30));
}

TEST_F(MainWindowView, AnUndecodableFormImageIsRefusedAndTheCurrentOneStays)
{
    const QString good = writePng("good.png", QSize(124, 175), QColor(10, 200, 30));
    ASSERT_TRUE(OpenFormImageFile(*session, good));
    const QString bad = env.path() + "/broken.png";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes start with a valid PNG signature and then break off into text, so the file looks
    // like a PNG but cannot be decoded.
    f.write("\x89PNG\r\n\x1a\n not really");
    f.close();
    EXPECT_FALSE(OpenFormImageFile(*session, bad));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("このファイルはロードできません。"));
    EXPECT_EQ(prompts.beeps(), 1);
    // The earlier picture's colour is still on the page: a failed load must leave the background
    // and the present flag alone.
    EXPECT_EQ(session->scene.background().pixel(400, 600), qRgb(10, 200, 30));
    EXPECT_TRUE(session->formImage.present);
}
