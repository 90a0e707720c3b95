// ImportPdfPage on a session: the page chooser answered by the test, the real converter (or a
// stand-in script) in the session's temporary folder, PDFs the tests write.
#include "document/SessionFixture.h"
#include "formtools/ConverterSupport.h"

#include "formtools/PdfImport.h"
#include "formtools/PdfPageChooser.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace tw::formtools;
using tw::platform::PromptIcon;
using namespace tw::pdf::test;

namespace {

// Answers the chooser with the text in its field and OK, or with 取消 when the text is null.
std::function<int(QDialog&)> choosePage(const QString& text, int* shown = nullptr)
{
    // The text is copied into the handler, but the counter is held by address, so the caller's int
    // must live as long as the handler may run.
    return [text, shown](QDialog& d) {
        // A dialog of another kind is turned down and not counted, so the counter tells how often
        // the page chooser itself was shown.
        auto* chooser = qobject_cast<PdfPageChooser*>(&d);
        if (!chooser)
            return int(QDialog::Rejected);
        if (shown)
            ++*shown;
        // Null and empty differ here: a null text presses cancel, while an empty one is typed into
        // the field and confirmed with OK.
        if (text.isNull()) {
            chooser->cancelButton()->click();
        } else {
            chooser->field()->setText(text);
            chooser->okButton()->click();
        }
        return chooser->result();
    };
}

} // namespace

class PdfImport : public SessionFixture {
protected:
    QString document(const QString& name) const { return env.path() + "/" + name; }

    QString threePages()
    {
        const QString path = document("three.pdf");
        if (!QFile::exists(path)) {
            // ASSERT can't be used in a function that returns a value, so a failed write is
            // recorded and the path is returned all the same.
            EXPECT_TRUE(writeThreePages(path));
        }
        return path;
    }

    // Replaces any handler set before, so a test that counts how often the chooser appears sets
    // its own and calls ImportPdfPage directly.
    std::optional<tw::image::LoadedImage> import(const QString& pdf, const QString& page, int timeLimitMs = 60000)
    {
        prompts.modalHandler = choosePage(page);
        return ImportPdfPage(*session, pdf, PdfImportOptions{timeLimitMs});
    }

    // Expects exactly one message since the prompts were last reset. With none it returns an empty
    // text, because first() on an empty list is not allowed.
    QString onlyMessage() const
    {
        EXPECT_EQ(prompts.messages().size(), 1);
        return prompts.messages().isEmpty() ? QString() : prompts.messages().first().text;
    }
};

TEST_F(PdfImport, ThePageChosenIsThePageReturned)
{
    ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
    const QString pdf = threePages();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const auto got = import(pdf, QString::number(page));
        ASSERT_TRUE(got.has_value());
        for (int third = 1; third <= 3; ++third) {
            // Samples the middle of each third of the page, at heights of about 0.17, 0.5 and
            // 0.83. Page n carries its mark in third n and is white in the others, so a
            // neighbouring page can't pass for it.
            const QColor seen = colourAt(got->image, 0.5, (third - 0.5) / 3.0);
            EXPECT_TRUE(nearColour(seen, third == page ? pageMark(page) : QColor(Qt::white))) << third;
        }
        EXPECT_EQ(got->dpi, tw::image::Dpi(300));
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_TRUE(tw::test::converterOutput(session->tempFolder).isEmpty());
    }
}

TEST_F(PdfImport, APageBeyondTheLastNamesTheLastPageWithTheExclamationIcon)
{
    ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
    const QString pdf = threePages();
    for (const QString& page : {QStringLiteral("4"), QStringLiteral("999999999")}) {
        SCOPED_TRACE(page.toStdString());
        // Clears the messages of the previous pass, since onlyMessage expects a single one. The
        // handler goes too, and import sets it again.
        prompts = tw::platform::ScriptedPrompts();
        EXPECT_FALSE(import(pdf, page).has_value());
        EXPECT_EQ(onlyMessage(), QStringLiteral("このPDFファイルの最終頁は、3頁です。"));
        ASSERT_FALSE(prompts.messages().isEmpty());
        EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Warning);
        EXPECT_TRUE(tw::test::converterOutput(session->tempFolder).isEmpty());
    }
}

// A stand-in that notes its argument and answers as for a page beyond the last shows what was asked.
TEST_F(PdfImport, CancelDrawsNoPageAndSaysNothing)
{
    ASSERT_TRUE(tw::test::installScript(session->tempFolder, "printf '%s\\n' \"$1\" >> asked.txt\nexit 10"));
    const QString pdf = threePages();
    int shown = 0;
    prompts.modalHandler = choosePage(QString(), &shown);
    EXPECT_FALSE(ImportPdfPage(*session, pdf).has_value());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    // Only the check of the file before asking: page 0, which draws nothing.
    QFile asked(session->tempFolder + "asked.txt");
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // The script appends one line per run, so an exact match proves a single run. A page drawn
    // after the cancel would have added a second line.
    EXPECT_EQ(QString::fromUtf8(asked.readAll()), QStringLiteral("10") + pdf + u'\n');
}

TEST_F(PdfImport, OkWithAnEmptyFieldOrZeroAsksForANumberAndTakesThePageThenTyped)
{
    ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
    const QString pdf = threePages();
    int oks = 0;
    prompts.modalHandler = [&oks](QDialog& d) {
        auto* chooser = qobject_cast<PdfPageChooser*>(&d);
        if (!chooser)
            return int(QDialog::Rejected);
        // All three entries go into the same open dialog. The empty text and the 0 each bring a
        // message and leave it unaccepted, so the loop goes on; 2 is accepted on the third OK.
        for (const QString& typed : {QString(), QStringLiteral("0"), QStringLiteral("2")}) {
            chooser->field()->setText(typed);
            chooser->okButton()->click();
            ++oks;
            if (chooser->result() == QDialog::Accepted)
                break;
        }
        return chooser->result();
    };
    const auto got = ImportPdfPage(*session, pdf);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(oks, 3);
    EXPECT_TRUE(nearColour(colourAt(got->image, 0.5, 0.5), pageMark(2)));
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("表示する頁の番号を入力してください。"));
    EXPECT_EQ(prompts.messages()[1].text, QStringLiteral("0は頁の番号ではありません。1以上の番号を入力してください。"));
}

TEST_F(PdfImport, APathWithBlanksJapaneseAndALeadingDashReachesTheConverterWhole)
{
    ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
    QDir().mkpath(env.path() + "/帳票 フォルダ");
    // The two blanks in a row would shrink to one if the path were split into words and joined
    // again, and the converter would then not find the file.
    const QString pdf = env.path() + "/帳票 フォルダ/-申請 書  2.pdf";
    ASSERT_TRUE(writeThreePages(pdf));
    const auto got = import(pdf, QStringLiteral("2"));
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(nearColour(colourAt(got->image, 0.5, 0.5), pageMark(2)));
}

TEST_F(PdfImport, EachBadFileGivesItsMessageAndNoPage)
{
    ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
    const QString damaged = QStringLiteral("このPDFファイルは壊れているか、PDFではありません。");
    struct Case {
        const char* name;
        // Returns false when the test file could not be made, which ends the test before the
        // import is judged. The missing file is the exception: its writer makes nothing and
        // reports success.
        std::function<bool(const QString&)> write;
        QString message;
    };
    const QList<Case> cases{
        {"truncated.pdf", [](const QString& p) { return writeTruncated(p, 0.4); }, damaged},
        {"empty.pdf", [](const QString& p) { return writeBytes(p, QByteArray()); }, damaged},
        {"picture.pdf", [](const QString& p) { return writeBytes(p, QByteArray("\x89PNG\r\n\x1a\n not a pdf at all")); }, damaged},
        {"locked.pdf",
         [this](const QString& p) { return !qpdfProgram().isEmpty() && encryptWithQpdf(threePages(), p); },
         QStringLiteral("このPDFファイルはパスワードで保護されているため取り込めません。")},
        {"missing.pdf", [](const QString&) { return true; }, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = document(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.write(path)) << "could not write the fixture (qpdf installed?)";
        // Each case needs an empty message list, because onlyMessage counts everything since the
        // last reset.
        prompts = tw::platform::ScriptedPrompts();
        int shown = 0;
        prompts.modalHandler = choosePage(QStringLiteral("1"), &shown);
        EXPECT_FALSE(ImportPdfPage(*session, path).has_value());
        // A missing or empty file gets the same text as a damaged one; only the password case has
        // a message of its own.
        EXPECT_EQ(onlyMessage(), c.message);
        // The file is checked before a page of it is asked for.
        EXPECT_EQ(shown, 0);
        EXPECT_TRUE(tw::test::converterOutput(session->tempFolder).isEmpty());
    }
}

TEST_F(PdfImport, AConverterThatNeverEndsIsStoppedAtTheTimeLimit)
{
    ASSERT_TRUE(tw::test::installScript(session->tempFolder, "while :; do sleep 1; done"));
    // The limit is 700 milliseconds instead of the helper's 60000, so the endless script holds the
    // test up for a moment and not a minute.
    EXPECT_FALSE(import(threePages(), QStringLiteral("1"), 700).has_value());
    EXPECT_EQ(onlyMessage(), QStringLiteral("PDFの変換が時間内に終わりませんでした。"));
}

TEST_F(PdfImport, ACrashedOrMissingConverterIsReported)
{
    // The script sends the signal to its own shell, so the process dies by a signal and returns no
    // exit code. That has to be told apart from a converter that ends with an error.
    ASSERT_TRUE(tw::test::installScript(session->tempFolder, "kill -SEGV $$"));
    EXPECT_FALSE(import(threePages(), QStringLiteral("1")).has_value());
    EXPECT_EQ(onlyMessage(), QStringLiteral("PDFの変換中に変換プログラムが異常終了しました。"));

    // The folder stays and only the program goes, so the second half tests a converter that can't
    // be started, with its own message.
    QFile::remove(tw::test::converterCopy(session->tempFolder));
    prompts = tw::platform::ScriptedPrompts();
    EXPECT_FALSE(import(threePages(), QStringLiteral("1")).has_value());
    EXPECT_EQ(onlyMessage(), QStringLiteral("PDFを画像に変換するプログラムが見つからないため、取り込めません。"));
}

TEST_F(PdfImport, AHugePageComesAtALowerResolutionAndSaysSo)
{
    ASSERT_TRUE(tw::test::installConverter(session->tempFolder));
    const QString pdf = document("huge.pdf");
    ASSERT_TRUE(writeHugePage(pdf));
    const auto got = import(pdf, QStringLiteral("1"));
    ASSERT_TRUE(got.has_value());
    // Ordinary pages come back at 300 dpi. This one must be lower so that its width and height
    // stay within the decode limit, and it still counts as a success: an image is returned along
    // with the notice.
    EXPECT_LT(got->dpi.x, 300);
    EXPECT_FALSE(tw::image::exceedsDecodeLimit(got->image.width(), got->image.height()));
    EXPECT_EQ(onlyMessage(), QStringLiteral("この頁は大きいため、解像度を下げて取り込みました。"));
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Information);
}
