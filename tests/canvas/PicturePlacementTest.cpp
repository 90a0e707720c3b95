// Inserting pictures from files and the clipboard and placing them (and staged seals and drawings) on the real main window.
#include "CanvasFixture.h"
#include "ImageBytes.h"
#include "common/NotAFile.h"

#include "app/CanvasWindowHost.h"
#include "app/Cursors.h"
#include "app/FormImageCommands.h"
#include "app/OverlayCommands.h"
#include "canvas/CanvasController.h"
#include "document/UndoRecords.h"
#include "inserts/PictureInsertion.h"
#include "inserts/ScaleDialog.h"
#include "overlay/file/OverlayFile.h"
#include "platform/dialogs/FilterMatching.h"
#include "platform/image/ImageSave.h"
#include "platform/image/RegularFile.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSlider>

using namespace tw;
using namespace tw::image::test;
namespace Mode = tw::document::Mode;

namespace {

const QRgb kForm = qRgb(180, 180, 180);  // the form image under everything
const QRgb kRed = qRgb(200, 30, 30);
const QRgb kBlue = qRgb(20, 40, 220);
// Pure green reads as 0x00FF00 in either byte order, so it can be compared directly with the key
// colour stored in a row.
const QRgb kKey = qRgb(0, 255, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// 20 × 10 pixels: the left half `left`, the right half red.
QImage halves(QRgb left, QImage::Format format = QImage::Format_RGB32)
{
    // QImage leaves new pixels unset; the loops write every one of them.
    QImage image(20, 10, format);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, x < 10 ? left : kRed);
    return image;
}

// The left half has alpha 0, which needs ARGB32: in RGB32 the alpha would be ignored and the half
// would be opaque black.
QImage halvesWithClearLeft()
{
    QImage image = halves(0, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

// Brings pictures in through the real menu actions, with files and scale answers queued
// beforehand, or stages them as a seal or drawing window would. A press on the page then places
// what is pending, and the tests compare the overlay row, the stored picture and the drawn pixels.
class Pictures : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // The trailing slash is needed because file names such as scan.bmp are appended directly.
        session->tempFolder = env.tmp() + "/";
        QImage form(124, 175, QImage::Format_RGB32);
        form.fill(kForm);
        const QString path = env.path() + "/form.png";
        ASSERT_TRUE(form.save(path));
        ASSERT_TRUE(app::OpenFormImageFile(*session, path));
    }
    // The clipboard belongs to the application and not to the fixture, so a picture left on it
    // would reach the next test.
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    QString write(const QString& name, const QByteArray& bytes) { return writeFile(env.path(), name, bytes); }

    // Answers the scale dialogs in turn: a percentage for OK, 0 for キャンセル. Records the
    // ToolMode each dialog saw while it was open.
    void answerScales(QList<int> percents)
    {
        // The handler owns a copy of the list and shortens it with each scale dialog, hence
        // `mutable`. A new call to answerScales starts again with a fresh list.
        prompts.modalHandler = [this, percents](QDialog& d) mutable {
            auto* dialog = qobject_cast<inserts::ScaleDialog*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            // Both lists grow for the whole test and are not cleared by answerScales.
            modesWhileOpen << session->toolMode;
            scaleTitles << dialog->windowTitle();
            // Once the list is used up, further scale dialogs are cancelled, so an unexpected
            // repeat ends instead of looping.
            const int percent = percents.isEmpty() ? 0 : percents.takeFirst();
            if (percent == 0) {
                dialog->reject();
                return int(QDialog::Rejected);
            }
            // The slider is set before accept so that the dialog closes with this percentage as
            // its value.
            dialog->slider()->setValue(percent);
            dialog->accept();
            return int(QDialog::Accepted);
        };
    }
    void insertFile(const QString& path, int percent = 100)
    {
        // File and scale answer must be in place before the trigger, because both dialogs run
        // inside it. On return the picture is pending and not yet on the page.
        prompts.queueFile(path);
        answerScales({percent});
        window->action("mnuPictureFile")->trigger();
    }
    void insertClipboard(int percent = 100)
    {
        answerScales({percent});
        window->action("mnuPictureClipboard")->trigger();
    }
    // A seal or hand drawing handed over by its window, white on the left and red on the right,
    // so that either comes onto the page 20 × 10 pixels large: the pad draws four times enlarged.
    void stage(qint16 mode)
    {
        // A drawing of 80 × 40 pixels is placed at 0.25 and a seal of 20 × 10 at full size, so
        // both cover 20 × 10 page pixels and can share the same probes.
        const int enlarged = mode == Mode::PlaceDrawing ? 4 : 1;
        QImage picture(20 * enlarged, 10 * enlarged, QImage::Format_RGB32);
        picture.fill(kWhite);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = picture.width() / 2; x < picture.width(); ++x)
                picture.setPixel(x, y, kRed);
        // The box is given at 15 twips a pixel: 1200 × 600 for a drawing, 300 × 150 for a seal.
        inserts::stagePicLabel(*session, picture, picture.size() * 15);
        // The mode is set by hand because no seal or drawing window runs here to do it.
        session->toolMode = mode;
    }

    // Takes twips and cuts down to the page pixel that holds them: 1545 lies in pixel 103.
    QRgb pixelAt(QPointF twips) const
    {
        const QPointF p = pixels(twips);
        return session->scene.drawing().pixel(int(p.x()), int(p.y()));
    }
    // Gives "<absent>" when the setting was not written, which differs from an empty path.
    QString storedClipPath() const { return stored(QStringLiteral("ClipPath")); }

    QList<qint16> modesWhileOpen;
    QStringList scaleTitles;
};

// The pixel (px, py) of a picture placed with its top-left corner at (1500, 1500) twips, i.e.
// at page pixel (100, 100).
QPointF at(int px, int py) { return {1500.0 + 15 * px, 1500.0 + 15 * py}; }

} // namespace

// ---- the file command --------------------------------------------------------------------------

TEST_F(Pictures, FileCommandAsksWithItsTitleAndFiltersThenLeavesThePicturePending)
{
    const QString path = write("photo.png", qtEncode(halvesWithClearLeft(), "PNG"));
    insertFile(path);

    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const platform::FileDialogRequest& request = prompts.fileDialogs().first();
    EXPECT_EQ(request.title, QStringLiteral("画像ファイルを開く"));
    ASSERT_EQ(request.filters.size(), 5);
    EXPECT_EQ(request.filters[0].description, QStringLiteral("画像ファイル(*.PNG;*JPG;*.BMP;*.GIF)"));
    // Every usual spelling of each kind, in any case.
    const QStringList names{"a.png", "b.PNG", "scan.JPG", "photo.jpeg", "d.jpe", "e.jfif", "f.bmp", "g.GIF", "h.pdf"};
    // The patterns are tried on names, since the description lists fewer spellings than the filter
    // accepts. h.pdf is there to show that other kinds stay out.
    EXPECT_EQ(tw::test::namesFound(request.filters[0], names),
              (QStringList{"a.png", "b.PNG", "scan.JPG", "photo.jpeg", "d.jpe", "e.jfif", "f.bmp", "g.GIF"}));
    EXPECT_EQ(request.filters[2].description, QStringLiteral("画像ファイル(*.JPG)"));
    EXPECT_EQ(tw::test::namesFound(request.filters[2], names), (QStringList{"scan.JPG", "photo.jpeg", "d.jpe", "e.jfif"}));
    EXPECT_EQ(request.filters[4].description, QStringLiteral("画像ファイル(*.GIF)"));
    EXPECT_EQ(tw::test::namesFound(request.filters[4], names), QStringList{"g.GIF"});
    EXPECT_EQ(scaleTitles, QStringList{QStringLiteral("貼り付け画像の拡大率")});
    EXPECT_EQ(modesWhileOpen, QList<qint16>{Mode::PlacePicture}); // 12 while the dialog is open
    // The mode is still PlacePicture while the scale is asked. It turns to PlacePngAlpha
    // afterwards because this PNG has an alpha channel.
    EXPECT_EQ(session->toolMode, Mode::PlacePngAlpha);
    EXPECT_EQ(session->pictureHandover.picturePath, path);
    EXPECT_EQ(session->pictureHandover.pictureWidthPx, 20);
    EXPECT_EQ(session->pictureHandover.pictureHeightPx, 10);
    // The file's folder is remembered for a picture that was taken; the test that cancels below
    // shows that nothing is stored otherwise.
    EXPECT_EQ(storedClipPath(), env.path());
    EXPECT_EQ(canvas->cursor().pixmap().toImage(), app::toolCursor(121).pixmap().toImage());
    EXPECT_TRUE(session->overlay.figures().count() == 0);
}

TEST_F(Pictures, A200By100PictureAt150PercentSpansItsScaledBox)
{
    // Flat blue, so a probe near the far corner shows whether the picture was really stretched and
    // not just given a larger box.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(kBlue);
    insertFile(write("p.bmp", qtEncode(picture, "BMP")), 150);
    ASSERT_EQ(session->toolMode, Mode::PlacePicture);
    // The page's own dispatch takes twips: (1000, 2000) lies between two screen pixels.
    window->canvasController()->press({1000, 2000}, {}, Qt::LeftButton, Qt::NoModifier);
    window->canvasController()->release({1000, 2000}, {}, Qt::LeftButton, Qt::NoModifier);

    ASSERT_EQ(session->overlay.figures().count(), 1);
    // 200 pixels × 15 × 1.5 = 4500 twips, and 1000 + 4500 = 5500. Likewise 100 × 15 × 1.5 = 2250
    // puts the bottom at 4250. Kind 12 is the plain picture row.
    EXPECT_EQ(row(0), (overlay::FigureRow{12, 1000, 2000, 5500, 4250, 0, 0, 0, 0, 0}));
    EXPECT_EQ(session->overlay.pictures().count(), 1);
    EXPECT_EQ(session->overlay.pictures().picture(0).size(), QSize(200, 100));
    // Stretched to 300 × 150 pixels on the page.
    EXPECT_EQ(pixelAt({1000 + 15 * 295, 2000 + 15 * 145}), kBlue);
    // The stretched picture is 300 pixels wide, so offset 295 is still inside and 305 is just past
    // its right edge.
    EXPECT_EQ(pixelAt({1000 + 15 * 305, 2000 + 15 * 145}), kForm);
    EXPECT_EQ(session->toolMode, Mode::MoveFigures);
    EXPECT_EQ(session->history.lastAction(), document::Action::NewPicture);
    // The undo record names the row and its kind, so a change to how rows are numbered or typed
    // also affects undo.
    EXPECT_EQ(session->history.stepToUndo().records.savedRow.row, 0);
    EXPECT_EQ(session->history.stepToUndo().records.savedRow.kind, 12);
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_TRUE(window->action("mnuSaveOverlay")->isEnabled());
}

TEST_F(Pictures, AnOversizedPictureNearThePageEdgeIsClampedAt32767)
{
    // 1200 pixels × 15 × 2 = 36000 twips, and from 16000 the bottom would be 52000. It is held at
    // 32767, the largest signed 16-bit value, while the right edge at 1800 is untouched.
    QImage picture(10, 1200, QImage::Format_RGB32);
    picture.fill(kBlue);
    insertFile(write("tall.bmp", qtEncode(picture, "BMP")), 200);
    click({1500, 16000});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[4], 32767);
    EXPECT_EQ(row(0)[3], 1500 + 300);
}

TEST_F(Pictures, CancelInTheScaleDialogOpensTheFileDialogAgain)
{
    const QString first = write("first.bmp", qtEncode(halves(kBlue), "BMP"));
    const QString second = write("second.png", qtEncode(halvesWithClearLeft(), "PNG"));
    prompts.queueFile(first);
    prompts.queueFile(second);
    // The first scale dialog is cancelled and the second accepted, so the command has to take one
    // queued file after the other.
    answerScales({0, 100});
    window->action("mnuPictureFile")->trigger();

    EXPECT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(modesWhileOpen, (QList<qint16>{Mode::PlacePicture, Mode::PlacePicture}));
    EXPECT_EQ(session->toolMode, Mode::PlacePngAlpha);
    EXPECT_EQ(session->pictureHandover.picturePath, second);
    // The request to choose again must be cleared once a picture is taken, or it would still be
    // set for the next insertion.
    EXPECT_EQ(session->pictureHandover.rechoosePicture, 0);
}

TEST_F(Pictures, CancellingTheFileDialogEndsInTheTextToolAndKeepsClipPath)
{
    // One file is queued for two file dialogs; the second finds nothing and counts as cancelled.
    prompts.queueFile(write("first.bmp", qtEncode(halves(kBlue), "BMP")));
    answerScales({0}); // Cancel, then the file dialog is cancelled too
    window->action("mnuPictureFile")->trigger();

    EXPECT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(session->toolMode, Mode::Text);
    // The first file was chosen but its scale was cancelled, and that is not enough to store its
    // folder.
    EXPECT_EQ(storedClipPath(), QStringLiteral("<absent>"));
    EXPECT_TRUE(session->pictureHandover.picture.isNull());
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Pictures, AFileThatDoesNotLoadIsToldAndTheDialogComesAgain)
{
    // The PNG signature and header chunk take 33 bytes, so the first 60 still look like a PNG, but
    // the pixel data is cut short.
    const QString corrupt = write("broken.png", qtEncode(halves(kBlue), "PNG").left(60));
    const QString good = write("good.bmp", qtEncode(halves(kBlue), "BMP"));
    prompts.queueFile(corrupt);
    prompts.queueFile(good);
    // One answer is enough, because the broken file does not get as far as the scale dialog.
    answerScales({100});
    window->action("mnuPictureFile")->trigger();

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("このファイルはロードできません。"));
    EXPECT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(modesWhileOpen.size(), 1); // no scale dialog for the broken file
    EXPECT_EQ(session->toolMode, Mode::PlacePicture);
    EXPECT_EQ(session->pictureHandover.picturePath, good);
}

TEST_F(Pictures, APipeOrADeviceChosenIsToldAsSuchAndNothingIsInserted)
{
    QTemporaryDir dir;
    // Both names end like pictures, so the refusal must come from the kind of file and not from
    // its extension. Opening a pipe for reading waits until somebody writes to it, so the command
    // has to look before it opens.
    for (const QString& path : {tw::test::makeFifo(dir, QStringLiteral("pipe.png")),
                                tw::test::makeLinkToZeros(dir, QStringLiteral("zero.gif"))}) {
        // Messages add up over the loop, so each round counts from its own start.
        const qsizetype before = prompts.messages().size();
        prompts.queueFile(path);
        window->action("mnuPictureFile")->trigger();
        ASSERT_EQ(prompts.messages().size(), before + 1);
        EXPECT_EQ(prompts.messages().last().text, tw::image::notRegularFileMessage(path));
        EXPECT_TRUE(modesWhileOpen.isEmpty()); // no scale dialog
        EXPECT_EQ(session->toolMode, Mode::Text);
        EXPECT_TRUE(session->pictureHandover.picture.isNull());
    }
}

TEST_F(Pictures, ThePressPlacesThePictureTheCommandTookEvenIfTheFileChanged)
{
    const QString path = write("changing.bmp", qtEncode(halves(kBlue), "BMP"));
    insertFile(path);
    // The path now holds a different picture. Blue on the page proves that the press uses the
    // image in memory and does not read the file again.
    ASSERT_TRUE(QFile::remove(path));
    write("changing.bmp", qtEncode(halves(kWhite), "BMP"));
    click({1500, 1500});
    EXPECT_EQ(pixelAt(at(3, 5)), kBlue);
}

TEST_F(Pictures, AReleaseLeftOverFromTheFileDialogDoesNotEndThePlacement)
{
    insertFile(write("photo.png", qtEncode(halvesWithClearLeft(), "PNG")));
    // A release without a press of its own must leave the placement pending; the click that
    // follows brings both.
    release({1500, 1500}); // the end of a double-click in the file dialog
    EXPECT_EQ(session->toolMode, Mode::PlacePngAlpha);
    click({1500, 1500});
    EXPECT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(session->toolMode, Mode::MoveFigures);
}

TEST_F(Pictures, AfterPlacingThePictureCanBeDraggedAtOnce)
{
    insertFile(write("p.bmp", qtEncode(halves(kBlue), "BMP")));
    click({1500, 1500});
    ASSERT_EQ(session->toolMode, Mode::MoveFigures);
    // No click to select comes first: the new picture answers to the drag at once. 1500 twips to
    // the right move the left edge from 1500 to 3000 and the right edge from 1800 to 3300.
    drag(at(5, 5), at(5, 5) + QPointF(1500, 0));
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[1], 3000);
    EXPECT_EQ(row(0)[3], 3300);
}

// ---- the clipboard command ----------------------------------------------------------------------

TEST_F(Pictures, AnEmptyClipboardIsToldAndEndsInTheTextTool)
{
    QGuiApplication::clipboard()->clear();
    insertClipboard();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("クリップボードに画像がありません。"));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("クリップボード情報"));
    EXPECT_EQ(prompts.messages().first().icon, platform::PromptIcon::Warning);
    // The scale handler was installed by insertClipboard, so an empty list really means that no
    // scale dialog was shown.
    EXPECT_TRUE(modesWhileOpen.isEmpty());
    EXPECT_EQ(session->toolMode, Mode::Text);
}

TEST_F(Pictures, AClipboardPictureDeclaringAHugeSizeIsRefusedBeforeDecoding)
{
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), makePng(30000, 30000, 8, 2, {}));
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    insertClipboard();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("大きすぎる")));
    // The size named in the message comes from what the PNG declares. Decoded at four bytes a
    // pixel it would need 3.6 GB.
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("30000 × 30000")));
    EXPECT_EQ(session->toolMode, Mode::Text);
}

TEST_F(Pictures, AClipboardPictureIsPlacedAsTheCommandTookIt)
{
    QGuiApplication::clipboard()->setImage(halves(kBlue));
    insertClipboard();
    EXPECT_EQ(modesWhileOpen, QList<qint16>{Mode::PlaceClipboard});
    ASSERT_EQ(session->toolMode, Mode::PlaceClipboard);
    EXPECT_EQ(canvas->cursor().pixmap().toImage(), app::toolCursor(114).pixmap().toImage());
    // Another picture copied meanwhile does not replace the pending one.
    QGuiApplication::clipboard()->setImage(halves(kWhite));
    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[0], 12); // a clipboard picture makes an ordinary picture row
    EXPECT_EQ(row(0)[3], 1500 + 300);
    EXPECT_EQ(pixelAt(at(3, 5)), kBlue);
    // The left half shows the first picture and not the white one copied later; the right half
    // shows that the placed picture is whole.
    EXPECT_EQ(pixelAt(at(15, 5)), kRed);
}

TEST_F(Pictures, CancelAfterAClipboardPictureEndsTheInsertion)
{
    QGuiApplication::clipboard()->setImage(halves(kBlue));
    // An answer of 0 cancels the scale. Unlike the file command, this one ends there, since there
    // is no other clipboard picture to offer, and so no file dialog may appear.
    insertClipboard(0);
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(session->pictureHandover.rechoosePicture, 0);
    EXPECT_TRUE(session->pictureHandover.picture.isNull());
    EXPECT_TRUE(prompts.fileDialogs().isEmpty());
    click({1500, 1500}); // the text tool now
    EXPECT_EQ(session->overlay.figures().count(), 0);
}

TEST_F(Pictures, PlacingAClipboardPictureDeletesALeftoverScanFile)
{
    const QString scan = session->tempFolder + "scan.bmp";
    QFile file(scan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two bytes are no readable bitmap. The test needs the file to exist, not to load.
    file.write("BM");
    file.close();

    QGuiApplication::clipboard()->setImage(halves(kBlue));
    insertClipboard();
    click({1500, 1500});
    // The placed picture did not come from the scanner, yet placing it still clears away the scan
    // file.
    EXPECT_FALSE(QFile::exists(scan));
}

// ---- every kind over the form image -------------------------------------------------------------

struct KindCase {
    // One way of inserting with the row and the two page colours it must give. The test reads the
    // colours before saving and again after opening.
    const char* name;
    qint16 mode;       // the mode the insertion leaves
    qint32 kind;       // the row it makes
    QRgb left;         // page pixel over the picture's left half
    QRgb right;        // and over its right half
};

// googletest finds this overload through the type's namespace and prints the case name in place of
// the raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Runs one test body over the cases. makePending picks the insertion by mode, and the body relies
// on the same picture layout in each case but the GIF, which has its own probes.
class EveryKind : public Pictures, public ::testing::WithParamInterface<KindCase> {
protected:
    void makePending()
    {
        switch (GetParam().mode) {
        case Mode::PlacePicture:
            insertFile(write("opaque.bmp", qtEncode(halves(kBlue), "BMP")));
            break;
        case Mode::PlacePngAlpha:
            insertFile(write("alpha.png", qtEncode(halvesWithClearLeft(), "PNG")));
            break;
        case Mode::PlacePngKeyed:
            // The key colour is written into the PNG, and that makes the command choose
            // PlacePngKeyed over the plain picture mode.
            insertFile(write("keyed.png", image::encodePng(halves(kKey), {QColor(kKey), {}, {}})));
            break;
        case Mode::PlaceGif: {
            // tinyGif's pixels: red, green (transparent), blue, white; shown at 200 %.
            insertFile(write("t.gif", tinyGif(0x01, 1)), 200);
            break;
        }
        case Mode::PlaceClipboard:
            // The clipboard picture has a clear left half, but its case expects white there: this
            // way in flattens the picture and keeps no transparency.
            QGuiApplication::clipboard()->setImage(halvesWithClearLeft());
            insertClipboard();
            break;
        default:
            stage(GetParam().mode);
        }
        // Confirms that the command recognised the kind before anything is placed. A failure
        // returns from this helper only.
        ASSERT_EQ(session->toolMode, GetParam().mode);
    }
};

TEST_P(EveryKind, ShowsThroughWhereTransparentAndKeepsItsPixelsThroughSaveAndOpen)
{
    const KindCase& c = GetParam();
    makePending();
    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[0], c.kind);
    EXPECT_EQ(session->history.lastAction(), document::Action::NewPicture);

    const bool gif = c.mode == Mode::PlaceGif;
    const QPointF left = gif ? at(2, 0) : at(3, 5);   // the GIF's transparent pixel lies top right
    const QPointF right = gif ? at(0, 0) : at(15, 5);
    // At 200 % a GIF pixel covers 2 × 2 page pixels, so its top right pixel spans columns 2 to 3
    // and rows 0 to 1. The probe takes the far corner of that block.
    const QPointF leftProbe = gif ? at(3, 1) : left;
    EXPECT_EQ(pixelAt(leftProbe), c.left);
    EXPECT_EQ(pixelAt(right), c.right);
    EXPECT_EQ(pixelAt(at(40, 5)), kForm); // beside the picture

    if (c.mode == Mode::PlacePngKeyed || c.mode == Mode::PlaceGif) {
        // The stored picture keeps its transparent part as the key colour.
        const QImage stored = session->overlay.pictures().picture(0);
        // Alpha is masked off because the colour alone marks the transparent part. Pixel (1, 0) is
        // the GIF's green one, and (2, 0) lies in the keyed PNG's left half.
        EXPECT_EQ(stored.pixel(gif ? 1 : 2, 0) & 0xFFFFFF, kKey & 0xFFFFFF);
        EXPECT_EQ(row(0)[7], 0x00FF00);
    }

    // Save, then open the file again over the same form image.
    const QString file = env.path() + "/kinds.twl";
    prompts.queueFile(file);
    ASSERT_TRUE(app::SaveOverlay(*session));
    // An independent copy of the page, taken before opening the file draws it again.
    const QImage before = session->scene.drawing().copy();
    prompts.queueFile(file);
    app::OpenOverlay(*session);
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[0], c.kind);
    EXPECT_EQ(pixelAt(leftProbe), c.left);
    EXPECT_EQ(pixelAt(right), c.right);
    // Columns 1 to 4 are turned into the pixel rectangle on the page, so the comparison covers the
    // whole picture and not just the two probes.
    const QRect area = session->scene.pixelRect(QRect(QPoint(row(0)[1], row(0)[2]), QPoint(row(0)[3], row(0)[4])));
    EXPECT_EQ(session->scene.drawing().copy(area), before.copy(area));
}

// The case name becomes part of the test name, so it must be unique and hold letters and digits
// only. Drawing and seal share kind 101 and differ in the mode that places them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryKind,
    ::testing::Values(KindCase{"OpaqueFile", Mode::PlacePicture, 12, kBlue, kRed},
                      KindCase{"PngWithAlpha", Mode::PlacePngAlpha, 51, kForm, kRed},
                      KindCase{"PngWithKeyColour", Mode::PlacePngKeyed, 54, kForm, kRed},
                      KindCase{"TransparentGif", Mode::PlaceGif, 55, kForm, qRgb(255, 0, 0)},
                      KindCase{"ClipboardWithAlphaOverWhite", Mode::PlaceClipboard, 12, kWhite, kRed},
                      KindCase{"HandDrawing", Mode::PlaceDrawing, 101, kForm, kRed},
                      KindCase{"Seal", Mode::PlaceSeal, 101, kForm, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pictures, AHandDrawingComesAtAQuarterAndASealAtFullSize)
{
    stage(Mode::PlaceDrawing);
    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // 80 × 15 × 0.25 and, for the seal below, 20 × 15 × 1.0 both come to 300 twips.
    EXPECT_EQ(row(0)[3] - row(0)[1], 300); // 80 pixels at 0.25
    EXPECT_EQ(row(0)[7], 16777215);
    // The scale goes into the box alone; the stored drawing keeps its 80 × 40 pixels.
    EXPECT_EQ(session->overlay.pictures().picture(0).size(), QSize(80, 40));
    // The palette may not have been created yet, so the pointer is tested first.
    EXPECT_FALSE(window->canvasHost()->figurePalette() && window->canvasHost()->figurePalette()->isVisible());

    stage(Mode::PlaceSeal);
    click({6000, 6000});
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(row(1)[3] - row(1)[1], 300); // 20 pixels at 1.0
    EXPECT_EQ(row(1)[6], 1);
    // The seal came from the figure palette, which shows again.
    ASSERT_NE(window->canvasHost()->figurePalette(), nullptr);
    EXPECT_TRUE(window->canvasHost()->figurePalette()->isVisible());
    EXPECT_EQ(pixelAt({6000 + 15 * 15, 6000 + 15 * 5}), kRed); // a red seal stays red
}

TEST_F(Pictures, AKind122RowAndACheckMarkSurviveSaveAndOpen)
{
    // A kind-122 row (as older files hold) whose picture is index 0, and a check mark whose
    // column 6 is 0 too; a deleted picture (index 1) no row refers to any more.
    auto& o = session->overlay;
    // Index 0 is the one to watch, because the check mark also has 0 in column 6 without meaning a
    // picture. Taking that column as an index for every kind would mix the two up.
    o.pictures().add(halves(kBlue));
    o.addFigure({122, 1500, 1500, 1800, 1650, 0, 0, 0, 0, 0});
    o.pictures().add(halves(kRed));
    o.addFigure({14, 6000, 6000, 6240, 6225, 4, 0, 255, 255, 255});
    // The rows went straight into the overlay without a tool, so the page has to be redrawn before
    // its pixels mean anything.
    session->redrawPage();
    ASSERT_EQ(pixelAt(at(3, 5)), kBlue);

    const QString file = env.path() + "/old.twl";
    prompts.queueFile(file);
    ASSERT_TRUE(app::SaveOverlay(*session));
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(file);
    // An unused picture is saved as an empty slot and not dropped, which keeps the indices in the
    // other rows valid.
    ASSERT_EQ(read.data.pictures.size(), 2);
    EXPECT_FALSE(read.data.pictures[0].isNull()); // saved for the kind-122 row
    EXPECT_TRUE(read.data.pictures[1].isNull());  // nothing refers to it

    prompts.queueFile(file);
    app::OpenOverlay(*session);
    // `o` refers to the session's overlay, so here it shows what was just opened.
    ASSERT_EQ(o.figures().count(), 2);
    EXPECT_EQ(row(0)[0], 122);
    EXPECT_EQ(pixelAt(at(3, 5)), kBlue);
    EXPECT_EQ(pixelAt(at(15, 5)), kRed);
}

TEST_F(Pictures, ACheckMarkAloneSavesNoPicture)
{
    // A picture placed and then deleted leaves index 0 behind; the check mark does not keep it.
    insertFile(write("p.bmp", qtEncode(halves(kBlue), "BMP")));
    click({1500, 1500});
    // Removing the row leaves its picture in the store. Saving decides what is still needed, by
    // looking at the rows.
    session->overlay.figures().remove(0);
    session->overlay.addFigure({14, 6000, 6000, 6240, 6225, 4, 0, 255, 255, 255});

    const QString file = env.path() + "/mark.twl";
    prompts.queueFile(file);
    ASSERT_TRUE(app::SaveOverlay(*session));
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(file);
    ASSERT_EQ(read.data.pictures.size(), 1);
    EXPECT_TRUE(read.data.pictures[0].isNull());
}

// ---- presses that place nothing ----------------------------------------------------------------

struct RightCase {
    // A mode and where a right press leaves it. The table below shows two groups: three modes end
    // in MoveFigures and four in Text.
    const char* name;
    qint16 mode;
    qint16 after; // ToolMode after the press and its release
};

void PrintTo(const RightCase& c, std::ostream* os) { *os << c.name; }

class RightPress : public Pictures, public ::testing::WithParamInterface<RightCase> {};

TEST_P(RightPress, PlacesNothing)
{
    // Both sources are filled, the pending picture here and the staged one through stage(), so
    // whichever the mode uses has something to place. Nothing on the page then means that the
    // right button was refused.
    session->pictureHandover.picture = halves(kBlue);
    session->pictureHandover.pictureWidthPx = 20;
    session->pictureHandover.pictureHeightPx = 10;
    stage(GetParam().mode);
    click({1500, 1500}, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_EQ(session->overlay.pictures().count(), 0);
    EXPECT_EQ(session->toolMode, GetParam().after);
    // 0 stands for an empty history: the press left nothing to undo.
    EXPECT_EQ(session->history.lastAction(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, RightPress,
                         ::testing::Values(RightCase{"File", Mode::PlacePicture, Mode::MoveFigures},
                                           RightCase{"PngAlpha", Mode::PlacePngAlpha, Mode::MoveFigures},
                                           RightCase{"Clipboard", Mode::PlaceClipboard, Mode::MoveFigures},
                                           RightCase{"PngKeyed", Mode::PlacePngKeyed, Mode::Text},
                                           RightCase{"Gif", Mode::PlaceGif, Mode::Text},
                                           RightCase{"Drawing", Mode::PlaceDrawing, Mode::Text},
                                           RightCase{"Seal", Mode::PlaceSeal, Mode::Text}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pictures, APictureThatCannotBeMadeLeavesNoRowAndNoUndoRecord)
{
    // A seal window that handed over nothing.
    inserts::stagePicLabel(*session, QImage(), QSize(600, 600));
    session->toolMode = Mode::PlaceSeal;
    // An older step is put into the history first, so the checks catch an added record as well as
    // an old one taken away by mistake.
    session->history.record({document::Action::NewFigure, QStringLiteral("四角形の描画"), {}, {}});
    click({1500, 1500});
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_EQ(session->overlay.pictures().count(), 0);
    EXPECT_EQ(session->history.count(), 1);
    EXPECT_EQ(session->history.lastAction(), document::Action::NewFigure);
    EXPECT_EQ(session->toolMode, Mode::Text);

    // The next picture takes index 0.
    insertFile(write("p.bmp", qtEncode(halves(kBlue), "BMP")));
    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // The failed seal must not use up a picture index, or this row would hold 1.
    EXPECT_EQ(row(0)[6], 0);
}

TEST_F(Pictures, The32768thPictureIsRefusedWithAMessage)
{
    // Null images fill the store cheaply up to 32767, the largest signed 16-bit value.
    for (int i = 0; i < 32767; ++i)
        session->overlay.pictures().add(QImage());
    insertFile(write("p.bmp", qtEncode(halves(kBlue), "BMP")));
    click({1500, 1500});
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("32767")));
    EXPECT_EQ(session->overlay.figures().count(), 0);
    // The count is unchanged, so the refused picture did not stay behind in the store.
    EXPECT_EQ(session->overlay.pictures().count(), 32767);
    EXPECT_EQ(session->toolMode, Mode::Text);
}

TEST_F(Pictures, The32768thRowIsRefusedWithAMessage)
{
    // Small rows of another kind fill the table, so here the rows run out while the picture store
    // is still empty.
    for (int i = 0; i < 32767; ++i)
        session->overlay.figures().append({4, 0, 0, 1, 1, 1, 0, 0, 0, 0});
    insertFile(write("p.bmp", qtEncode(halves(kBlue), "BMP")));
    click({1500, 1500});
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(session->overlay.figures().count(), 32767);
    // The picture must not stay in the store when its row is refused, because no row would refer
    // to it.
    EXPECT_EQ(session->overlay.pictures().count(), 0);
}

// ---- the menu and the scanner's part -------------------------------------------------------------

TEST_F(Pictures, TheToolButtonPopsUpTheMenuWithItsThreeSources)
{
    window->button("Picture")->trigger();
    EXPECT_TRUE(window->pictureMenu()->isVisible());
    // Hidden again so that no popup stays open while the actions are checked.
    window->pictureMenu()->hide();
    EXPECT_TRUE(window->action("mnuPictureFile")->isEnabled());
    EXPECT_TRUE(window->action("mnuPictureClipboard")->isEnabled());
    EXPECT_TRUE(window->action("mnuPictureScanner")->isEnabled());
}

TEST_F(Pictures, WhileAScanRunsThePageTakesNoPresses)
{
    // Stands in for the scanner. It runs inside the insertion, so its click arrives in the middle
    // of a scan, when ScanPicture must ignore it. Returning true says that scan.bmp is ready in
    // the temporary folder.
    inserts::ScanIntoTempFile scan = [this](document::Session& s) {
        EXPECT_EQ(s.toolMode, Mode::ScanPicture);
        click({1500, 1500});
        EXPECT_EQ(s.overlay.figures().count(), 0);
        EXPECT_EQ(s.toolMode, Mode::ScanPicture);
        QImage scanned(600, 300, QImage::Format_RGB32); // no resolution: counts as 300 dpi
        scanned.fill(kBlue);
        return image::saveBmp(s.tempFolder + "scan.bmp", scanned);
    };
    answerScales({100});
    inserts::InsertPictureFromScanner(*session, *window->canvasHost(), scan);
    EXPECT_EQ(session->toolMode, Mode::PlacePicture);
    // 600 pixels at 300 dpi are two inches, and at 96 pixels an inch that makes 192. The 300 rows
    // make 96.
    EXPECT_EQ(session->pictureHandover.pictureWidthPx, 192);
    EXPECT_EQ(session->pictureHandover.pictureHeightPx, 96);
    EXPECT_EQ(session->pictureHandover.picturePath, session->tempFolder + "scan.bmp");

    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(pixelAt(at(100, 50)), kBlue);
    // The scan file is kept while the picture is pending and deleted by the placement.
    EXPECT_FALSE(QFile::exists(session->tempFolder + "scan.bmp"));
}

TEST_F(Pictures, AFailedOrEmptyScanEndsInTheTextTool)
{
    answerScales({100});
    // A scan that returns false is answered with a beep and no scale dialog.
    inserts::InsertPictureFromScanner(*session, *window->canvasHost(), [](document::Session&) { return false; });
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_TRUE(modesWhileOpen.isEmpty());

    // A scan too small for one pixel on the page.
    inserts::InsertPictureFromScanner(*session, *window->canvasHost(), [](document::Session& s) {
        // One pixel at 300 dpi is 96 / 300 = 0.32 of a screen pixel, which rounds to nothing, so
        // there is no picture to scale or place.
        QImage tiny(1, 1, QImage::Format_RGB32);
        tiny.fill(kBlue);
        return image::saveBmp(s.tempFolder + "scan.bmp", tiny, 300);
    });
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_TRUE(modesWhileOpen.isEmpty());
}

// ---- the pixels a placed picture keeps ------------------------------------------------------------

namespace {

// Black and white stripes one pixel wide, running down.
QImage stripes(int w, int h)
{
    // Neighbouring columns are opposites, so smoothing or resampling would show up as grey or as a
    // shifted pattern.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// Writes the resolution into the PNG, which decides the placed size. Without a key the picture
// counts as a plain one.
QByteArray pngAt(const QImage& image, int dpi, std::optional<QColor> key = std::nullopt)
{
    return image::encodePng(image, {key, {}, image::Dpi(dpi)});
}

} // namespace

TEST_F(Pictures, A300DpiPictureKeepsItsPixelsInTheBoxOfItsScreenSize)
{
    // 591 × 295 pixels at 300 dpi: 50 × 25 mm, shown 189 × 94 screen pixels as before.
    insertFile(write("stripes.png", pngAt(stripes(591, 295), 300)));
    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // 591 × 96 / 300 = 189.12 and 295 × 96 / 300 = 94.4, cut to 189 × 94 screen pixels of 15
    // twips.
    EXPECT_EQ(row(0), (overlay::FigureRow{12, 1500, 1500, 1500 + 189 * 15, 1500 + 94 * 15, 0, 0, 0, 0, 0}));
    const QImage stored = session->overlay.pictures().picture(0);
    ASSERT_EQ(stored.size(), QSize(591, 295));
    // An even and an odd column side by side are still pure black and pure white, so the stored
    // pixels are the file's own.
    EXPECT_EQ(stored.pixel(10, 100), qRgb(0, 0, 0));
    EXPECT_EQ(stored.pixel(11, 100), qRgb(255, 255, 255));
}

TEST_F(Pictures, APictureFinerThan600DpiIsReducedTo600DpiOfItsPlacedBox)
{
    // 2400 × 1200 pixels at 1200 dpi: two inches wide, 2880 × 1440 twips at 100 %, which 600 dpi
    // fills with 1200 × 600 pixels; at 50 % with 600 × 300.
    const QString path = write("fine.png", pngAt(stripes(2400, 1200), 1200));
    insertFile(path);
    click({1500, 1500});
    // The same file at half the scale is stored with half the pixels each way: the limit follows
    // the placed box and not the file's resolution.
    insertFile(path, 50);
    click({6000, 6000});
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(row(0)[3] - row(0)[1], 2880);
    EXPECT_EQ(session->overlay.pictures().picture(0).size(), QSize(1200, 600));
    EXPECT_EQ(row(1)[3] - row(1)[1], 1440);
    EXPECT_EQ(session->overlay.pictures().picture(1).size(), QSize(600, 300));
}

TEST_F(Pictures, AKeyedPictureReducedTo600DpiKeepsItsKeyColourExactly)
{
    // Left half the key colour, right half red, at 1200 dpi: reduced by taking pixels, never by
    // blending the key into its neighbours.
    QImage picture(2400, 1200, QImage::Format_RGB32);
    // The right half alternates red and blue, so blending there would be noticed too, and not only
    // at the border with the key colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 1200 ? kKey : (x % 2 ? kRed : kBlue));
    insertFile(write("keyed.png", pngAt(picture, 1200, QColor(kKey))));
    ASSERT_EQ(session->toolMode, Mode::PlacePngKeyed);
    click({1500, 1500});
    const QImage stored = session->overlay.pictures().picture(0);
    ASSERT_EQ(stored.size(), QSize(1200, 600));
    // Every seventh row is enough to save time, but each of its columns is read, so the border
    // between the halves is covered.
    for (int y = 0; y < stored.height(); y += 7)
        for (int x = 0; x < stored.width(); ++x) {
            // Alpha is set to full so that the comparison is about colour alone.
            const QRgb p = stored.pixel(x, y) | 0xFF000000u;
            ASSERT_TRUE(p == kKey || p == kRed || p == kBlue) << x << "," << y;
        }
    // The border at column 1200 of 2400 falls at 600 of 1200: 599 is the last key column and 600
    // the first of the picture.
    EXPECT_EQ(stored.pixel(599, 300), kKey);
    EXPECT_NE(stored.pixel(600, 300), kKey);
}

TEST_F(Pictures, ASealOf1524MmAt300DpiIsPlaced1524MmWideWithItsOwnPixels)
{
    // As the seal window hands a 180-pixel seal of 300 dpi over: 864 twips, 15.24 mm.
    QImage seal(180, 180, QImage::Format_RGB32);
    seal.fill(kWhite);
    for (int y = 40; y < 140; ++y)
        for (int x = 40; x < 140; ++x)
            seal.setPixel(x, y, kRed);
    // 180 pixels at 300 dpi are 0.6 inch, 864 twips. At 15 twips a pixel the seal would be 2700
    // wide, so the size handed over has to win over the pixel count.
    inserts::stagePicLabel(*session, seal, QSize(864, 864));
    session->toolMode = Mode::PlaceSeal;
    click({1500, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[3] - row(0)[1], 864);
    EXPECT_EQ(row(0)[4] - row(0)[2], 864);
    EXPECT_EQ(session->overlay.pictures().picture(0).size(), QSize(180, 180));
    // On the screen, reduced: its white stays transparent, its red shows.
    EXPECT_EQ(pixelAt({1500 + 10, 1500 + 10}), kForm);
    // 432 is half of 864, which is source pixel 90 and well inside the red square from 40 to 140.
    // The probe at 10 twips falls in the white margin.
    EXPECT_EQ(pixelAt({1500 + 432, 1500 + 432}), kRed);
}
