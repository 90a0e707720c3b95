// The window 印刷位置の補正 and its button in 印刷用紙の設定: measurements stored, refused, reset and
// cancelled; the sheet printed on the printer with its paper; older settings files.
#include "AccessibleNames.h"
#include "FakePrinterDriver.h"

#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "print/PrintCalibration.h"
#include "print/dialogs/CalibrationDialog.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PageSetupDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tw::print;
using tw::platform::PromptIcon;
using tw::platform::ScriptedPrompts;
using tw::platform::SettingsStore;

namespace {

const QString kPrinter = QStringLiteral("Office");
const QString kTitle = QStringLiteral("印刷位置の補正");

// What a ruler shows on a sheet that came out 1.5 mm right, 0.8 mm low and 100.4 % wide (A4).
const QStringList kRightLowWide{QStringLiteral("21.5"), QStringLiteral("20.8"), QStringLiteral("170.68"),
                                QStringLiteral("257")};

// Enters the lengths as key presses, so they pass through the field's own input handling, which
// setText would bypass. The list needs one entry per CalibrationField, in that order: left, top,
// across, down. An empty entry leaves the field cleared.
void type(CalibrationDialog& dialog, const QStringList& lengths)
{
    for (int i = 0; i < kCalibrationFieldCount; ++i) {
        QLineEdit* edit = dialog.field(CalibrationField(i));
        edit->clear();
        QTest::keyClicks(edit, lengths[i]);
    }
}

QString toolOutput(const QString& tool, const QStringList& args)
{
    const QString path = QStandardPaths::findExecutable(tool);
    // A missing tool gives the same empty string as a tool that printed nothing, so callers treat
    // empty output as "tool not available".
    if (path.isEmpty())
        return {};
    QProcess process;
    process.start(path, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class CalibrationDialogTest : public ::testing::Test {
protected:
    // Saves a default record first, so tests can show that storing or clearing a calibration
    // leaves the printer's settings alone. EXPECT is used because ASSERT returns from the
    // function, which a constructor does not allow.
    CalibrationDialogTest() { EXPECT_TRUE(SavePrinterSettings(store, kPrinter, record)); }

    // A dialog whose sheet goes to a PDF file; the factory's calls are recorded.
    std::unique_ptr<CalibrationDialog> dialog(const PrinterSettingsRecord& settings = {})
    {
        auto d = std::make_unique<CalibrationDialog>(
            kPrinter, settings, store, prompts,
            [this](const QString& name, const PrinterSettingsRecord& r) {
                // The requested name is only noted here; makeSystemPrinter gets an empty one, so
                // no printer called Office has to exist. The lambda uses the fixture through this,
                // so the dialog must not outlive the fixture.
                askedFor << name;
                auto printer = makeSystemPrinter(QString(), r);
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(sheetPdf);
                return printer;
            });
        d->show();
        // QApplication::focusWidget() reports the focus of the active window, so the focus checks
        // depend on this call.
        QApplication::setActiveWindow(d.get());
        return d;
    }

    // The calibration as the next run of the program reads it.
    std::optional<PrintCalibration> stored() const { return LoadPrintCalibration(SettingsStore(iniPath), kPrinter); }

    // The order of these members matters. They are initialised from top to bottom, so dir must
    // exist before the paths, and iniPath before the store; destruction runs backwards, so the
    // store is gone before the directory is removed.
    QTemporaryDir dir;
    QString iniPath = dir.filePath("Trawell.ini");
    QString sheetPdf = dir.filePath("sheet.pdf");
    SettingsStore store{iniPath};
    ScriptedPrompts prompts;
    PrinterSettingsRecord record;
    QStringList askedFor;
};

} // namespace

TEST_F(CalibrationDialogTest, OkStoresTheOffsetsAndScalesOfTheFourMeasurements)
{
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), kTitle);
    EXPECT_EQ(d->stateLabel()->text(), QStringLiteral("現在の補正：なし"));
    type(*d, kRightLowWide);
    d->okButton()->click();

    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->outcome(), CalibrationDialog::Outcome::Stored);
    EXPECT_TRUE(prompts.messages().isEmpty());
    const std::optional<PrintCalibration> c = stored();
    ASSERT_TRUE(c.has_value());
    // The marks stand 20 mm from the left and top edges: 21.5 − 20 = 1.5 and 20.8 − 20 = 0.8. On
    // A4 they are 210 − 40 = 170 mm and 297 − 40 = 257 mm apart, so the scales are 170.68 / 170 =
    // 1.004 and 257 / 257 = 1.
    EXPECT_NEAR(c->offsetXmm, 1.5, 1e-9);
    EXPECT_NEAR(c->offsetYmm, 0.8, 1e-9);
    EXPECT_NEAR(c->scaleX, 1.004, 1e-9);
    EXPECT_NEAR(c->scaleY, 1.0, 1e-9);
    // Beside the printer's settings record, which reads as before.
    EXPECT_EQ(LoadPrinterSettings(SettingsStore(iniPath), kPrinter), record);
}

// One refused entry. The name becomes part of the GoogleTest test name, so it must be unique in
// the list and hold just letters, digits and underscores.
struct Refusal {
    int field;       // the field typed into (the others hold good lengths)
    QString typed;
    QString message; // the message starts with this
    const char* name;
};

class RefusedMeasurementTest : public CalibrationDialogTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedMeasurementTest, SaysWhyPutsTheFocusBackAndStoresNothing)
{
    // Differs from what the good lengths would give, so a dialog that stored anything despite the
    // refusal would be caught by the last check.
    const PrintCalibration before{-0.5, 0.5, 1.0, 1.0};
    ASSERT_TRUE(SavePrintCalibration(store, kPrinter, before));
    const Refusal r = GetParam();
    auto d = dialog();
    QStringList lengths = kRightLowWide;
    lengths[r.field] = r.typed;
    type(*d, lengths);
    // Puts the focus on the button first, so finding it in the field afterwards proves that the
    // refusal moved it there.
    d->okButton()->setFocus();
    d->okButton()->click();

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(r.message)) << prompts.messages()[0].text.toStdString();
    EXPECT_EQ(prompts.messages()[0].title, kTitle);
    EXPECT_EQ(prompts.messages()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->outcome(), CalibrationDialog::Outcome::Unchanged);
    QLineEdit* field = d->field(CalibrationField(r.field));
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The whole entry is selected, so the user's next key replaces it. In the empty case both
    // sides are empty strings.
    EXPECT_EQ(field->selectedText(), field->text());
    EXPECT_EQ(stored(), before);
}

// The refused values lie just outside the limits: 35.1 − 20 = 15.1, 4.9 − 20 = −15.1, 164.8 / 170
// = 96.9 % and 265 / 257 = 103.1 %. An entry with a unit or a comma is refused as a whole, not
// read up to the first odd character.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedMeasurementTest,
    ::testing::Values(
        Refusal{0, "", "数値を入力してください。", "EmptyLeft"},
        Refusal{2, "abc", "数値を入力してください。", "WordsAcross"},
        Refusal{3, "257mm", "数値を入力してください。", "UnitTypedAfterDown"},
        Refusal{1, "1,5", "数値を入力してください。", "CommaInTop"},
        Refusal{0, "35.1", "左右のずれが 15.1 mm になります。補正できるずれは ±15 mm までです。", "LeftBeyond15Mm"},
        Refusal{1, "4.9", "上下のずれが -15.1 mm になります。", "TopBeyondMinus15Mm"},
        Refusal{2, "164.8", "横の倍率が 96.9 % になります。補正できる倍率は 97～103 % です。", "AcrossBelow97Percent"},
        Refusal{3, "265", "縦の倍率が 103.1 % になります。", "DownAbove103Percent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalibrationDialogTest, LimitsThemselvesAndFullWidthDigitsAreAccepted)
{
    auto d = dialog();
    // 35 mm and 5 mm: shifts of exactly ±15 mm; 164.9 and 264.71 mm: 97 % and 103 %.
    type(*d, {QStringLiteral("35"), QStringLiteral("5"), QStringLiteral("164.9"), QStringLiteral("264.71")});
    // The limits count as inside: 35 − 20 = 15, 5 − 20 = −15, 164.9 / 170 = 0.97 and 264.71 / 257
    // = 1.03. These quotients have no exact binary form, so a change to the comparison must still
    // let them pass.
    d->okButton()->click();
    ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages()[0].text.toStdString();
    ASSERT_TRUE(stored().has_value());
    EXPECT_NEAR(stored()->offsetXmm, 15.0, 1e-9);
    EXPECT_NEAR(stored()->offsetYmm, -15.0, 1e-9);

    auto again = dialog();
    // The same lengths as kRightLowWide, written with full-width digits and stops or with spaces
    // around them, so the stored values must match too. setText enters each string in one piece,
    // without key presses.
    for (int i = 0; i < kCalibrationFieldCount; ++i)
        again->field(CalibrationField(i))->setText(QStringList{"２１．５", " 20.8 ", "１７０．６８", "２５７"}[i]);
    again->okButton()->click();
    ASSERT_TRUE(prompts.messages().isEmpty());
    EXPECT_NEAR(stored()->offsetXmm, 1.5, 1e-9);
    EXPECT_NEAR(stored()->scaleX, 1.004, 1e-9);
}

TEST_F(CalibrationDialogTest, OpensWithTheStoredLengthsAndOkKeepsThem)
{
    const PrintCalibration c{1.5, 0.8, 1.004, 1.0};
    ASSERT_TRUE(SavePrintCalibration(store, kPrinter, c));
    auto d = dialog();
    QStringList shown;
    for (int i = 0; i < kCalibrationFieldCount; ++i)
        shown << d->field(CalibrationField(i))->text();
    // The stored calibration is turned back into lengths: 20 + 1.5 = 21.5, 20 + 0.8 = 20.8, 170 ×
    // 1.004 = 170.68 and 257 × 1 = 257.0. The second decimal appears where it is needed, and one
    // decimal is always kept.
    EXPECT_EQ(shown, (QStringList{"21.5", "20.8", "170.68", "257.0"}));
    EXPECT_EQ(d->stateLabel()->text(), QStringLiteral("現在の補正：ずれ 右へ 1.5 mm、下へ 0.8 mm／倍率 横 100.40 %、縦 100.00 %"));
    EXPECT_TRUE(d->resetButton()->isEnabled());
    d->okButton()->click();
    // OK computes the calibration again from the lengths shown, so these must carry enough digits.
    // With 170.7 in place of 170.68 the scale would become about 1.0041, and merely opening the
    // window and confirming would change it.
    EXPECT_EQ(stored(), c);
}

TEST_F(CalibrationDialogTest, ResetRemovesTheCalibrationAndKeepsThePrinterSettings)
{
    ASSERT_TRUE(SavePrintCalibration(store, kPrinter, PrintCalibration{1.5, 0.8, 1.004, 1.0}));
    auto d = dialog();
    // Reset takes effect and closes the window by itself; no OK follows.
    d->resetButton()->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->outcome(), CalibrationDialog::Outcome::Cleared);
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(LoadPrinterSettings(SettingsStore(iniPath), kPrinter), record);
    // With nothing stored there is nothing to reset.
    EXPECT_FALSE(dialog()->resetButton()->isEnabled());
}

TEST_F(CalibrationDialogTest, CancelChangesNothingWhateverWasTyped)
{
    const PrintCalibration c{-2.0, 1.0, 0.99, 1.01};
    ASSERT_TRUE(SavePrintCalibration(store, kPrinter, c));
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole file is compared, so a change to any entry shows, not just one to the calibration.
    const QByteArray before = ini.readAll();
    // Closed so that the later open starts reading from the beginning and sees the file as it is
    // then.
    ini.close();

    auto d = dialog();
    type(*d, kRightLowWide);
    d->cancelButton()->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(d->outcome(), CalibrationDialog::Outcome::Unchanged);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before);
    EXPECT_TRUE(askedFor.isEmpty());
}

TEST_F(CalibrationDialogTest, TheSheetIsPrintedOnThePrinterPortraitWithThePaperOfItsSettings)
{
    // Landscape on purpose: the sheet must come out portrait all the same, and the paper size
    // below is given as 148 × 210, not turned.
    PrinterSettingsRecord a5Landscape;
    a5Landscape.dmPaperSize = 11;
    a5Landscape.pageSizeId = QPageSize::A5;
    a5Landscape.dmOrientation = 2;
    auto d = dialog(a5Landscape);
    // The lengths to expect on an A5 sheet: 148 − 40 and 210 − 40.
    EXPECT_EQ(d->paperMm(), QSizeF(148, 210));
    EXPECT_EQ(d->field(CalibrationField::MarkToRightMark)->placeholderText(), QStringLiteral("108.0"));
    EXPECT_EQ(d->field(CalibrationField::MarkToBottomMark)->placeholderText(), QStringLiteral("170.0"));

    d->printSheetButton()->click();
    EXPECT_TRUE(prompts.messages().isEmpty());
    // One entry means that the factory was called once, and with the dialog's printer rather than
    // an empty name.
    EXPECT_EQ(askedFor, QStringList{kPrinter});
    EXPECT_TRUE(d->isVisible()); // the user measures and types next
    ASSERT_TRUE(QFile::exists(sheetPdf));
    const QString info = toolOutput("pdfinfo", {sheetPdf});
    // The checks above need no outside tool and have already run; only the look inside the PDF is
    // skipped.
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is needed for the rest";
    // A5 portrait: 420 × 595 points.
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // 148 mm is 419.5 points and 210 mm is 595.3. The tolerance of one point allows for sizes
    // rounded to whole points, yet a landscape page, with the two swapped, would still fail.
    EXPECT_NEAR(size.captured(1).toDouble(), 148 / 25.4 * 72, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 210 / 25.4 * 72, 1.0);
    EXPECT_TRUE(info.contains("印刷位置の補正用紙")) << info.toStdString();
    const QString text = toolOutput("pdftotext", {sheetPdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("プリンタ：Office"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDate::currentDate().toString("yyyy")));
}

TEST_F(CalibrationDialogTest, APrinterThatCannotPrintTheSheetIsTold)
{
    // Built directly because the fixture's dialog() supplies a factory that returns a printer; a
    // null pointer from the factory stands for a printer that can't be used, and the dialog has to
    // check for it.
    CalibrationDialog d(kPrinter, record, store, prompts,
                        [](const QString&, const PrinterSettingsRecord&) { return std::unique_ptr<QPrinter>(); });
    d.printSheetButton()->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("補正用紙を印刷できませんでした。\nプリンタ「Office」を確かめてください。"));
    EXPECT_EQ(prompts.messages()[0].title, kTitle);
}

TEST_F(CalibrationDialogTest, EveryControlHasAnAccessibleName)
{
    auto d = dialog();
    EXPECT_EQ(tw::test::controlsWithoutAccessibleName(*d), QStringList());
    EXPECT_EQ(d->field(CalibrationField::LeftToMark)->accessibleName(), QStringLiteral("左端から左上の印まで (mm)"));
    EXPECT_EQ(d->printSheetButton()->text(), QStringLiteral("補正用紙を印刷"));
    EXPECT_EQ(d->resetButton()->text(), QStringLiteral("リセット"));
    EXPECT_EQ(d->cancelButton()->text(), QStringLiteral("キャンセル"));
}

namespace {

class PageSetupCalibrationTest : public ::testing::Test {
protected:
    // Called by the tests and not by a constructor, because one test must replace the settings
    // file first and another needs a driver without printers. The printers are added before
    // PageSetup chooses among them.
    void start(const QString& nowPrinter)
    {
        driver.add("Office", tw::test::measuredPrinter(tw::test::a4At600Dpi(), "3F"));
        driver.add("Photo", tw::test::measuredPrinter(tw::test::a4At300Dpi(), "Lab"));
        setup = std::make_unique<PageSetup>(driver, *store);
        setup->chooseAtStartUp(nowPrinter);
        setup->ApplyPrinterSettings();
    }

    QTemporaryDir dir;
    QString iniPath = dir.filePath("Trawell.ini");
    // Held by pointer so that a test can open the store again after writing the file itself. That
    // must happen before start(), since PageSetup is built on *store.
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(iniPath);
    tw::test::FakePrinterDriver driver;
    ScriptedPrompts prompts;
    std::unique_ptr<PageSetup> setup;
};

} // namespace

TEST_F(PageSetupCalibrationTest, TheButtonOpensTheWindowForTheCurrentPrinterWithThePaperChosen)
{
    start("Photo");
    PageSetupDialog setupDialog(*setup, prompts);
    QPushButton* button = setupDialog.calibrationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("印刷位置の補正..."));
    EXPECT_TRUE(button->isEnabled());
    // A5 chosen in the dialog, not yet confirmed: the sheet is printed and measured on it.
    const int a5 = setupDialog.sizeList()->findData(11);
    ASSERT_GE(a5, 0);
    setupDialog.sizeList()->setCurrentIndex(a5);
    // Qt does not emit activated() when code changes the index, so the choice is also passed on
    // directly, as a user's click would do.
    setupDialog.choices().chooseSize(a5);

    int opened = 0;
    // Set before the click, because the handler runs while the click is being handled. Dialogs
    // other than the calibration window are answered with Rejected, and the counter shows that the
    // window really came up.
    prompts.modalHandler = [&](QDialog& d) {
        auto* calibration = qobject_cast<CalibrationDialog*>(&d);
        if (!calibration)
            return int(QDialog::Rejected);
        ++opened;
        EXPECT_EQ(calibration->printerLabel()->text(), QStringLiteral("プリンタ：Photo"));
        EXPECT_EQ(calibration->paperMm(), QSizeF(148, 210));
        // On A5 the marks are 108 and 170 mm apart, which gives −0.8 mm, 1 mm, 108.2 / 108 and
        // 169.9 / 170. Had the dialog still assumed A4, 108.2 / 170 would be about 64 % and the
        // entry would be refused.
        type(*calibration, {"19.2", "21", "108.2", "169.9"});
        calibration->okButton()->click();
        return calibration->result();
    };
    button->click();
    EXPECT_EQ(opened, 1);
    const std::optional<PrintCalibration> c = LoadPrintCalibration(SettingsStore(iniPath), "Photo");
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->offsetXmm, -0.8, 1e-9);
    EXPECT_NEAR(c->offsetYmm, 1.0, 1e-9);
    EXPECT_NEAR(c->scaleX, 108.2 / 108.0, 1e-6); // stored to six decimals
    EXPECT_NEAR(c->scaleY, 169.9 / 170.0, 1e-6);
    // Calibrations are kept per printer, so the other installed one must stay without.
    EXPECT_EQ(LoadPrintCalibration(SettingsStore(iniPath), "Office"), std::nullopt);
    // The page setup dialog itself is still open and unchanged.
    EXPECT_FALSE(setupDialog.outcome().has_value());
}

TEST_F(PageSetupCalibrationTest, WithoutAPrinterTheButtonIsDisabled)
{
    // start() is not called, so the driver has no printers and chooseAtStartUp finds none to
    // select.
    PageSetup none(driver, *store); // no printer installed
    none.chooseAtStartUp(QString());
    PageSetupDialog setupDialog(none, prompts);
    EXPECT_FALSE(setupDialog.calibrationButton()->isEnabled());
}

TEST_F(PageSetupCalibrationTest, AnOlderSettingsFileStillReadsAndKeepsItsRecordBesideTheCalibration)
{
    // A settings file as the program wrote it before printers had calibrations.
    PrinterSettingsRecord old;
    old.dmPaperSize = 13;
    old.pageSizeId = QPageSize::JisB5;
    old.dmCopies = 2;
    // The file is spelled out by hand to pin down the stored form: a backslash, "bytes:" and the
    // record in Base64, with CRLF line ends. If the store stopped reading this form, existing
    // users would lose their printer settings.
    const QByteArray oldFile = "[Startup]\r\nNowPrinter=Office\r\n[Printer]\r\nOffice=\\bytes:" + old.serialise().toBase64() +
                               "\r\nPhoto=\\bytes:" + PrinterSettingsRecord{}.serialise().toBase64() + "\r\n";
    {
        QFile file(iniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oldFile);
    }
    // The fixture's first store was created before this file was written, so a new one is needed
    // to read it.
    store = std::make_unique<SettingsStore>(iniPath);
    start("Office");
    EXPECT_EQ(setup->record(), old);
    EXPECT_EQ(LoadPrintCalibration(*store, "Office"), std::nullopt);

    // The empty factory is enough because this test does not press the button that prints the
    // sheet.
    CalibrationDialog d("Office", setup->record(), *store, prompts, {});
    EXPECT_EQ(d.stateLabel()->text(), QStringLiteral("現在の補正：なし"));
    EXPECT_EQ(d.paperMm(), QSizeF(182, 257));
    // JIS B5 is 182 × 257 mm, so the marks are 142 and 217 mm apart and both scales are 1; the
    // offsets are 21 − 20 = 1 and 19.5 − 20 = −0.5.
    type(d, {"21", "19.5", "142", "217"});
    d.okButton()->click();
    ASSERT_TRUE(prompts.messages().isEmpty());

    // The next run reads both records as before, and the calibration beside them.
    SettingsStore reread(iniPath);
    EXPECT_EQ(LoadPrinterSettings(reread, "Office"), old);
    EXPECT_EQ(LoadPrinterSettings(reread, "Photo"), PrinterSettingsRecord{});
    ASSERT_TRUE(LoadPrintCalibration(reread, "Office").has_value());
    EXPECT_NEAR(LoadPrintCalibration(reread, "Office")->offsetXmm, 1.0, 1e-9);
    PageSetup again(driver, reread);
    // The name comes from the file, so this also shows that saving the calibration kept the
    // [Startup] section.
    again.chooseAtStartUp(reread.read("Startup", "NowPrinter"));
    EXPECT_EQ(again.printerName(), "Office");
    EXPECT_EQ(again.record(), old);
}
