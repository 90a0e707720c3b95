/*
 * Keeps the file menu's recent-file entries and opens the file behind one. The constructor puts
 * the lasting submenu and separator in place and ties refresh to the menu's aboutToShow; refresh
 * drops the old entries and has addEntry make new ones from the two lists in the settings. A
 * triggered entry hands its own copy of the path to OpenRecentFile, which checks the file, asks
 * about unsaved changes and opens it by kind; after that the callback runs.
 */
#include "app/RecentFilesMenu.h"

#include "app/FormImageCommands.h"
#include "app/OverlayCommands.h"
#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "platform/Prompts.h"
#include "platform/image/RegularFile.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace tw::app {

namespace {

// Characters kept of a long path before the "…": the start of its folder; the rest is its end,
// where the file's name is.
constexpr int kCaptionHead = 20;

QString openTitle(platform::RecentKind kind)
{
    return kind == platform::RecentKind::Overlay ? QStringLiteral("文字(図形・画像)データを開く")
                                                 : QStringLiteral("原稿画像を開く");
}

} // namespace

bool OpenRecentFile(document::Session& session, platform::RecentKind kind, const QString& path)
{
    const QString title = openTitle(kind);
    ClosePalettes(session);
    // Checked before the question about unsaved changes, so that a file which cannot be opened
    // does not make the user decide about the current work.
    switch (image::regularFileCheck(path)) {
    case image::FileOpenFailure::Missing:
    case image::FileOpenFailure::Unreadable: // not even looked at (a folder on its way that may not be entered)
        session.prompts().message({QStringLiteral("ファイル「%1」が見つかりません。\n"
                                                  "移動または削除された可能性があります。"
                                                  "最近使ったファイルの一覧から削除しました。")
                                       .arg(QDir::toNativeSeparators(path)),
                                   title, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
        platform::removeRecentFile(session.settings(), kind, path);
        return false;
    case image::FileOpenFailure::NotRegular:
        // A folder, a device or a named pipe now has the name: it is never opened, nor is anything
        // asked or emptied for it.
        session.prompts().message({image::notRegularFileMessage(path), title, platform::PromptIcon::Warning,
                                   platform::PromptButtons::Ok});
        // The entry stays on its list here, unlike that of a missing file.
        return false;
    case image::FileOpenFailure::None:
        break;
    }
    // The && keeps the order: when the question about saving gives false, the open is not tried
    // and the current file stays.
    if (kind == platform::RecentKind::FormImage)
        return AskSaveFormImage(session, title) && OpenFormImageFile(session, path);
    return AskSaveOverlay(session, title) && openChosenOverlay(session, path);
}

QString recentFileCaption(int n, const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    // 20 characters of the head, one "…" and the last 51 make 72. A path of 80 characters thus
    // loses the 9 in its middle, and one of exactly 72 is left whole.
    if (shown.size() > kRecentCaptionChars)
        shown = shown.left(kCaptionHead) + QStringLiteral("…") + shown.right(kRecentCaptionChars - kCaptionHead - 1);
    // Done after the shortening, so the cut cannot split a doubled "&&"; the caption may therefore
    // grow past the limit by one character for each "&".
    shown.replace(u'&', QStringLiteral("&&"));
    // The number goes in first and the path last, so a "%1" or "%2" within a file's name is not
    // taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(n).arg(shown);
}

RecentFilesMenu::RecentFilesMenu(QMenu& fileMenu, QAction* before, document::Session& session,
                                 std::function<void()> opened)
    : QObject(&fileMenu)
    , m_fileMenu(fileMenu)
    , m_before(before)
    , m_session(session)
    , m_opened(std::move(opened))
{
    m_formImages = new QMenu(QStringLiteral("最近使った原稿画像(&K)"), &fileMenu);
    m_formImages->setObjectName(QStringLiteral("mnuRecentFormImages"));
    m_formImages->setAccessibleName(QStringLiteral("最近使った原稿画像"));
    m_formImagesAction = m_formImages->menuAction();
    m_formImagesAction->setObjectName(QStringLiteral("mnuRecentFormImagesMenu"));
    // Both inserts go in front of m_before, so the submenu comes first and the separator after it.
    // refresh later puts the overlay entries in front of this action, which is why it must stay in
    // the menu.
    m_fileMenu.insertAction(m_before, m_formImagesAction);
    m_separator = m_fileMenu.insertSeparator(m_before);
    // Nothing is read before the menu is first opened: start-up does not wait for it.
    connect(&m_fileMenu, &QMenu::aboutToShow, this, &RecentFilesMenu::refresh);
}

QAction* RecentFilesMenu::addEntry(QMenu& menu, QAction* before, platform::RecentKind kind, int n, const QString& path)
{
    auto* entry = new QAction(recentFileCaption(n, path), &menu);
    entry->setObjectName(QStringLiteral("mnuRecent%1%2")
                             .arg(kind == platform::RecentKind::Overlay ? QStringLiteral("Overlay")
                                                                        : QStringLiteral("FormImage"))
                             .arg(n));
    const QString full = QDir::toNativeSeparators(path);
    entry->setToolTip(full);
    entry->setStatusTip(full);
    entry->setData(path);
    menu.insertAction(before, entry);
    // The kind and path are captured by value, since the lists they came from are gone by the time
    // of the click. The callback runs even when nothing was opened.
    connect(entry, &QAction::triggered, this, [this, kind, path] {
        OpenRecentFile(m_session, kind, path);
        if (m_opened)
            m_opened();
    });
    return entry;
}

void RecentFilesMenu::refresh()
{
    // Deleting an action also takes it out of the menu. The list must be cleared along with it, or
    // overlayEntries would hand out dangling pointers.
    qDeleteAll(m_overlayEntries);
    m_overlayEntries.clear();
    m_formImages->clear(); // deletes the entries it owns

    const QStringList overlays = platform::recentFiles(m_session.settings(), platform::RecentKind::Overlay);
    for (int n = 1; n <= int(overlays.size()); ++n)
        m_overlayEntries << addEntry(m_fileMenu, m_formImagesAction, platform::RecentKind::Overlay, n, overlays.at(n - 1));
    const QStringList images = platform::recentFiles(m_session.settings(), platform::RecentKind::FormImage);
    for (int n = 1; n <= int(images.size()); ++n)
        addEntry(*m_formImages, nullptr, platform::RecentKind::FormImage, n, images.at(n - 1));
    m_formImagesAction->setEnabled(!images.isEmpty());
}

} // namespace tw::app
