// The seal window's commands without widgets: choosing from the list, browsing, deleting, scanning, straightening, saving, handing over.
#include "SealFixture.h"

#include "ImageBytes.h"
#include "common/NotAFile.h"
#include "platform/image/RegularFile.h"

#include "platform/dialogs/FilterMatching.h"
#include "platform/pdf/PdfRunMessages.h"

#include <QFile>

using namespace tw::inserts;
namespace Mode = tw::document::Mode;
using tw::platform::PromptAnswer;
using tw::platform::PromptButtons;
using tw::platform::PromptIcon;

namespace {

// Drives SealPreparation the way the seal window does, by calling its commands and reading back
// the state they leave. Answers and file names are queued in the scripted prompts before the
// command that asks for them, and messages, beeps and dialogs are read from there afterwards. The
// stored list is read from the settings file itself, apart from the entries the state holds. A
// scan goes through runScan, which leaves a seal that can be turned, saved or handed over;
// choosing an entry or saving returns to ordinary placing. The seals are small generated pictures
// whose colours and positions can be worked out by hand.
constexpr QRgb kRed = 0xffc80000;
constexpr QRgb kWhite = 0xffffffff;

QRgb centreOf(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); }

// Stands for an empty preview. It compares the whole pixel value with opaque white, so a
// transparent pixel would count as not white.
bool allWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                return false;
    return true;
}

const QString kTooBig = QString::fromUtf8("このファイルは大き過ぎて\n印影として利用できません。");

} // namespace

// ---- opening and the list ------------------------------------------------------------------------

TEST_F(SealFixture, OpeningShowsTheStoredListWithNothingChosenAndSaveDisabled)
{
    // The second path has 3 + 40 + 4 = 47 characters, which gives the scroll range of 47 × 7
    // expected below. Neither file exists, and opening must not complain: files are read when an
    // entry is clicked.
    registerSeals({"/a/one.png", "/a/" + QString(40, u'x') + ".png"});
    openState();
    EXPECT_EQ(state->entries(), storedList());
    EXPECT_EQ(state->selectedIndex(), -1);
    EXPECT_EQ(state->lastLoadedIndex(), -1);
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_FALSE(state->scanAvailable()); // no scanner connected
    EXPECT_EQ(state->drag().sealAngle, 0);
    EXPECT_EQ(state->listScrollRange(), 47 * 7);
    EXPECT_EQ(state->preview().size(), QSize(149, 149));
    EXPECT_TRUE(allWhite(state->preview()));
}

// Pressing and clicking are two steps: the press shows the loading notice, the click loads the
// seal and takes the notice away. The mode starts as SealScan, so that PlaceSeal afterwards proves
// the click set it.
TEST_F(SealFixture, ClickingAnEntryLoadsItCentredAndTheSameEntryAgainDoesNothingMore)
{
    const QString path = writeSeal("red.png", filled(60, 40, kRed));
    registerSeals({path});
    openState();
    session->toolMode = Mode::SealScan;

    state->pressEntry(0);
    EXPECT_TRUE(state->loadingShown());
    state->clickEntry(0);

    EXPECT_FALSE(state->loadingShown());
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_EQ(state->selectedIndex(), 0);
    EXPECT_EQ(state->lastLoadedIndex(), 0);
    ASSERT_EQ(state->picStamp().size(), QSize(60, 40));
    EXPECT_EQ(centreOf(state->preview()), kRed);
    // The preview is 149 pixels wide with its middle at 74. A seal 60 wide reaches about 30 to
    // each side, so 32 to the left is still paper and 28 to the left is already seal.
    EXPECT_EQ(state->preview().pixel(74 - 32, 74), kWhite); // the seal is 60 wide, centred
    EXPECT_EQ(state->preview().pixel(74 - 28, 74), kRed);

    // The same entry again reads nothing: the file's absence goes unnoticed.
    ASSERT_TRUE(QFile::remove(path));
    state->pressEntry(0);
    EXPECT_FALSE(state->loadingShown());
    state->clickEntry(0);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(state->picStamp().size(), QSize(60, 40));
}

TEST_F(SealFixture, AnEntryWhoseFileIsGoneBeepsAndLeavesNothingToChoose)
{
    const QString path = writeSeal("red.png", filled(60, 40, kRed));
    registerSeals({path, sealFolder + "/gone.png"});
    openState();
    // A good seal is loaded first so that the failing entry has something to clear; otherwise an
    // empty picture would prove nothing.
    state->clickEntry(0);
    ASSERT_FALSE(state->picStamp().isNull());

    state->pressEntry(1);
    state->clickEntry(1);

    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(lastMessage(), QString::fromUtf8("ファイルが見つかりません。"));
    EXPECT_FALSE(state->loadingShown());
    EXPECT_TRUE(state->picStamp().isNull());
    EXPECT_TRUE(allWhite(state->preview()));
    // The last loaded index must fall back to −1 on failure. If it stayed at 0, the click on the
    // first entry below would be taken for a repeat and leave the preview empty.
    EXPECT_EQ(state->lastLoadedIndex(), -1);
    // Going back to the first entry loads it again.
    state->clickEntry(0);
    EXPECT_EQ(state->picStamp().size(), QSize(60, 40));
}

TEST_F(SealFixture, ATooBigSealWarnsAndLoadsNothing)
{
    const QString fits = writeSeal("fits.png", filled(60, 40, kRed));
    // Without a resolution, 562 pixels × 15 twips are 8430, just over the 8420 allowed for a PNG.
    const QString big = writeSeal("big.png", filled(562, 10, kRed));
    registerSeals({fits, big});
    openState();
    state->clickEntry(0);

    state->clickEntry(1);

    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, kTooBig);
    EXPECT_EQ(messages()[0].title, QString::fromUtf8("注意！"));
    EXPECT_EQ(messages()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(state->picStamp().isNull());
    EXPECT_TRUE(allWhite(state->preview()));
    EXPECT_EQ(state->lastLoadedIndex(), -1);
}

// The list keeps the entry highlighted (it can be deleted); 選択実行 says what the entry's loading said.
TEST_F(SealFixture, ChoosingAnEntryThatGaveNoSealSaysWhyAgain)
{
    const QString fits = writeSeal("fits.png", filled(60, 40, kRed));
    const QString big = writeSeal("big.png", filled(562, 10, kRed));
    const QString broken = sealFolder + "/broken.png";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
    file.close();
    registerSeals({fits, big, broken, sealFolder + "/gone.png"});
    // Each row names an entry, the message its loading gives and the title of that message. The
    // three reasons are a seal too big, a file that is no picture and a file that is gone.
    const struct {
        int entry;
        QString text;
        QString title;
    } cases[] = {
        {1, kTooBig, QString::fromUtf8("注意！")},
        {2, QString::fromUtf8("このファイルはロードできません。"), QString::fromUtf8("電子印鑑の準備")},
        {3, QString::fromUtf8("ファイルが見つかりません。"), QString::fromUtf8("電子印鑑の準備")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // A fresh set of prompts and a fresh state per row keep the message and beep counts of one
        // case out of the next. The stored list is shared by the rows.
        prompts = tw::platform::ScriptedPrompts();
        openState();
        // Loading the good seal first checks that choose does not hand over what was shown before
        // the failing entry.
        state->clickEntry(0);
        state->clickEntry(c.entry);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(state->selectedIndex(), c.entry);
        const int beepsBefore = prompts.beeps();

        // The refusal repeats the message of the failed load with one more beep, and leaves the
        // window open with the entry still selected, ready to be deleted.
        EXPECT_FALSE(state->choose());
        ASSERT_EQ(messages().size(), 2);
        EXPECT_EQ(messages()[1].text, c.text);
        EXPECT_EQ(messages()[1].title, c.title);
        EXPECT_EQ(prompts.beeps(), beepsBefore + 1);
        EXPECT_EQ(state->end(), SealWindowEnd::None);
        EXPECT_EQ(state->selectedIndex(), c.entry);
    }
    // The highlighted entry is the one リストから削除 removes.
    prompts.queueAnswer(PromptAnswer::Yes);
    // The state is the one from the last row, so entry 3, the missing file, is selected. Deleting
    // it clears the selection, which is why the next choose asks for one instead of repeating a
    // load error.
    state->deleteEntry();
    EXPECT_EQ(storedList(), (QStringList{fits, big, broken}));
    // With nothing selected, 選択実行 asks for a selection.
    EXPECT_FALSE(state->choose());
    EXPECT_EQ(lastMessage(), QString::fromUtf8("リストから印影を選択してください。"));
    // Choosing a good entry afterwards hands it over.
    state->clickEntry(0);
    EXPECT_TRUE(state->choose());
}

// ---- 印鑑ファイル参照 -----------------------------------------------------------------------------

TEST_F(SealFixture, BrowsingAsksWithTheSealFiltersFromStampPath)
{
    ASSERT_TRUE(settings->write("Startup", "StampPath", sealFolder));
    openState();
    // No file was queued, so the dialog counts as cancelled. The checks at the end show that this
    // registers nothing and leaves the palette alone.
    state->browse(); // cancelled

    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& request = prompts.fileDialogs()[0];
    EXPECT_EQ(request.title, QString::fromUtf8("画像ファイルを開く"));
    EXPECT_EQ(request.startFolder, sealFolder);
    ASSERT_EQ(request.filters.size(), 6);
    EXPECT_EQ(request.filters[0].description, QString::fromUtf8("電子印鑑ファイル (*..PNG;*JPG;*.BMP;*.GIF;*.PDF)"));
    // Every usual spelling of each kind, in any case.
    const QStringList names{"a.png", "scan.JPG", "photo.jpeg", "d.jpe", "f.BMP", "g.gif", "h.PDF", "notes.txt"};
    // The filters are tested by the names they let through, not by their descriptions. The JPG
    // filter, for instance, must also find photo.jpeg and d.jpe.
    EXPECT_EQ(tw::test::namesFound(request.filters[0], names),
              (QStringList{"a.png", "scan.JPG", "photo.jpeg", "d.jpe", "f.BMP", "g.gif", "h.PDF"}));
    EXPECT_EQ(request.filters[2].description, QString::fromUtf8("電子印鑑ファイル(*.JPG)"));
    EXPECT_EQ(tw::test::namesFound(request.filters[2], names), (QStringList{"scan.JPG", "photo.jpeg", "d.jpe"}));
    EXPECT_EQ(request.filters[5].description, QString::fromUtf8("電子印鑑ファイル(*.PDF)"));
    EXPECT_EQ(tw::test::namesFound(request.filters[5], names), QStringList{"h.PDF"});
    EXPECT_TRUE(storedList().isEmpty());
    EXPECT_TRUE(paletteShown.isEmpty());
}

// The chosen file goes through the whole chain: it is added at the end of the list, its folder is
// remembered, its entry is selected and its seal is loaded.
TEST_F(SealFixture, BrowsingToASealRegistersSelectsAndLoadsIt)
{
    const QString other = writeSeal("a.png", filled(20, 20, kRed));
    registerSeals({other});
    QDir().mkpath(sealFolder + "/more");
    const QString path = writeSeal("more/Seal.png", filled(60, 40, kRed));
    openState();
    prompts.queueFile(path);

    state->browse();

    EXPECT_EQ(storedList(), (QStringList{other, path}));
    // The chosen file's folder is stored, not the one the dialog began in, so the next dialog
    // opens where the user last found a seal.
    EXPECT_EQ(stored("StampPath"), sealFolder + "/more");
    EXPECT_EQ(state->entries(), storedList());
    EXPECT_EQ(state->selectedIndex(), 1);
    EXPECT_EQ(state->lastLoadedIndex(), 1);
    EXPECT_EQ(state->sealPath(), path);
    EXPECT_EQ(state->picStamp().size(), QSize(60, 40));
    EXPECT_EQ(centreOf(state->preview()), kRed);
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_EQ(paletteShown, QList<bool>{true});
    EXPECT_TRUE(messages().isEmpty());

    // The same path again: nothing new in the list, the entry selected.
    prompts.queueFile(path);
    state->browse();
    EXPECT_EQ(storedList(), (QStringList{other, path}));
    EXPECT_EQ(state->selectedIndex(), 1);
}

// A listed seal that has become a pipe, and one chosen that is a link to /dev/zero or a folder:
// nothing is read, nothing is registered, and the message says why.
TEST_F(SealFixture, APipeADeviceOrAFolderIsToldAsSuchAndNotRegistered)
{
    QTemporaryDir dir;
    // Reading such paths could hang the program: opening a pipe waits for a writer, and /dev/zero
    // has no end. The kind of file therefore has to be found out before reading. The first path is
    // tried through the list, the others through browsing.
    const std::vector<QString> paths = tw::test::pathsThatAreNoFile(dir, QStringLiteral("seal.png"));
    registerSeals({paths[0]});
    openState();
    state->clickEntry(0);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(lastMessage(), tw::image::notRegularFileMessage(paths[0]));
    EXPECT_TRUE(state->picStamp().isNull());

    for (qsizetype i = 1; i < qsizetype(paths.size()); ++i) {
        prompts.queueFile(paths[size_t(i)]);
        state->browse();
        EXPECT_EQ(lastMessage(), tw::image::notRegularFileMessage(paths[size_t(i)]));
    }
    // Just the entry registered by the test itself is left, so none of the browsed paths got into
    // the list.
    EXPECT_EQ(storedList(), QStringList{paths[0]});
}

// Registration depends on the file giving a picture. Both refused files must leave the stored list
// as it was, and the first must also clear the seal and the selection that the click had set.
TEST_F(SealFixture, AFileThatGivesNoPictureIsNotRegistered)
{
    const QString shown = writeSeal("a.png", filled(20, 20, kRed));
    registerSeals({shown});
    const QString broken = tw::image::test::writeFile(sealFolder, "broken.png", "no picture here");
    const QString pdf = tw::image::test::writeFile(sealFolder, "seal.pdf", "%PDF-1.4 but nothing else");
    openState();
    state->clickEntry(0);

    prompts.queueFile(broken);
    state->browse();
    EXPECT_EQ(lastMessage(), QString::fromUtf8("このファイルはロードできません。"));
    EXPECT_TRUE(state->picStamp().isNull());
    EXPECT_TRUE(allWhite(state->preview()));
    EXPECT_EQ(state->selectedIndex(), -1);

    // A PDF without the page converter in the temporary folder: the converter's reason.
    prompts.queueFile(pdf);
    state->browse();
    // The expected text is built by the same function the program uses for converter failures, so
    // this checks the reason and not the wording.
    tw::pdf::PdfRunResult noConverter;
    noConverter.status = tw::pdf::PdfRunStatus::NoConverter;
    EXPECT_EQ(lastMessage(), tw::pdf::pdfRunMessageText(noConverter));

    EXPECT_EQ(storedList(), QStringList{shown});
    EXPECT_EQ(messages().size(), 2);
}

// Being too big is treated differently from being unreadable: the file is a picture, so it enters
// the list and is selected, but no seal is loaded. The last loaded index stays at −1.
TEST_F(SealFixture, ATooBigFileIsRegisteredButNotLoaded)
{
    const QString big = writeSeal("big.png", filled(562, 10, kRed));
    openState();
    prompts.queueFile(big);
    state->browse();
    EXPECT_EQ(storedList(), QStringList{big});
    EXPECT_EQ(state->selectedIndex(), 0);
    EXPECT_EQ(lastMessage(), kTooBig);
    EXPECT_TRUE(state->picStamp().isNull());
    EXPECT_EQ(state->lastLoadedIndex(), -1);
}

// ---- リストから削除 ------------------------------------------------------------------------------

TEST_F(SealFixture, DeletingAsksAndRewritesTheList)
{
    const QString a = writeSeal("a.png", filled(20, 20, kRed));
    const QString b = writeSeal("b.png", filled(20, 20, kRed));
    const QString c = writeSeal("c.png", filled(20, 20, kRed));
    registerSeals({a, b, c});
    openState();

    // With nothing selected, the command beeps and asks nothing.
    state->deleteEntry();
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_TRUE(messages().isEmpty());

    state->clickEntry(1);
    // The answer No must leave both the list and the loaded seal alone. The same entry is still
    // selected for the second attempt.
    prompts.queueAnswer(PromptAnswer::No);
    state->deleteEntry();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, b + QString::fromUtf8(" をリストから削除しますか？"));
    EXPECT_EQ(messages()[0].title, QString::fromUtf8("リストから削除！"));
    EXPECT_EQ(messages()[0].icon, PromptIcon::Question);
    EXPECT_EQ(messages()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(storedList(), (QStringList{a, b, c}));
    EXPECT_FALSE(state->picStamp().isNull());

    prompts.queueAnswer(PromptAnswer::Yes);
    state->deleteEntry();
    const QList<QPair<QString, QString>> expected{{"1", a}, {"2", c}};
    // A new store on the same file shows that the deletion reached the disk. The entry after the
    // removed one has moved up: c was stored under 3 and is now under 2.
    EXPECT_EQ(tw::platform::SettingsStore(env.path() + "/Trawell.ini").listSection(kSealListSection), expected);
    EXPECT_EQ(state->entries(), (QStringList{a, c}));
    EXPECT_EQ(state->selectedIndex(), -1);
    EXPECT_EQ(state->lastLoadedIndex(), -1);
    EXPECT_TRUE(state->picStamp().isNull());
    EXPECT_TRUE(allWhite(state->preview()));
    EXPECT_TRUE(QFile::exists(b)); // the file itself stays
}

// ---- 選択実行 and ｷｬﾝｾル ----------------------------------------------------------------------------

TEST_F(SealFixture, ChoosingWithoutASelectionBeepsAndTells)
{
    // Nothing has been selected or scanned, so there is no seal to hand over. The window must stay
    // open and the handover empty.
    openState();
    EXPECT_FALSE(state->choose());
    EXPECT_EQ(prompts.beeps(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, QString::fromUtf8("リストから印影を選択してください。"));
    EXPECT_EQ(messages()[0].title, QString::fromUtf8("印影選択"));
    EXPECT_EQ(messages()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(session->pictureHandover.picLabel.isEmpty());
    EXPECT_EQ(state->end(), SealWindowEnd::None);
}

TEST_F(SealFixture, ChoosingHandsTheSealToPicLabelAtItsSize)
{
    registerSeals({writeSeal("a.png", filled(60, 40, kRed))});
    openState();
    state->clickEntry(0);

    ASSERT_TRUE(state->choose());

    const auto& label = session->pictureHandover.picLabel;
    // The PNG has no resolution, so its pixels count as screen pixels: 60 × 15 = 900 and 40 × 15 =
    // 600 twips.
    EXPECT_EQ(label.sizeTwips, QSize(900, 600));
    EXPECT_EQ(label.picture.size(), QSize(60, 40));
    EXPECT_EQ(label.picture.pixel(30, 20), kRed);
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_EQ(canvasPointers, QList<int>{126});
    // The end value tells the window that a seal was chosen. It is set together with the filled
    // picLabel and the placing mode, which the next press on the page relies on.
    EXPECT_EQ(state->end(), SealWindowEnd::Chosen);
}

// The fixture starts in the placing mode, so the text tool here is the work of cancel. The
// pointers are reset once.
TEST_F(SealFixture, CancellingGoesBackToTheTextToolWithNormalPointers)
{
    openState();
    state->cancel();
    EXPECT_EQ(session->toolMode, Mode::Text);
    EXPECT_EQ(pointerResets, 1);
}

// ---- 電子印鑑作成 ---------------------------------------------------------------------------------

TEST_F(SealFixture, AScanIsLoadedWithTwoContrastStepsAndCanBeStraightenedAndSaved)
{
    openState(scanWriting(scannedSeal(), 300));
    ASSERT_TRUE(state->scanAvailable());
    // Asking for a scan and running it are separate. The request just ends the window with
    // ScanRequested; the scan itself takes place in runScan below.
    ASSERT_TRUE(state->requestScan());
    EXPECT_EQ(state->end(), SealWindowEnd::ScanRequested);

    ASSERT_TRUE(state->runScan());

    EXPECT_EQ(modesDuringScan, QList<qint16>{Mode::SealScan});
    EXPECT_EQ(paletteShown, (QList<bool>{false, true})); // hidden for the scan, then shown
    EXPECT_EQ(session->toolMode, Mode::SealScan);
    // One inch at 300 dpi: the seal keeps its 300 pixels, its box is 1440 twips, which the
    // preview shows as 96 screen pixels. The general rules' contrast step and one more: paper
    // 200 → 255 → 255, grey 150 → 104 → 0, black stays black.
    const QImage& seal = state->picStamp();
    ASSERT_EQ(seal.size(), QSize(300, 300));
    EXPECT_EQ(state->stampTwips(), QSize(1440, 1440));
    EXPECT_EQ(seal.pixel(15, 15), kWhite);
    // The point lies in the grey block, which covers x 30 to 129. It is black after two contrast
    // steps but would be 104 after one, so this pixel counts the steps.
    EXPECT_EQ(seal.pixel(80, 150), qRgb(0, 0, 0));
    EXPECT_EQ(seal.pixel(255, 150), qRgb(0, 0, 0));
    // The 96 pixel box starts at 74 − 48 = 26 in the preview. 25 screen pixels further in are 25 ×
    // 300 / 96, about 78 scan pixels, which is inside the grey block at mid height.
    EXPECT_EQ(state->preview().pixel(74 - 48 + 25, 74 - 48 + 48), qRgb(0, 0, 0)); // centred
    EXPECT_TRUE(state->saveEnabled());
    EXPECT_EQ(state->previewCursor(), 128);
    EXPECT_TRUE(state->showsScan());
    EXPECT_TRUE(messages().isEmpty()); // the notice waits until the window shows again

    // The notice is a call of its own, so the window can come back first and show the message over
    // itself.
    state->tellScanDone();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].title, QString::fromUtf8("印鑑のスキャン"));
    EXPECT_EQ(messages()[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(messages()[0].text, QString::fromUtf8("印鑑のスキャンが完了しました。\n\n"
                                                    "　　　印影が傾いている時は印影画像上で\n"
                                                    "　　　マウス左ボタンダウン＋ドラッグで\n"
                                                    "　　　補正後に保存して下さい。"));
}

// Takes copies of the preview and the seal before the scan and compares them afterwards. A failed
// scan must put back the earlier mode and show the palette again, and it reports itself by a beep
// without a message.
TEST_F(SealFixture, AFailedScanChangesNothing)
{
    registerSeals({writeSeal("a.png", filled(60, 40, kRed))});
    openState(failingScan());
    state->clickEntry(0);
    const QImage preview = state->preview();
    const QImage seal = state->picStamp();
    // Drops what was recorded before the scan, so the two values expected below belong to the scan
    // alone: hidden, then shown again.
    paletteShown.clear();

    ASSERT_TRUE(state->requestScan());
    EXPECT_FALSE(state->runScan());

    EXPECT_EQ(modesDuringScan, QList<qint16>{Mode::SealScan});
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_EQ(paletteShown, (QList<bool>{false, true}));
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(state->selectedIndex(), 0);
    EXPECT_EQ(state->lastLoadedIndex(), 0);
    EXPECT_EQ(state->preview(), preview);
    EXPECT_EQ(state->picStamp(), seal);
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_EQ(state->end(), SealWindowEnd::None);
    EXPECT_TRUE(storedList().size() == 1);
}

TEST_F(SealFixture, AFailedScanAfterAGoodOneKeepsTheFirstReadyToSave)
{
    bool succeed = true;
    // The lambda holds succeed by reference, so the same scanner delivers a picture the first time
    // and fails the second.
    openState([&](tw::document::Session& s) {
        return succeed && tw::image::saveBmp(s.tempFolder + "scan.bmp", scannedSeal(), 300);
    });
    ASSERT_TRUE(state->runScan());
    succeed = false;
    EXPECT_FALSE(state->runScan());
    // A failed scan returns to the mode before it, which is SealScan here because a scanned seal
    // is already shown. That seal stays and can still be saved.
    EXPECT_EQ(session->toolMode, Mode::SealScan);
    EXPECT_TRUE(state->saveEnabled());
    EXPECT_EQ(state->picStamp().size(), QSize(300, 300));
}

TEST_F(SealFixture, StraighteningWorksOnlyOnAScanNotOnAChosenEntry)
{
    registerSeals({writeSeal("a.png", filled(60, 40, kRed))});
    openState(scanWriting(scannedSeal(), 300));
    state->clickEntry(0);
    const QImage before = state->preview();
    // Positions are in twips. The preview is 149 × 15 = 2235 wide, so its centre is near 1118; the
    // press is right of the centre and the move ends above it, a quarter turn anticlockwise.
    state->previewPressed({2000, 1118}, Qt::LeftButton);
    state->previewMoved({1118, 500}, Qt::LeftButton);
    state->previewReleased({1118, 500}, Qt::LeftButton);
    EXPECT_EQ(state->preview(), before);
    EXPECT_EQ(state->drag().sealAngle, 0);

    // The same drag is repeated after a scan. Now it turns the seal, which shows that it was the
    // kind of seal and not the movement that stopped it before.
    ASSERT_TRUE(state->runScan());
    state->previewPressed({2000, 1118}, Qt::LeftButton);
    state->previewMoved({1118, 500}, Qt::LeftButton);
    // The marker right of the centre is now above it.
    EXPECT_EQ(state->preview().pixel(74, 74 - 33), qRgb(0, 0, 0));
    EXPECT_EQ(state->preview().pixel(74 + 33, 74), kWhite);
    state->previewReleased({1118, 500}, Qt::LeftButton);
    EXPECT_EQ(state->drag().sealAngle, 90);

    // A right-button drag turns nothing.
    state->previewPressed({2000, 1118}, Qt::RightButton);
    // With the left button this move would turn the seal further, to the left of the centre. The
    // angle must stay at 90.
    state->previewMoved({100, 1118}, Qt::RightButton);
    state->previewReleased({100, 1118}, Qt::RightButton);
    EXPECT_EQ(state->drag().sealAngle, 90);

    // Choosing an entry ends straightening.
    state->clickEntry(0);
    EXPECT_EQ(state->drag().sealAngle, 0);
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_EQ(state->previewCursor(), 0);
}

namespace {

// The chunk's data, by walking the chunk list; empty when absent.
QByteArray pngChunkData(const QByteArray& png, const char* type)
{
    // The first 8 bytes are the PNG signature. A chunk then has a 4 byte length, a 4 byte type,
    // its data and a 4 byte checksum.
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        // The length is big-endian. The bytes go through quint8 first, since a plain char of 0x80
        // or more could be negative and would spoil the upper bits.
        const quint32 length = (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16)
            | (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
        if (png.mid(at + 4, 4) == QByteArray(type))
            return png.mid(at + 8, qsizetype(length));
        // Skips length, type and checksum (12 bytes) and the data. From IHDR with its 13 bytes at
        // 8, the next chunk is found at 33.
        at += 12 + qsizetype(length);
    }
    return {};
}

// Turns the seal in two drags, the second pressed where the first was released. The last point
// lies 500 right and 289 below the centre, 30 degrees under the horizontal, which counted
// anticlockwise is 330.
void dragThrough330(SealPreparation& state)
{
    state.previewPressed({2000, 1118}, Qt::LeftButton); // 0
    state.previewMoved({1118, 500}, Qt::LeftButton);    // 90
    state.previewMoved({100, 1118}, Qt::LeftButton);    // 180
    state.previewReleased({100, 1118}, Qt::LeftButton);
    state.previewPressed({100, 1118}, Qt::LeftButton);  // 180
    state.previewMoved({618, 1618}, Qt::LeftButton);    // 225
    state.previewMoved({1618, 1407}, Qt::LeftButton);   // 330
    state.previewReleased({1618, 1407}, Qt::LeftButton);
}

} // namespace

TEST_F(SealFixture, ASealDraggedThrough330IsSavedTurnedByMinus30WithWhiteTransparent)
{
    ASSERT_TRUE(settings->write("Startup", "StampPicPath", sealFolder));
    openState(scanWriting(scannedSeal(), 300));
    ASSERT_TRUE(state->runScan());
    dragThrough330(*state);
    ASSERT_EQ(state->drag().sealAngle, 330);
    // The preview shows it turned by −30: the marker down to the right of the centre.
    EXPECT_EQ(state->preview().pixel(74 + 28, 74 + 16), qRgb(0, 0, 0));
    EXPECT_EQ(state->preview().pixel(74 + 28, 74 - 16), kWhite);

    const QString target = sealFolder + "/scanned.png";
    prompts.queueFile(target);
    state->save();

    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const auto& request = prompts.fileDialogs()[0];
    EXPECT_EQ(request.title, QString::fromUtf8("原稿画像の保存"));
    EXPECT_EQ(request.startFolder, sealFolder);
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_EQ(request.filters[0].description, QString::fromUtf8("電子印鑑の保存(*.png)"));
    EXPECT_EQ(request.filters[0].patterns, QStringList{"*.png"});
    EXPECT_EQ(request.defaultSuffix, "png");

    const QByteArray png = tw::image::test::readFile(target);
    ASSERT_FALSE(png.isEmpty());
    // A tRNS colour for an RGB picture has three 16 bit samples, so white appears as 0x00ff three
    // times. The explicit length is needed because the data contains zero bytes.
    EXPECT_EQ(pngChunkData(png, "tRNS"), QByteArray("\x00\xff\x00\xff\x00\xff", 6)); // white
    const QByteArray phys = pngChunkData(png, "pHYs");
    ASSERT_EQ(phys.size(), 9);
    EXPECT_EQ(phys, QByteArray("\x00\x00\x2e\x23\x00\x00\x2e\x23\x01", 9)); // 11811 per metre: 300 dpi
    EXPECT_EQ(pngChunkData(png, "tEXt"), QByteArray("Comment\0TrawellStamp300\n", 24));

    QImage saved;
    ASSERT_TRUE(saved.loadFromData(png, "PNG"));
    // In this format the colour key reads as alpha 0, so the checks below can look at qAlpha
    // whatever format the decoder chose.
    saved = saved.convertToFormat(QImage::Format_ARGB32);
    // The 300-pixel scan turned by 30 degrees fits 410 pixels; its centre at 205. The marker,
    // 105 pixels right of the centre, is turned clockwise: about 91 right and 52 down.
    ASSERT_EQ(saved.size(), QSize(410, 410));
    EXPECT_EQ(saved.pixel(205 + 91, 205 + 52), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(saved.pixel(205 + 91, 205 - 52)), 0);
    EXPECT_EQ(qAlpha(saved.pixel(205 + 105, 205)), 0);
    EXPECT_EQ(qAlpha(saved.pixel(2, 2)), 0); // the corners the turn left are white too
    // Saved with one contrast step: the grey block (around 70 left of the centre) is 104.
    EXPECT_EQ(saved.pixel(205 - 65, 205), qRgb(104, 104, 104));

    // Registered, selected and loaded; back to choosing.
    EXPECT_EQ(storedList(), QStringList{target});
    EXPECT_EQ(stored("StampPicPath"), sealFolder);
    EXPECT_EQ(state->selectedIndex(), 0);
    EXPECT_EQ(state->lastLoadedIndex(), 0);
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_EQ(state->drag().sealAngle, 0);
    EXPECT_EQ(state->previewCursor(), 0);
    // The seal now comes from the saved file. The turn is part of its pixels, which is why the
    // angle could go back to 0 above without the seal tilting again.
    EXPECT_EQ(state->picStamp().size(), QSize(410, 410)); // the saved seal's own pixels,
    EXPECT_EQ(state->stampTwips(), QSize(1968, 1968));    // 410 × 1440 / 300 twips
    EXPECT_EQ(paletteShown.last(), true);
}

TEST_F(SealFixture, ASaveThatCannotBeWrittenRegistersNothingAndKeepsSaveEnabled)
{
    openState(scanWriting(scannedSeal(), 300));
    ASSERT_TRUE(state->runScan());
    // A folder that exists but takes no new files, whoever runs the test.
    const QString target = QStringLiteral("/proc/seal-test.png");
    prompts.queueFile(target);

    state->save();

    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].title, QString::fromUtf8("原稿画像の保存"));
    // Just the beginning of the message is compared, so the rest of its text is left open.
    EXPECT_TRUE(messages()[0].text.startsWith(QString::fromUtf8("電子印鑑を保存できませんでした。")));
    EXPECT_TRUE(storedList().isEmpty());
    // The scan exists nowhere but in memory, so a failed save has to keep the seal, the scan mode
    // and the save command for another try. The target folder is not remembered either.
    EXPECT_TRUE(state->saveEnabled());
    EXPECT_EQ(session->toolMode, Mode::SealScan);
    EXPECT_EQ(state->picStamp().size(), QSize(300, 300));
    EXPECT_EQ(stored("StampPicPath"), "<absent>");
}

TEST_F(SealFixture, ChoosingAfterAScanHandsOverTheSealAsThePreviewShowsIt)
{
    openState(scanWriting(scannedSeal(), 300));
    ASSERT_TRUE(state->runScan());
    state->previewPressed({2000, 1118}, Qt::LeftButton);
    state->previewMoved({1118, 500}, Qt::LeftButton);
    state->previewReleased({1118, 500}, Qt::LeftButton);

    // No list entry is selected, yet choosing succeeds, because a scanned seal is shown. Without a
    // scan the same call asks for a selection.
    ASSERT_TRUE(state->choose());

    EXPECT_EQ(session->toolMode, Mode::PlaceSeal); // not 103: the next press places the seal
    const auto& label = session->pictureHandover.picLabel;
    // The scan's own 300 dpi, turned by 90: the marker right of the centre comes above it.
    ASSERT_EQ(label.picture.size(), QSize(300, 300));
    EXPECT_EQ(label.sizeTwips, QSize(1440, 1440));
    // The marker is 105 pixels from the centre here, not 33 as on the screen. The handover is
    // turned from the full scan and not copied from the preview.
    EXPECT_EQ(label.picture.pixel(150, 150 - 105), qRgb(0, 0, 0));
    EXPECT_EQ(label.picture.pixel(150 + 105, 150), kWhite);
}
