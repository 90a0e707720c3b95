// The dialog 差し込み印刷 offscreen: choosing and reading a CSV file, the fields against its columns, the rows, the preview, 印刷.
#include "merge/MergeDialog.h"

#include "NamedPipe.h"
#include "common/NotAFile.h"
#include "platform/image/RegularFile.h"
#include "merge/MergePrintProgress.h"
#include "platform/AccessibleComboBoxes.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace tw::merge {
namespace {

// The two merge fields every dialog in these tests is given. The files from peopleText() have a
// column for each, so printing can be enabled; names.csv below lacks the second one on purpose.
const QString kName = QStringLiteral("氏名");
const QString kAddress = QStringLiteral("住所");

// The colour of a row's preview page, so that the picture shown tells which row was drawn.
QColor rowColour(qsizetype row)
{
    // Row 0 gets hue 0, row 1 hue 40, row 2 hue 80. Hues repeat from row 9 on (9 * 40 % 360 is 0),
    // so a test that tells rows apart by colour must stay within the first nine.
    return QColor::fromHsv(int(row * 40 % 360), 200, 200);
}

// Gives each test its own temporary folder, settings file, scripted prompts and services, and
// records what the dialog asks of them. The callbacks set here capture the fixture itself. Tests
// that need services.print or services.choosePrinter fill them in before they build the dialog.
class MergeDialogTest : public testing::Test {
protected:
    MergeDialogTest() : settings(dir.filePath(QStringLiteral("Trawell.ini")))
    {
        services.fieldNames = {kName, kAddress};
        services.settings = &settings;
        services.programFolder = dir.path();
        // Stands in for the page drawing. It notes the row and resolution asked for and returns a
        // page in that row's colour, so a test can check both the request and the picture that
        // ends up on screen. Rows count from 0 here.
        services.preview = [this](const csv::CsvTable& table, qsizetype row, int dpi) {
            previewRows << row;
            previewDpis << dpi;
            EXPECT_LT(row, table.rowCount());
            // Multiplying before dividing keeps the page's shape in whole numbers: at 100 dpi this
            // gives 840 by 1188, a ratio of 1.414 like 297 to 210. The preview test compares the
            // shown picture with that ratio.
            QImage page(210 * dpi / 25, 297 * dpi / 25, QImage::Format_RGB32); // an upright page
            page.fill(rowColour(row));
            return page;
        };
        services.showHelp = [this](int context, QWidget* opener) { helpCalls << qMakePair(context, opener); };
    }

    // Puts the file in a subfolder "data", so that the folder remembered after choosing it differs
    // from the folder stored beforehand. The QFile closes as the function returns, which flushes
    // the bytes before the dialog reads them.
    QString writeCsv(const QString& name, const QByteArray& bytes)
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        const QString path = dir.filePath(QStringLiteral("data/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Rows "氏名,住所,番号" numbered 1 … rows.
    static QString peopleText(int rows)
    {
        // The quoted address holds a comma, so a row has three cells only if the quotes are
        // honoured. arg() fills every %1 at once: row 2 becomes 人2,"東京都, 2番地",2 and is row 1 in
        // the table, where counting starts at 0.
        QString text = QStringLiteral("氏名,住所,番号\r\n");
        for (int i = 1; i <= rows; ++i)
            text += QStringLiteral("人%1,\"東京都, %1番地\",%1\r\n").arg(i);
        return text;
    }

    // The dialog is shown because isVisible() on its children stays false until their window is
    // visible, and it has a fixed starting size so that the preview box has room for a picture.
    std::unique_ptr<MergeDialog> makeDialog()
    {
        auto dialog = std::make_unique<MergeDialog>(prompts, services);
        dialog->resize(800, 600);
        dialog->show();
        return dialog;
    }

    // Reads the file as if chosen and waits until the reading has ended.
    static void load(MergeDialog& dialog, const QString& path)
    {
        // The spy must exist before loadFile(), or an early signal could be missed. A failed
        // ASSERT here returns from load() only; the calling test runs on.
        QSignalSpy read(&dialog, &MergeDialog::fileRead);
        dialog.loadFile(path);
        ASSERT_TRUE(read.wait(10000));
    }

    // Must stay ahead of settings, whose path is built from it in the constructor. Members are
    // destroyed in reverse, so the settings store is also gone before the folder is removed.
    QTemporaryDir dir;
    platform::SettingsStore settings;
    platform::ScriptedPrompts prompts;
    MergeServices services;
    QList<qsizetype> previewRows;
    QList<int> previewDpis;
    QList<QPair<int, QWidget*>> helpCalls;
};

TEST_F(MergeDialogTest, ShowsItsControlsInJapaneseWithAccessibleNames)
{
    auto dialog = makeDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("差し込み印刷"));
    EXPECT_EQ(dialog->chooseButton()->text(), QStringLiteral("CSVファイルを選択..."));
    EXPECT_EQ(dialog->printButton()->text(), QStringLiteral("印刷"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(dialog->helpButton()->text(), QStringLiteral("ヘルプ"));
    QStringList encodings;
    // The order matters to other tests, which choose an encoding by its index: 1 is UTF-8 and 2 is
    // Shift_JIS.
    for (int i = 0; i < dialog->encodingBox()->count(); ++i)
        encodings << dialog->encodingBox()->itemText(i);
    EXPECT_EQ(encodings, (QStringList{QStringLiteral("自動判別"), QStringLiteral("UTF-8"), QStringLiteral("Shift_JIS")}));
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // The path field is compared by pointer, not by type, because each spin box has a line
        // edit of its own inside, and findChildren() returns those too.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QListWidget*>(w) || qobject_cast<QProgressBar*>(w) || w == dialog->pathEdit() ||
            w == dialog->previewBox()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }
    // Nothing chosen yet: the fields are listed plainly and nothing can be printed.
    ASSERT_EQ(dialog->fieldList()->count(), 2);
    EXPECT_EQ(dialog->fieldList()->item(0)->text(), kName);
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    EXPECT_EQ(dialog->reasonLabel()->text(), QStringLiteral("CSVファイルを選択してください。"));

    dialog->helpButton()->click();
    ASSERT_EQ(helpCalls.size(), 1);
    EXPECT_EQ(helpCalls[0].first, kMergeHelpContext);
    EXPECT_EQ(helpCalls[0].second, dialog.get());
}

TEST_F(MergeDialogTest, TheFileDialogStartsInTheRememberedFolderAndRemembersTheNewOne)
{
    // This folder is never created. The file dialog must still be asked to start there, so the
    // stored path has to be handed on as it stands.
    const QString remembered = dir.filePath(QStringLiteral("before"));
    settings.write(QStringLiteral("Startup"), kMergePathKey, remembered);
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(3).toUtf8());
    // The scripted answer has to be queued before the click, since the prompt takes it at the
    // moment the button asks for a file.
    prompts.queueFile(path);
    auto dialog = makeDialog();
    QSignalSpy read(dialog.get(), &MergeDialog::fileRead);
    dialog->chooseButton()->click();
    ASSERT_TRUE(read.wait(10000));

    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    EXPECT_EQ(prompts.fileDialogs()[0].startFolder, remembered);
    EXPECT_EQ(prompts.fileDialogs()[0].filters.value(0).patterns, QStringList{QStringLiteral("*.csv")});
    // The key is spelled out here instead of using kMergePathKey, so that a renamed constant shows
    // up as a failure. What is stored is the chosen file's folder, without the file name.
    EXPECT_EQ(settings.read(QStringLiteral("Startup"), QStringLiteral("mergepath")), dir.filePath(QStringLiteral("data")));
    EXPECT_EQ(dialog->pathEdit()->text(), path);
    EXPECT_EQ(dialog->setup().rowCount(), 3);
    EXPECT_TRUE(dialog->printButton()->isEnabled());
    EXPECT_TRUE(dialog->reasonLabel()->text().isEmpty());
    EXPECT_EQ(dialog->readEncodingLabel()->text(), QStringLiteral("（UTF-8 で読み込みました）"));
    // Both fields have their columns; 番号 is listed as a column no field uses.
    ASSERT_EQ(dialog->fieldList()->count(), 3);
    EXPECT_EQ(dialog->fieldList()->item(1)->text(), kAddress);
    EXPECT_EQ(dialog->fieldList()->item(2)->text(), QStringLiteral("番号（使わない列）"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(MergeDialogTest, ACancelledFileDialogChangesNothing)
{
    // A folder is stored first so that the last check means something: after a cancelled choice
    // the old value must still be there, not an empty one.
    settings.write(QStringLiteral("Startup"), kMergePathKey, dir.path());
    auto dialog = makeDialog();
    dialog->chooseButton()->click(); // no file queued: the user cancelled
    EXPECT_EQ(prompts.fileDialogs().size(), 1);
    EXPECT_FALSE(dialog->isReading());
    EXPECT_TRUE(dialog->pathEdit()->text().isEmpty());
    EXPECT_EQ(settings.read(QStringLiteral("Startup"), kMergePathKey), dir.path());
}

// The file comes through a pipe the test fills, so the reading lasts as long as the test wants.
TEST_F(MergeDialogTest, TheWindowAnswersWhileReadingAndTheReadingCanBeStopped)
{
    auto dialog = makeDialog();
    // Has to be set before loadFile(). With the dialog's usual reader a pipe is refused, as
    // APipeIsRefusedAtOnceWithItsOwnMessage shows, and there would be no long read to stop.
    dialog->csvLoader().setReadFile(test::readFromPipe);
    test::Pipe pipe(dir);
    QSignalSpy read(dialog.get(), &MergeDialog::fileRead);
    dialog->loadFile(pipe.path());
    // Checked straight after loadFile(), before anything is written to the pipe: the stop button,
    // the disabled 印刷 and the status text must not wait for the first data.
    EXPECT_TRUE(dialog->isReading());
    EXPECT_TRUE(dialog->stopReadingButton()->isVisible());
    EXPECT_EQ(dialog->stopReadingButton()->text(), QStringLiteral("読み込み中止"));
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    EXPECT_EQ(dialog->reasonLabel()->text(), QStringLiteral("CSVファイルを読み込んでいます。"));
    pipe.open();
    int next = 0;
    ASSERT_TRUE(pipe.write("氏名,住所\n" + test::rowsOverAPiece(next, &next)));

    // A click is handled while the file is still being read.
    QTest::mouseClick(dialog->helpButton(), Qt::LeftButton);
    EXPECT_EQ(helpCalls.size(), 1);
    // wait() runs the event loop, so for 200 ms the dialog has every chance to report an end. It
    // must not, because the reader is still waiting for more of the pipe.
    EXPECT_FALSE(read.wait(200));
    EXPECT_TRUE(dialog->isReading());

    // The stop has to come before the second piece. That piece is what wakes the waiting reader to
    // look at the flag, and the test writes nothing after it that could wake it again.
    QTest::mouseClick(dialog->stopReadingButton(), Qt::LeftButton);
    // The reader sees the stop before its next piece (and may close the pipe before taking all of it).
    pipe.write(test::rowsOverAPiece(next, &next));
    // A stopped read also ends with fileRead, so one signal covers success, failure and stopping.
    // Which of them it was shows in setup().hasTable() and in the messages.
    ASSERT_TRUE(read.wait(10000));
    EXPECT_FALSE(dialog->isReading());
    EXPECT_FALSE(dialog->setup().hasTable());
    EXPECT_FALSE(dialog->stopReadingButton()->isVisible());
    EXPECT_TRUE(prompts.messages().isEmpty()); // stopping is no error
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    // Not the text of a fresh dialog, which asks for a file to be chosen: here one was chosen but
    // no table came of it.
    EXPECT_EQ(dialog->reasonLabel()->text(), QStringLiteral("CSVファイルが読み込まれていません。"));
}

TEST_F(MergeDialogTest, ACp932FileReadsByItselfAndChangingTheEncodingReadsItAgain)
{
    const QString path = writeCsv(QStringLiteral("sjis.csv"), platform::cp932::encode(peopleText(2)));
    auto dialog = makeDialog();
    load(*dialog, path);
    ASSERT_TRUE(dialog->setup().hasTable());
    // Row 1 is the second person, and the comma inside the address proves that the quoted cell
    // stayed whole after decoding.
    EXPECT_EQ(dialog->setup().table()->cell(1, 1), QStringLiteral("東京都, 2番地"));
    EXPECT_EQ(dialog->readEncodingLabel()->text(), QStringLiteral("（Shift_JIS で読み込みました）"));

    // Read as UTF-8 the bytes are no text: the reader's message, and nothing to print.
    QSignalSpy read(dialog.get(), &MergeDialog::fileRead);
    // Changing the box starts the new read by itself, without another loadFile(), so the spy is
    // set up first. The table of the earlier read must not stay printable meanwhile.
    dialog->encodingBox()->setCurrentIndex(1);
    EXPECT_TRUE(dialog->isReading());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    ASSERT_TRUE(read.wait(10000));
    EXPECT_FALSE(dialog->setup().hasTable());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("差し込み印刷"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);

    dialog->encodingBox()->setCurrentIndex(2); // Shift_JIS
    ASSERT_TRUE(read.wait(10000));
    ASSERT_TRUE(dialog->setup().hasTable());
    EXPECT_EQ(dialog->setup().table()->cell(0, 0), QStringLiteral("人1"));
    EXPECT_TRUE(dialog->printButton()->isEnabled());
}

TEST_F(MergeDialogTest, ABadFileShowsTheReadersMessageNamingTheLineAndLeavesNothingToPrint)
{
    // Line 3 has one cell too few.
    const QString path = writeCsv(QStringLiteral("bad.csv"), QStringLiteral("氏名,住所\n山田,東京\n鈴木\n").toUtf8());
    const csv::CsvReadResult expected = csv::readCsvFile(path);
    ASSERT_FALSE(expected.ok());
    auto dialog = makeDialog();
    load(*dialog, path);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, expected.error.message);
    EXPECT_TRUE(prompts.messages()[0].text.contains(QStringLiteral("3"))) << prompts.messages()[0].text.toStdString();
    EXPECT_FALSE(dialog->setup().hasTable());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    EXPECT_EQ(dialog->reasonLabel()->text(), QStringLiteral("CSVファイルが読み込まれていません。"));
    EXPECT_FALSE(dialog->firstRowBox()->isEnabled());
}

// A pipe nobody writes to was waited on for ever (and a fed one read until the memory ran out).
TEST_F(MergeDialogTest, APipeIsRefusedAtOnceWithItsOwnMessage)
{
    // No setReadFile() here, unlike in the stopping test: the point is how the dialog's own way of
    // reading treats a pipe.
    const QString pipe = tw::test::makeFifo(dir, QStringLiteral("pipe.csv"));
    auto dialog = makeDialog();
    QSignalSpy read(dialog.get(), &MergeDialog::fileRead);
    dialog->loadFile(pipe);
    // The result is kept instead of asserted at once, because on a timeout the pipe has to be
    // released first. An ASSERT here would leave the test with the read still waiting.
    const bool ended = read.wait(10000);
    if (!ended) { // let the waiting read go, so that the test program can end
        // With O_NONBLOCK the open fails at once if nobody has the pipe open for reading, where a
        // plain open would wait for a reader. If it succeeds, closing it again gives the waiting
        // reader the end of its input.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    ASSERT_TRUE(ended);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, image::notRegularFileMessage(pipe));
    EXPECT_FALSE(dialog->setup().hasTable());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
}

TEST_F(MergeDialogTest, AFieldWithoutAColumnIsListedInRedAndBlocksPrinting)
{
    const QString path = writeCsv(QStringLiteral("names.csv"), QStringLiteral("氏名,電話\n山田,03\n").toUtf8());
    auto dialog = makeDialog();
    load(*dialog, path);
    ASSERT_TRUE(dialog->setup().hasTable());
    ASSERT_EQ(dialog->fieldList()->count(), 3);
    // The fields come first, in the order of services.fieldNames, and then the columns no field
    // uses. That makes item 0 氏名, item 1 the missing 住所 and item 2 the unused 電話.
    const QListWidgetItem* present = dialog->fieldList()->item(0);
    const QListWidgetItem* missing = dialog->fieldList()->item(1);
    EXPECT_EQ(present->text(), kName);
    EXPECT_EQ(missing->text(), QStringLiteral("住所（列がありません）"));
    const QColor red = missing->foreground().color();
    // Limits instead of one exact colour, so that the shade can change as long as it reads as red.
    // The field that has its column must not share it.
    EXPECT_GT(red.red(), 150);
    EXPECT_LT(red.green(), 60);
    EXPECT_LT(red.blue(), 60);
    EXPECT_NE(present->foreground().color(), red);
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    EXPECT_TRUE(dialog->reasonLabel()->text().contains(kAddress));
    dialog->printButton()->click(); // disabled: nothing happens
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(MergeDialogTest, TheRangeIsAllRowsByDefaultAndStaysWithinTheTable)
{
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(5).toUtf8());
    auto dialog = makeDialog();
    load(*dialog, path);
    QSpinBox* first = dialog->firstRowBox();
    QSpinBox* last = dialog->lastRowBox();
    EXPECT_EQ(first->value(), 1);
    EXPECT_EQ(last->value(), 5);
    EXPECT_EQ(first->minimum(), 1);
    EXPECT_EQ(last->maximum(), 5);
    EXPECT_EQ(dialog->rowCountLabel()->text(), QStringLiteral("（全 5 行）"));

    last->setValue(9); // past the table: the box keeps it at 5
    EXPECT_EQ(last->value(), 5);
    // The two boxes do not push each other: 4 to 2 is accepted as typed, and the dialog answers by
    // disabling 印刷 and giving the reason.
    first->setValue(4);
    last->setValue(2);
    // setup() counts rows from 1, as the boxes do. The print and preview callbacks count from 0.
    EXPECT_EQ(dialog->setup().firstRow(), 4);
    EXPECT_EQ(dialog->setup().lastRow(), 2);
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    EXPECT_EQ(dialog->reasonLabel()->text(), QStringLiteral("開始行が終了行より後になっています。"));
    // 4 to 4 is a valid range of one row.
    last->setValue(4);
    EXPECT_TRUE(dialog->printButton()->isEnabled());

    // Reading the file again selects all its rows again.
    load(*dialog, writeCsv(QStringLiteral("more.csv"), peopleText(7).toUtf8()));
    // Both values are reset, not just the limits: before this read the boxes stood at 4 and 4,
    // which would also have been valid among 7 rows.
    EXPECT_EQ(first->value(), 1);
    EXPECT_EQ(last->value(), 7);
}

// Spreadsheets write ",," for empty lines at the end: such rows are no pages, and the count says so.
TEST_F(MergeDialogTest, RowsOfEmptyCellsAreLeftOutAndCountedBesideTheRows)
{
    // Each added line has three empty cells to match the three columns, so it is an empty row and
    // not a row with too few cells. Of five data rows, three remain.
    const QString path = writeCsv(QStringLiteral("sheet.csv"), (peopleText(3) + QStringLiteral(",,\r\n,,\r\n")).toUtf8());
    auto dialog = makeDialog();
    load(*dialog, path);
    ASSERT_TRUE(dialog->setup().hasTable());
    EXPECT_EQ(dialog->setup().rowCount(), 3);
    EXPECT_EQ(dialog->lastRowBox()->maximum(), 3);
    EXPECT_EQ(dialog->lastRowBox()->value(), 3);
    EXPECT_EQ(dialog->rowCountLabel()->text(), QStringLiteral("（全 3 行。空の行 2 行は除きました）"));
    EXPECT_TRUE(dialog->printButton()->isEnabled());
}

TEST_F(MergeDialogTest, ThePreviewShowsTheChosenRowScaledToItsBox)
{
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(4).toUtf8());
    auto dialog = makeDialog();
    load(*dialog, path);
    // The preview is drawn later, from the event loop, so the test polls for it. This wait also
    // has to come first because last() must not be called on an empty list.
    QTRY_VERIFY_WITH_TIMEOUT(!previewRows.isEmpty(), 5000);
    EXPECT_EQ(previewRows.last(), 0);
    EXPECT_EQ(previewDpis.last(), kMergePreviewDpi);

    // The box counts from 1 and the callback from 0, so 3 in the box asks for row 2.
    dialog->previewRowBox()->setValue(3);
    QTRY_VERIFY_WITH_TIMEOUT(previewRows.last() == 2, 5000);
    const QPixmap shown = dialog->previewBox()->pixmap();
    ASSERT_FALSE(shown.isNull());
    // The contents rectangle leaves out any frame, which is the room the picture really has.
    const QSize box = dialog->previewBox()->contentsRect().size();
    EXPECT_LE(shown.width(), box.width());
    EXPECT_LE(shown.height(), box.height());
    // It fills the box one way and keeps the page's shape.
    EXPECT_TRUE(shown.width() >= box.width() - 1 || shown.height() >= box.height() - 1);
    // The tolerance allows for scaling to whole pixels.
    EXPECT_NEAR(double(shown.height()) / shown.width(), 297.0 / 210.0, 0.02);
    const QImage picture = shown.toImage();
    // The middle is sampled to stay clear of the edges. The colours are compared through rgb()
    // because rowColour() makes an HSV colour, and QColor's == tells that apart from the same
    // colour held as RGB.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), rowColour(2).rgb());
}

TEST_F(MergeDialogTest, PrintingSendsTheChosenRowsAndClosesWhenAllArePrinted)
{
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(6).toUtf8());
    QList<QPair<qsizetype, qsizetype>> calls;
    QList<qsizetype> barValues;
    // The print callback has to be in services before the dialog is built, yet it needs the
    // dialog. It captures this pointer by reference, and the pointer is filled in before 印刷 is
    // clicked.
    MergeDialog* opened = nullptr;
    services.print = [&](const csv::CsvTable& table, qsizetype first, qsizetype last,
                         const std::function<bool(qsizetype, qsizetype)>& progress) {
        calls << qMakePair(first, last);
        EXPECT_TRUE(opened->isPrinting());
        // The indices count from 0 while the names count from 1: first is 1 here, and that row
        // holds 人2.
        EXPECT_EQ(table.cell(first, 0), QStringLiteral("人%1").arg(first + 1));
        auto* window = opened->findChild<MergePrintProgress*>();
        EXPECT_TRUE(window && window->isVisible());
        const qsizetype total = last - first + 1;
        for (qsizetype done = 1; done <= total; ++done) {
            if (!progress(done, total))
                return false;
            // Read after progress(), since that call is what moves the bar. The value is turned
            // back into pages: with a maximum of 3, a value of 2 gives 2 * 3 / 3 = 2.
            if (window)
                barValues << window->bar()->value() * total / window->bar()->maximum();
        }
        return true;
    };
    auto dialog = makeDialog();
    opened = dialog.get();
    load(*dialog, path);
    dialog->firstRowBox()->setValue(2);
    dialog->lastRowBox()->setValue(4);
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    dialog->printButton()->click();
    ASSERT_EQ(calls.size(), 1);
    // Boxes 2 to 4 become rows 1 to 3, both ends included. No wait is needed because the printing
    // runs inside click().
    EXPECT_EQ(calls[0], qMakePair(qsizetype(1), qsizetype(3)));
    EXPECT_EQ(barValues, (QList<qsizetype>{1, 2, 3}));
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog->isPrinting());
}

TEST_F(MergeDialogTest, StopInTheProgressWindowEndsPrintingAndTheDialogStaysOpen)
{
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(5).toUtf8());
    qsizetype pagesSent = 0;
    MergeDialog* opened = nullptr;
    services.print = [&](const csv::CsvTable&, qsizetype first, qsizetype last,
                         const std::function<bool(qsizetype, qsizetype)>& progress) {
        const qsizetype total = last - first + 1;
        for (qsizetype done = 1; done <= total; ++done) {
            ++pagesSent;
            // The click is delivered directly, in the middle of the callback. The progress() call
            // for this same page must then return false, so the count stops at 2 of 5 pages.
            if (done == 2) {
                // The user presses 中止 while the second page goes out.
                auto* window = opened->findChild<MergePrintProgress*>();
                EXPECT_TRUE(window);
                if (window) {
                    EXPECT_EQ(window->stopButton()->text(), QStringLiteral("中止"));
                    EXPECT_EQ(window->messageLabel()->text(), QStringLiteral("印刷中…"));
                    QTest::mouseClick(window->stopButton(), Qt::LeftButton);
                }
            }
            if (!progress(done, total))
                return false;
        }
        return true;
    };
    auto dialog = makeDialog();
    opened = dialog.get();
    load(*dialog, path);
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    dialog->printButton()->click();
    EXPECT_EQ(pagesSent, 2);
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isPrinting());
    EXPECT_TRUE(dialog->printButton()->isEnabled());
    // Either outcome is accepted: the progress window may be destroyed or merely hidden.
    auto* window = dialog->findChild<MergePrintProgress*>();
    EXPECT_TRUE(!window || !window->isVisible());
}

// The print dialog comes first, with nothing printing behind it; キャンセル there prints nothing.
TEST_F(MergeDialogTest, ThePrinterIsChosenBeforePrintingStartsAndItsCancelPrintsNothing)
{
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(3).toUtf8());
    QStringList order;
    MergeDialog* opened = nullptr;
    bool printerChosen = false;
    // Records its turn in the same list as the print callback, so the order of the two can be
    // checked. It captures printerChosen by reference, which lets the test answer no the first
    // time and yes the second without a new dialog.
    services.choosePrinter = [&] {
        order << QStringLiteral("choose");
        EXPECT_FALSE(opened->isPrinting());
        auto* window = opened->findChild<MergePrintProgress*>();
        EXPECT_TRUE(!window || !window->isVisible());
        return printerChosen;
    };
    services.print = [&](const csv::CsvTable&, qsizetype, qsizetype, const std::function<bool(qsizetype, qsizetype)>&) {
        order << QStringLiteral("print");
        return true;
    };
    auto dialog = makeDialog();
    opened = dialog.get();
    load(*dialog, path);
    dialog->printButton()->click();
    EXPECT_EQ(order, QStringList{QStringLiteral("choose")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->printButton()->isEnabled());

    printerChosen = true;
    dialog->printButton()->click();
    // The second press asks for the printer again before it prints.
    EXPECT_EQ(order, (QStringList{QStringLiteral("choose"), QStringLiteral("choose"), QStringLiteral("print")}));
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
}

TEST_F(MergeDialogTest, AFailedPrintLeavesTheDialogOpen)
{
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(2).toUtf8());
    int prints = 0;
    // Returns false without ever calling progress(): the dialog has to go by the return value, not
    // by the pages reported.
    services.print = [&](const csv::CsvTable&, qsizetype, qsizetype, const std::function<bool(qsizetype, qsizetype)>&) {
        ++prints;
        return false; // the printer did not start
    };
    auto dialog = makeDialog();
    load(*dialog, path);
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    dialog->printButton()->click();
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    dialog->cancelButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
}

TEST_F(MergeDialogTest, EnterInARowBoxSettlesTheNumberAndPrintsNothing)
{
    const QString path = writeCsv(QStringLiteral("people.csv"), peopleText(5).toUtf8());
    int choices = 0;
    int prints = 0;
    services.choosePrinter = [&] {
        ++choices;
        return true;
    };
    services.print = [&](const csv::CsvTable&, qsizetype, qsizetype, const std::function<bool(qsizetype, qsizetype)>&) {
        ++prints;
        return true;
    };
    auto dialog = makeDialog();
    load(*dialog, path);
    ASSERT_TRUE(dialog->printButton()->isEnabled());
    // The order of the cases keeps the range valid throughout: 1 to 5, then 2 to 5, then 2 to 3.
    // 印刷 therefore stays enabled, and an Enter that prints nothing cannot be put down to a
    // disabled button. The range cases read setup(), which shows that the typed number got past
    // the box.
    const struct {
        QSpinBox* box;
        const char* typed;
        std::function<qsizetype()> settled;
    } cases[] = {
        {dialog->previewRowBox(), "4", [&] { return qsizetype(dialog->previewRowBox()->value()); }},
        {dialog->firstRowBox(), "2", [&] { return dialog->setup().firstRow(); }},
        {dialog->lastRowBox(), "3", [&] { return dialog->setup().lastRow(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->accessibleName().toStdString());
        c.box->setFocus();
        // Without this the typed digit would join the number already there, such as 3 beside the 5
        // in the last box.
        c.box->selectAll();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(c.settled(), QString::fromLatin1(c.typed).toInt());
        // The number is already settled by now, so this press has nothing left to do in the box
        // and must still not reach 印刷.
        QTest::keyClick(c.box, Qt::Key_Enter); // the keypad's Enter, a second time
        EXPECT_EQ(choices, 0);
        EXPECT_EQ(prints, 0);
        EXPECT_TRUE(dialog->isVisible());
    }
    // The other fields pass Enter on too; it presses nothing there either.
    QTest::keyClick(dialog->pathEdit(), Qt::Key_Return);
    QTest::keyClick(dialog->encodingBox(), Qt::Key_Return);
    EXPECT_EQ(choices, 0);
    // Only a deliberate press prints: Enter on the focused 印刷, or a click.
    dialog->printButton()->setFocus();
    QTest::keyClick(dialog->printButton(), Qt::Key_Return);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(prints, 1);
}

// The status line agrees with the message box while it is open.
TEST_F(MergeDialogTest, WhileTheReadErrorIsShownTheReadingHasEnded)
{
    // Lets the test look at the dialog at the very moment the message is asked for, and then
    // leaves recording and answering to the scripted prompts.
    class WatchingPrompts : public platform::ScriptedPrompts {
    public:
        std::function<void()> onMessage;
        platform::PromptAnswer message(const platform::MessageRequest& request) override
        {
            if (onMessage)
                onMessage();
            return ScriptedPrompts::message(request);
        }
    } watching;
    const QString path = writeCsv(QStringLiteral("bad.csv"), QStringLiteral("氏名,住所\n山田,東京\n鈴木\n").toUtf8());
    MergeDialog dialog(watching, services);
    // Needed for the check of the progress bar: in a window never shown, isVisible() would be
    // false whatever the dialog did.
    dialog.show();
    QStringList reasons;
    QList<bool> readingShown;
    // Set once the dialog exists, as it looks into it, and before loadFile(), so that the one
    // message is caught.
    watching.onMessage = [&] {
        reasons << dialog.reasonLabel()->text();
        readingShown << dialog.findChild<QProgressBar*>()->isVisible();
    };
    QSignalSpy read(&dialog, &MergeDialog::fileRead);
    dialog.loadFile(path);
    ASSERT_TRUE(read.wait(10000));
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_EQ(reasons[0], QStringLiteral("CSVファイルが読み込まれていません。"));
    EXPECT_EQ(readingShown, QList<bool>{false});
}

TEST_F(MergeDialogTest, TheEncodingBoxIsHeardByItsName)
{
    platform::announceComboBoxesByName(); // as the program does at start-up
    auto dialog = makeDialog();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog->encodingBox());
    ASSERT_NE(box, nullptr);
    // The name says what the box is for and the value says what is chosen in it. They must stay
    // apart, or a listener would hear only the current encoding.
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("文字コード"));
    EXPECT_EQ(box->text(QAccessible::Value), QStringLiteral("自動判別"));
}

TEST_F(MergeDialogTest, RunsThroughThePrompts)
{
    int runs = 0;
    // Takes the place of running the dialog modally, so the test does not wait for a user. What it
    // returns must come back unchanged from runMergeDialog().
    prompts.modalHandler = [&](QDialog& d) {
        ++runs;
        EXPECT_TRUE(qobject_cast<MergeDialog*>(&d));
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(runMergeDialog(prompts, services, nullptr), int(QDialog::Rejected));
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace tw::merge
