// The ファイル menu's files used lately on the real main window: what opening and saving put
// there, newest first with access keys 1–8, and a file that has gone missing when it is chosen.
#include "document/SessionFixture.h"
#include "print/job/PrintJobTestSupport.h"

#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/OverlayCommands.h"
#include "app/RecentFilesMenu.h"
#include "document/DocumentCommands.h"
#include "overlay/file/OverlayFile.h"
#include "platform/RecentFiles.h"
#include "platform/image/RegularFile.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <sys/stat.h>

using namespace tw;
using platform::RecentKind;

namespace {

overlay::TextItem textAt(const QString& caption, float left, float top)
{
    return print::testsupport::textItem(caption, left, top, 12.0f, QStringLiteral("ＭＳ 明朝"));
}

// Each test fills the lists by opening or saving files through the app's commands, or by adding an
// entry directly, then reads the result from the menu's actions, the queued prompts and the stored
// settings. No menu is popped up and no dialog waits for a user.
class RecentFilesMenu : public SessionFixture {
protected:
    void SetUp() override
    {
        // The session is loaded before the window is built on it.
        app::loadSession(*session);
        session->tempFolder = env.tmp() + "/"; // the program's own is the first test's, kept for the run
        window = std::make_unique<app::MainWindow>(*session);
    }

    // An overlay file holding one text, its caption `caption`.
    QString writeOverlay(const QString& name, const QString& caption)
    {
        // The file is written from an overlay of its own, so the session's overlay and its unsaved
        // state are untouched.
        overlay::Overlay o;
        o.addText(textAt(caption, 1500, 1500));
        const QString path = env.path() + u'/' + name;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, so it compiles only in
        // a function returning void.
        EXPECT_TRUE(overlay::file::saveOverlayFile(path, overlay::file::takeFromOverlay(o)).ok);
        return path;
    }

    QString writeFormImage(const QString& name)
    {
        QImage form(120, 170, QImage::Format_RGB32);
        form.fill(Qt::white);
        const QString path = env.path() + u'/' + name;
        EXPECT_TRUE(form.save(path, "PNG"));
        return path;
    }

    QMenu* fileMenu() const { return window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile")); }

    // The menu as the user opens it, from 差し込み印刷 on: captions of what follows, separators as "-".
    QStringList tailOfFileMenu()
    {
        QMenu* file = fileMenu();
        // Emitting the signal by hand stands in for the user opening the menu, so the entries read
        // below are those of the present list.
        emit file->aboutToShow();
        QStringList captions;
        bool started = false;
        for (QAction* a : file->actions()) {
            // Once the PDF entry is met the flag stays set, so that entry is the first caption.
            // Without such an entry the list comes back empty.
            started = started || a->objectName() == QStringLiteral("mnuSavePdf");
            if (started)
                captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        return captions;
    }

    // The entry numbered n, 1 being the newest, looked up after the menu has been told it is about
    // to show. Null when the list has fewer than n entries, which tests use to prove that one is
    // gone. Fetch it again after each change, because the numbers move.
    QAction* overlayEntry(int n)
    {
        emit fileMenu()->aboutToShow();
        return fileMenu()->findChild<QAction*>(QStringLiteral("mnuRecentOverlay%1").arg(n));
    }

    std::unique_ptr<app::MainWindow> window;
};

} // namespace

TEST_F(RecentFilesMenu, OpenedAndSavedOverlaysStandNewestFirstBefore終了WithAccessKeys)
{
    const QString a = writeOverlay(QStringLiteral("a.twl"), QStringLiteral("A"));
    const QString b = writeOverlay(QStringLiteral("b.twl"), QStringLiteral("B"));
    ASSERT_TRUE(app::OpenOverlayFile(*session, a));
    ASSERT_TRUE(app::OpenOverlayFile(*session, b));
    // The name holds an ampersand on purpose: the caption must double it, or the menu would take
    // it for an access key. The queued path is what SaveOverlay gets when it asks for a file name.
    const QString saved = env.path() + QStringLiteral("/控え&写し.twl");
    prompts.queueFile(saved);
    ASSERT_TRUE(app::SaveOverlay(*session));

    // a was opened first, then b, then the third file was saved, so they stand as 3, 2 and 1.
    // Whole paths are expected here, which holds only while the test folder's path is short enough
    // for the caption not to be cut.
    EXPECT_EQ(tailOfFileMenu(),
              (QStringList{QStringLiteral("PDFとして保存(&F)..."), QStringLiteral("-"),
                           QStringLiteral("&1 ") + QString(saved).replace(u'&', QStringLiteral("&&")),
                           QStringLiteral("&2 ") + b, QStringLiteral("&3 ") + a,
                           QStringLiteral("最近使った原稿画像(&K)"), QStringLiteral("-"), QStringLiteral("終了(&X)")}));
    // The status tip carries the path as it is, with no number before it.
    EXPECT_EQ(overlayEntry(2)->statusTip(), b);
    // Stored in the settings file, beside what start-up reads.
    EXPECT_EQ(platform::SettingsStore(env.path() + "/Trawell.ini").read("RecentFiles", "Overlay1"), saved);
}

TEST_F(RecentFilesMenu, ChoosingAnEntryOpensThatOverlayInPlaceOfTheCurrentOne)
{
    const QString a = writeOverlay(QStringLiteral("a.twl"), QStringLiteral("first"));
    const QString b = writeOverlay(QStringLiteral("b.twl"), QStringLiteral("second"));
    app::OpenOverlayFile(*session, a);
    document::ClearOverlay(*session);
    app::OpenOverlayFile(*session, b);
    ASSERT_EQ(session->overlay.text(0).caption, QStringLiteral("second"));

    // b.twl was opened last and is entry 1, so a.twl is entry 2.
    overlayEntry(2)->trigger(); // a.twl
    // One text and not two: the overlay chosen replaces the one shown and isn't added to it.
    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("first"));
    EXPECT_EQ(session->overlay.openFileName(), QStringLiteral("a.twl"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    // Opened again, it is the newest.
    EXPECT_EQ(platform::recentFiles(*settings, RecentKind::Overlay), (QStringList{a, b}));
}

TEST_F(RecentFilesMenu, UnsavedChangesAreAskedAboutAndCancelKeepsTheOverlay)
{
    const QString a = writeOverlay(QStringLiteral("a.twl"), QStringLiteral("first"));
    app::OpenOverlayFile(*session, a);
    session->overlay.addText(textAt(QStringLiteral("typed"), 3000, 3000)); // unsaved
    // The answer is queued before the entry is triggered, because the question is put and answered
    // within trigger().
    prompts.queueAnswer(platform::PromptAnswer::Cancel);
    overlayEntry(1)->trigger();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().buttons, platform::PromptButtons::YesNoCancel);
    // The text from the file and the typed one are both there. Had a.twl been read again, only one
    // would be left.
    EXPECT_EQ(session->overlay.textCount(), 2);
}

TEST_F(RecentFilesMenu, NineOverlaysLeaveTheEightNewestNumberedOneToEight)
{
    for (int n = 1; n <= 9; ++n)
        app::OpenOverlayFile(*session, writeOverlay(QStringLiteral("f%1.twl").arg(n), QStringLiteral("t")));
    for (int n = 1; n <= 8; ++n) {
        QAction* entry = overlayEntry(n);
        ASSERT_TRUE(entry) << n;
        // f9 was opened last, so entry n shows file 10 - n: entry 1 is f9, entry 8 is f2, and f1
        // has dropped off the list.
        EXPECT_EQ(entry->text(), QStringLiteral("&%1 %2/f%3.twl").arg(n).arg(env.path()).arg(10 - n));
    }
    EXPECT_EQ(overlayEntry(9), nullptr);
}

TEST_F(RecentFilesMenu, AMissingFileIsSaidAndTakenOffTheListWhenChosen)
{
    const QString a = writeOverlay(QStringLiteral("a.twl"), QStringLiteral("first"));
    const QString gone = writeOverlay(QStringLiteral("gone.twl"), QStringLiteral("gone"));
    app::OpenOverlayFile(*session, gone);
    app::OpenOverlayFile(*session, a);
    // The file is removed only after it was opened, so that it has its place in the list. It is
    // entry 2, as a.twl was opened after it.
    ASSERT_TRUE(QFile::remove(gone));

    overlayEntry(2)->trigger();
    ASSERT_EQ(prompts.messages().size(), 1);
    const platform::MessageRequest& told = prompts.messages().first();
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("ファイル「%1」が見つかりません。").arg(gone))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("一覧から削除しました"))) << told.text.toStdString();
    EXPECT_EQ(told.icon, platform::PromptIcon::Warning);
    // The overlay shown stays; the entry is gone from the menu and from the settings file.
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("first"));
    EXPECT_EQ(overlayEntry(2), nullptr);
    // A second store opened on the same file shows that the removal was written to disk and not
    // only kept in the session's settings.
    EXPECT_EQ(platform::recentFiles(platform::SettingsStore(env.path() + "/Trawell.ini"), RecentKind::Overlay),
              QStringList{a});
}

// A named pipe (or a folder) where a listed file was is no file that went missing: it is said to be
// no file, never opened or waited on, and the overlay shown stays without a question.
TEST_F(RecentFilesMenu, ANamedPipeOfAListedNameIsSaidToBeNoFileAndNothingIsEmptied)
{
    const QString a = writeOverlay(QStringLiteral("a.twl"), QStringLiteral("first"));
    app::OpenOverlayFile(*session, a);
    // Marked unsaved so that a question would be due if the command got as far as replacing the
    // overlay.
    session->overlay.setDirty(true);
    for (RecentKind kind : {RecentKind::Overlay, RecentKind::FormImage}) {
        SCOPED_TRACE(kind == RecentKind::Overlay ? "overlay" : "form image");
        const QString pipe = env.path() + (kind == RecentKind::Overlay ? QStringLiteral("/pipe.twl") : QStringLiteral("/pipe.png"));
        // Opening a named pipe for reading normally blocks until something opens it for writing,
        // so code that tried to read this one would hang the test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The pipe is put on the list directly, since it can't get there by being opened.
        platform::addRecentFile(*settings, kind, pipe);
        // Messages add up over both passes of the loop, so each pass counts from where it began.
        const qsizetype toldBefore = prompts.messages().size();

        EXPECT_FALSE(app::OpenRecentFile(*session, kind, pipe));
        ASSERT_EQ(prompts.messages().size(), toldBefore + 1); // no question about the unsaved overlay
        EXPECT_EQ(prompts.messages().last().text, image::notRegularFileMessage(pipe));
        EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("first"));
        // Unlike a missing file, the entry keeps its place in the list.
        EXPECT_TRUE(platform::recentFiles(*settings, kind).contains(pipe));
    }
}

TEST_F(RecentFilesMenu, FormImagesKeepTheirOwnListInTheSubmenu)
{
    QMenu* images = window->findChild<QMenu*>(QStringLiteral("mnuRecentFormImages"));
    ASSERT_TRUE(images);
    emit fileMenu()->aboutToShow();
    // The submenu's own entry is greyed while its list is empty, and enabled the next time the
    // menu is about to show after an image was used.
    EXPECT_FALSE(images->menuAction()->isEnabled()); // nothing used yet

    const QString form = writeFormImage(QStringLiteral("form.png"));
    const QString other = writeFormImage(QStringLiteral("other.png"));
    ASSERT_TRUE(app::OpenFormImageFile(*session, form));
    ASSERT_TRUE(app::OpenFormImageFile(*session, other));
    emit fileMenu()->aboutToShow();
    ASSERT_TRUE(images->menuAction()->isEnabled());
    QStringList captions;
    for (QAction* a : images->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&1 ") + other, QStringLiteral("&2 ") + form}));
    EXPECT_TRUE(tailOfFileMenu().filter(QStringLiteral(".png")).isEmpty()) << "form images stay out of the overlay list";

    // Index 1 is the second entry, form.png. Choosing it moves it to the front, so the stored
    // order turns from other, form to form, other.
    images->actions().at(1)->trigger();
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(platform::recentFiles(*settings, RecentKind::FormImage), (QStringList{form, other}));
}

TEST(RecentFileCaption, LongPathsKeepTheirStartAndTheFileNameAndAmpersandsAreNoAccessKeys)
{
    EXPECT_EQ(app::recentFileCaption(3, QStringLiteral("/home/user/a&b.twl")), QStringLiteral("&3 /home/user/a&&b.twl"));
    // 11 characters of folder, 80 of x and 8 for the slash and file name make 99, long enough to
    // be cut.
    const QString longPath = QStringLiteral("/home/user/") + QString(80, u'x') + QStringLiteral("/申込書.twl");
    const QString caption = app::recentFileCaption(1, longPath);
    // The start kept is 20 characters, the folder's 11 and nine x, followed by the ellipsis.
    EXPECT_TRUE(caption.startsWith(QStringLiteral("&1 /home/user/xxxxxxxxx…"))) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(QStringLiteral("xxx/申込書.twl"))) << caption.toStdString();
    // The 3 are the ampersand, the digit and the space. The limit covers the shortened path alone,
    // its ellipsis included.
    EXPECT_EQ(caption.size(), 3 + app::kRecentCaptionChars);
}
