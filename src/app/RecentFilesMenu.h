// The ファイル menu's files used lately: overlay files 1 … 8 in the menu, form images in a submenu of their own.
#pragma once

#include "platform/RecentFiles.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace tw::document {
class Session;
}

namespace tw::app {

// Opens a file of a list as the menu entry does: a file no longer there is said
// ("ファイル「…」が見つかりません。…") and taken off its list; a folder, device or named pipe of that
// name is said to be no file (image::notRegularFileMessage) and left alone; otherwise, after asking
// about unsaved changes of its kind, the overlay file or the form image is opened in place of the
// current one. True when the file was opened.
bool OpenRecentFile(document::Session& session, platform::RecentKind kind, const QString& path);

// The caption of entry n (1 … 8): "&n " and the path, its own "&" doubled so that it is not read as
// an access key, shortened in the middle past kRecentCaptionChars characters.
QString recentFileCaption(int n, const QString& path);
inline constexpr int kRecentCaptionChars = 72;

// The entries are made anew from the settings file each time the ファイル menu opens (and not
// before), so they show what every way of opening and saving put there. They stand before `before` (終了), with a
// separator after them; the submenu "最近使った原稿画像(&K)" is disabled while its list is empty.
class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    // `opened` runs after an entry's command (the page and the status bar are redrawn there).
    RecentFilesMenu(QMenu& fileMenu, QAction* before, document::Session& session, std::function<void()> opened);

    // Makes the entries anew from the settings file.
    void refresh();

    // The overlay entries, in menu order, and the submenu of form images.
    QList<QAction*> overlayEntries() const { return m_overlayEntries; }
    QMenu* formImageMenu() const { return m_formImages; }

private:
    QAction* addEntry(QMenu& menu, QAction* before, platform::RecentKind kind, int n, const QString& path);

    QMenu& m_fileMenu;
    QAction* m_before;
    document::Session& m_session;
    std::function<void()> m_opened;
    QList<QAction*> m_overlayEntries;
    QMenu* m_formImages = nullptr;
    QAction* m_formImagesAction = nullptr;
    QAction* m_separator = nullptr;
};

} // namespace tw::app
