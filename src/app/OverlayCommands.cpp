#include "app/OverlayCommands.h"

#include "app/FormImageCommands.h"
#include "document/AutoRecovery.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "overlay/file/OverlayFile.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/RecentFiles.h"
#include "platform/image/RegularFile.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

namespace tw::app {

namespace {

using platform::MessageRequest;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

const QString kSaveTitle = QStringLiteral("文字(図形・画像)データの保存");
const QString kOpenTitle = QStringLiteral("文字(図形・画像)データを開く");
const QString kFilterDescription = QStringLiteral("文字(図形・画像)データファイル(*.twl)");

// The most items the "?" warning names one by one; the rest are counted.
constexpr int kListedItems = 10;
// Characters of a caption shown in that warning.
constexpr int kCaptionExcerpt = 20;

// The name after the last "/" or "\": dropped and typed paths may use either separator.
QString fileNameOnly(const QString& path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString captionExcerpt(const QString& caption)
{
    QString flat = caption;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat.replace(u'\r', u' ');
    flat.replace(u'\n', u' ');
    if (flat.size() > kCaptionExcerpt)
        flat = flat.left(kCaptionExcerpt) + QStringLiteral("…");
    return flat;
}

// Tells which text items would lose characters and lets the user stop. True to go on saving.
bool confirmReplacedCharacters(document::Session& session, const QList<int>& items)
{
    if (items.isEmpty())
        return true;
    QStringList lines;
    for (int n = 0; n < items.size() && n < kListedItems; ++n) {
        const overlay::TextItem& item = session.overlay.text(items.at(n));
        QString line = QStringLiteral("・%1 番目の文字「%2」").arg(items.at(n) + 1).arg(captionExcerpt(item.caption));
        if (!overlay::file::fitsCodePage932(item.fontName))
            line += QStringLiteral("（フォント名「%1」）").arg(item.fontName);
        lines.append(line);
    }
    if (items.size() > kListedItems)
        lines.append(QStringLiteral("ほか %1 件").arg(items.size() - kListedItems));
    const QString text =
        QStringLiteral("次の文字データには、このファイル形式（Shift_JIS）で表せない文字が含まれています。"
                       "その文字は「?」に置き換えて保存されます。\n\n%1\n\n保存を続けますか？")
            .arg(lines.join(u'\n'));
    const PromptAnswer answer =
        session.prompts().message({text, kSaveTitle, PromptIcon::Warning, PromptButtons::OkCancel});
    return answer == PromptAnswer::Ok;
}

// Yes, No or Cancel with a question icon, as the drop asks about unsaved work.
// What every way of opening ends with. A file that could not be opened leaves the emptied
// overlay without a name and without enabling the commands that need one.
void finishOpening(document::Session& session, const QString& path, bool opened)
{
    if (opened)
        session.commands.enableOverlayCommands();
    ShapeFlag0(session);
    ClosePalettes(session);
    session.overlay.setDirty(false);
    session.history.clear();
    ResetEntryFont(session);
    session.status.firstPoint.clear();
    session.status.endPoint.clear();
    session.status.pointer.clear();
    session.status.moved.clear();
    session.status.startLabel = QStringLiteral("始点");
    if (opened)
        session.overlay.setOpenFileName(fileNameOnly(path));
}

void dropFormImageFile(document::Session& session, const QString& path)
{
    if (session.formImage.dirty) {
        switch (askYesNoCancel(session, QStringLiteral("表示中の原稿画像を保存しますか？"),
                               QStringLiteral("原稿画像を開く"))) {
        case PromptAnswer::Yes:
            // The save ends the drop: the dropped file is not opened.
            saveFormImageCompleted(session);
            return;
        case PromptAnswer::No: break;
        default: return;
        }
    }
    OpenFormImageFile(session, path);
}

void dropOverlayFile(document::Session& session, const QString& path)
{
    if (session.overlay.dirty()) {
        switch (askYesNoCancel(session, QStringLiteral("文字（図形・画像）データの変更を保存しますか？"), kOpenTitle)) {
        case PromptAnswer::Yes:
            SaveOverlay(session); // ends the drop whether or not the save completed
            return;
        case PromptAnswer::No: break;
        default: return;
        }
    }
    if (!session.overlay.selection().entries.isEmpty())
        DeselectAll(session);
    ClearOverlay(session);
    OpenOverlayFile(session, path);
}

} // namespace

bool SaveOverlay(document::Session& session)
{
    ClosePalettes(session);
    const QString startFolder = platform::readRememberedFolder(session.settings(), platform::kTxtPathKey, session.programFolder);
    const QString path = platform::ShowSaveFileDialog(session.prompts(), {{kFilterDescription, {QStringLiteral("*.twl")}}},
                                            QStringLiteral("twl"), startFolder, platform::kPurposeOverlayData);
    if (path.isEmpty()) {
        session.prompts().beep();
        return false;
    }
    platform::rememberFolder(session.settings(), platform::kTxtPathKey, path);

    if (!confirmReplacedCharacters(session, overlay::file::textsNotInCodePage932(session.overlay)))
        return false;

    const overlay::file::SaveResult result =
        overlay::file::saveOverlayFile(path, overlay::file::takeFromOverlay(session.overlay));
    if (!result.ok) {
        // The changes are still only in memory, so the unsaved flag stays set.
        session.prompts().message({result.message, kSaveTitle, PromptIcon::Warning, PromptButtons::Ok});
        return false;
    }
    session.overlay.setDirty(false);
    session.overlay.setPrintDocumentName(overlay::kNameAfterStart);
    platform::addRecentFile(session.settings(), platform::RecentKind::Overlay, path);
    if (session.recovery)
        session.recovery->documentSaved();
    return true;
}

void OpenOverlay(document::Session& session)
{
    // The release ending a double-click in the file dialog may land on the page: it is not a click there.
    session.pointer.ignoreNextRelease = true;
    ClosePalettes(session);
    if (!AskSaveOverlay(session, kOpenTitle))
        return;
    const QString startFolder = platform::readRememberedFolder(session.settings(), platform::kTxtPathKey, session.programFolder);
    const QString path =
        platform::ShowOpenFileDialog(session.prompts(), {{kFilterDescription, {QStringLiteral("*.sht"), QStringLiteral("*.twl")}}},
                           startFolder, platform::kPurposeOverlayData);
    if (path.isEmpty()) {
        session.prompts().beep();
        return;
    }
    platform::rememberFolder(session.settings(), platform::kTxtPathKey, path);
    openChosenOverlay(session, path);
}

bool openChosenOverlay(document::Session& session, const QString& path)
{
    session.overlay.setPrintDocumentName(overlay::kNameAfterStart);
    ClearOverlay(session);
    if (!session.overlay.selection().entries.isEmpty())
        DeselectAll(session);
    return OpenOverlayFile(session, path);
}

bool OpenOverlayFile(document::Session& session, const QString& path)
{
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(path);
    if (!read.opened) {
        const QString text = read.notAFile
            ? image::notRegularFileMessage(path)
            : QStringLiteral("ファイル「%1」を開けませんでした。ファイルがあるか、読み取りの権限があるかを確認してください。")
                  .arg(QDir::toNativeSeparators(path));
        session.prompts().message({text, kOpenTitle, PromptIcon::Warning, PromptButtons::Ok});
        finishOpening(session, path, false);
        return false;
    }

    // Pictures go into the picture stores, from where the figure rows draw them.
    overlay::file::applyToOverlay(read.data, session.overlay);

    // Back to the text tool first, so that the full redraw draws every figure row and shows
    // each text live: its label, or its rotated image (drawn anew) while it is rotated.
    ShapeFlag0(session);
    session.redrawPage();

    finishOpening(session, path, true);
    platform::addRecentFile(session.settings(), platform::RecentKind::Overlay, path);
    return true;
}

DropAction dropActionFor(const QStringList& paths)
{
    if (paths.isEmpty())
        return DropAction::Nothing;
    const QString ending = platform::CutAtNul(paths.first()).right(3).toLower();
    if (ending == u"png" || ending == u"jpg" || ending == u"bmp" || ending == u"pdf")
        return DropAction::FormImageFile;
    if (ending == u"twl")
        return DropAction::OverlayFile;
    return DropAction::Nothing;
}

void DropFiles(document::Session& session, const QStringList& paths)
{
    const DropAction action = dropActionFor(paths);
    if (action == DropAction::Nothing)
        return;
    const QString path = platform::CutAtNul(paths.first());
    if (action == DropAction::FormImageFile)
        dropFormImageFile(session, path);
    else
        dropOverlayFile(session, path);
}

QStringList droppedLocalPaths(const QMimeData& mime)
{
    QStringList paths;
    if (!mime.hasUrls())
        return paths;
    for (const QUrl& url : mime.urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace tw::app
