// Qt's own dialogs in Japanese: questions, file dialogs and page setup, with Qt's translation and without it.
#include "platform/dialogs/QtJapanese.h"
#include "platform/dialogs/QtPrompts.h"

#include "WhenShown.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QComboBox>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace tw::platform;
using tw::test::whenShown;

namespace {

// Qt's Japanese translation as the program installs it, or a folder without it.
std::unique_ptr<QTranslator> withQtTranslation()
{
    // The caller owns the translator, and destroying a QTranslator removes it from the
    // application. Tests must keep the result in a local for as long as Qt is to speak Japanese.
    return installQtJapanese(qtTranslationsFolder());
}

using Captions = std::map<QMessageBox::StandardButton, QString>;

// Asks through the real prompts, reads the captions of the box's buttons and answers No (or OK).
Captions askAndRecord(PromptButtons buttons, PromptAnswer* answer)
{
    Captions captions;
    // Set up before the question is asked, because message() returns only once the box has been
    // answered, and the click in this handler is that answer.
    whenShown<QMessageBox>([&captions](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            captions[box.standardButton(button)] = button->text();
        // button() gives null when the box has no No button. An OK/Cancel box then gets its first
        // button clicked, which the caller expects to be OK.
        QAbstractButton* no = box.button(QMessageBox::No);
        (no ? no : box.buttons().constFirst())->click();
    });
    QtPrompts prompts;
    *answer = prompts.message({QStringLiteral("閉じる前に文字（図形・画像）データの変更を保存しますか？"),
                               QStringLiteral("終了！"), PromptIcon::Question, buttons});
    return captions;
}

// Copies of what a file dialog showed, taken while it was open, so they can be compared after the
// dialog is gone.
struct FileDialogTexts {
    QString title;
    QString lookIn;
    QString fileName;
    QString fileType;
    QStringList buttons;
    QString newFolderTip; // only Qt's translation covers it
};

// Opens the save or the open dialog through the real prompts, copies its texts and cancels it.
// Both kinds share one handler, so their results can be compared field by field.
FileDialogTexts recordFileDialog(bool save)
{
    FileDialogTexts texts;
    whenShown<QFileDialog>([&texts](QFileDialog& dialog) {
        texts.title = dialog.windowTitle();
        // These object names are those of Qt's own widget dialog; a native dialog of the platform
        // would have no such children to read.
        texts.lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
        texts.fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
        texts.fileType = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
        for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
            texts.buttons << button->text();
        texts.newFolderTip = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton"))->toolTip();
        dialog.reject();
    });
    // A fresh, empty folder keeps the files of the machine out of the dialog.
    QTemporaryDir dir;
    FileDialogRequest request;
    request.title = save ? QStringLiteral("文字(図形・画像)データの保存") : QStringLiteral("文字(図形・画像)データを開く");
    request.startFolder = dir.path();
    request.filters = {{QStringLiteral("文字(図形・画像)データファイル(*.twl)"), {QStringLiteral("*.twl")}}};
    request.defaultSuffix = QStringLiteral("twl");
    QtPrompts prompts;
    const QString chosen = save ? prompts.saveFile(request) : prompts.openFile(request);
    // The handler rejects the dialog, so an empty path is the only right answer and nothing is
    // chosen or saved.
    EXPECT_TRUE(chosen.isEmpty());
    return texts;
}

} // namespace

TEST(QtJapanese, QtsTranslationIsFoundWhereQtKeepsItsTranslations)
{
    // Held in a local so that it is still installed when the lookup below runs.
    const auto translator = withQtTranslation();
    ASSERT_NE(translator, nullptr) << "qtbase_ja.qm is missing from " << qtTranslationsFolder().toStdString()
                                   << " (Debian package qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
}

TEST(QtJapanese, MissingTranslationFileLoadsNothingAndLeavesQtInEnglish)
{
    QTemporaryDir empty;
    EXPECT_EQ(installQtJapanese(empty.path()), nullptr);
    EXPECT_EQ(installQtJapanese(QString()), nullptr);
    // translate() hands back the source text when no installed translator knows it. English here
    // therefore shows that neither failed call left one behind, nor did an earlier test in the
    // same process.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

TEST(QtJapanese, QuestionButtonsReadInJapaneseWithOrWithoutQtsTranslation)
{
    for (const bool translated : {true, false}) {
        SCOPED_TRACE(translated ? "with Qt's translation" : "without it");
        // Lives for one pass of the loop, so the translation installed in the first pass is
        // removed before the second one starts.
        const auto translator = translated ? withQtTranslation() : nullptr;
        // Without this check a missing translation file would make the first pass a silent repeat
        // of the second.
        ASSERT_EQ(translator != nullptr, translated);
        // Starts as a value the first question must not give, so No can only have come from the
        // prompt. It then holds No when the second question has to turn it into Ok.
        PromptAnswer answer = PromptAnswer::Ok;
        const Captions captions = askAndRecord(PromptButtons::YesNoCancel, &answer);
        EXPECT_EQ(answer, PromptAnswer::No);
        // Comparing the whole map also fails on a missing or an additional button, not just on a
        // wrong caption.
        EXPECT_EQ(captions, (Captions{{QMessageBox::Yes, QStringLiteral("はい(&Y)")},
                                      {QMessageBox::No, QStringLiteral("いいえ(&N)")},
                                      {QMessageBox::Cancel, QStringLiteral("キャンセル")}}));
        const Captions ok = askAndRecord(PromptButtons::OkCancel, &answer);
        EXPECT_EQ(answer, PromptAnswer::Ok);
        EXPECT_EQ(ok, (Captions{{QMessageBox::Ok, QStringLiteral("OK")},
                                {QMessageBox::Cancel, QStringLiteral("キャンセル")}}));
    }
}

TEST(QtJapanese, SaveDialogReadsInJapaneseWithQtsTranslation)
{
    const auto translator = withQtTranslation();
    ASSERT_NE(translator, nullptr);
    const FileDialogTexts texts = recordFileDialog(true);
    EXPECT_EQ(texts.title, QStringLiteral("文字(図形・画像)データの保存"));
    EXPECT_EQ(texts.fileName, QStringLiteral("ファイル名(&N):"));
    EXPECT_EQ(texts.fileType, QStringLiteral("ファイルの種類:"));
    // With the translation loaded this wording is Qt's own, so the test only asks that it is
    // Japanese; the next test, without it, expects an exact text.
    EXPECT_FALSE(isUntranslated(texts.lookIn)) << texts.lookIn.toStdString();
    EXPECT_EQ(texts.buttons, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("キャンセル")}));
    EXPECT_EQ(texts.newFolderTip, QStringLiteral("新しいフォルダの作成"));
}

TEST(QtJapanese, SaveDialogKeepsJapaneseCaptionsWithoutQtsTranslation)
{
    // No translator is installed here, so the Japanese captions have to come from the program
    // itself.
    const FileDialogTexts texts = recordFileDialog(true);
    EXPECT_EQ(texts.lookIn, QStringLiteral("場所:"));
    EXPECT_EQ(texts.fileName, QStringLiteral("ファイル名(&N):"));
    EXPECT_EQ(texts.fileType, QStringLiteral("ファイルの種類:"));
    EXPECT_EQ(texts.buttons, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("キャンセル")}));
    // What only Qt's translation says stays in English: the program still works.
    EXPECT_EQ(texts.newFolderTip, QStringLiteral("Create New Folder"));
}

TEST(QtJapanese, OpenDialogOpensWith開くEitherWay)
{
    for (const bool translated : {true, false}) {
        SCOPED_TRACE(translated ? "with Qt's translation" : "without it");
        const auto translator = translated ? withQtTranslation() : nullptr;
        const FileDialogTexts texts = recordFileDialog(false);
        EXPECT_EQ(texts.title, QStringLiteral("文字(図形・画像)データを開く"));
        // The accepting button must read 開く here where the save dialog has 保存, with the same
        // caption in both passes.
        EXPECT_EQ(texts.buttons, (QStringList{QStringLiteral("開く(&O)"), QStringLiteral("キャンセル")}));
    }
}

TEST(QtJapanese, PageSetupDialogSpeaksJapaneseAndMeasuresInMillimetres)
{
    // A default-constructed QLocale copies the current default, which is process-wide and is put
    // back at the end for the tests that follow.
    const QLocale before;
    // Starting from a locale that measures in inches makes the millimetres below the work of
    // useJapaneseLocale(), not of the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto translator = withQtTranslation();
    ASSERT_NE(translator, nullptr);
    // Comes before the dialog is constructed, so that the dialog is built under the Japanese
    // locale.
    useJapaneseLocale();
    QPrinter printer;
    // PDF output lets the dialog work without a printer installed on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPageSetupDialog dialog(&printer);
    QStringList titles;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        titles << box->title();
    EXPECT_TRUE(titles.contains(QStringLiteral("用紙"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("余白"))) << titles.join(u',').toStdString();
    const QComboBox* units = dialog.findChild<QComboBox*>(QStringLiteral("unitCombo"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->currentText(), QStringLiteral("ミリメートル (mm)"));
    QLocale::setDefault(before);
}

TEST(QtJapanese, OnlyTextsWithoutJapaneseCountAsUntranslated)
{
    // What counts is whether there is any Japanese in the text: "OK" and an empty text are
    // untranslated, while "はい(&Y)" is not, despite its Latin letter and signs.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"&Yes", true}, {u"Look in:", true}, {u"", true}, {u"OK", true},
        {u"はい(&Y)", false}, {u"キャンセル", false}, {u"ファイル名(&N):", false},
    };
    for (const auto& [text, untranslated] : cases)
        EXPECT_EQ(isUntranslated(QString::fromUtf16(text)), untranslated) << QString::fromUtf16(text).toStdString();
}
