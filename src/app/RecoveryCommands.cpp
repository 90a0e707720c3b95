/*
 * Offers the work found in the recovery folder and, on a yes, loads it into the session.
 * offerRecoveredWork sets the older sets aside, asks about the newest one, and then either reads
 * and restores it or keeps it and names its folder. restoreRecoveredWork does the step that can
 * fail, the form image file, before it replaces anything in the overlay. A separate message
 * reports a failed write of the recovery data.
 */
#include "app/RecoveryCommands.h"

#include "document/AutoRecovery.h"
#include "document/DocumentCommands.h"
#include "document/RecoveryStore.h"
#include "document/Session.h"
#include "formimage/FormImageState.h"
#include "overlay/file/OverlayData.h"
#include "platform/Prompts.h"

#include <QDir>

namespace tw::app {

namespace {

using platform::PromptButtons;
using platform::PromptIcon;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Where the kept work is and what its files are called.
QString whereKept(const QString& folder, bool withFormImage)
{
    QString text = QStringLiteral("%1\n文字（図形・画像）データ：%2").arg(native(folder), document::kKeptOverlayName);
    if (withFormImage)
        text += QStringLiteral("\n原稿画像：%1").arg(document::kKeptFormImageName);
    return text;
}

} // namespace

bool restoreRecoveredWork(document::Session& session, const document::RecoveredWork& work, QString* error)
{
    const document::RecoveryManifest& m = work.manifest;
    document::ClosePalettes(session);
    if (!work.formImageFile.isEmpty()) {
        // The picture is copied to the session's own store file, and the form state then points
        // there and not into the recovery folder.
        const QString store = formimage::storeFilePath(session.tempFolder);
        if (session.tempFolder.isEmpty() || !document::restoreFormImageFile(work, store, error))
            return false;
        formimage::FormImageState& form = session.formImage;
        form.path = store;
        form.present = true;
        form.magnification = m.formMagnification;
        form.shiftXmm = m.formShiftXmm;
        form.shiftYmm = m.formShiftYmm;
        session.commands.enableFormImageCommands();
        if (session.hooks.resetScrollValues)
            session.hooks.resetScrollValues();
        if (session.hooks.applyPageSetup)
            session.hooks.applyPageSetup();
    } else {
        session.scene.setBackground(QImage());
        session.formImage.present = false;
    }
    // Set for both branches: work without a form image can still carry an unsaved change, such as
    // its removal.
    session.formImage.dirty = m.formImageDirty;

    if (!session.overlay.selection().entries.isEmpty())
        document::DeselectAll(session);
    // The present overlay is emptied before the recovered one is applied, so the two do not mix.
    document::ClearOverlay(session);
    overlay::file::applyToOverlay(work.overlay, session.overlay);
    // The text tool, so that the full redraw draws every row and shows each text live.
    document::ShapeFlag0(session);
    session.redrawPage();
    if (!session.overlay.isEmpty())
        session.commands.enableOverlayCommands();
    // The unsaved state and the names are written after the loading and redrawing, so the
    // manifest's values stand whatever the calls above left in them.
    session.overlay.setDirty(m.overlayDirty);
    session.overlay.setOpenFileName(m.openFileName);
    session.overlay.setPrintDocumentName(m.printDocumentName);
    // Steps recorded up to here belong to the replaced overlay or to this loading, so they are
    // dropped.
    session.history.clear();
    session.status = {};
    return true;
}

RecoveryOutcome offerRecoveredWork(document::Session& session, document::AutoRecovery& recovery)
{
    const QString folder = recovery.recoveryFolder();
    const QList<document::RecoverableSet> sets = document::findRecoverableSets(folder);
    if (sets.isEmpty())
        return RecoveryOutcome::NothingFound;
    // Sets older than the newest come from starts that ended before they could ask: kept too.
    for (qsizetype i = 1; i < sets.size(); ++i)
        document::keepRecoverySet(folder, sets.at(i));

    const document::RecoverableSet& newest = sets.first();
    platform::Prompts& prompts = session.prompts();
    const platform::PromptAnswer answer =
        prompts.message({kRecoveryQuestion, kRecoveryTitle, PromptIcon::Question, PromptButtons::YesNo});
    // Checked before the answer is looked at: a prompt closed because the program is ending gives
    // no real choice. Returning here leaves the newest set where it was found; the older ones have
    // already been set aside.
    if (session.endingWithoutQuestions)
        return RecoveryOutcome::CutShort;
    if (answer == platform::PromptAnswer::Yes) {
        QString why;
        // Reading and restoring share one reason string, and a failure of either falls through to
        // the keeping and the warning below.
        if (const std::optional<document::RecoveredWork> work = document::readRecoveredWork(newest, &why)) {
            if (restoreRecoveredWork(session, *work, &why)) {
                // Reported only after the restore has succeeded; before that the set is still
                // needed for the failure path.
                recovery.restoredFrom(newest.folder);
                return RecoveryOutcome::Restored;
            }
        }
        // An empty result means there is no new folder to name, so the message then gives the
        // folder the set was found in.
        const QString kept = document::keepRecoverySet(folder, newest);
        prompts.message({QStringLiteral("前回の作業を復元できませんでした。\n%1\n\nデータは次に保存するまで次のフォルダに残しておきます。\n%2")
                             .arg(why, whereKept(kept.isEmpty() ? newest.folder : kept, newest.manifest.formImagePresent)),
                         kRecoveryTitle, PromptIcon::Warning, PromptButtons::Ok});
        return RecoveryOutcome::NotRestored;
    }
    // Reached for any answer other than yes, so a question that is dismissed also keeps the work
    // and does not discard it.
    const QString kept = document::keepRecoverySet(folder, newest);
    prompts.message({QStringLiteral("復元しなかった作業は、次に保存するまで次のフォルダに残しておきます。\n%1")
                         .arg(whereKept(kept.isEmpty() ? newest.folder : kept, newest.manifest.formImagePresent)),
                     kRecoveryTitle, PromptIcon::Information, PromptButtons::Ok});
    return RecoveryOutcome::Kept;
}

void tellRecoveryWriteFailed(document::Session& session, const QString& folder, const QString& reason)
{
    session.prompts().message(
        {QStringLiteral("保存していない作業を、異常終了に備えて次のフォルダに書き込めませんでした。\n%1\n%2\n\n"
                        "編集中のデータはそのまま残っています。早めに保存してください。")
             .arg(native(folder), reason),
         QStringLiteral("作業の控え"), PromptIcon::Warning, PromptButtons::Ok});
}

} // namespace tw::app
