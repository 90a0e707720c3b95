/*
 * Runs the application's open-file prompt for real and checks what its user would see. The prompt
 * blocks until the dialog closes, so a polling timer started beforehand does the reading from
 * inside the dialog's own event loop. It copies the type box and the file list into a result, then
 * rejects the dialog, which lets the blocked call return. The test compares that result with the
 * filters it passed in.
 */
#include "platform/dialogs/QtPrompts.h"

#include "platform/dialogs/FilterMatching.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using tw::platform::FileDialogRequest;
using tw::platform::FileFilter;
using tw::platform::QtPrompts;

namespace {

struct ShownDialog {
    QStringList types; // the entries of the type box, as the user reads them
    QStringList names; // the files the list shows for the first type
};

// Null until the dialog is visible, so the poll can call it from its first tick.
QFileDialog* openFileDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Opens the real dialog over `folder` and reads it once the list shows `awaited` files (or after
// five seconds), then cancels it.
ShownDialog showOpenDialog(const QList<FileFilter>& filters, const QString& folder, int awaited)
{
    ShownDialog shown;
    QDeadlineTimer deadline(5000);
    QTimer poll;
    poll.setInterval(20);
    // Capturing locals by reference works because `poll` is declared last and so destroyed first.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFileDialog* dialog = openFileDialog();
        if (!dialog)
            return;
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        // Rows are counted under the view's root index, the folder shown; the model fills in later
        // than the dialog appears.
        const int rows = list ? list->model()->rowCount(list->rootIndex()) : 0;
        // With 3 awaited and 2 rows so far, this tick gives up and the next one looks again.
        if (rows < awaited && !deadline.hasExpired())
            return;
        // Stopped before reading, so no later tick can append the same entries twice.
        poll.stop();
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < types->count(); ++i)
                shown.types << types->itemText(i);
        }
        for (int r = 0; r < rows; ++r)
            shown.names << list->model()->index(r, 0, list->rootIndex()).data().toString();
        dialog->reject();
    });
    poll.start();
    QtPrompts prompts;
    FileDialogRequest request;
    request.title = QStringLiteral("開く");
    request.startFolder = folder;
    request.filters = filters;
    // Blocks until the callback rejects the dialog; a cancelled prompt must give an empty path.
    EXPECT_EQ(prompts.openFile(request), QString());
    shown.names.sort();
    return shown;
}

} // namespace

TEST(QtPrompts, TheTypeBoxShowsEachDescriptionOnceAndTheListFindsItsPatternsInAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList names{"a.PNG", "b.png", "c.Jpeg", "notes.txt", "seal.gif"};
    for (const QString& name : names) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The bracketed patterns in the descriptions differ from the real ones on purpose of the
    // check: only the second member selects files.
    const QList<FileFilter> filters{
        {QStringLiteral("画像ファイル(*.PNG;*JPG)"), {"*.png", "*.jpeg"}},
        {QStringLiteral("CSV ファイル (*.csv)"), {"*.csv"}},
        {QStringLiteral("文字(図形・画像)データファイル(*.twl)"), {"*.sht", "*.twl"}},
    };

    const ShownDialog shown = showOpenDialog(filters, dir.path(), 3);

    EXPECT_EQ(shown.types.join(u'|').toStdString(),
              "画像ファイル(*.PNG;*JPG)|CSV ファイル (*.csv)|文字(図形・画像)データファイル(*.twl)");
    EXPECT_EQ(shown.names.join(u'|').toStdString(), "a.PNG|b.png|c.Jpeg");
    // The tests of each command's filters read them the same way.
    EXPECT_EQ(tw::test::namesFound(filters[0], names), shown.names);
}
