// PDFとして保存(&F)... on the real main window: the page as twlexport writes it (pages, texts as
// text, every word and mark where twlexport puts them), with and without the form image, one
// page per CSV row, the remembered folder, and failures that leave an older file whole.
#include "document/SessionFixture.h"
#include "print/job/PrintJobTestSupport.h"

#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/OverlayCommands.h"
#include "app/SavePdfDialog.h"
#include "merge/CsvFileBox.h"
#include "merge/RowRangeBox.h"
#include "overlay/file/OverlayFile.h"
#include "platform/Cp932.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <cmath>

using namespace tw;
using namespace tw::print::testsupport;

namespace {

// Every word's box in pdftotext -bbox output, in points: "word" → xMin, yMin, xMax, yMax.
QMap<QString, QRectF> wordBoxes(const QString& pdf)
{
    static const QRegularExpression word(QString::fromLatin1(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    QMap<QString, QRectF> boxes;
    auto it = word.globalMatch(pdfText(pdf, true));
    while (it.hasNext()) {
        const auto m = it.next();
        boxes.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

// Pixels of page 1 at `dpi` whose grey differs by more than a quarter of the scale.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++differing;
        }
    }
    return differing;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class SavePdfCommand : public SessionFixture {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftotext", "pdftoppm", "pdfinfo"}) {
            if (findTool(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " (poppler-utils) is not installed";
        }
        app::loadSession(*session);
        session->tempFolder = env.tmp() + "/"; // the program's own is the first test's, kept for the run
        window = std::make_unique<app::MainWindow>(*session);
        window->resize(1000, 700);
        window->show();
    }

    // knownPage's boxes and texts, written as an overlay file and opened on the window.
    QString openKnownOverlay(const QString& name = QStringLiteral("known.twl"))
    {
        const QString path = env.path() + u'/' + name;
        EXPECT_TRUE(overlay::file::saveOverlayFile(path, overlay::file::takeFromOverlay(knownPage(0, 0).overlay)).ok);
        EXPECT_TRUE(app::OpenOverlayFile(*session, path));
        return path;
    }

    // A white A4 form at 100 dpi with a black bar across 20–30 mm from the top.
    QString openBarForm()
    {
        QImage form(827, 1169, QImage::Format_RGB32);
        form.fill(Qt::white);
        for (int y = 79; y < 118; ++y) {
            for (int x = 0; x < form.width(); ++x)
                form.setPixel(x, y, qRgb(0, 0, 0));
        }
        form.setDotsPerMeterX(3937);
        form.setDotsPerMeterY(3937);
        const QString path = env.path() + QStringLiteral("/form.png");
        EXPECT_TRUE(form.save(path, "PNG"));
        EXPECT_TRUE(app::OpenFormImageFile(*session, path));
        return path;
    }

    int twlexport(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(TW_TWLEXPORT_PATH), arguments);
        if (!process.waitForFinished(60000))
            return -1;
        if (process.exitCode() != 0)
            ADD_FAILURE() << process.readAllStandardError().toStdString();
        return process.exitCode();
    }

    // Runs the menu entry; the dialog PDFとして保存, when it is shown, is handed to `dialogAct`.
    void saveAsPdf(const QString& path, std::function<void(app::SavePdfDialog&)> dialogAct = {})
    {
        prompts.modalHandler = [this, dialogAct](QDialog& dialog) {
            ++dialogsShown;
            if (auto* pdf = qobject_cast<app::SavePdfDialog*>(&dialog)) {
                if (dialogAct)
                    dialogAct(*pdf);
                else
                    pdf->saveButton()->click();
            }
            return dialog.result();
        };
        if (!path.isEmpty())
            prompts.queueFile(path);
        window->action("mnuSavePdf")->trigger();
    }

    // The page at 50 dpi in grey.
    QImage page(const QString& pdf, int n = 1) { return rasterisePdfPage(pdf, n, 50, env.path()); }

    // Whether the form's bar is on page 1: ink 25 mm down, 5 mm in from the left edge.
    bool barShown(const QString& pdf)
    {
        const QImage p = page(pdf);
        return !p.isNull() && qGray(p.pixel(10, 49)) < 100;
    }

    std::unique_ptr<app::MainWindow> window;
    int dialogsShown = 0;
};

} // namespace

TEST_F(SavePdfCommand, ThePageIsWrittenAsTwlexportWritesItWithItsTextsAsText)
{
    const QString overlayFile = openKnownOverlay();
    const QString form = openBarForm();
    const QString pdf = env.path() + QStringLiteral("/記入済み.pdf");
    ASSERT_TRUE(writeBytes(pdf, "an older file")); // chosen again: the save dialog asked before

    bool offered = false;
    saveAsPdf(pdf, [&offered](app::SavePdfDialog& dialog) {
        offered = dialog.formImageBox()->isVisibleTo(&dialog) && dialog.formImageBox()->isChecked()
                  && !dialog.mergeBox()->isVisibleTo(&dialog);
        EXPECT_EQ(dialog.pagesLabel()->text(), QStringLiteral("1 ページを保存します。"));
        dialog.saveButton()->click();
    });
    EXPECT_TRUE(offered) << "the form image is offered, checked; there are no fields to merge";
    EXPECT_TRUE(prompts.messages().isEmpty());
    ASSERT_EQ(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(kKnownText)) << text.toStdString();
    EXPECT_TRUE(text.contains(kKnownLatinText)) << text.toStdString();
    EXPECT_TRUE(barShown(pdf));

    const QString reference = env.path() + QStringLiteral("/twlexport.pdf");
    ASSERT_EQ(twlexport({QStringLiteral("--form"), form, overlayFile, reference}), 0);
    const QMap<QString, QRectF> ours = wordBoxes(pdf);
    const QMap<QString, QRectF> theirs = wordBoxes(reference);
    ASSERT_FALSE(theirs.isEmpty());
    EXPECT_EQ(ours.keys(), theirs.keys());
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
        const QRectF mine = ours.value(it.key());
        EXPECT_NEAR(mine.left(), it.value().left(), 0.01) << it.key().toStdString();
        EXPECT_NEAR(mine.top(), it.value().top(), 0.01) << it.key().toStdString();
        EXPECT_NEAR(mine.right(), it.value().right(), 0.01) << it.key().toStdString();
    }
    EXPECT_EQ(differingPixels(page(pdf), page(reference)), 0);
}

TEST_F(SavePdfCommand, WithoutTheFormImageThePageIsTheOverlayAloneAsTwlexportWritesIt)
{
    const QString overlayFile = openKnownOverlay();
    openBarForm();
    const QString pdf = env.path() + QStringLiteral("/overlay-only.pdf");
    saveAsPdf(pdf, [](app::SavePdfDialog& dialog) {
        dialog.formImageBox()->setChecked(false);
        dialog.saveButton()->click();
    });
    ASSERT_EQ(pdfPageCount(pdf), 1);
    EXPECT_FALSE(barShown(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(kKnownText));
    const QString reference = env.path() + QStringLiteral("/twlexport.pdf");
    ASSERT_EQ(twlexport({overlayFile, reference}), 0);
    EXPECT_EQ(differingPixels(page(pdf), page(reference)), 0);
    // The form image stays on the page on screen.
    EXPECT_TRUE(session->formImage.present);
}

TEST_F(SavePdfCommand, ChosenRowsOfACsvFileBecomeOnePageEachWithTheirValues)
{
    session->overlay.addText(textItem(QStringLiteral("{{氏名}} 様"), 2268, 2268, 14.0f, QStringLiteral("DejaVu Sans")));
    session->overlay.setDirty(false);
    const QString csv = env.path() + QStringLiteral("/rows.csv");
    ASSERT_TRUE(writeBytes(csv, platform::cp932::encode(QStringLiteral("氏名\r\n山田\r\n佐藤\r\n鈴木\r\n"))));
    const QString pdf = env.path() + QStringLiteral("/rows.pdf");
    saveAsPdf(pdf, [&csv](app::SavePdfDialog& dialog) {
        EXPECT_FALSE(dialog.formImageBox()->isVisibleTo(&dialog)); // no form image is shown
        ASSERT_TRUE(dialog.mergeBox()->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.mergeBox()->isChecked()); // off until asked for: the page as typed
        dialog.mergeBox()->setChecked(true);
        EXPECT_FALSE(dialog.saveButton()->isEnabled()); // no file yet
        dialog.fileBox()->loadFile(csv);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.fileBox()->isReading(); }, 10000));
        dialog.rowBox()->firstRowBox()->setValue(2);
        EXPECT_EQ(dialog.pagesLabel()->text(), QStringLiteral("2 ページを保存します。"));
        ASSERT_TRUE(dialog.saveButton()->isEnabled()) << dialog.reasonLabel()->text().toStdString();
        dialog.saveButton()->click();
    });
    EXPECT_TRUE(prompts.messages().isEmpty());
    ASSERT_EQ(pdfPageCount(pdf), 2);
    EXPECT_TRUE(pdfPageText(pdf, 1).contains(QStringLiteral("佐藤 様"))) << pdfPageText(pdf, 1).toStdString();
    EXPECT_TRUE(pdfPageText(pdf, 2).contains(QStringLiteral("鈴木 様"))) << pdfPageText(pdf, 2).toStdString();
    EXPECT_EQ(session->overlay.text(0).caption, QStringLiteral("{{氏名}} 様"));

    // twlexport --data puts each row's words in the same places.
    const QString overlayFile = env.path() + QStringLiteral("/fields.twl");
    ASSERT_TRUE(overlay::file::saveOverlayFile(overlayFile, overlay::file::takeFromOverlay(session->overlay)).ok);
    const QString reference = env.path() + QStringLiteral("/twlexport.pdf");
    ASSERT_EQ(twlexport({QStringLiteral("--data"), csv, QStringLiteral("--rows"), QStringLiteral("2-3"), overlayFile,
                         reference}),
              0);
    EXPECT_EQ(wordBoxes(pdf), wordBoxes(reference));
}

TEST_F(SavePdfCommand, AFieldWithoutAColumnKeepsSaveOffAndSaysWhy)
{
    session->overlay.addText(textItem(QStringLiteral("{{住所}}"), 2268, 2268));
    const QString csv = env.path() + QStringLiteral("/rows.csv");
    ASSERT_TRUE(writeBytes(csv, "name\nA\n"));
    saveAsPdf({}, [&csv](app::SavePdfDialog& dialog) {
        dialog.mergeBox()->setChecked(true);
        dialog.fileBox()->loadFile(csv);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.fileBox()->isReading(); }, 10000));
        EXPECT_FALSE(dialog.saveButton()->isEnabled());
        EXPECT_TRUE(dialog.reasonLabel()->text().contains(QStringLiteral("住所"))) << dialog.reasonLabel()->text().toStdString();
        // Without the CSV the page is saved as typed.
        dialog.mergeBox()->setChecked(false);
        EXPECT_TRUE(dialog.saveButton()->isEnabled());
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(prompts.fileDialogs().isEmpty()) << "a cancelled dialog asks for no file";
}

TEST_F(SavePdfCommand, WithNothingToChooseTheSaveDialogComesAtOnceInTheRememberedFolderWithTheOverlaysName)
{
    openKnownOverlay(QStringLiteral("申込書.twl"));
    const QString folder = env.path() + QStringLiteral("/控え");
    ASSERT_TRUE(QDir().mkpath(folder));
    saveAsPdf(folder + QStringLiteral("/申込書"));
    EXPECT_EQ(dialogsShown, 0);
    ASSERT_EQ(prompts.fileDialogs().size(), 1);
    const platform::FileDialogRequest& asked = prompts.fileDialogs().first();
    EXPECT_EQ(asked.title, QStringLiteral("PDFとして保存"));
    EXPECT_EQ(asked.fileName, QStringLiteral("申込書.pdf"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("pdf"));
    // The typed name got its ending, and the folder is remembered like the others.
    EXPECT_EQ(pdfPageCount(folder + QStringLiteral("/申込書.pdf")), 1);
    EXPECT_EQ(stored(QStringLiteral("PdfPath")), folder);

    saveAsPdf({}); // cancelled
    ASSERT_EQ(prompts.fileDialogs().size(), 2);
    EXPECT_EQ(prompts.fileDialogs().at(1).startFolder, folder);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SavePdfCommand, AFormImageTooLargeToHoldIsLeftOutOfThePdfAndSaidInJapanese)
{
    // The page needs no image of its own (its figures are shapes and its texts text); only the
    // form image must be held, and one larger than the limit goes without the overlay losing it.
    openKnownOverlay();
    openBarForm();
    const QString pdf = env.path() + QStringLiteral("/without-form.pdf");
    session->printing->limits.maxImageBytes = 16;
    saveAsPdf(pdf);
    ASSERT_EQ(prompts.messages().size(), 1);
    const platform::MessageRequest& told = prompts.messages().first();
    EXPECT_EQ(told.title, QStringLiteral("PDFとして保存"));
    EXPECT_EQ(told.icon, platform::PromptIcon::Warning);
    EXPECT_EQ(told.text, QStringLiteral("原稿画像が大き過ぎるため、原稿画像を除いて保存しました。"));
    ASSERT_EQ(pdfPageCount(pdf), 1);
    EXPECT_TRUE(pdfText(pdf).contains(kKnownLatinText));
    EXPECT_FALSE(barShown(pdf));
}

TEST_F(SavePdfCommand, ANameTheFileSystemCannotHoldIsSaidAndWritesNothing)
{
    openKnownOverlay();
    // 90 kana: 180 bytes in the dialog's code page, 270 in a Linux file name (at most 255).
    const QString name = QString(90, QChar(u'あ')) + QStringLiteral(".pdf");
    const QString pdf = env.path() + u'/' + name;
    if (platform::cp932::encode(pdf).size() > 249)
        GTEST_SKIP() << "the test folder's path is too long for the save dialog's limit";
    saveAsPdf(pdf);
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString told = prompts.messages().first().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("PDFファイルを保存できませんでした。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("ファイル名が長過ぎます"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("元のファイル"))) << "there was no older file";
    EXPECT_TRUE(QDir(env.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files).isEmpty());
}
