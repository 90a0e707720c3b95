/*
 * Shows the program's HTML help in windows tied to the window that asked for it. A request takes
 * the live window with the same opener or makes one, which then looks for the page in an ordered
 * list of folders and gives its address to the browser; the browser puts a message in place of a
 * page it cannot load. A shared list of entries pairs openers with windows, and an event filter on
 * each opener closes its help when the opener is hidden. Entries leave that list before their
 * windows are closed or deleted.
 */
#include "platform/dialogs/HelpWindows.h"

#include "platform/InstallFolders.h"
#include "platform/WindowPlacement.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tw::platform {

namespace {

const QString kHelpTitle = QStringLiteral("Tracewellplus ヘルプ");

QString missingPageHtml(const QString& fileName, const QStringList& folders)
{
    // The two-argument arg fills both places in one pass, so a "%1" inside the file name is left
    // alone. Escaping keeps "<" and "&" in a name from being read as HTML.
    QString html = QStringLiteral("<html><head><title>%1</title></head><body>"
                                  "<h1>ヘルプのページが見つかりません</h1>"
                                  "<p>ヘルプのページ「%2」が見つかりませんでした。</p>")
                       .arg(kHelpTitle, fileName.toHtmlEscaped());
    if (!folders.isEmpty()) {
        html += QStringLiteral("<p>次の場所を探しました：</p><ul>");
        for (const QString& folder : folders)
            html += QStringLiteral("<li>%1</li>").arg(QDir::toNativeSeparators(folder).toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("<p>ヘルプのファイルが削除されたか、移動された可能性があります。"
                           "プログラムを入れ直すと表示できるようになります。</p>"
                           "<p><a href=\"index.html\">目次へ</a></p></body></html>");
    return html;
}

QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// ---------------------------------------------------------------------------------------------

HelpBrowser::HelpBrowser(const QStringList& searchedFolders, QWidget* parent)
    : QTextBrowser(parent), m_folders(searchedFolders)
{
    setObjectName(QStringLiteral("txtHelp"));
    setAccessibleName(QStringLiteral("ヘルプの本文"));
    setOpenExternalLinks(false);
    setSearchPaths(searchedFolders);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    QVariant data = QTextBrowser::loadResource(type, name);
    // Images and style sheets come through here too; returning early keeps them from changing
    // m_missing, which tells about the last HTML page loaded.
    if (type != QTextDocument::HtmlResource)
        return data;
    // An empty file counts as missing, so the user gets the message instead of a blank page.
    m_missing = !data.isValid() || data.toByteArray().isEmpty();
    if (m_missing)
        return missingPageHtml(name.fileName(), m_folders);
    return data;
}

// ---------------------------------------------------------------------------------------------

HelpWindow::HelpWindow(const QStringList& searchedFolders, QWidget* parent)
    : QWidget(parent, Qt::Window), m_folders(searchedFolders)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(kHelpTitle);
    setAccessibleName(QStringLiteral("ヘルプ"));
    // Closing the window also deletes it, so HelpWindows has to test its stored pointer before
    // calling it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 620);

    m_browser = new HelpBrowser(searchedFolders, this);
    QPushButton* contents = makeButton(QStringLiteral("目次"), QStringLiteral("cmdContents"), this);
    QPushButton* back = makeButton(QStringLiteral("戻る"), QStringLiteral("cmdBack"), this);
    QPushButton* forward = makeButton(QStringLiteral("進む"), QStringLiteral("cmdForward"), this);
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(contents, &QPushButton::clicked, this, [this] { showPage(HelpWindows::contentsPage()); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // Links, the history buttons and showPage can all change the source, so the page name and
    // window title are taken from the browser here, however it got there. A page without a title
    // gets the default one.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        m_page = url.fileName();
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? kHelpTitle : title);
    });
}

void HelpWindow::showPage(const QString& fileName)
{
    QString path;
    for (const QString& folder : m_folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    // A page found nowhere is still addressed in the first folder, so the browser shows the
    // missing-page message and the contents link of that message points at the right place.
    if (path.isEmpty())
        path = m_folders.isEmpty() ? fileName : QDir(m_folders.constFirst()).filePath(fileName);
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // Setting the address the browser already has would not load the page again, so reload is used
    // to read the file afresh.
    if (url == m_browser->source())
        m_browser->reload();
    else
        m_browser->setSource(url);
}

// ---------------------------------------------------------------------------------------------

HelpWindows::HelpWindows(const QStringList& folders, QObject* parent) : QObject(parent), m_folders(folders) {}

HelpWindows::~HelpWindows()
{
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry& e : entries) {
        if (e.opener)
            e.opener->removeEventFilter(this);
        // Windows are deleted directly, since the deferred deletion that follows a close needs an
        // event loop still running. Deleting a null window does nothing.
        delete e.window.data();
    }
}

QStringList HelpWindows::standardFolders(const QString& programFolder)
{
    QStringList folders;
    for (const QString& data : platform::dataFolders(programFolder))
        folders << QDir::cleanPath(data + QStringLiteral("/help"));
    return folders;
}

QString HelpWindows::findPage(const QString& fileName) const
{
    for (const QString& folder : m_folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

HelpWindow* HelpWindows::showContents(QWidget* opener) { return showPage(contentsPage(), opener); }

HelpWindow* HelpWindows::showContext(int context, QWidget* opener) { return showPage(contextPage(context), opener); }

HelpWindow* HelpWindows::showPage(const QString& fileName, QWidget* opener)
{
    HelpWindow* window = nullptr;
    for (const Entry& e : std::as_const(m_entries)) {
        // The opener's presence is compared as well as its pointer, so a request without an opener
        // takes only an entry made without one, not an entry whose stored opener has become null.
        if (e.window && e.hasOpener == (opener != nullptr) && e.opener == opener) {
            window = e.window;
            break;
        }
    }
    if (!window) {
        // A help window belongs to its opener, so it stays usable while that opener is modal.
        window = new HelpWindow(m_folders, opener);
        // Over the middle of the window that asked (of the screen without one), on the screen.
        const QWidget* over = opener ? opener->window() : nullptr;
        const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        if (over)
            platform::placeWindowCentred(*window, over->frameGeometry());
        else if (screen)
            platform::placeWindowCentred(*window, screen->availableGeometry());
        m_entries.append({opener, opener != nullptr, window});
        // Qt keeps a single registration when the same filter is installed again, so the one
        // removal in closeOpenedBy is enough.
        if (opener)
            opener->installEventFilter(this);
    }
    window->showPage(fileName);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void HelpWindows::closeAll()
{
    // Taking the whole list first means that code run by a close finds no entry left to handle.
    // The object stays usable, and a later request makes a new window.
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry& e : entries) {
        if (e.opener)
            e.opener->removeEventFilter(this);
        if (e.window)
            e.window->close();
    }
}

void HelpWindows::closeOpenedBy(QWidget* opener)
{
    if (!opener)
        return;
    // One opener can have several entries, since a help window closed by the user leaves its entry
    // behind. Going backwards keeps the unvisited indexes valid after a removal, and the copy
    // below outlives the removed entry.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const Entry e = m_entries.at(i);
        if (!e.hasOpener || e.opener != opener)
            continue;
        m_entries.removeAt(i);
        if (e.window)
            e.window->close();
    }
    opener->removeEventFilter(this);
}

QList<HelpWindow*> HelpWindows::openWindows() const
{
    QList<HelpWindow*> windows;
    for (const Entry& e : m_entries) {
        // A closed window may still wait for its deferred deletion; it is hidden by then and is
        // left out.
        if (e.window && e.window->isVisible())
            windows << e.window;
    }
    return windows;
}

bool HelpWindows::eventFilter(QObject* watched, QEvent* event)
{
    // A window that is hidden by the program (closed, or a dialog that finished) takes its help
    // window with it; a spontaneous hide is the window system minimising it and keeps the help.
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType())
        closeOpenedBy(static_cast<QWidget*>(watched));
    // The base class returns false, so the opener still handles its own hide event.
    return QObject::eventFilter(watched, event);
}

} // namespace tw::platform
