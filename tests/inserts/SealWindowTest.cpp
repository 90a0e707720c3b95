// The seal window frmStamp as the user meets it: its controls, the list under the mouse, the modal run with its ends, the scan round trip and its place on the screen.
#include "SealFixture.h"

#include "inserts/SealWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace tw::inserts;
namespace Mode = tw::document::Mode;

namespace {

// Opaque alpha is part of the value, since QImage::pixel returns ff there for an opaque picture;
// written with qRgb this is qRgb(200, 0, 0).
constexpr QRgb kRed = 0xffc80000;

QString u(const char* text) { return QString::fromUtf8(text); }

// Tests either build a SealWindow directly on the fixture's state, to look at single controls, or
// go through run(), where RunSealWindow makes the window and the steps given to answerRuns act as
// the user. answerRuns has to come before run().
class SealWindowView : public SealFixture {
protected:
    void clickRow(SealWindow& window, int row)
    {
        // visualItemRect is in viewport coordinates and the viewport receives the list's mouse
        // events, so the click goes there and not to the list itself. The row must exist.
        QListWidget* list = window.list();
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The next modal runs of the seal window, one step per run.
    void answerRuns(QList<std::function<void(SealWindow&)>> steps)
    {
        // Steps left from an earlier call are dropped, while runs and positions go on counting
        // through the whole test.
        runSteps = std::move(steps);
        prompts.modalHandler = [this](QDialog& dialog) {
            auto* window = qobject_cast<SealWindow*>(&dialog);
            // Another dialog, or a run more than there are steps, is rejected at once and not
            // counted, so takeFirst never meets an empty list.
            if (!window || runSteps.isEmpty())
                return int(QDialog::Rejected);
            ++runs;
            // Taken before the step acts, so a move made inside a step first shows in the position
            // of the next run.
            positions.append(window->pos());
            runSteps.takeFirst()(*window);
            // No event loop runs here: the result is whatever the step left by clicking, closing
            // or rejecting.
            return dialog.result();
        };
    }

    void run(tw::inserts::ScanIntoTempFile scan = {})
    {
        RunSealWindow(*session, services(std::move(scan)), placement, nullptr);
    }

    QList<std::function<void(SealWindow&)>> runSteps;
    int runs = 0;
    QList<QPoint> positions;
    // Handed to every run of one test, so the place where one run closed the window reaches the
    // next. Each test starts with a fresh one.
    SealWindowPlacement placement;
};

} // namespace

TEST_F(SealWindowView, ShowsItsControlsWithTheirCaptionsAndNames)
{
    openState();
    // 15 twips per pixel both ways, which makes the preview's 2235 twips 149 pixels.
    SealWindow window(*state, 15, 15);
    EXPECT_EQ(window.windowTitle(), u("電子印鑑の準備"));
    EXPECT_EQ(window.objectName(), "frmStamp");
    EXPECT_EQ(window.browseButton()->text(), u("印鑑ファイル参照"));
    EXPECT_EQ(window.scanButton()->text(), u("電子印鑑作成"));
    EXPECT_EQ(window.saveButton()->text(), u("保存"));
    EXPECT_EQ(window.chooseButton()->text(), u("選択実行"));
    EXPECT_EQ(window.deleteButton()->text(), u("リストから削除"));
    EXPECT_EQ(window.cancelButton()->text(), u("ｷｬﾝｾル"));
    EXPECT_EQ(window.helpButton()->text(), u("ヘルプ"));
    EXPECT_EQ(window.listLabel()->text(), u("　　　　　登録された電子印鑑"));
    EXPECT_EQ(window.previewLabel()->text(), u("プレビュー"));
    EXPECT_EQ(window.loadingLabel()->text(), u("読み込み中．．．"));
    EXPECT_TRUE(window.loadingLabel()->isHidden());
    EXPECT_EQ(window.preview()->size(), QSize(149, 149)); // 2235 twips
    EXPECT_EQ(window.preview()->objectName(), "Picture1");
    EXPECT_FALSE(window.saveButton()->isEnabled());
    EXPECT_FALSE(window.scanButton()->isEnabled()); // no scanner connected
    // findChildren also returns inner widgets such as the list's viewport and scroll bars; only
    // the buttons, labels, list and preview are held to having a name.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QListWidget*>(w)
            || w == window.preview()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }

    openState(scanWriting(scannedSeal(), 300));
    SealWindow withScanner(*state, 15, 15);
    EXPECT_TRUE(withScanner.scanButton()->isEnabled());
}

TEST_F(SealWindowView, AClickOnAnEntryLoadsItAndTheKeysMoveOnToTheNext)
{
    const QString a = writeSeal("a.png", filled(60, 40, kRed));
    const QString b = writeSeal("b.png", filled(20, 20, qRgb(0, 0, 200)));
    registerSeals({a, b});
    openState();
    SealWindow window(*state, 15, 15);
    window.show();
    ASSERT_EQ(window.list()->count(), 2);
    EXPECT_EQ(window.list()->item(0)->text(), a);

    clickRow(window, 0);
    EXPECT_EQ(state->lastLoadedIndex(), 0);
    // (74, 74) is the middle of the 149-pixel preview, so a centred seal covers it whatever its
    // size.
    EXPECT_EQ(window.preview()->image().pixel(74, 74), kRed);
    EXPECT_TRUE(window.loadingLabel()->isHidden());
    clickRow(window, 0); // the same entry again: still loaded, nothing said
    EXPECT_EQ(state->lastLoadedIndex(), 0);
    EXPECT_TRUE(prompts.messages().isEmpty());

    // No click follows: the move of the selection alone must load the second seal, which the blue
    // centre pixel shows.
    QTest::keyClick(window.list(), Qt::Key_Down);
    EXPECT_EQ(state->selectedIndex(), 1);
    EXPECT_EQ(window.preview()->image().pixel(74, 74), qRgb(0, 0, 200));
}

TEST_F(SealWindowView, OnlyAnEntryLongerThan32CharactersScrollsTheListSideways)
{
    registerSeals({"/s/short.png"});
    openState();
    SealWindow window(*state, 15, 15);
    EXPECT_EQ(window.list()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // 3 + 120 + 4 = 127 characters, against 12 for the short path above.
    registerSeals({"/s/" + QString(120, u'x') + ".png"});
    openState();
    SealWindow wide(*state, 15, 15);
    wide.show();
    // The scroll range is only worked out once the shown list has been laid out, so maximum() is
    // read after the events have run.
    QApplication::processEvents();
    EXPECT_EQ(wide.list()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_GT(wide.list()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(SealWindowView, EscapeTheCloseBoxAndCancelEachLeaveTheTextTool)
{
    // The handler stands in for exec(), which would have shown the dialog. The step shows it
    // itself, or the check for a hidden window would prove nothing.
    answerRuns({[](SealWindow& w) {
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }});
    run();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(pointerResets, 1);

    // The run before left Mode::Text behind; without this the next check would pass even if
    // closing did nothing.
    session->toolMode = Mode::PlaceSeal;
    answerRuns({[](SealWindow& w) {
        w.show();
        w.close();
        EXPECT_FALSE(w.isVisible());
    }});
    run();
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(pointerResets, 2);

    session->toolMode = Mode::PlaceSeal;
    answerRuns({[](SealWindow& w) { QTest::mouseClick(w.cancelButton(), Qt::LeftButton); }});
    run();
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(pointerResets, 3);
    EXPECT_TRUE(session->pictureHandover.picLabel.isEmpty());
}

TEST_F(SealWindowView, ChoosingAnEntryClosesTheWindowWithTheSealStaged)
{
    registerSeals({writeSeal("a.png", filled(60, 40, kRed))});
    answerRuns({[this](SealWindow& w) {
        QTest::mouseClick(w.chooseButton(), Qt::LeftButton); // nothing selected: stays open
        EXPECT_EQ(prompts.messages().size(), 1);
        clickRow(w, 0);
        QTest::mouseClick(w.chooseButton(), Qt::LeftButton);
    }});
    run();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_EQ(canvasPointers, QList<int>{126});
    EXPECT_EQ(pointerResets, 0);
    // 60 × 40 pixels at 15 twips each.
    EXPECT_EQ(session->pictureHandover.picLabel.sizeTwips, QSize(900, 600));
}

TEST_F(SealWindowView, AScanHidesTheWindowAndBringsItBackWithTheSealAndTheNotice)
{
    QList<bool> visibleDuringScan;
    SealWindow* shown = nullptr;
    // Captures the locals by reference and runs inside run(scan), between the two steps. The first
    // step sets shown before it clicks, so the scan looks at the window that started it.
    const auto scan = [&](tw::document::Session& s) {
        visibleDuringScan.append(shown && shown->isVisible());
        // The name is appended without a separator, so tempFolder must end with one.
        return tw::image::saveBmp(s.tempFolder + "scan.bmp", scannedSeal(), 300);
    };
    answerRuns({
        [&](SealWindow& w) {
            shown = &w;
            w.show();
            // This click ends the first run; the scan follows, and then RunSealWindow starts the
            // second run with the next step.
            QTest::mouseClick(w.scanButton(), Qt::LeftButton);
        },
        [&](SealWindow& w) {
            EXPECT_TRUE(w.isVisible());
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages()[0].title, u("印鑑のスキャン"));
            EXPECT_TRUE(w.saveButton()->isEnabled());
            const QImage before = w.preview()->image();
            // Straighten by dragging a quarter turn on the preview (twips / 15 = pixels).
            QWidget* box = w.preview();
            // Integer division gives (133, 74) for the press and (74, 33) for the move: right of
            // the centre, then straight above it, a counter-clockwise quarter turn to within about
            // a degree.
            QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2000 / 15, 1118 / 15));
            // A move names no changed button but lists the left one as held, which marks it as a
            // drag. sendEvent delivers it at once, so it is handled before the release.
            QMouseEvent move(QEvent::MouseMove, QPointF(1118 / 15, 500 / 15), box->mapToGlobal(QPointF(1118 / 15, 500 / 15)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &move);
            QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(1118 / 15, 500 / 15));
            EXPECT_NE(w.preview()->image(), before);
            QTest::mouseClick(w.chooseButton(), Qt::LeftButton);
        },
    });
    run(scan);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(visibleDuringScan, QList<bool>{false});
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    const QImage& staged = session->pictureHandover.picLabel.picture;
    // The scan's own 300 pixels, 1440 twips on the page.
    ASSERT_EQ(staged.size(), QSize(300, 300));
    // 300 pixels at 300 dpi are one inch, or 1440 twips. Counted as screen pixels they would be
    // 4500.
    EXPECT_EQ(session->pictureHandover.picLabel.sizeTwips, QSize(1440, 1440));
    // The staged picture itself is turned, not just the preview: a quarter turn takes a point 105
    // pixels right of the centre to 105 above it, at (150, 45).
    EXPECT_EQ(staged.pixel(150, 150 - 105), qRgb(0, 0, 0)); // the marker turned to the top
}

TEST_F(SealWindowView, OpensCentredFirstAndThenWhereItWasClosed)
{
    answerRuns({[](SealWindow& w) {
        w.move(40, 50);
        w.reject();
    }});
    run();
    ASSERT_EQ(positions.size(), 1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    SealFixture::openState();
    // A second window built only to be measured. It is never shown, so the size must already be
    // final after construction.
    const QSize size = SealWindow(*state, 15, 15).size();
    EXPECT_EQ(positions[0], area.center() - QPoint(size.width() / 2, size.height() / 2));

    answerRuns({[](SealWindow& w) { w.reject(); }});
    run();
    ASSERT_EQ(positions.size(), 2);
    EXPECT_EQ(positions[1], QPoint(40, 50));
}

TEST_F(SealWindowView, HelpOpensTopic44BelongingToTheWindow)
{
    // Kept for comparing addresses only; it is not dereferenced once the run is over.
    SealWindow* opened = nullptr;
    answerRuns({[&](SealWindow& w) {
        opened = &w;
        QTest::mouseClick(w.helpButton(), Qt::LeftButton);
        // Help leaves the window open, so the step has to end the run itself.
        w.reject();
    }});
    run();
    EXPECT_EQ(helpContexts, QList<int>{44});
    ASSERT_EQ(helpOpeners.size(), 1);
    EXPECT_EQ(helpOpeners[0], opened);
}

namespace {

// Runs the window's real modal loop; each run does its step from inside that loop.
class ExecPrompts : public tw::platform::ScriptedPrompts {
public:
    QList<std::function<void(SealWindow&)>> steps;
    int runs = 0;

    int runModal(QDialog& dialog) override
    {
        auto* window = qobject_cast<SealWindow*>(&dialog);
        if (window && !steps.isEmpty()) {
            ++runs;
            // Queued before exec() blocks, the zero timer fires once the dialog's loop is turning.
            // With the window as context it is dropped if the window goes first. Each step must
            // end its run, or exec() keeps waiting.
            QTimer::singleShot(0, window, [this, window] { steps.takeFirst()(*window); });
        }
        return dialog.exec();
    }
};

} // namespace

TEST_F(SealWindowView, InTheRealModalLoopTheScanHidesTheWindowAndItComesBackModal)
{
    ExecPrompts execPrompts;
    // The session takes its prompts when constructed, so the real loop needs a session of its own;
    // folders and tool mode are set to match the fixture's.
    tw::document::Session execSession(*settings, execPrompts);
    execSession.tempFolder = session->tempFolder;
    execSession.programFolder = session->programFolder;
    execSession.toolMode = Mode::PlaceSeal;
    // Starts as true so that the check below also fails if the scan never runs.
    bool visibleDuringScan = true;
    SealWindow* shown = nullptr;
    execPrompts.steps = {
        [&](SealWindow& w) {
            shown = &w;
            QTest::mouseClick(w.scanButton(), Qt::LeftButton);
        },
        [&](SealWindow& w) {
            // The step does not call show(): the window must be visible and modal again through
            // the second exec() alone.
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.isModal());
            QTest::mouseClick(w.chooseButton(), Qt::LeftButton);
        },
    };
    auto scanning = services([&](tw::document::Session& s) {
        visibleDuringScan = shown && shown->isVisible();
        return tw::image::saveBmp(s.tempFolder + "scan.bmp", scannedSeal(), 300);
    });

    RunSealWindow(execSession, scanning, placement, nullptr);

    EXPECT_EQ(execPrompts.runs, 2);
    EXPECT_FALSE(visibleDuringScan);
    ASSERT_EQ(execPrompts.messages().size(), 1); // the notice after the scan
    EXPECT_EQ(execPrompts.messages()[0].title, u("印鑑のスキャン"));
    EXPECT_EQ(execSession.toolMode, Mode::PlaceSeal);
    EXPECT_EQ(execSession.pictureHandover.picLabel.picture.size(), QSize(300, 300));
}
