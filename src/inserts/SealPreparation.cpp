/*
 * Runs the seal window without drawing it: it keeps the list of seal files, the loaded seal, its
 * preview and the turning angle, and records how the window ended. A seal comes from a list entry,
 * a browsed file or a scan; each is loaded through load() and put in place by show(), while
 * clearSeal() empties the same state. A scan can be turned by dragging in the preview and saved as
 * a new list entry. choose() stages the turned seal for the page. The session's tool mode is
 * shared state: in PlaceSeal the preview ignores the mouse.
 */
#include "inserts/SealPreparation.h"

#include "document/PageConverterCopy.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "inserts/SealList.h"
#include "inserts/SealSaving.h"
#include "inserts/SealScanArea.h"
#include "platform/BusyPointer.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/image/ImageFile.h"
#include "platform/image/RegularFile.h"
#include "platform/pdf/PdfRunMessages.h"
#include "platform/Prompts.h"
#include "platform/ScreenPictures.h"
#include "platform/SettingsStore.h"


namespace tw::inserts {

namespace {

using platform::PromptButtons;
using platform::PromptIcon;
namespace Mode = document::Mode;

const QString kWindowTitle = QStringLiteral("電子印鑑の準備");
const QString kSaveTitle = QStringLiteral("原稿画像の保存");

// The first filter joins all five kinds; the others offer one kind each.
QList<platform::FileFilter> sealFileFilters()
{
    using platform::pictureFilePatterns;
    return {
        {QStringLiteral("電子印鑑ファイル (*..PNG;*JPG;*.BMP;*.GIF;*.PDF)"),
         pictureFilePatterns({"png", "jpg", "bmp", "gif", "pdf"})},
        {QStringLiteral("電子印鑑ファイル(*.PNG)"), pictureFilePatterns({"png"})},
        {QStringLiteral("電子印鑑ファイル(*.JPG)"), pictureFilePatterns({"jpg"})},
        {QStringLiteral("電子印鑑ファイル(*.BMP)"), pictureFilePatterns({"bmp"})},
        {QStringLiteral("電子印鑑ファイル(*.GIF)"), pictureFilePatterns({"gif"})},
        {QStringLiteral("電子印鑑ファイル(*.PDF)"), pictureFilePatterns({"pdf"})},
    };
}

QString scanDoneText()
{
    return QStringLiteral("印鑑のスキャンが完了しました。\n\n"
                          "　　　印影が傾いている時は印影画像上で\n"
                          "　　　マウス左ボタンダウン＋ドラッグで\n"
                          "　　　補正後に保存して下さい。");
}

} // namespace

// Gives the window an empty preview of the right size from the start. The list is not read until
// open().
SealPreparation::SealPreparation(document::Session& session, SealWindowServices services)
    : m_session(session), m_services(std::move(services)),
      m_previewPixels(sealPreviewPixels(session.twipsPerPixelX, session.twipsPerPixelY)),
      m_previewRatio(platform::screenPixelRatio())
{
    m_preview = centredPreview({}, m_previewPixels, m_previewRatio);
}

// Starts the window afresh from the stored list. registerPath also calls this while the window is
// in use, so whoever registers a path must select the entry and show the seal afterwards.
void SealPreparation::open()
{
    m_entries = readSealList(m_session.settings());
    m_scrollRange = sealListScrollRange(m_entries);
    m_selected = -1;
    m_saveEnabled = false;
    m_loading = false;
    m_previewCursor = 0;
    clearSeal();
    m_end = SealWindowEnd::None;
}

SealLoadResult SealPreparation::load(const QString& path) const
{
    SealLoadContext context;
    context.twipsPerPixelX = m_session.twipsPerPixelX;
    context.twipsPerPixelY = m_session.twipsPerPixelY;
    context.tempFolder = m_session.tempFolder;
    platform::BusyPointer busy;
    // Done before every load, whatever the file, because only LoadSeal decides from the name
    // whether it is a PDF.
    document::preparePageConverter(m_session); // a PDF seal goes through the page converter
    return LoadSeal(path, context);
}

// picStamp becomes the seal, shown unturned and centred at its size on the screen; a new picture
// starts at SealAngle 0.
void SealPreparation::show(const QImage& seal, QSize boxTwips)
{
    m_picStamp = seal;
    m_stampTwips = boxTwips;
    // This screen-sized copy stays unturned and serves as the source for each turned preview.
    // m_picStamp keeps the full pixels for choose().
    m_stampShown = sealOnScreen(seal, boxTwips, m_session.twipsPerPixelX, m_session.twipsPerPixelY, m_previewRatio);
    m_drag.reset();
    m_shownAngle = 0;
    m_preview = centredPreview(m_stampShown, m_previewPixels, m_previewRatio);
    m_showsScan = false;
    m_selectionFailure.reset();
}

// Nothing loaded: an empty preview and no seal that 選択実行 could hand over.
void SealPreparation::clearSeal()
{
    m_picStamp = QImage();
    m_stampTwips = {};
    m_stampShown = QImage();
    m_drag.reset();
    m_shownAngle = 0;
    m_preview = centredPreview({}, m_previewPixels, m_previewRatio);
    m_showsScan = false;
    // With no entry counted as loaded, the next click on the same entry reads its file again
    // instead of being skipped.
    m_lastLoaded = -1;
    m_selectionFailure.reset();
}

void SealPreparation::tell(const QString& text, const QString& title)
{
    m_session.prompts().message({text, title, PromptIcon::Warning, PromptButtons::Ok});
}

// Picks the wording by status. For PdfFailed the text and icon come from the converter's own
// result, so pass the result exactly as load() returned it.
platform::MessageRequest SealPreparation::loadFailureMessage(const SealLoadResult& result, const QString& path)
{
    switch (result.status) {
    case SealLoadStatus::NotAFile:
        return {image::notRegularFileMessage(path), kWindowTitle, PromptIcon::Warning, PromptButtons::Ok};
    case SealLoadStatus::TooBig:
        return {QStringLiteral("このファイルは大き過ぎて") + u'\n' + QStringLiteral("印影として利用できません。"),
                QStringLiteral("注意！"), PromptIcon::Warning, PromptButtons::Ok};
    case SealLoadStatus::PdfFailed:
        return {pdf::pdfRunMessageText(result.pdf), kWindowTitle, pdf::pdfRunMessageIcon(result.pdf), PromptButtons::Ok};
    default:
        return {QStringLiteral("このファイルはロードできません。"), kWindowTitle, PromptIcon::Warning, PromptButtons::Ok};
    }
}

void SealPreparation::tellLoadFailure(const SealLoadResult& result, const QString& path)
{
    m_session.prompts().message(loadFailureMessage(result, path));
}

// The entry stays selected, so that it can be deleted from the list; 選択実行 says the same again.
void SealPreparation::failSelection(const platform::MessageRequest& why)
{
    // Call this after clearSeal(), which drops the stored reason.
    m_selectionFailure = why;
    m_session.prompts().message(why);
}

// When the list cannot be written the user is told, but the window still reloads, so it shows what
// the store really holds.
void SealPreparation::registerPath(const QString& path)
{
    if (!RegisterSeal(m_session.settings(), path))
        tell(QStringLiteral("電子印鑑の一覧を設定ファイルに書き込めませんでした。"), kWindowTitle);
    // The window reloads its list in place.
    open();
}

void SealPreparation::showPalette(bool shown) const
{
    if (m_services.showFigurePalette)
        m_services.showFigurePalette(shown);
}

// First half of a click: the old preview goes at once and loading is flagged, then clickEntry does
// the work. The entry already loaded is left alone, since clickEntry will not draw it again.
void SealPreparation::pressEntry(int index)
{
    if (index < 0 || index >= m_entries.size() || index == m_lastLoaded)
        return;
    m_preview = centredPreview({}, m_previewPixels, m_previewRatio);
    m_loading = true;
}

void SealPreparation::clickEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_previewCursor = 0;
    // This mode also locks the preview: the three mouse handlers return early in it, so a seal
    // from the list is not turned by dragging.
    m_session.toolMode = Mode::PlaceSeal;
    m_saveEnabled = false;
    m_selected = index;
    // The seal is still in memory, so the file is not read again.
    if (index == m_lastLoaded) {
        m_loading = false;
        return;
    }
    const QString path = m_entries[index];
    // Checked ahead of loading so that a missing file gets its own wording; LoadSeal would report
    // a missing picture as Unloadable, just like a damaged one.
    if (image::regularFileCheck(path) == image::FileOpenFailure::Missing) {
        m_loading = false;
        clearSeal();
        m_session.prompts().beep();
        failSelection({QStringLiteral("ファイルが見つかりません。"), kWindowTitle, PromptIcon::Warning, PromptButtons::Ok});
        return;
    }
    const SealLoadResult result = load(path);
    m_loading = false;
    if (!result.loaded()) {
        clearSeal();
        failSelection(loadFailureMessage(result, path));
        return;
    }
    show(result.picStamp, result.boxTwips);
    // Set only after a successful load. A failed entry leaves −1 behind, so clicking it again
    // makes another attempt.
    m_lastLoaded = index;
}

void SealPreparation::browse()
{
    platform::SettingsStore& store = m_session.settings();
    const QString folder = platform::readRememberedFolder(store, platform::kStampPathKey, m_session.programFolder);
    const QString path = platform::CutAtNul(platform::ShowOpenFileDialog(
        m_session.prompts(), sealFileFilters(), folder, platform::kPurposeImageFile));
    if (path.isEmpty())
        return;
    // Remembered before the file is loaded, so the next dialog starts in this folder even if the
    // file turns out to be unusable.
    platform::rememberFolder(store, platform::kStampPathKey, path);
    m_sealPath = path;

    // A file that gives no picture at all is not registered.
    const SealLoadResult result = load(path);
    // TooBig is not in this test: such a file is registered and selected, and failSelection below
    // gives the reason. A JPEG 2400 pixels wide without a resolution, at 15 twips per pixel, is
    // 36000 twips, above the limit of 35000.
    if (result.status == SealLoadStatus::Unloadable || result.status == SealLoadStatus::PdfFailed
        || result.status == SealLoadStatus::NotAFile) {
        m_selected = -1;
        clearSeal();
        tellLoadFailure(result, path);
        showPalette(true);
        return;
    }
    registerPath(path);
    // registerPath has just reset selection and seal through open(). The loaded picture survives
    // in the local result, so it can be shown without reading the file twice.
    m_selected = sealEntryFor(m_entries, path);
    m_session.toolMode = Mode::PlaceSeal;
    if (result.loaded() && m_selected >= 0) {
        show(result.picStamp, result.boxTwips);
        m_lastLoaded = m_selected;
    } else {
        failSelection(loadFailureMessage(result, path));
    }
    showPalette(true);
}

// Removes only the list entry; the seal file stays on disk. Any answer but Yes leaves everything
// as it was.
void SealPreparation::deleteEntry()
{
    if (m_selected < 0 || m_selected >= m_entries.size()) {
        m_session.prompts().beep();
        return;
    }
    const QString path = m_entries[m_selected];
    const platform::PromptAnswer answer = m_session.prompts().message(
        {path + QStringLiteral(" をリストから削除しますか？"), QStringLiteral("リストから削除！"),
         PromptIcon::Question, PromptButtons::YesNo});
    if (answer != platform::PromptAnswer::Yes)
        return;
    QStringList rest = m_entries;
    rest.removeAt(m_selected);
    if (!writeSealList(m_session.settings(), rest))
        tell(QStringLiteral("電子印鑑の一覧を設定ファイルに書き込めませんでした。"), kWindowTitle);
    // Read back from the store rather than taken from rest, so that after a failed write the list
    // shows what is really stored.
    m_entries = readSealList(m_session.settings());
    m_scrollRange = sealListScrollRange(m_entries);
    m_selected = -1;
    clearSeal();
}

// Only records the wish to scan. runScan does the work and sets m_end back to None.
bool SealPreparation::requestScan()
{
    if (!scanAvailable())
        return false;
    m_end = SealWindowEnd::ScanRequested;
    return true;
}

// Tells runScan how to go on: Whole means the scan is used as it is, Cut that it was trimmed to
// the frame, while Cancelled and Failed end the scan.
SealPreparation::ScanCut SealPreparation::cutScanToImpression()
{
    if (!m_services.chooseScanArea)
        return ScanCut::Whole;
    const QString path = m_session.tempFolder + kSealScanFileName;
    const std::optional<image::LoadedImage> scan = image::loadImage(path);
    // A scan that cannot be read is told about by the loading that follows.
    if (!scan || !sealScanNeedsArea(scan->image.size(), scan->dpi))
        return ScanCut::Whole;
    // The user is asked only when the scan's size and resolution call for it; a scan that needs no
    // frame has already returned as Whole.
    const std::optional<QRect> area = m_services.chooseScanArea(scan->image);
    if (!area)
        return ScanCut::Cancelled;
    platform::BusyPointer busy;
    return saveSealScanCut(path, *scan, *area) == SealCropStatus::Cropped ? ScanCut::Cut : ScanCut::Failed;
}

void SealPreparation::forgetScan()
{
    m_session.toolMode = Mode::PlaceSeal;
    m_saveEnabled = false;
    m_previewCursor = 0;
    // Only a scan is dropped here. A seal loaded from the list does not depend on the scan file
    // and stays in the preview.
    if (m_showsScan)
        clearSeal();
    showPalette(true);
}

// Scans, lets the user frame the impression, loads the scan file and shows it ready for turning.
// Returns true only when a scan is on show and can be saved; on each failure after the palette was
// hidden, it is brought back.
bool SealPreparation::runScan()
{
    m_end = SealWindowEnd::None;
    if (!scanAvailable())
        return false;
    showPalette(false);
    // Kept so that an aborted scan can restore it. After a successful one SealScan stays in force,
    // which is what lets the preview handlers react to dragging.
    const qint16 before = m_session.toolMode;
    m_session.toolMode = Mode::SealScan;
    const bool scanned = m_services.scanImage(m_session);
    if (!scanned) {
        // ScanAborted: the window comes back as it was.
        m_session.toolMode = before;
        showPalette(true);
        m_session.prompts().beep();
        return false;
    }
    const ScanCut cut = cutScanToImpression();
    if (cut == ScanCut::Cancelled || cut == ScanCut::Failed) {
        // The scan file no longer holds the seal shown before: nothing is left to save.
        forgetScan();
        if (cut == ScanCut::Failed)
            tell(QStringLiteral("スキャンした印影を切り出せませんでした。"), kWindowTitle);
        return false;
    }
    const QString scanPath = m_session.tempFolder + kSealScanFileName;
    const SealLoadResult result = load(scanPath);
    if (!result.loaded()) {
        // The scan file no longer holds the seal shown before: nothing is left to save.
        forgetScan();
        tellLoadFailure(result, scanPath);
        return false;
    }
    // The contrast step changes only the picture in memory; save() works from the scan file
    // itself.
    show(sealContrastStep(result.picStamp), result.boxTwips);
    // Must follow show(), which sets this to false. With no entry selected, it is what allows
    // choose() to accept the scan.
    m_showsScan = true;
    m_selected = -1;
    m_lastLoaded = -1;
    showPalette(true);
    m_previewCursor = SealStraightenCursor;
    m_saveEnabled = true;
    return true;
}

void SealPreparation::tellScanDone()
{
    m_session.prompts().message({scanDoneText(), QStringLiteral("印鑑のスキャン"), PromptIcon::None, PromptButtons::Ok});
}

void SealPreparation::save()
{
    if (!m_saveEnabled)
        return;
    platform::SettingsStore& store = m_session.settings();
    const QString folder =
        platform::readRememberedFolder(store, platform::kStampPicPathKey, m_session.programFolder);
    const QString path = platform::CutAtNul(platform::ShowSaveFileDialog(
        m_session.prompts(), {{QStringLiteral("電子印鑑の保存(*.png)"), {QStringLiteral("*.png")}}},
        QStringLiteral("png"), folder, platform::kPurposeFormImage));
    if (path.isEmpty())
        return;
    m_sealPath = path;
    // The inner block ends the busy pointer before a message can appear.
    SealSaveStatus status;
    {
        platform::BusyPointer busy;
        // The angle is handed over here, before registerPath resets the drag through open().
        status = saveScannedSeal(m_session.tempFolder + kSealScanFileName, m_drag.sealAngle, path);
    }
    if (status != SealSaveStatus::Saved) {
        // Nothing was written and nothing is registered; 保存 stays enabled for another try.
        tell(status == SealSaveStatus::NotWritten
                 ? QStringLiteral("電子印鑑を保存できませんでした。") + u'\n' + path
                 : QStringLiteral("スキャンした印影が読み込めないため保存できません。"),
             kSaveTitle);
        return;
    }
    m_session.toolMode = Mode::PlaceSeal;
    registerPath(path);
    // Reached only after a successful save, so a failed one does not move the remembered folder.
    platform::rememberFolder(store, platform::kStampPicPathKey, path);
    m_selected = sealEntryFor(m_entries, path);
    // The saved file is now loaded like any other list entry, and show() starts it at angle 0.
    const SealLoadResult result = load(path);
    if (result.loaded() && m_selected >= 0) {
        show(result.picStamp, result.boxTwips);
        m_lastLoaded = m_selected;
    } else {
        failSelection(loadFailureMessage(result, path));
    }
    showPalette(true);
}

bool SealPreparation::choose()
{
    if (m_selected >= 0 && m_picStamp.isNull() && m_selectionFailure) {
        // The highlighted entry gave no seal: the reason, not a request to select one.
        m_session.prompts().beep();
        m_session.prompts().message(*m_selectionFailure);
        return false;
    }
    // A scan counts as a choice although no entry is selected: after runScan, m_selected is −1 but
    // m_showsScan is true. Right after open() both tests fail and the user is asked to pick a
    // seal.
    if ((m_selected < 0 && !m_showsScan) || m_picStamp.isNull()) {
        m_session.prompts().beep();
        tell(QStringLiteral("リストから印影を選択してください。"), QStringLiteral("印影選択"));
        return false;
    }
    // The seal goes to the page as the preview shows it, with its own pixels; turning it widens
    // its box as it widens the picture.
    const QImage seal = turnedSeal(m_picStamp, m_drag.sealAngle).convertToFormat(QImage::Format_RGB32);
    m_session.toolMode = Mode::PlaceSeal;
    if (m_services.setCanvasPointer)
        m_services.setCanvasPointer(SealPendingCursor);
    stagePicLabel(m_session, seal, turnedBoxTwips(m_stampTwips, m_picStamp.size(), seal.size()));
    // Set last and only on this path, so Chosen means that a seal has been staged.
    m_end = SealWindowEnd::Chosen;
    return true;
}

// Returns the session to the text tool. m_end is not touched, so without a choice or scan request
// it stays None.
void SealPreparation::cancel()
{
    m_session.toolMode = Mode::Text;
    if (m_services.resetPointers)
        m_services.resetPointers();
}

// Forgets the loaded entry, so its next click reads the file afresh, and ends a drag whose release
// may no longer arrive.
void SealPreparation::closed()
{
    m_lastLoaded = -1;
    m_loading = false;
    m_drag.active = false;
}

// A drag starts only with the left button, on a loaded seal and outside PlaceSeal mode; the other
// two handlers rely on the active flag that it leads to.
void SealPreparation::previewPressed(QPoint twips, Qt::MouseButton button)
{
    if (m_session.toolMode == Mode::PlaceSeal || button != Qt::LeftButton || m_picStamp.isNull())
        return;
    m_drag.press(twips);
}

void SealPreparation::previewMoved(QPoint twips, Qt::MouseButtons buttons)
{
    // The button is tested as well as the flag, so a move with the left button up does not turn
    // the seal.
    if (m_session.toolMode == Mode::PlaceSeal || !m_drag.active || !buttons.testFlag(Qt::LeftButton))
        return;
    const int angle = m_drag.move(twips);
    if (angle == m_shownAngle)
        return;
    // Turned from the unturned copy by the full angle. Going from 3 to 5 draws 5 from the start,
    // not 2 more on a turned picture, so the image does not blur step by step.
    m_preview = RotateSealPreview(m_stampShown, angle, m_previewPixels, m_previewRatio);
    m_shownAngle = angle;
}

void SealPreparation::previewReleased(QPoint, Qt::MouseButton button)
{
    if (m_session.toolMode == Mode::PlaceSeal || !m_drag.active || button != Qt::LeftButton)
        return;
    m_drag.release();
    // save() and choose() use m_drag.sealAngle, so the preview must end on that angle. It is drawn
    // again only when the last move showed a different one.
    if (m_drag.sealAngle != m_shownAngle) {
        m_preview = RotateSealPreview(m_stampShown, m_drag.sealAngle, m_previewPixels, m_previewRatio);
        m_shownAngle = m_drag.sealAngle;
    }
}

} // namespace tw::inserts
