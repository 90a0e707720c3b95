// The text tool and the entry window's OK and cancel, driven through the real main window.
#include "CanvasFixture.h"

#include "app/CanvasWindowHost.h"
#include "document/CommandState.h"
#include "document/UndoRecords.h"

using namespace tw;

namespace {
class TextTool : public CanvasFixture {};
} // namespace

TEST_F(TextTool, AClickPlacesTheTypedTextWithItsMiddleOnThePointer)
{
    // The sizes expected below follow from this: a point is 20 twips, so 12 points give an item
    // 240 twips high.
    session->entryFont.size = 12;
    placeText({3000, 3990}, QStringLiteral("品名欄に記入")); // whole pixels at 15 twips per pixel

    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(item(0).caption, QStringLiteral("品名欄に記入"));
    EXPECT_FLOAT_EQ(item(0).left, 3000);
    EXPECT_FLOAT_EQ(item(0).top, 3990 - 120); // 12 points: 240 twips high, centred on the pointer
    EXPECT_FLOAT_EQ(item(0).fontSize, 12);
    EXPECT_TRUE(session->scene.label(0).visible);
    EXPECT_FALSE(session->scene.caret().visible);
    // The read-out holds only the first five characters of the caption behind an opening bracket;
    // the closing bracket is part of the start label checked next.
    EXPECT_EQ(session->status.firstPoint, QStringLiteral("｛品名欄に記"));
    EXPECT_EQ(session->status.startLabel, QStringLiteral("････｝の始点"));
    // Millimetres of the item's corner, not of the pointer: 3000 twips / 1440 × 25.4 = 52.9, and
    // the top of 3870 twips gives 68.3, where the clicked 3990 would give 70.4.
    EXPECT_EQ(session->status.endPoint, QStringLiteral("52.9:  68.3"));
    EXPECT_EQ(session->history.lastAction(), document::Action::NewText);
    EXPECT_EQ(session->history.stepToUndo().records.textSnapshot.item, 0);
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_TRUE(session->commands.isEnabled(document::CommandId::MenuSaveOverlay));
}

TEST_F(TextTool, TheNextItemTakesTheEntryFontAndTheCaretIsAsHighAsTheFont)
{
    placeText({1000, 1000}, QStringLiteral("一"));
    session->entryFont.size = 24;
    session->entryFont.bold = true;
    // The caret is checked inside the handler because it shows only while the entry window is
    // open; once the entry ends it is hidden.
    answerEntry([this](entry::TextEntryWindow& e) {
        EXPECT_TRUE(session->scene.caret().visible);
        // The picture's height is in pixels, so it is turned back into twips: 24 points × 20 =
        // 480.
        EXPECT_EQ(session->scene.caret().picture.height() * session->twipsPerPixelY, 480);
        EXPECT_EQ(session->scene.caret().twips.y(), 1995); // centred on the pointer
        typeInto(e, QStringLiteral("二"));
    });
    click({1005, 1995});
    ASSERT_EQ(session->overlay.textCount(), 2);
    EXPECT_FLOAT_EQ(item(1).top, 1995 - 240);
    EXPECT_FLOAT_EQ(item(1).fontSize, 24);
    EXPECT_TRUE(item(1).bold);
    // The rotations are a list beside the items and must grow with them, one entry per item.
    EXPECT_EQ(session->overlay.textRotation().size(), 2);
}

TEST_F(TextTool, EnterMakesANewLineAndShiftEnterEndsTheEntry)
{
    answerEntry([](entry::TextEntryWindow& e) {
        typeInto(e, QStringLiteral("上段"));
        QTest::keyClick(e.inputBox(), Qt::Key_Return);
        typeInto(e, QStringLiteral("下段"));
    });
    click({2000, 2000});
    ASSERT_EQ(session->overlay.textCount(), 1);
    // The box's line break is stored in the caption as a CR LF pair.
    EXPECT_EQ(item(0).caption, QStringLiteral("上段\r\n下段"));
}

TEST_F(TextTool, CancelAndAnEmptyBoxBothRemoveTheNewItem)
{
    placeText({1000, 1000}, QStringLiteral("残る"));
    // A copy taken before the cancelled entry, so that the read-out can be compared with what the
    // remaining item had set.
    const auto readout = session->status;

    typeEntry(QStringLiteral("消える"), false);
    click({1000, 3000});
    EXPECT_EQ(session->overlay.textCount(), 1);
    // The overlay's item and the scene's label are counted separately; a label left behind would
    // still be drawn after its item is gone.
    EXPECT_EQ(session->scene.labelCount(), 1);
    EXPECT_EQ(session->status.firstPoint, readout.firstPoint);

    // This entry ends with OK, but with nothing typed, and must leave no item either.
    typeEntry(QString());
    click({1000, 5000});
    EXPECT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(item(0).caption, QStringLiteral("残る"));
}

TEST_F(TextTool, CancellingTheOnlyItemShowsTheStartLabelAgain)
{
    typeEntry(QStringLiteral("x"), false);
    click({1000, 1000});
    EXPECT_EQ(session->overlay.textCount(), 0);
    // Label 0 can still be read when no item is left, so what matters is that it is hidden.
    EXPECT_FALSE(session->scene.label(0).visible);
    EXPECT_EQ(session->status.startLabel, QStringLiteral("始点"));
    EXPECT_TRUE(session->status.firstPoint.isEmpty());
    EXPECT_FALSE(session->commands.isEnabled(document::CommandId::MenuSaveOverlay));
}

TEST_F(TextTool, TheEntryWindowOpensUnderTheCaretOrAtTheStoredPlace)
{
    QRect shownAt;
    // The place is read while the window is open. The typed letter keeps the entry from counting
    // as empty, which would remove the item.
    auto remember = [&](entry::TextEntryWindow& e) {
        shownAt = QRect(e.pos(), e.size());
        typeInto(e, QStringLiteral("a"));
    };
    answerEntry(remember);
    click({3000, 3000});
    const QPoint canvasOnScreen = canvas->mapToGlobal(QPoint(0, 0));
    const int tpp = session->twipsPerPixelX;
    // Under the caret: 45 twips left of the point, top at the caret's bottom (3000 + 120).
    EXPECT_NEAR(shownAt.left(), canvasOnScreen.x() + (3000 - 45) / tpp, 2);
    EXPECT_NEAR(shownAt.top(), canvasOnScreen.y() + 3120 / tpp, 2);

    // With this off, the stored place decides and the click at 6000, 6000 does not: 1500 and 3000
    // twips are 100 and 200 pixels at 15 twips per pixel.
    session->options.entryAtInputPoint = false;
    session->options.entryLeft = 1500;
    session->options.entryTop = 3000;
    answerEntry(remember);
    click({6000, 6000});
    EXPECT_EQ(shownAt.topLeft(), QPoint(100, 200));
    EXPECT_EQ(shownAt.size(), QSize(10980 / tpp, 3180 / tpp));
}

TEST_F(TextTool, AnEntryWindowThatWouldEndBelowTheScreenRisesJustOntoIt)
{
    const QRect area = window->screen()->availableGeometry();
    // The entry window gets the frame the main window has; its position is its frame's corner.
    const QMargins frame = window->windowHandle()->frameMargins();
    QRect shownAt;
    auto remember = [&](entry::TextEntryWindow& e) {
        // pos() is the frame's corner but size() leaves the frame out, so the margins are added to
        // get the whole area the window covers.
        shownAt = QRect(e.pos(), e.size().grownBy(frame));
        typeInto(e, QStringLiteral("a"));
    };
    // A click low on the page: the window under the caret would reach below the screen.
    answerEntry(remember);
    const int tpp = session->twipsPerPixelX;
    // A point 40 pixels above the bottom of the usable screen area, converted to page twips.
    const int pageY = (area.bottom() - canvas->mapToGlobal(QPoint(0, 0)).y() - 40) * tpp;
    ASSERT_LT(pageY, 16840);
    click({3000, double(pageY)});
    const QPoint canvasOnScreen = canvas->mapToGlobal(QPoint(0, 0));
    // Makes sure the case is a real one: at 15 twips per pixel the caret ends 8 pixels below the
    // click and the window is 212 high, so unmoved it would end 180 pixels below the area.
    ASSERT_GT(canvasOnScreen.y() + (pageY + 120) / tpp + 3180 / tpp, area.bottom());
    EXPECT_TRUE(area.contains(shownAt)) << shownAt.bottom() << " below " << area.bottom();
    EXPECT_EQ(shownAt.bottom(), area.bottom()); // risen no more than needed
    EXPECT_NEAR(shownAt.left(), canvasOnScreen.x() + (3000 - 45) / tpp, 2); // still at the caret's x

    // A stored place beyond the screen's corner comes back onto it too.
    session->options.entryAtInputPoint = false;
    // Both stored values lie 300 pixels past the area's right and bottom edges, so the window has
    // to be moved on both axes.
    session->options.entryLeft = (area.right() + 300) * tpp;
    session->options.entryTop = (area.bottom() + 300) * tpp;
    answerEntry(remember);
    click({6000, 6000});
    EXPECT_TRUE(area.contains(shownAt)) << shownAt.x() << "," << shownAt.y();
}

TEST_F(TextTool, AResizedEntryWindowIsStoredAndClearsTheDefaultSizeCheck)
{
    answerEntry([](entry::TextEntryWindow& e) {
        e.resize(500, 300);
        typeInto(e, QStringLiteral("a"));
    });
    click({3000, 3000});
    // The size is stored in twips: 500 × 300 pixels become 7500 × 4500 at 15 twips per pixel.
    EXPECT_EQ(session->options.entryWidth, 500 * session->twipsPerPixelX);
    EXPECT_EQ(session->options.entryHeight, 300 * session->twipsPerPixelY);
    EXPECT_FALSE(session->entryDefaultSizeChecked);
}

TEST_F(TextTool, FontDetailsOnANewItemKeepItsMiddleOnThePointer)
{
    session->entryFont.size = 12;
    // Queued before the click, because the font prompt is opened from within the entry handler,
    // while click() is still running.
    prompts.queueFont({QStringLiteral("ＭＳ ゴシック"), 24});
    answerEntry([this](entry::TextEntryWindow& e) {
        e.findChild<QAction*>(QStringLiteral("mnuFontDetails"))->trigger();
        // The item is already in the overlay while its text is being entered, so the new font
        // moves it at once, before OK.
        EXPECT_FLOAT_EQ(item(0).top, 3990 - 120 - 120); // moved up by (480 − 240) / 2
        typeInto(e, QStringLiteral("大"));
    });
    click({3000, 3990});
    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_FLOAT_EQ(item(0).fontSize, 24);
    // The same 3750 as inside the handler: OK must not shift the item a second time.
    EXPECT_FLOAT_EQ(item(0).top, 3990 - 240);
}

TEST_F(TextTool, ARightClickOnThePageOnlyDeselects)
{
    click({3000, 3000}, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(entryWindowsShown, 0);
    EXPECT_EQ(session->overlay.textCount(), 0);
}

TEST_F(TextTool, AHugePasteIsKeptWhole)
{
    const QString line = QString(79, QChar(u'あ')) + QStringLiteral("\n");
    QString huge;
    // Each line is 80 characters, so the loop stops at 6554 lines, 524320 characters.
    while (huge.size() < 512 * 1024)
        huge += line;
    answerEntry([&](entry::TextEntryWindow& e) { e.inputBox()->insertPlainText(huge); });
    click({2000, 2000});
    ASSERT_EQ(session->overlay.textCount(), 1);
    // Every line feed is stored as CR LF and adds one character: 524320 + 6554 = 530874. A smaller
    // size would mean the paste was cut.
    EXPECT_EQ(item(0).caption.size(), huge.size() + huge.count(QLatin1Char('\n')));
}

TEST_F(TextTool, WithoutItsMenuBarTheEntryWindowNearTheScreenBottomShowsTheMoveHint)
{
    session->options.menuBarShow = false;
    session->options.entryAtInputPoint = false;
    // Only 2000 twips remain below this top edge, less than the 3180 of the window's default
    // height.
    session->options.entryTop = window->canvasHost()->screenHeightTwips() - 2000;
    bool hintShown = false;
    answerEntry([&](entry::TextEntryWindow& e) {
        // Noted here and checked after the click, since the hint is gone by the time click()
        // returns.
        hintShown = session->scene.hint().visible;
        EXPECT_FALSE(e.menusShown());
        typeInto(e, QStringLiteral("a"));
    });
    click({3000, 3000});
    EXPECT_TRUE(hintShown);
    EXPECT_EQ(session->scene.hint().text, QStringLiteral("文字入力領域をCtrl+ドラッグで文字入力ボックスを移動できます。"));
    EXPECT_EQ(session->scene.hint().rectTwips.topLeft(), QPoint(3000, 3000 - 180)); // x above 1000: left 3000
    EXPECT_FALSE(session->scene.hint().visible); // OK hides it
}
