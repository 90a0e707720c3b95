// The figure palette's seal button on the real main window: the seal window opens, a chosen seal is stamped by the next press; no press counts while a seal is scanned.
#include "CanvasFixture.h"

#include "app/CanvasWindowHost.h"
#include "app/Cursors.h"
#include "app/FormImageCommands.h"
#include "inserts/SealList.h"
#include "inserts/SealWindow.h"
#include "palettes/FigurePalette.h"
#include "platform/image/ImageSave.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

using namespace tw;
namespace Mode = tw::document::Mode;

namespace {

// Drives the palette's seal button through the real main window, with one red-on-white seal
// registered beforehand. Pressing the button switches the session to seal placing at once, but the
// seal window opens only when events are next processed, so the tests pump events after the press.
// A modal handler, installed before that press, plays the user inside the window. The session's
// tool mode carries the outcome to the next page click, and the figure rows show whether anything
// was stamped.
const QRgb kForm = qRgb(180, 180, 180);
const QRgb kRed = qRgb(200, 30, 30);

class Seals : public CanvasFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since the steps below use the session, settings and
        // folders it provides.
        CanvasFixture::SetUp();
        session->tempFolder = env.tmp() + "/";
        QImage form(124, 175, QImage::Format_RGB32);
        form.fill(kForm);
        const QString formPath = env.path() + "/form.png";
        ASSERT_TRUE(form.save(formPath));
        ASSERT_TRUE(app::OpenFormImageFile(*session, formPath));
        // A seal 40 × 30 pixels: white with a red square in its middle.
        QImage seal(40, 30, QImage::Format_RGB32);
        seal.fill(Qt::white);
        for (int y = 5; y < 25; ++y)
            for (int x = 10; x < 30; ++x)
                seal.setPixel(x, y, kRed);
        sealPath = env.path() + "/seal.png";
        ASSERT_TRUE(image::savePng(sealPath, seal));
        // The seal must be registered before a seal window opens, because the handler picks list
        // item 0.
        ASSERT_TRUE(inserts::RegisterSeal(*settings, sealPath));
    }

    QRgb pixelAt(QPointF twips) const
    {
        const QPointF p = pixels(twips);
        return session->scene.drawing().pixel(int(p.x()), int(p.y()));
    }

    // Fetched from the host on each call rather than kept, so a test sees the palette as it is
    // after a stamp.
    palettes::FigurePalette* palette() const { return window->canvasHost()->figurePalette(); }

    QString sealPath;
    QList<qint16> modesWhileOpen;
};

} // namespace

TEST_F(Seals, TheSealButtonOpensTheWindowAndTheChosenSealIsStampedAtFullSizeWithThePaletteBack)
{
    prompts.modalHandler = [this](QDialog& d) {
        auto* w = qobject_cast<inserts::SealWindow*>(&d);
        // Any other dialog is turned away without recording a mode.
        if (!w)
            return int(QDialog::Rejected);
        modesWhileOpen << session->toolMode;
        QListWidget* list = w->list();
        // Item views take mouse events on their viewport, and visualItemRect() is in viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(w->chooseButton(), Qt::LeftButton);
        return d.result();
    };
    window->canvasHost()->showFigurePalette();
    ASSERT_TRUE(palette()->shapeButton(13)->isEnabled());

    QTest::mousePress(palette()->shapeButton(13), Qt::LeftButton);
    QCoreApplication::processEvents(); // the window opens once the press was handled

    // One entry shows that the window opened exactly once, and that the mode was already set by
    // then.
    EXPECT_EQ(modesWhileOpen, QList<qint16>{Mode::PlaceSeal});
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_EQ(canvas->cursor().pixmap().toImage(), app::toolCursor(126).pixmap().toImage());
    EXPECT_FALSE(palette()->widthList()->isEnabled()); // the seal button greys the lists

    click({3000, 3000});

    ASSERT_EQ(session->overlay.figures().count(), 1);
    const overlay::FigureRow& row = session->overlay.figures().row(0);
    EXPECT_EQ(row[0], 101);
    EXPECT_EQ(row[1], 3000);
    EXPECT_EQ(row[2], 3000);
    EXPECT_EQ(row[3], 3000 + 40 * 15); // scale 1.0
    EXPECT_EQ(row[4], 3000 + 30 * 15);
    EXPECT_EQ(row[7], 16777215);
    EXPECT_EQ(session->overlay.pictures().picture(0).size(), QSize(40, 30));
    // Seal pixel (20, 15) lies in the red square, which spans x 10 to 29 and y 5 to 24.
    EXPECT_EQ(pixelAt({3000 + 15 * 20, 3000 + 15 * 15}), kRed);
    EXPECT_EQ(pixelAt({3000 + 15 * 2, 3000 + 15 * 2}), kForm); // white is transparent
    ASSERT_NE(palette(), nullptr);
    EXPECT_TRUE(palette()->isVisible());
}

TEST_F(Seals, CancellingTheSealWindowStampsNothing)
{
    prompts.modalHandler = [](QDialog& d) {
        if (auto* w = qobject_cast<inserts::SealWindow*>(&d))
            QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    window->canvasHost()->showFigurePalette();
    QTest::mousePress(palette()->shapeButton(13), Qt::LeftButton);
    // The mode changes on the press itself. The window, and the cancel that restores the text
    // tool, come only with processEvents().
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    QCoreApplication::processEvents();
    EXPECT_EQ(session->toolMode, Mode::Text);
    click({3000, 3000});
    EXPECT_EQ(session->overlay.figures().count(), 0);
}

TEST_F(Seals, PressesOnThePageWhileASealIsScannedStartNothing)
{
    // The mode is set directly, so no scan runs. The whole press, drag and release must leave it
    // unchanged.
    session->toolMode = Mode::SealScan;
    press({2000, 2000});
    moveTo({4000, 4000});
    release({4000, 4000});
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_EQ(session->toolMode, Mode::SealScan);
}
