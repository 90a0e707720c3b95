/*
 * Tests the commands that open, save and clear the form image, from the dialogs down to the files
 * written. An open puts the chosen picture as a BMP into the store, Trawell.TMP in the temporary
 * folder, and formImage.path points there; a save reads the store and writes the format that the
 * name's ending asks for. The user's part is scripted before the command runs: queued answers,
 * queued file names and a modalHandler for the JPEG quality window. A save reports through
 * saveCancelled and dirty, and an open that asked to save first stops when the save was cancelled.
 */
#include "document/SessionFixture.h"
#include "common/NotAFile.h"
#include "platform/image/RegularFile.h"

#include "app/FormImageCommands.h"
#include "app/JpegQualityDialog.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "platform/dialogs/FilterMatching.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace tw::app;
using namespace tw::document;
using tw::platform::PromptAnswer;
using tw::platform::PromptButtons;
using tw::platform::PromptIcon;

namespace {

// A missing file and an empty one both give an empty array, so two equal results do not prove by
// themselves that the file is there.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small colour form with one dark pixel, so a stretched or shifted copy would show.
QImage colourForm(QColor colour = QColor(10, 200, 30))
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(colour);
    img.setPixel(3, 4, qRgb(0, 0, 0));
    return img;
}

// Pixels of a Format_Mono image are indexes into two colours, not colours: the form is filled with
// index 0 and one pixel is set to index 1.
QImage oneBitForm()
{
    QImage img(40, 30, QImage::Format_Mono);
    img.fill(0);
    img.setPixel(3, 4, 1);
    return img;
}

// Eight bits per pixel, as paletteForm has, yet this one may become a JPEG and paletteForm may
// not: the pair shows that the number of bits alone does not decide.
QImage greyForm()
{
    QImage img(40, 30, QImage::Format_Grayscale8);
    img.fill(180);
    return img;
}

// An 8-bit palette of twenty colours: too many for a 4-bit file, and not grey.
QImage paletteForm()
{
    QImage img(40, 30, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 20; ++i)
        table << qRgb(i * 12, 255 - i * 12, 60);
    // The table has to be in place before the pixels: setPixel on an indexed image refuses an
    // index beyond the colour table.
    img.setColorTable(table);
    // Diagonal stripes that use all twenty colours: the last pixel, x 39 and y 29, gets index 68 %
    // 20 = 8.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, uint((x + y) % 20));
    return img;
}

// Answers the JPEG quality window with the given text and OK, or with 取消 when text is null.
std::function<int(QDialog&)> answerJpegDialog(const QString& text, int* shown = nullptr)
{
    // The handler is called after this function has returned, so text is captured by value. The
    // counter behind shown is not copied and has to live as long as the handler is in use.
    return [text, shown](QDialog& d) {
        // A dialog of another kind is rejected and not counted, so the counter stands for JPEG
        // quality windows alone.
        auto* dialog = qobject_cast<JpegQualityDialog*>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        if (shown)
            ++*shown;
        // Null and empty differ here: QString() presses cancel, while an empty but non-null text
        // would be typed into the field and confirmed.
        if (text.isNull()) {
            dialog->cancelButton()->click();
        } else {
            dialog->qualityField()->setText(text);
            dialog->okButton()->click();
        }
        // click() runs the connected slots before it returns, so the result is already the one the
        // pressed button led to.
        return dialog->result();
    };
}

} // namespace

// Joins the session's hooks to working code, so that a Yes to a save question runs the whole of
// SaveFormImage with its dialogs. Closing the palettes is merely counted.
class FormImageCommands : public SessionFixture {
protected:
    FormImageCommands()
    {
        session->hooks.saveFormImage = [this] { SaveFormImage(*session); };
        session->hooks.closePalettes = [this] { ++palettesClosed; };
        // A small page setup: it reads the form image from its path again and makes it the scene's
        // background. An image that cannot be read gives a null background, which is how the
        // clearing tests tell that the picture has gone.
        session->hooks.applyPageSetup = [this] {
            const auto loaded = tw::image::loadImage(session->formImage.path);
            session->scene.setBackground(loaded ? loaded->image : QImage());
        };
    }

    // Writes PNG data whatever the name ends in, and makes the folders on the way. EXPECT_TRUE
    // lets the function go on to return the path even when writing failed.
    QString writeImage(const QString& relative, const QImage& img)
    {
        const QString path = env.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(img.save(path, "PNG")) << path.toStdString();
        return path;
    }

    // Opens without a file dialog, by the route that leaves PicPath alone: the test that cancels
    // the save dialog relies on that setting still being absent. The prompts are replaced
    // afterwards, so answers, files and a modalHandler have to be set after this call.
    void openForm(const QImage& img)
    {
        ASSERT_TRUE(OpenFormImageFile(*session, writeImage("source.png", img)));
        prompts = tw::platform::ScriptedPrompts(); // forget what opening asked
    }

    QString store() const { return session->tempFolder + "Trawell.TMP"; }

    int palettesClosed = 0;
};

TEST_F(FormImageCommands, OpenShowsTheFormDialogAndStoresTheChosenPicture)
{
    const QString path = writeImage("forms/blank.png", colourForm());
    prompts.queueFile(path);
    OpenFormImage(*session);

    EXPECT_EQ(palettesClosed, 1);
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& request = prompts.fileDialogs().first();
    EXPECT_EQ(request.title, QStringLiteral("原稿画像ファイルを開く"));
    EXPECT_EQ(request.startFolder, env.path()); // the program's folder until one is remembered
    // Every usual spelling of each kind, in any case; the captions as they always were.
    const QStringList names{"a.png", "b.PNG", "c.jpg", "scan.JPG", "photo.jpeg", "photo2.JPEG", "d.jpe", "e.jfif",
                            "f.bmp", "g.pdf", "h.PDF", "seal.gif", "notes.txt", "pngnotes"};
    // For each caption, the names from the list above that its patterns must let through, in the
    // list's order. seal.gif, notes.txt and pngnotes belong to none; the last shows that an ending
    // without its dot does not count.
    const QList<std::pair<QString, QStringList>> expected = {
        {"Form (*.PNG;*JPG;*.BMP;*.PDF)",
         {"a.png", "b.PNG", "c.jpg", "scan.JPG", "photo.jpeg", "photo2.JPEG", "d.jpe", "e.jfif", "f.bmp", "g.pdf",
          "h.PDF"}},
        {"Form(*.PNG)", {"a.png", "b.PNG"}},
        {"Form(*.JPG)", {"c.jpg", "scan.JPG", "photo.jpeg", "photo2.JPEG", "d.jpe", "e.jfif"}},
        {"Form(*.BMP)", {"f.bmp"}},
        {"Form(*.PDF)", {"g.pdf", "h.PDF"}},
    };
    // Has to stop the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(request.filters.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(request.filters.at(i).description, expected.at(i).first);
        EXPECT_EQ(tw::test::namesFound(request.filters.at(i), names), expected.at(i).second) << i;
    }

    EXPECT_TRUE(session->formImage.present);
    EXPECT_FALSE(session->formImage.dirty);
    EXPECT_EQ(session->formImage.path, store());
    // The source was a PNG and the store holds a BMP, so the picture was converted on its way in.
    // The dark pixel still at 3, 4 shows that it was neither shifted nor scaled.
    const auto inStore = tw::image::loadImage(store());
    ASSERT_TRUE(inStore);
    EXPECT_EQ(inStore->format, QByteArray("bmp"));
    EXPECT_EQ(inStore->image.size(), QSize(40, 30));
    EXPECT_EQ(inStore->image.pixel(3, 4), qRgb(0, 0, 0));
    EXPECT_EQ(inStore->image.pixel(10, 10), qRgb(10, 200, 30));
    EXPECT_TRUE(session->commands.isEnabled(CommandId::MenuSaveFormImage));
    EXPECT_EQ(stored("PicPath"), env.path() + "/forms");
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The next open starts in the remembered folder; cancelling it changes nothing.
    const QByteArray before = fileBytes(store());
    // No file is queued for this second open, which the scripted prompts treat as a cancel.
    OpenFormImage(*session);
    ASSERT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(prompts.fileDialogs().at(1).startFolder, env.path() + "/forms");
    EXPECT_EQ(fileBytes(store()), before);
    EXPECT_TRUE(session->formImage.present);
    EXPECT_EQ(stored("PicPath"), env.path() + "/forms");
}

TEST_F(FormImageCommands, CancelledOpenChangesNothingAndRemembersNoFolder)
{
    // With no file queued the dialog counts as cancelled, so the folder must not be remembered
    // either.
    OpenFormImage(*session);
    EXPECT_EQ(prompts.fileDialogs().size(), 1);
    EXPECT_FALSE(session->formImage.present);
    EXPECT_FALSE(QFile::exists(store()));
    EXPECT_EQ(stored("PicPath"), QStringLiteral("<absent>"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FormImageCommands, AChosenFileThatIsGoneBeepsAndSaysSo)
{
    OpenChosenFormImage(*session, env.path() + "/gone.png");
    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("ファイルが見つかりません。"));
    EXPECT_EQ(prompts.messages().first().buttons, PromptButtons::Ok);
    EXPECT_FALSE(session->formImage.present);
    EXPECT_FALSE(QFile::exists(store()));
    EXPECT_EQ(stored("PicPath"), env.path()); // the folder is remembered before the check
}

// Neither the picture loader nor the page converter is given a pipe or a device, whatever its name.
TEST_F(FormImageCommands, APipeADeviceOrAFolderIsRefusedWithItsOwnMessage)
{
    QTemporaryDir dir;
    std::vector<QString> paths = tw::test::pathsThatAreNoFile(dir, QStringLiteral("a.png"));
    // Its name ends in .pdf, so it covers the route to the page converter as a.png covers the one
    // to the picture loader.
    paths.push_back(tw::test::makeFifo(dir, QStringLiteral("form.pdf")));
    for (qsizetype i = 0; i < qsizetype(paths.size()); ++i) {
        OpenChosenFormImage(*session, paths[size_t(i)]);
        // The messages of earlier rounds stay in the list, so each refusal has to add exactly one.
        // ASSERT_EQ also guards the last() below.
        ASSERT_EQ(prompts.messages().size(), i + 1);
        EXPECT_EQ(prompts.messages().last().text, tw::image::notRegularFileMessage(paths[size_t(i)]));
        EXPECT_FALSE(session->formImage.present);
    }
    EXPECT_FALSE(OpenFormImageFile(*session, paths.front())); // as the command line and a drop open it
    EXPECT_EQ(prompts.messages().last().text, tw::image::notRegularFileMessage(paths.front()));
}

TEST_F(FormImageCommands, YesToTheSaveQuestionThenCancellingTheSaveStopsTheOpen)
{
    openForm(colourForm());
    session->formImage.dirty = true;
    const QByteArray before = fileBytes(store());
    const QString other = writeImage("other.png", colourForm(Qt::blue));
    // Queued files are handed out in order. Had an open dialog followed the cancelled save, it
    // would have taken other.png and the store would have turned blue; the comparison with the
    // earlier bytes would show it.
    prompts.queueAnswer(PromptAnswer::Yes);
    prompts.queueFile(QString()); // the save dialog: cancelled
    prompts.queueFile(other);     // an open dialog, if one wrongly followed

    OpenFormImage(*session);

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("表示中の原稿画像を保存しますか？"));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("原稿画像を開く"));
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    EXPECT_EQ(prompts.fileDialogs().first().title, QStringLiteral("原稿画像の保存"));
    EXPECT_TRUE(session->formImage.saveCancelled);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_EQ(fileBytes(store()), before);
}

TEST_F(FormImageCommands, YesToTheSaveQuestionSavesAndThenOpens)
{
    openForm(colourForm());
    session->formImage.dirty = true;
    const QString saved = env.path() + "/kept.png";
    prompts.queueAnswer(PromptAnswer::Yes);
    // The order matters: the save dialog takes the first file and the open dialog the second.
    prompts.queueFile(saved);
    prompts.queueFile(writeImage("other.png", colourForm(Qt::blue)));

    OpenFormImage(*session);

    // The saved file is green and the store is now blue, so the old picture was written out before
    // the new one replaced it.
    const auto keptImage = tw::image::loadImage(saved);
    ASSERT_TRUE(keptImage);
    EXPECT_EQ(keptImage->image.pixel(10, 10), qRgb(10, 200, 30));
    const auto opened = tw::image::loadImage(store());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_FALSE(session->formImage.dirty);
}

namespace {

// The format is the one found in the data by loadImage, not the ending: form.jpg has to read back
// as "jpeg".
struct SaveCase {
    const char* name;
    QByteArray format; // as loadImage reports it
};

} // namespace

class FormImageSaveFormats : public FormImageCommands, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(FormImageSaveFormats, TheNameEndingPicksTheWriterInAnyCase)
{
    openForm(colourForm());
    session->formImage.dirty = true;
    // Counts the quality window, which has to appear once for the JPEG names and not at all for
    // the others. The handler is installed in each case, so an unwanted window would be counted.
    int jpegDialogs = 0;
    prompts.modalHandler = answerJpegDialog(QStringLiteral("80"), &jpegDialogs);
    const QString target = env.path() + "/out/" + GetParam().name;
    QDir().mkpath(env.path() + "/out");
    prompts.queueFile(target);

    SaveFormImage(*session);

    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& request = prompts.fileDialogs().first();
    EXPECT_EQ(request.title, QStringLiteral("原稿画像の保存"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("png"));
    ASSERT_EQ(request.filters.size(), 3);
    EXPECT_EQ(request.filters.at(0).description, QStringLiteral("フォームファイル(*.PNG)"));
    EXPECT_EQ(request.filters.at(0).patterns, QStringList{"*.png"});
    EXPECT_EQ(request.filters.at(1).description, QStringLiteral("フォームファイル(*.JPG)"));
    EXPECT_EQ(request.filters.at(1).patterns, QStringList{"*.jpg"});
    EXPECT_EQ(request.filters.at(2).description, QStringLiteral("フォームファイル(*.BMP)"));
    EXPECT_EQ(request.filters.at(2).patterns, QStringList{"*.bmp"});

    const auto written = tw::image::loadImage(target);
    ASSERT_TRUE(written) << "nothing readable at " << target.toStdString();
    EXPECT_EQ(written->format, GetParam().format);
    EXPECT_EQ(written->image.size(), QSize(40, 30));
    EXPECT_EQ(jpegDialogs, GetParam().format == "jpeg" ? 1 : 0);
    // PNG and BMP keep each pixel exactly, so the colours are compared for equality.
    if (GetParam().format != "jpeg") {
        EXPECT_EQ(written->image.pixel(10, 10), qRgb(10, 200, 30));
        EXPECT_EQ(written->image.pixel(3, 4), qRgb(0, 0, 0));
    } else {
        // JPEG is lossy, so the colour may differ by up to 8. The pixel at 20, 20 lies well away
        // from the dark one at 3, 4, whose blur stays within its own compression block.
        const QColor c = written->image.pixelColor(20, 20);
        EXPECT_NEAR(c.green(), 200, 8);
        EXPECT_NEAR(c.red(), 10, 8);
    }
    EXPECT_FALSE(session->formImage.dirty);
    EXPECT_FALSE(session->formImage.saveCancelled);
    EXPECT_EQ(stored("PicPath"), env.path() + "/out");
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(session->formImage.path, store()); // the form image is still read from the store
}

// Endings in capitals and in mixed case sit beside the small ones, so a comparison that minds case
// fails here.
INSTANTIATE_TEST_SUITE_P(Endings, FormImageSaveFormats,
                         ::testing::Values(SaveCase{"form.png", "png"}, SaveCase{"form.bmp", "bmp"},
                                           SaveCase{"form.jpg", "jpeg"}, SaveCase{"FORM.JPG", "jpeg"},
                                           SaveCase{"form.Bmp", "bmp"}, SaveCase{"form.PNG", "png"}));

TEST_F(FormImageCommands, JpegIsWrittenAtTheQualityChosenInTheDialog)
{
    openForm(colourForm());
    prompts.modalHandler = answerJpegDialog(QStringLiteral("30"));
    const QString target = env.path() + "/q30.jpg";
    prompts.queueFile(target);

    SaveFormImage(*session);

    const auto source = tw::image::loadImage(store());
    ASSERT_TRUE(source);
    ASSERT_TRUE(QFile::exists(target));
    // The expected bytes are made from the store's picture with its own dpi, so both the quality
    // and the resolution handed to the encoder have to match. The check against quality 80 below
    // makes sure that the number matters for this picture; otherwise an ignored choice would pass.
    EXPECT_EQ(fileBytes(target), tw::image::encodeJpeg(source->image, 30, source->dpi));
    EXPECT_NE(fileBytes(target), tw::image::encodeJpeg(source->image, 80, source->dpi));
}

namespace {

// One kind of form and whether it may be saved as JPEG; what also becomes the name of the test
// case.
struct JpegCase {
    const char* what;
    // A plain function pointer without parameters. colourForm has a defaulted parameter, so its
    // own address does not fit and the table below wraps it in a lambda that captures nothing.
    QImage (*make)();
    bool allowed;
};

} // namespace

class FormImageJpegDepths : public FormImageCommands, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(FormImageJpegDepths, OnlyColourAndGreyImagesMayBecomeJpeg)
{
    openForm(GetParam().make());
    session->formImage.dirty = true;
    int jpegDialogs = 0;
    prompts.modalHandler = answerJpegDialog(QStringLiteral("80"), &jpegDialogs);
    const QString target = env.path() + "/form.jpg";
    prompts.queueFile(target);

    SaveFormImage(*session);

    if (GetParam().allowed) {
        EXPECT_EQ(jpegDialogs, 1);
        EXPECT_TRUE(QFile::exists(target));
        EXPECT_FALSE(session->formImage.saveCancelled);
        EXPECT_FALSE(session->formImage.dirty);
        EXPECT_TRUE(prompts.messages().isEmpty());
        return;
    }
    // The refusal comes before the quality window: the user is not asked for a quality that cannot
    // be used.
    EXPECT_EQ(jpegDialogs, 0);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto& warning = prompts.messages().first();
    EXPECT_EQ(warning.text, QStringLiteral("このファイルはJPEG形式\nでは保存できません。"));
    EXPECT_EQ(warning.title, QStringLiteral("注意！"));
    EXPECT_EQ(warning.icon, PromptIcon::Warning);
    EXPECT_TRUE(session->formImage.saveCancelled);
    EXPECT_TRUE(session->formImage.dirty);

    // The same image can still be saved as PNG and as BMP.
    for (const char* name : {"form.png", "form.bmp"}) {
        SCOPED_TRACE(name);
        // Set again in each round, because a completed save clears it and the check at the end
        // would otherwise prove nothing.
        session->formImage.dirty = true;
        const QString other = env.path() + "/" + name;
        prompts.queueFile(other);
        SaveFormImage(*session);
        const auto written = tw::image::loadImage(other);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->image.size(), QSize(40, 30));
        EXPECT_FALSE(session->formImage.saveCancelled);
        EXPECT_FALSE(session->formImage.dirty);
    }
}

// The last argument names each case after its what. GoogleTest accepts letters, digits and
// underscores there, so the names contain no blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Depths, FormImageJpegDepths,
                         ::testing::Values(JpegCase{"OneBit", &oneBitForm, false},
                                           JpegCase{"Palette", &paletteForm, false},
                                           JpegCase{"Grey", &greyForm, true},
                                           JpegCase{"Colour", [] { return colourForm(); }, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FormImageCommands, OneBitFormStaysOneBitInTheStore)
{
    // The depth check above relies on the store keeping the file's depth.
    openForm(oneBitForm());
    const auto inStore = tw::image::loadImage(store());
    ASSERT_TRUE(inStore);
    EXPECT_EQ(inStore->bitsPerPixel, 1);
}

TEST_F(FormImageCommands, CancelInTheJpegDialogWritesNothing)
{
    openForm(colourForm());
    session->formImage.dirty = true;
    int jpegDialogs = 0;
    // A null text makes the handler press cancel. A file name has already been chosen by then, yet
    // no file may appear, and since the user cancelled there is no message either.
    prompts.modalHandler = answerJpegDialog(QString(), &jpegDialogs);
    const QString target = env.path() + "/form.jpg";
    prompts.queueFile(target);

    SaveFormImage(*session);

    EXPECT_EQ(jpegDialogs, 1);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(session->formImage.saveCancelled);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FormImageCommands, CancelInTheSaveDialogKeepsTheFormImageUnsaved)
{
    openForm(colourForm());
    session->formImage.dirty = true;
    // Cleared first, so that the true found afterwards comes from this cancelled save.
    session->formImage.saveCancelled = false;
    SaveFormImage(*session);
    EXPECT_TRUE(session->formImage.saveCancelled);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_EQ(stored("PicPath"), QStringLiteral("<absent>"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FormImageCommands, ANameWithAnotherEndingIsRefusedAndNothingCountsAsSaved)
{
    openForm(colourForm());
    // form.jpeg is among them on purpose: the open dialog's filters let that ending through, but a
    // save takes .png, .jpg and .bmp alone.
    for (const char* name : {"form.gif", "form.jpeg", "form.txt"}) {
        SCOPED_TRACE(name);
        // Fresh prompts for each name, so that the counts of beeps and messages start at zero.
        prompts = tw::platform::ScriptedPrompts();
        session->formImage.dirty = true;
        const QString target = env.path() + "/" + name;
        prompts.queueFile(target);

        SaveFormImage(*session);

        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(session->formImage.saveCancelled);
        EXPECT_TRUE(session->formImage.dirty);
        EXPECT_EQ(prompts.beeps(), 1);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("保存できません")));
    }
    // Looks for leftovers under a changed name as well: a save that had added its default ending
    // and written form.gif.png would be found here.
    EXPECT_EQ(QDir(env.path()).entryList({"form.*"}, QDir::Files), QStringList());
}

TEST_F(FormImageCommands, AFailedWriteKeepsTheFormImageUnsavedAndSaysSo)
{
    openForm(colourForm());
    session->formImage.dirty = true;
    const QString folder = env.path() + "/out";
    // The folder has to exist when the file name is given, so that what fails is the write itself
    // and not the choice of the name.
    ASSERT_TRUE(QDir().mkpath(folder));
    // While the quality is asked, the folder is replaced by a regular file of the same name.
    prompts.modalHandler = [folder](QDialog& d) {
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        if (blocker.open(QIODevice::WriteOnly))
            blocker.write("not a folder");
        blocker.close();
        // Goes on to confirm quality 80, so the save carries on to the write that cannot succeed.
        return answerJpegDialog(QStringLiteral("80"))(d);
    };
    prompts.queueFile(folder + "/form.jpg");

    SaveFormImage(*session);

    ASSERT_TRUE(QFileInfo(folder).isFile());
    EXPECT_TRUE(session->formImage.saveCancelled);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.startsWith(QStringLiteral("原稿画像をファイルに書き込めませんでした。")));
    // The failed save must also leave alone the file that now stands in the folder's place.
    EXPECT_EQ(fileBytes(folder), QByteArray("not a folder"));
}

TEST_F(FormImageCommands, AFormImageThatCannotBeReadIsNotReportedAsSaved)
{
    // Points the form image at a file that was never made, so reading it fails after a valid
    // target has been chosen. A PNG target keeps the quality window out of this test.
    session->formImage.path = env.path() + "/missing.TMP";
    session->formImage.dirty = true;
    const QString target = env.path() + "/form.png";
    prompts.queueFile(target);

    SaveFormImage(*session);

    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(session->formImage.saveCancelled);
    EXPECT_TRUE(session->formImage.dirty);
    EXPECT_EQ(prompts.messages().size(), 1);
}

namespace {

// What lies on the overlay before the form image is cleared, and whether the document state is
// expected to start afresh.
struct ClearCase {
    const char* what;
    int texts;
    int figures;
    bool resets; // the overlay is empty, so the document state goes back to its start
};

} // namespace

class FormImageClear : public FormImageCommands, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(FormImageClear, ClearingKeepsTheOverlayAndResetsCommandsOnlyWhenItIsEmpty)
{
    openForm(colourForm());
    // Makes sure that there is a background to lose; otherwise the null check after the clearing
    // would pass without proving anything.
    ASSERT_FALSE(session->scene.background().isNull());
    for (int i = 0; i < GetParam().texts; ++i) {
        tw::overlay::TextItem t;
        t.caption = QStringLiteral("氏名");
        session->overlay.addText(t);
    }
    for (int i = 0; i < GetParam().figures; ++i)
        session->overlay.addFigure({tw::overlay::FigureKind::Box, 0, 0, 500, 500, 1, 0, 0, 0, 0});
    // The items went straight onto the overlay, so the commands that belong to them are enabled
    // here by hand. The checks below expect these to survive when the overlay is not empty.
    if (!session->overlay.isEmpty())
        session->commands.enableOverlayCommands();
    // A marker: it has to vanish when the state is reset and to stay when it is not.
    session->status.firstPoint = QStringLiteral("100,100");
    const QByteArray storeBefore = fileBytes(store());

    ClearFormImage(*session);

    EXPECT_EQ(palettesClosed, 1);
    EXPECT_TRUE(prompts.messages().isEmpty()); // nothing unsaved, nothing asked
    EXPECT_TRUE(session->scene.background().isNull());
    EXPECT_FALSE(session->formImage.present);
    EXPECT_FALSE(session->formImage.dirty);
    EXPECT_EQ(session->formImage.path, store());
    // Clearing takes the picture off the page but leaves the store's file and its path as they
    // were; present is what says that there is no form image.
    EXPECT_EQ(fileBytes(store()), storeBefore);
    EXPECT_EQ(session->overlay.textCount(), GetParam().texts);
    EXPECT_EQ(session->overlay.figures().count(), GetParam().figures);

    const CommandState& commands = session->commands;
    // These four act on the form image itself, so they go off in each case, with or without an
    // overlay.
    for (const QString& id : {CommandId::MenuSaveFormImage, CommandId::MenuClearFormImage,
                              CommandId::ButtonSaveFormImage, CommandId::ButtonClearFormImage})
        EXPECT_FALSE(commands.isEnabled(id)) << id.toStdString();
    // The remaining commands follow the overlay. In the case OneText resets is false, so kept is
    // true: the commands stay enabled and firstPoint keeps its text. In the case Empty both go
    // back.
    const bool kept = !GetParam().resets;
    EXPECT_EQ(commands.isEnabled(CommandId::MenuFormAdjust), kept);
    EXPECT_EQ(commands.isEnabled(CommandId::MenuFormScale), kept);
    EXPECT_EQ(commands.isEnabled(CommandId::ButtonFormAdjust), kept);
    EXPECT_EQ(commands.isEnabled(CommandId::MenuNew), kept);
    EXPECT_EQ(commands.isEnabled(CommandId::MenuSaveOverlay), kept);
    EXPECT_EQ(session->status.firstPoint.isEmpty(), GetParam().resets);
}

// A text and a figure are tried separately, as either one alone has to count as a filled overlay.
INSTANTIATE_TEST_SUITE_P(Overlays, FormImageClear,
                         ::testing::Values(ClearCase{"Empty", 0, 0, true}, ClearCase{"OneText", 1, 0, false},
                                           ClearCase{"OneFigure", 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FormImageCommands, ClearAsksAboutAnUnsavedFormImageAndCancelKeepsIt)
{
    openForm(colourForm());
    session->formImage.dirty = true;
    prompts.queueAnswer(PromptAnswer::Cancel);

    ClearFormImage(*session);

    ASSERT_EQ(prompts.messages().size(), 1);
    // The title names the command that asks, so the same save question reads differently here than
    // when a picture is opened.
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("原稿画像だけ消去"));
    EXPECT_TRUE(session->formImage.present);
    EXPECT_TRUE(session->formImage.dirty);
    // The background is still there, so the cancel took effect before anything was cleared and not
    // halfway through.
    EXPECT_FALSE(session->scene.background().isNull());
    EXPECT_TRUE(session->commands.isEnabled(CommandId::MenuClearFormImage));
}
