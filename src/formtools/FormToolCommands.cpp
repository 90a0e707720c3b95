/*
 * Runs the two modal dialogs for the form image and carries their results into the session. The
 * adjustment works on the store file: it is loaded once for the preview, again for a skew
 * estimate, and is rewritten by applyAdjustment while the dialog is still open. The scale command
 * leaves its changes to its dialog, which edits the session directly. Hooks are optional, so each
 * is tested before it is called.
 */
#include "formtools/FormToolCommands.h"

#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "formimage/SkewEstimate.h"
#include "formtools/FormAdjustDialog.h"
#include "formtools/FormScaleDialog.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "platform/WindowPlacement.h"
#include "platform/image/ImageFile.h"

#include <QWidget>

namespace tw::formtools {

namespace {

const QString kAdjustTitle = QStringLiteral("原稿画像調整");

void warn(document::Session& session, const QString& text)
{
    session.prompts().beep();
    session.prompts().message({text, kAdjustTitle, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
}

void showCopierDisplay(document::Session& session)
{
    if (session.hooks.showCopierDisplay)
        session.hooks.showCopierDisplay();
}

// OK of the adjustment: the store file rewritten, the page redrawn, the form image unsaved.
// False (the dialog stays open) when the store file could not be read or written.
bool applyAdjustment(document::Session& session, const FormAdjustment& adjustment)
{
    // The busy pointer lives only in the inner block, so it is gone before a warning waits for the
    // user.
    AdjustOutcome outcome;
    {
        platform::BusyPointer busy;
        outcome = applyFormAdjustment(session.formImage.path, adjustment.contrast(), adjustment.brightness(),
                                      adjustment.skewAngle());
    }
    switch (outcome) {
    case AdjustOutcome::Written: break;
    case AdjustOutcome::Unreadable: warn(session, QStringLiteral("原稿画像を読み込めませんでした。")); return false;
    case AdjustOutcome::NotWritten:
        warn(session, QStringLiteral("調整した原稿画像を一時フォルダに書き込めませんでした。") + u'\n'
                          + QStringLiteral("原稿画像は変更されていません。"));
        return false;
    }
    {
        platform::BusyPointer busy;
        if (session.hooks.applyPageSetup)
            session.hooks.applyPageSetup();
    }
    // Reached only after Written; both failure cases return earlier and leave the flag as it was.
    session.formImage.dirty = true;
    showCopierDisplay(session);
    return true;
}

// 自動補正 on the store file at full resolution (the dialog keeps only its small preview); run
// off the window thread.
SkewEstimateOutcome estimateStoredSkew(const QString& storePath)
{
    // Works from a path alone and loads its own image, so the worker thread shares neither the
    // session nor a widget with the window.
    const std::optional<image::LoadedImage> store = image::loadImage(storePath);
    if (!store)
        return {std::nullopt, QStringLiteral("原稿画像を読み込めませんでした。")};
    return {formimage::EstimateSkew(store->image), {}};
}

} // namespace

void AdjustFormImage(document::Session& session, const FormToolsWindow& window, AdjustOrigin origin)
{
    document::ClosePalettes(session);
    // The notice stays up until showCopierDisplay replaces it, so every way out below has to lead
    // there: a failed load, a cancelled dialog, and OK through applyAdjustment.
    if (origin == AdjustOrigin::ToolButton && session.hooks.showCopierAdjusting)
        session.hooks.showCopierAdjusting();

    std::optional<image::LoadedImage> store;
    {
        platform::BusyPointer busy;
        store = image::loadImage(session.formImage.path);
    }
    if (!store) {
        warn(session, QStringLiteral("原稿画像を読み込めませんでした。"));
        showCopierDisplay(session);
        return;
    }

    FormAdjustDialog dialog(store->image, session.twipsPerPixelX, session.twipsPerPixelY, window.owner);
    store.reset(); // the dialog keeps only its preview
    dialog.setApplyFunction([&session](const FormAdjustment& adjustment) { return applyAdjustment(session, adjustment); });
    // The path is copied into the estimator because that runs on another thread; the apply
    // function may hold the session by reference, as it is used only while runModal runs.
    dialog.setSkewEstimator([path = session.formImage.path] { return estimateStoredSkew(path); }, session.prompts());
    if (session.prompts().runModal(dialog) != QDialog::Accepted)
        showCopierDisplay(session); // キャンセル: the store file is as it was
}

void ScaleFormImage(document::Session& session, const FormToolsWindow& window, std::optional<QPoint> topLeft)
{
    document::ClosePalettes(session);
    FormScaleDialog dialog(session, window.owner);
    // The dialog is also the connection's context, so the captured references are not used after
    // it is destroyed.
    if (window.showHelp)
        QObject::connect(&dialog, &FormScaleDialog::helpRequested, &dialog,
                         [&](int context) { window.showHelp(context, &dialog); });
    if (topLeft)
        platform::placeWindow(dialog, *topLeft);
    // The result is not needed: the dialog itself keeps or restores the values.
    session.prompts().runModal(dialog);
}

void ScaleFormImageFromCopier(document::Session& session, const FormToolsWindow& window, QPoint topLeft)
{
    // Tested before the notice goes up, since without a dialog nothing here would take it down
    // again.
    if (!session.formImage.present)
        return;
    if (session.hooks.showCopierAdjusting)
        session.hooks.showCopierAdjusting();
    ScaleFormImage(session, window, topLeft);
}

} // namespace tw::formtools
