/*
 * Gets a picture from a file, the clipboard or the scanner, asks its scale, and leaves it in
 * session.pictureHandover to be placed on the page. All three commands keep one order: read a
 * ChosenPicture, copy it with handOver(), then call askScale(), which needs the sizes already
 * handed over. The session's tool mode tells what is pending. A cancelled scale is passed on
 * through rechoosePicture, which has to be 0 again before the next command.
 */
#include "inserts/PictureInsertion.h"

#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "inserts/PictureSources.h"
#include "inserts/ScaleDialog.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/image/Clipboard.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "platform/WindowPlacement.h"

namespace tw::inserts {

namespace {

using platform::PromptButtons;
using platform::PromptIcon;

constexpr int kPictureCursor = 121;   // a file or scanner picture is pending
constexpr int kClipboardCursor = 114; // a clipboard picture is pending
const QString kScanFileName = QStringLiteral("scan.bmp");

QList<platform::FileFilter> pictureFilters()
{
    using platform::pictureFilePatterns;
    return {
        {QStringLiteral("画像ファイル(*.PNG;*JPG;*.BMP;*.GIF)"), pictureFilePatterns({"png", "jpg", "bmp", "gif"})},
        {QStringLiteral("画像ファイル(*.PNG)"), pictureFilePatterns({"png"})},
        {QStringLiteral("画像ファイル(*.JPG)"), pictureFilePatterns({"jpg"})},
        {QStringLiteral("画像ファイル(*.BMP)"), pictureFilePatterns({"bmp"})},
        {QStringLiteral("画像ファイル(*.GIF)"), pictureFilePatterns({"gif"})},
    };
}

void tell(document::Session& session, const QString& text, const QString& title)
{
    session.prompts().message({text, title, PromptIcon::Warning, PromptButtons::Ok});
}

// Before the file and clipboard commands: texts burnt in where they were live, selection dropped.
void beginInsertion(document::Session& session)
{
    // Callers run this before they change toolMode, since the test needs the mode the user was in.
    const qint16 mode = session.toolMode;
    if (mode == document::Mode::Text || mode == document::Mode::DeleteItems)
        session.renderer.ForShape();
    if (session.overlay.selection().count() > 0)
        document::DeselectAll(session);
}

// Back to the text tool with the texts live again.
void endInTextTool(document::Session& session)
{
    // The counterpart of beginInsertion(). The scanner command does not burn the texts in, so it
    // calls ShapeFlag0() alone.
    document::ShapeFlag0(session);
    session.renderer.ForString2();
}

// 貼り付け画像の拡大率 for the handed-over picture: OK sets PictureScale, anything else
// RechoosePicture. True after OK.
bool askScale(document::Session& session, PictureInsertHost& host)
{
    document::PictureHandover& handover = session.pictureHandover;
    // The dialog gets the size at 100 % in twips: 400 pixels at 15 per pixel is 6000. Converting
    // to double first keeps the product from being formed in integers.
    ScaleDialog dialog(double(session.twipsPerPixelX) * handover.pictureWidthPx,
                       double(session.twipsPerPixelY) * handover.pictureHeightPx, ScaleRole::Insert,
                       host.dialogOwner());
    platform::placeWindow(dialog, host.scaleDialogTopLeft());
    host.refresh();
    if (session.prompts().runModal(dialog) == QDialog::Accepted) {
        handover.pictureScale = dialog.pictureScale();
        return true;
    }
    // pictureScale is left as it was; callers see the cancel from this flag or from the return
    // value.
    handover.rechoosePicture = -1;
    return false;
}

// After Cancel in the scale dialog of a clipboard or scanner insertion.
void insertionCancelled(document::Session& session)
{
    // A -1 left standing would make the next file command treat a confirmed scale as cancelled and
    // ask for a file again.
    session.pictureHandover.rechoosePicture = 0;
    session.pictureHandover.releasePicture();
    document::CommandChr(session);
}

} // namespace

void InsertPictureFromFile(document::Session& session, PictureInsertHost& host)
{
    // The release ending a double-click in the file dialog may land on the page: it must not
    // switch to move mode before the picture was placed.
    session.pointer.ignoreNextRelease = true;
    beginInsertion(session);
    document::PictureHandover& handover = session.pictureHandover;
    host.setPointers(kPictureCursor);
    handover.releasePicture();
    // The loop ends in two ways only: no file chosen, or a scale confirmed. An unreadable file and
    // a cancelled scale both lead back to the file dialog.
    while (true) {
        const QString folder = platform::readRememberedFolder(session.settings(), platform::kClipPathKey,
                                                              session.programFolder);
        const QString path = platform::CutAtNul(platform::ShowOpenFileDialog(
            session.prompts(), pictureFilters(), folder, platform::kPurposeImageFile));
        if (path.isEmpty()) {
            endInTextTool(session);
            return;
        }
        handover.picturePath = path;
        std::optional<ChosenPicture> chosen;
        {
            // The inner block ends the busy pointer before the error message or the scale dialog
            // appears.
            platform::BusyPointer busy;
            chosen = readPictureFile(path, session.twipsPerPixelX, session.twipsPerPixelY);
        }
        if (!chosen) {
            tell(session, QStringLiteral("このファイルはロードできません。"), platform::openDialogTitle(platform::kPurposeImageFile));
            continue;
        }
        handOver(*chosen, handover);
        // A provisional mode while the scale is asked. The picture's real mode, which depends on
        // its transparency, is set only after OK.
        session.toolMode = document::Mode::PlacePicture;
        askScale(session, host);
        // The flag decides here, not the return value of askScale(). It is cleared and the picture
        // released before the next round, so nothing of the refused choice stays pending.
        if (handover.rechoosePicture != 0) {
            handover.rechoosePicture = 0;
            handover.releasePicture();
            continue;
        }
        // Stored only now, so files that failed or were refused do not change the folder the
        // dialog opens in.
        platform::rememberFolder(session.settings(), platform::kClipPathKey, path);
        session.toolMode = chosen->mode;
        return;
    }
}

void InsertPictureFromClipboard(document::Session& session, PictureInsertHost& host)
{
    beginInsertion(session);
    host.setPointers(kClipboardCursor);
    const QString title = QStringLiteral("クリップボード情報");
    const image::ClipboardPicture picture = image::clipboardPicture();
    if (picture.status != image::ClipboardPicture::Status::Ok) {
        // The size is reported from declaredSize, as the picture itself was not accepted.
        if (picture.status == image::ClipboardPicture::Status::TooLarge)
            tell(session,
                 QStringLiteral("クリップボードの画像が大きすぎるため貼り付けできません（%1 × %2 ピクセル）。")
                     .arg(picture.declaredSize.width())
                     .arg(picture.declaredSize.height()),
                 title);
        else
            tell(session, QStringLiteral("クリップボードに画像がありません。"), title);
        endInTextTool(session);
        return;
    }
    handOver(clipboardChoice(picture.image, session.twipsPerPixelX), session.pictureHandover);
    session.toolMode = document::Mode::PlaceClipboard;
    // Unlike the file command, a cancel ends the command here, since there is no other picture to
    // choose.
    if (!askScale(session, host))
        insertionCancelled(session);
}

void InsertPictureFromScanner(document::Session& session, PictureInsertHost& host,
                              const ScanIntoTempFile& scanImage)
{
    session.toolMode = document::Mode::ScanPicture;
    // The function object is tested first, because calling an empty std::function throws. No
    // routine and a failed scan are treated alike.
    if (!scanImage || !scanImage(session)) {
        document::ShapeFlag0(session);
        session.prompts().beep();
        host.setPointers(0);
        return;
    }
    document::PictureHandover& handover = session.pictureHandover;
    host.setPointers(kPictureCursor);
    handover.pictureScaled = false;
    // Must name the file the scan routine writes, TempFolder + "scan.bmp".
    handover.picturePath = session.tempFolder + kScanFileName;
    const std::optional<ChosenPicture> chosen =
        readScannedPicture(handover.picturePath, session.twipsPerPixelX, session.twipsPerPixelY);
    if (!chosen) {
        document::CommandChr(session);
        return;
    }
    session.toolMode = document::Mode::PlacePicture;
    // A tiny scan can round to nothing: 1 pixel at 300 dpi and 15 twips per pixel is 1440 / 4500 =
    // 0.32, so 0. The test comes before handOver(), so such a size never gets into the handover.
    if (chosen->size.width == 0 || chosen->size.height == 0) {
        document::ShapeFlag0(session);
        return;
    }
    handOver(*chosen, handover);
    if (!askScale(session, host))
        insertionCancelled(session);
}

void pictureButton(document::Session& session)
{
    document::ClosePalettes(session);
    if (session.overlay.selection().count() > 0)
        document::DeselectAll(session);
}

// Replaces whatever was staged before. The tool mode is not touched, so the caller must already
// have set the one that places picLabel.
void stagePicLabel(document::Session& session, const QImage& picture, QSize sizeTwips)
{
    session.pictureHandover.picLabel = {picture, sizeTwips};
}

} // namespace tw::inserts
