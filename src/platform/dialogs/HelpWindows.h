// The program's help windows: the HTML pages of the help folder, opened at the contents or at a context number.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

namespace tw::platform {

// A text browser that shows a clear message in place of a help page that cannot be found.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(const QStringList& searchedFolders, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // True when the page shown is the missing-page message.
    bool showsMissingPage() const { return m_missing; }

private:
    QStringList m_folders;
    bool m_missing = false;
};

// One help window: back, forward and contents buttons over the page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QStringList& searchedFolders, QWidget* parent = nullptr);

    // Shows a page by its file name ("index.html", "64.html"), found in the help folders.
    void showPage(const QString& fileName);
    QString pageName() const { return m_page; }
    bool pageFound() const { return !m_browser->showsMissingPage(); }
    HelpBrowser* browser() const { return m_browser; }

private:
    QStringList m_folders;
    HelpBrowser* m_browser = nullptr;
    QString m_page;
};

// Opens and closes the help windows. Each window that asks for help (its opener) gets one help
// window, reused for its later requests; help asked without an opener belongs to no window.
// A help window closes when its opener closes or hides (not when it is minimised).
class HelpWindows : public QObject {
    Q_OBJECT
public:
    explicit HelpWindows(const QStringList& folders, QObject* parent = nullptr);
    // The help windows go with the object that opened them.
    ~HelpWindows() override;

    // The help folders: <program folder>/help (a build tree), then the help folder of the
    // installation's data folder, found from the program folder and in the built-for prefix.
    static QStringList standardFolders(const QString& programFolder);
    static QString contentsPage() { return QStringLiteral("index.html"); }
    static QString contextPage(int context) { return QString::number(context) + QStringLiteral(".html"); }

    // The full path of a page in the first folder that has it; "" when none has it.
    QString findPage(const QString& fileName) const;

    HelpWindow* showContents(QWidget* opener = nullptr);
    HelpWindow* showContext(int context, QWidget* opener = nullptr);
    // Shows a page by file name in the opener's help window, making that window when needed.
    HelpWindow* showPage(const QString& fileName, QWidget* opener = nullptr);

    // Closes every help window.
    void closeAll();
    // Closes the help window that opener opened, if any.
    void closeOpenedBy(QWidget* opener);
    // The help windows now shown.
    QList<HelpWindow*> openWindows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> opener;
        bool hasOpener = false;
        QPointer<HelpWindow> window;
    };

    QStringList m_folders;
    QList<Entry> m_entries;
};

} // namespace tw::platform
