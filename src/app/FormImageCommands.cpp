/*
 * Opens, saves and clears the session's form image. Opening goes from the dialog through a check
 * of the path to a loader, and the loaded picture is written as a BMP to the store file in the
 * temporary folder before the form image state changes. Saving reads the picture back from the
 * path in that state, not from the file the user once opened, and encodes it by the ending of the
 * chosen name. The dirty and saveCancelled flags carry the outcome to code that must know whether
 * work is still unsaved.
 */
#include "app/FormImageCommands.h"

#include "app/JpegQualityDialog.h"
#include "document/AutoRecovery.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "formimage/FormImageState.h"
#include "formtools/PdfImport.h"
#include "platform/BusyPointer.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "platform/image/ImageType.h"
#include "platform/image/RegularFile.h"
#include "platform/Prompts.h"
#include "platform/RecentFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace tw::app {

namespace {

using platform::FileFilter;
using platform::PromptButtons;
using platform::PromptIcon;

const QString kOpenTitle = QStringLiteral("原稿画像を開く");
const QString kSaveTitle = QStringLiteral("原稿画像の保存");

// The title defaults to the open command's, so the save command has to pass kSaveTitle or its
// failures appear under the wrong heading.
void tell(document::Session& session, const QString& text, const QString& title = kOpenTitle)
{
    session.prompts().beep();
    session.prompts().message({text, title, PromptIcon::Warning, PromptButtons::Ok});
}

QList<FileFilter> openFilters()
{
    using platform::pictureFilePatterns;
    return {
        {QStringLiteral("Form (*.PNG;*JPG;*.BMP;*.PDF)"), pictureFilePatterns({"png", "jpg", "bmp", "pdf"})},
        {QStringLiteral("Form(*.PNG)"), pictureFilePatterns({"png"})},
        {QStringLiteral("Form(*.JPG)"), pictureFilePatterns({"jpg"})},
        {QStringLiteral("Form(*.BMP)"), pictureFilePatterns({"bmp"})},
        {QStringLiteral("Form(*.PDF)"), pictureFilePatterns({"pdf"})},
    };
}

// PDF can be opened but has no entry here, because writerFor knows just these three endings.
QList<FileFilter> saveFilters()
{
    return {
        {QStringLiteral("フォームファイル(*.PNG)"), {QStringLiteral("*.png")}},
        {QStringLiteral("フォームファイル(*.JPG)"), {QStringLiteral("*.jpg")}},
        {QStringLiteral("フォームファイル(*.BMP)"), {QStringLiteral("*.bmp")}},
    };
}

QString picFolder(document::Session& session)
{
    // Open and save share this key, so the folder chosen in one is where the other starts next.
    return platform::readRememberedFolder(session.settings(), platform::kPicPathKey, session.programFolder);
}

enum class Writer { None, Png, Jpeg, Bmp };

// The writer is chosen by the last three characters of the name, in any case.
Writer writerFor(const QString& path)
{
    // No dot is required: "form.PNG" and "formpng" both give Png, while "form.jpeg" ends in "peg"
    // and gives None.
    const QString ending = path.right(3);
    if (ending.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
        return Writer::Png;
    if (ending.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        return Writer::Jpeg;
    if (ending.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        return Writer::Bmp;
    return Writer::None;
}

// Asks for the JPEG quality; false when the user chose 取消.
bool askJpegQuality(document::Session& session, int* quality)
{
    JpegQualityDialog dialog;
    // On a cancel the caller's value is left untouched; it is overwritten after OK alone.
    if (session.prompts().runModal(dialog) != QDialog::Accepted)
        return false;
    *quality = dialog.quality();
    return true;
}

} // namespace

void OpenFormImage(document::Session& session)
{
    // The release ending a double-click in the file dialog may land on the page: it is not a click there.
    session.pointer.ignoreNextRelease = true;
    ClosePalettes(session);
    // Asked before the file dialog, so a user who backs out here keeps the current picture and is
    // not made to choose a file first.
    if (!AskSaveFormImage(session, kOpenTitle))
        return;
    const QString path = platform::ShowOpenFileDialog(session.prompts(), openFilters(), picFolder(session), platform::kPurposeFormImage);
    OpenChosenFormImage(session, path);
}

void OpenChosenFormImage(document::Session& session, const QString& chosen)
{
    const QString path = platform::CutAtNul(chosen);
    if (path.isEmpty())
        return;
    // Remembered before the file is checked, so even a choice that turns out to be missing moves
    // the folder the next dialog starts in.
    platform::rememberFolder(session.settings(), platform::kPicPathKey, path);
    // Just the missing file is settled here. A path that is not a regular file passes through and
    // is refused by OpenFormImageFile, which also guards callers that skip this function.
    if (image::regularFileCheck(path) == image::FileOpenFailure::Missing) {
        tell(session, QStringLiteral("ファイルが見つかりません。"));
        return;
    }
    OpenFormImageFile(session, path);
}

bool OpenFormImageFile(document::Session& session, const QString& path)
{
    // A device or a named pipe is never handed to the loader or the page converter.
    if (image::regularFileCheck(path) == image::FileOpenFailure::NotRegular) {
        tell(session, image::notRegularFileMessage(path));
        return false;
    }
    std::optional<image::LoadedImage> loaded;
    // The last three characters choose the route: "form.PDF" goes to the page import, any other
    // ending to the image loader, which decides for itself whether it can read the file.
    if (path.right(3).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        // The page chooser and the converter's messages say what went wrong; nothing changed.
        loaded = formtools::ImportPdfPage(session, path);
        if (!loaded)
            return false;
    } else {
        // Limited to this block, so no busy pointer is put up here around the page chooser of the
        // PDF route.
        platform::BusyPointer busy;
        loaded = image::loadImage(path);
    }
    if (!loaded) {
        // A missing file was not stopped by the check above, so existence is tested again to pick
        // the right message.
        tell(session, QFileInfo::exists(path) ? QStringLiteral("このファイルはロードできません。")
                                              : QStringLiteral("ファイルが見つかりません。"));
        return false;
    }
    platform::BusyPointer busy;
    const QString store = formimage::storeFilePath(session.tempFolder);
    // The folder is tested first, so nothing is written when there is no temporary folder.
    if (session.tempFolder.isEmpty() || !image::saveBmp(store, loaded->image, loaded->dpi)) {
        tell(session, QStringLiteral("原稿画像を一時フォルダに書き込めませんでした。"));
        return false;
    }
    // The session's form image changes from here on. Each failure has already returned, which is
    // what leaves the old picture in force; a new check that can fail belongs above this line.
    session.formImage.path = store;
    session.formImage.present = true;
    if (session.hooks.resetScrollValues)
        session.hooks.resetScrollValues();
    if (session.hooks.applyPageSetup)
        session.hooks.applyPageSetup();
    session.commands.enableFormImageCommands();
    // The picture was just read from a file, so there is nothing to ask about until it changes.
    session.formImage.dirty = false;
    session.redrawPage();
    // The list gets the user's own path. The store path would be useless there, since the next
    // open writes over that file.
    platform::addRecentFile(session.settings(), platform::RecentKind::FormImage, path);
    return true;
}

void SaveFormImage(document::Session& session)
{
    formimage::FormImageState& state = session.formImage;
    // Anything short of a written file counts as not saved, so a waiting command stops.
    state.saveCancelled = true;

    const QString path = platform::ShowSaveFileDialog(session.prompts(), saveFilters(), QStringLiteral("png"),
                                            picFolder(session), platform::kPurposeFormImage);
    if (path.isEmpty())
        return;
    platform::rememberFolder(session.settings(), platform::kPicPathKey, path);

    // Settled before the picture is loaded, so a name with an unknown ending costs no work and
    // touches no file.
    const Writer writer = writerFor(path);
    if (writer == Writer::None) {
        tell(session,
             QStringLiteral("このファイル名では保存できません。") + u'\n'
                 + QStringLiteral("拡張子を png、jpg、bmp のどれかにしてください。"),
             kSaveTitle);
        return;
    }

    // After an open this is the store file, so saving still works when the original has been moved
    // or deleted.
    const std::optional<image::LoadedImage> loaded = image::loadImage(state.path);
    if (!loaded) {
        tell(session, QStringLiteral("保存する原稿画像を読み込めませんでした。"), kSaveTitle);
        return;
    }

    bool written = false;
    switch (writer) {
    case Writer::Bmp: {
        platform::BusyPointer busy;
        written = image::saveBmp(path, loaded->image, loaded->dpi);
        break;
    }
    case Writer::Jpeg: {
        // Checked before the quality question, so the user is not asked about a picture that JPEG
        // cannot take. Both early returns in this case leave saveCancelled true.
        if (!image::mayBeSavedAsJpeg(image::imageType(*loaded))) {
            session.prompts().beep();
            session.prompts().message({QStringLiteral("このファイルはJPEG形式") + u'\n' + QStringLiteral("では保存できません。"),
                                       QStringLiteral("注意！"), PromptIcon::Warning, PromptButtons::Ok});
            return;
        }
        int quality = JpegQualityDialog::kInitialQuality;
        if (!askJpegQuality(session, &quality))
            return;
        // Created after the refusal message and the quality dialog, so neither is shown under a
        // busy pointer.
        platform::BusyPointer busy;
        written = image::saveJpeg(path, loaded->image, quality, loaded->dpi);
        break;
    }
    case Writer::Png: {
        image::PngSaveOptions options; // no transparent colour: the file is opaque
        options.dpi = loaded->dpi;
        platform::BusyPointer busy;
        written = image::savePng(path, loaded->image, options);
        break;
    }
    // Already turned away above; listed so that the switch names each Writer value.
    case Writer::None: return;
    }

    if (!written) {
        // The savers replace the target only when complete, so nothing was lost; say so plainly.
        tell(session,
             QStringLiteral("原稿画像をファイルに書き込めませんでした。") + u'\n' + QDir::toNativeSeparators(path),
             kSaveTitle);
        return;
    }
    state.dirty = false;
    // The one place that reports success, reached after the file has been written.
    state.saveCancelled = false;
    platform::addRecentFile(session.settings(), platform::RecentKind::FormImage, path);
    if (session.recovery)
        session.recovery->documentSaved();
}

void ClearFormImage(document::Session& session)
{
    ClosePalettes(session);
    if (!AskSaveFormImage(session, QStringLiteral("原稿画像だけ消去")))
        return;
    // The background is emptied before the redraw; formImage.path is left as it is, and present
    // alone says that there is no picture.
    session.scene.setBackground(QImage());
    session.formImage.present = false;
    session.redrawPage();
    // With no overlay either, the page is empty and the menus go back to their starting state.
    if (session.overlay.isEmpty())
        mnuReset(session);
    for (const QString& id : {document::CommandId::MenuSaveFormImage, document::CommandId::MenuClearFormImage,
                              document::CommandId::ButtonSaveFormImage, document::CommandId::ButtonClearFormImage})
        session.commands.setEnabled(id, false);
    // The user has already answered for this picture, so closing the program must not ask about it
    // again.
    session.formImage.dirty = false;
}

} // namespace tw::app
