/*
 * Takes a session from start-up to its end. Loading is split so that a window can be painted
 * before the page converter and the printer are dealt with. An ordinary close may ask questions
 * and be refused, while the end of the user's session asks nothing and relies on the recovery
 * data. Both store the settings first and delete temporary files last; closeDown leaves
 * unloadSession to its caller, whereas endSession runs it itself.
 */
#include "app/Lifecycle.h"

#include "app/PrintCommands.h"
#include "document/AutoRecovery.h"
#include "document/DocumentCommands.h"
#include "document/PageConverterCopy.h"
#include "document/PrinterArrival.h"
#include "document/Session.h"
#include "platform/Folders.h"
#include "platform/pdf/RunPdfPageConverter.h"
#include "platform/Prompts.h"
#include "platform/ScreenUnits.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/pdf/PdfConverterStatus.h"

#include <QFile>

namespace tw::app {

namespace {

using platform::PromptAnswer;

void removeIfPresent(const QString& path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

// Yes runs the save and refuses the close when it did not complete; Cancel refuses.
bool askBeforeClosing(document::Session& session, const QString& text, const std::function<bool()>& save)
{
    const PromptAnswer answer = askYesNoCancel(session, text, QStringLiteral("終了！"));
    if (answer == PromptAnswer::Yes)
        return save();
    // Just No lets the close go on without saving; an answer that is neither Yes nor No refuses
    // it.
    return answer == PromptAnswer::No;
}

// The files the program leaves in the temporary folder while it runs: the form image store, the
// GIF and scan files, the PDF page converter's output.
void removeTemporaryFiles(const document::Session& session)
{
    // Without a folder the bare names would point into the current directory, and files there
    // would be deleted.
    if (session.tempFolder.isEmpty())
        return;
    // The names are appended without a separator, so tempFolder has to end in one.
    for (const char* name : {"Trawell.TMP", "TMP.gif", "scan.bmp", tw::pdf::kPdfPageImageName})
        removeIfPresent(session.tempFolder + QLatin1String(name));
}

void storeSettings(document::Session& session, const WindowSnapshot& window)
{
    platform::SettingsStore& store = session.settings();
    document::storeWindowPlacement(store, window.state, window.normalTwips);
    document::storeEntryWindow(store, session.options);
    if (session.hooks.storePrinterSettings)
        session.hooks.storePrinterSettings();
    document::storeScanner(store, session.options.scanner, session.pixType);
}

} // namespace

bool claimSingleInstance(platform::SingleInstanceGuard& guard, platform::Prompts& prompts)
{
    // The guard belongs to the caller; on false the message has already been shown, so the caller
    // need not add its own.
    if (guard.tryAcquire())
        return true;
    prompts.message({QStringLiteral("一度に複数起動はできません。"), QStringLiteral("警告"), platform::PromptIcon::Warning,
                     platform::PromptButtons::Ok});
    return false;
}

void loadSessionForFirstPaint(document::Session& session)
{
    session.overlay.resetTextRotation();
    session.twipsPerPixelX = platform::TwipsPerPixelX();
    session.twipsPerPixelY = platform::TwipsPerPixelY();
    session.tempFolder = platform::TempFolder();
    session.programFolder = platform::ProgramFolder();
    session.formImage.present = false;

    session.options = document::readStartupOptions(session.settings());
    // Set after the line above, which replaces the whole options object and would wipe it out. The
    // entry size and font below depend on the options just read, too.
    session.options.programFolder = session.programFolder;
    session.entryDefaultSizeChecked = session.options.entryHasDefaultSize();
    session.entryFont = session.options.userFont ? session.options.userFontValues : render::EntryFont{};
    document::expectPrinter(session);

    session.pixType = 1;
    session.previewZoomStep = 1;
    mnuReset(session);
    session.overlay.setPrintDocumentName(overlay::kNameAfterStart);
}

void loadSession(document::Session& session)
{
    // This must run first, since it sets the folders and calls expectPrinter, which awaitPrinter
    // then follows up.
    loadSessionForFirstPaint(session);
    document::preparePageConverter(session);
    document::awaitPrinter(session);
}

CloseOutcome closeDown(document::Session& session, const WindowSnapshot& window)
{
    // A close during the preview just leaves the preview. It is refused even when no hook is set,
    // and the user has to close again to end the program.
    if (session.previewActive) {
        if (session.hooks.leavePreview)
            session.hooks.leavePreview();
        return CloseOutcome::Refuse;
    }
    // Stored before the questions, so the settings are kept even if the user then cancels the
    // close.
    storeSettings(session, window);

    if (session.formImage.dirty
        && !askBeforeClosing(session, QStringLiteral("閉じる前に表示中の原稿画像を保存しますか？"),
                             [&] { return saveFormImageCompleted(session); }))
        return CloseOutcome::Refuse;

    // An emptied overlay is not asked about, even when it is dirty. A Cancel here does not undo a
    // form image save made in the question before.
    if (session.overlay.dirty() && !session.overlay.isEmpty()
        && !askBeforeClosing(session, QStringLiteral("閉じる前に文字（図形・画像）データの変更を保存しますか？"),
                             [&] { return saveOverlayCompleted(session); }))
        return CloseOutcome::Refuse;

    // Must follow the questions, because saving the form image reads the store file that is
    // deleted here.
    removeTemporaryFiles(session);
    ClosePalettes(session);
    return CloseOutcome::Close;
}

bool prepareForSessionEnd(document::Session& session, const WindowSnapshot& window)
{
    storeSettings(session, window);
    // Without a recovery object there is nothing to wait for, and that counts as success.
    return !session.recovery || session.recovery->writeNow(kSessionEndWaitMs);
}

bool endSession(document::Session& session, const WindowSnapshot& window)
{
    // Set before any other step, so that code run from here on can see that no question may be
    // asked.
    session.endingWithoutQuestions = true;
    // The recovery data is written before the clean-up, and its result is held until the end: a
    // failed write does not stop the files from being removed.
    const bool kept = prepareForSessionEnd(session, window);
    removeTemporaryFiles(session);
    unloadSession(session);
    return kept;
}

void unloadSession(document::Session& session)
{
    if (!session.tempFolder.isEmpty()) {
        // The copy made at start-up goes too: the next start copies it afresh.
        removeIfPresent(session.tempFolder + document::pageConverterName());
        removeIfPresent(session.tempFolder + pdf::pdfConverterCopyName());
        removeIfPresent(session.tempFolder + QStringLiteral("NumPDF.txt"));
        session.pageConverterCopied = false;
    }
    if (session.helpOpened) {
        // Cleared before the hook runs, so a repeated unload does not close the help windows
        // twice.
        session.helpOpened = false;
        if (session.hooks.closeHelpWindows)
            session.hooks.closeHelpWindows();
    }
}

} // namespace tw::app
