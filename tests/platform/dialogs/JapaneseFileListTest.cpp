// The file dialogs' list in Japanese whatever the system's locale: sizes, dates, folders, fitted
// columns, names untouched, and the side bar's extra folders. Also run under LANG=C.UTF-8 by ctest.
#include "platform/dialogs/JapaneseFileList.h"
#include "platform/dialogs/QtPrompts.h"

#include "WhenShown.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

using namespace tw::platform;

namespace {

bool writeFile(const QString& path, qint64 bytes, const QDateTime& modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(bytes, 'x')) != bytes)
        return false;
    return file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The texts of a listed row, column by column, as the dialog's view shows them.
using Row = std::map<int, QString>;

struct ListedFolder {
    std::map<QString, Row> rows;  // by name
    QList<QUrl> sidebar;
    QString localeName;
};

// Opens the real open dialog on `folder`, waits until its list shows `expectedRows` rows with
// their sizes, reads them and cancels.
ListedFolder listFolder(const QString& folder, int expectedRows, const QStringList& places)
{
    ListedFolder listed;
    tw::test::whenShown<QFileDialog>([&](QFileDialog& dialog) {
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view) {
            ADD_FAILURE() << "the dialog has no detail list";
            dialog.reject();
            return;
        }
        dialog.setViewMode(QFileDialog::Detail);
        const auto root = [view] { return view->rootIndex(); };
        // Sizes and dates come from Qt's gatherer thread; the columns follow each listing.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QModelIndex r = root();
            if (view->model()->rowCount(r) != expectedRows)
                return false;
            for (int row = 0; row < expectedRows; ++row) {
                if (view->model()->index(row, 3, r).data().toString().isEmpty())
                    return false;
            }
            return true;
        }, 10000));
        QTest::qWait(50); // the columns are fitted when the listing is reported
        const QModelIndex r = root();
        for (int row = 0; row < view->model()->rowCount(r); ++row) {
            const QString name = view->model()->index(row, 0, r).data().toString();
            for (int column : {1, 2, 3}) {
                const QString text = view->model()->index(row, column, r).data().toString();
                listed.rows[name][column] = text;
                const int needed = view->fontMetrics().horizontalAdvance(text);
                if (needed > view->columnWidth(column)) {
                    ADD_FAILURE() << "column " << column << " is " << view->columnWidth(column) << " px wide for "
                                  << text.toStdString() << " (" << needed << " px)";
                }
            }
        }
        listed.sidebar = dialog.sidebarUrls();
        listed.localeName = dialog.locale().name();
        dialog.reject();
    });
    QtPrompts prompts;
    prompts.setPlaces(places);
    FileDialogRequest request;
    request.title = QStringLiteral("原稿画像ファイルを開く");
    request.startFolder = folder;
    request.filters = {{QStringLiteral("すべてのファイル"), {QStringLiteral("*")}}};
    EXPECT_TRUE(prompts.openFile(request).isEmpty());
    return listed;
}

} // namespace

TEST(JapaneseFileList, SizesAreWholeKilobytesRoundedUpAndGroupedByThousands)
{
    const std::pair<qint64, const char16_t*> cases[] = {
        {0, u"0 KB"},    {1, u"1 KB"},       {1024, u"1 KB"},          {1025, u"2 KB"},
        {48000, u"47 KB"}, {1263616, u"1,234 KB"}, {qint64(3) << 30, u"3,145,728 KB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(fileSizeText(bytes), QString::fromUtf16(text)) << bytes;
}

TEST(JapaneseFileList, TimesReadAsYearMonthDayHourMinute)
{
    EXPECT_EQ(fileTimeText(QDateTime(QDate(2027, 1, 4), QTime(9, 7, 34))), QStringLiteral("2027/01/04 9:07"));
    EXPECT_EQ(fileTimeText(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), QStringLiteral("2026/12/31 23:59"));
    EXPECT_EQ(fileTimeText(QDateTime()), QString());
}

TEST(JapaneseFileList, OpenDialogListsSizesDatesAndFoldersInJapaneseWithNamesUntouched)
{
    tw::test::IsolatedEnvironment env; // Qt's file dialog keeps its state under XDG_CONFIG_HOME
    const QString folder = env.path() + QStringLiteral("/forms");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/控え")));
    const QDateTime when(QDate(2027, 1, 4), QTime(9, 7, 34));
    const QString longName = QStringLiteral("令和9年度 申込書（記入例）_final v2.png");
    ASSERT_TRUE(writeFile(folder + u'/' + longName, 48000, when));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/Big Form.PNG"), 1263616, when));

    const ListedFolder listed = listFolder(folder, 3, {});
    ASSERT_EQ(listed.rows.size(), 3u);
    ASSERT_TRUE(listed.rows.count(longName)) << "the file's name is shown as it is on disk";
    EXPECT_EQ(listed.rows.at(longName).at(1).toStdString(), "47 KB");
    EXPECT_EQ(listed.rows.at(longName).at(3).toStdString(), "2027/01/04 9:07");
    EXPECT_EQ(listed.rows.at(QStringLiteral("Big Form.PNG")).at(1).toStdString(), "1,234 KB");
    ASSERT_TRUE(listed.rows.count(QStringLiteral("控え")));
    EXPECT_EQ(listed.rows.at(QStringLiteral("控え")).at(1).toStdString(), "");
    EXPECT_EQ(listed.rows.at(QStringLiteral("控え")).at(2).toStdString(), "フォルダー");
    for (const auto& [name, row] : listed.rows) {
        for (const auto& [column, text] : row)
            EXPECT_FALSE(text.contains(QStringLiteral("bytes")) || text.contains(QStringLiteral("KiB"))
                         || text.contains(QStringLiteral("Folder")) || text.contains(QStringLiteral("Jan")))
                << name.toStdString() << ": " << text.toStdString();
    }
    EXPECT_EQ(listed.localeName, QStringLiteral("ja_JP"));
}

TEST(JapaneseFileList, OpenDialogsOfferTheGivenPlacesInTheirSideBar)
{
    tw::test::IsolatedEnvironment env;
    const QString samples = env.path() + QStringLiteral("/share/tracewellplus/samples");
    ASSERT_TRUE(QDir().mkpath(samples));
    ASSERT_TRUE(writeFile(samples + QStringLiteral("/blank-form.png"), 100, QDateTime::currentDateTime()));
    const ListedFolder listed = listFolder(samples, 1, {samples});
    EXPECT_TRUE(listed.sidebar.contains(QUrl::fromLocalFile(samples)))
        << QUrl::toStringList(listed.sidebar).join(u' ').toStdString();
    // The user's own places stay.
    EXPECT_TRUE(listed.sidebar.contains(QUrl::fromLocalFile(QDir::homePath())));
    // Qt hands a dialog's side bar on to the next file dialog of any Qt program: the sample folder
    // is not left in it.
    QFileDialog next;
    next.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_FALSE(next.sidebarUrls().contains(QUrl::fromLocalFile(samples)))
        << QUrl::toStringList(next.sidebarUrls()).join(u' ').toStdString();
}
