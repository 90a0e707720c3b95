#include "document/Scanning.h"

#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "formimage/FormImageState.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "platform/image/ImageSave.h"
#include "platform/image/Resolution.h"
#include "platform/scan/Scanner.h"

#include <QFile>

namespace tw::document {

const QString kScanFailedText = QStringLiteral("画像の取込に失敗しました。");
const QString kScanOutOfMemoryText = QStringLiteral("メモリが足りません。");
const QString kScanTitle = QStringLiteral("スキャン");

namespace {

const QString kScanFileName = QStringLiteral("scan.bmp");
const QString kNotWrittenText = QStringLiteral("読み取った画像を一時フォルダに書き込めませんでした。");

bool pictureScan(const Session& session)
{
    return session.toolMode == Mode::SealScan || session.toolMode == Mode::ScanPicture;
}

scan::ScanResult runScan(Session& session)
{
    const scan::ScanRequest request = formimage::scanRequestFor(session.scanning.record);
    if (session.scanning.runner)
        return session.scanning.runner->run(request);
    return scan::scanPage(request);
}

void tell(Session& session, const QString& text)
{
    session.prompts().message({text, kScanTitle, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
}

void tellOutOfMemory(Session& session)
{
    session.prompts().beep();
    tell(session, kScanOutOfMemoryText);
}

QString failureText(const QString& cause)
{
    return cause.isEmpty() ? kScanFailedText : kScanFailedText + u'\n' + cause;
}

// The resolution the device reported, else the one the page carries.
image::Dpi scannedDpi(const scan::ScanResult& result)
{
    const int x = result.dpiX > 0 ? result.dpiX : image::dpiFromPixelsPerMetre(result.image.dotsPerMeterX());
    const int y = result.dpiY > 0 ? result.dpiY : image::dpiFromPixelsPerMetre(result.image.dotsPerMeterY());
    return image::Dpi(x, y).completed();
}

enum class Attempt { Done, Stop, Failed };

// What one attempt of a form scan came to: the page taken (Done), a cancel or a failure that
// another try cannot mend, already told (Stop), or a failure worth the retry.
Attempt takeFormScan(Session& session, scan::ScanResult result, QString* cause)
{
    if (result.ok()) {
        if (OnScannedImage(session, std::move(result)))
            return Attempt::Done;
        session.prompts().beep();
        tell(session, failureText(kNotWrittenText));
        return Attempt::Stop;
    }
    if (result.cancelled())
        return Attempt::Stop;
    if (result.outOfMemory()) {
        tellOutOfMemory(session);
        return Attempt::Stop;
    }
    *cause = result.message();
    return Attempt::Failed;
}

void formScan(Session& session)
{
    ScanState& state = session.scanning;
    state.record.fillForFormScan(scanSettings(session), state.fromEditor);
    QString cause;
    if (takeFormScan(session, runScan(session), &cause) != Attempt::Failed)
        return;
    state.record.prepareRetry();
    if (takeFormScan(session, runScan(session), &cause) != Attempt::Failed)
        return;
    ShapeFlag0(session);
    session.prompts().beep();
    tell(session, failureText(cause));
}

// The caller beeps for a picture that did not come; the cause is told here.
void sealOrPictureScan(Session& session)
{
    ScanState& state = session.scanning;
    state.record.fillForPictureScan(scanSettings(session));
    // A file left from an earlier scan must never pass for this scan's picture.
    const QString path = scanFilePath(session.tempFolder);
    if (QFile::exists(path) && !QFile::remove(path)) {
        state.aborted = true;
        tell(session, failureText(kNotWrittenText));
        return;
    }
    scan::ScanResult result = runScan(session);
    const bool cancelled = result.cancelled();
    const bool outOfMemory = result.outOfMemory();
    const QString cause = result.ok() ? kNotWrittenText : result.message();
    if (result.ok() && OnScannedImage(session, std::move(result)))
        return;
    state.aborted = true;
    if (outOfMemory)
        tellOutOfMemory(session);
    else if (!cancelled)
        tell(session, failureText(cause));
}

} // namespace

formimage::ScanSettings scanSettings(const Session& session)
{
    const ScannerSettings& s = session.options.scanner;
    formimage::ScanSettings settings;
    settings.scannerName = s.scannerName;
    settings.threshold = s.threshold;
    settings.brightGrey = s.brightGrey;
    settings.contrastGrey = s.contrastGrey;
    settings.brightColour = s.brightColour;
    settings.contrastColour = s.contrastColour;
    settings.pixType = session.pixType;
    settings.extended = s.extended;
    return settings;
}

QString scanFilePath(const QString& tempFolder)
{
    return tempFolder + kScanFileName;
}

void ScanImage(Session& session)
{
    if (pictureScan(session))
        sealOrPictureScan(session);
    else
        formScan(session);
}

bool OnScannedImage(Session& session, scan::ScanResult result)
{
    const image::Dpi dpi = scannedDpi(result);
    QImage page = std::move(result.image);
    if (page.isNull())
        return false;
    session.scanning.dpiX = dpi.x;
    session.scanning.dpiY = dpi.y;

    platform::BusyPointer busy;
    if (session.tempFolder.isEmpty())
        return false;
    if (pictureScan(session))
        return image::saveBmp(scanFilePath(session.tempFolder), page, dpi);

    // The store is replaced only by a complete file, so a failed write leaves the form image shown.
    const QString store = formimage::storeFilePath(session.tempFolder);
    if (!image::saveBmp(store, page, dpi))
        return false;
    page = QImage(); // the page setup reads the store: the scanned page is not needed twice in memory
    session.formImage.path = store;
    session.formImage.present = true;
    if (session.hooks.applyPageSetup)
        session.hooks.applyPageSetup();
    session.formImage.dirty = true;
    session.commands.enableFormImageCommands();
    return true;
}

void ScanFormImage(Session& session)
{
    ClosePalettes(session);
    if (!AskSaveFormImage(session, QStringLiteral("スキャン実行")))
        return;
    session.scanning.fromEditor = true;
    ScanImage(session);
    session.scanning.fromEditor = false;
    // Whether or not a page came, the commands of a shown form image are offered.
    if (session.formImage.present)
        session.commands.enableFormImageCommands();
}

bool ScanPictureIntoTempFile(Session& session)
{
    session.scanning.aborted = false;
    ScanImage(session);
    const bool scanned = !session.scanning.aborted;
    session.scanning.aborted = false;
    return scanned;
}

} // namespace tw::document
