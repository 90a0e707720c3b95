/*
 * Gives Qt's standard dialogs Japanese captions, from Qt's own translation where it loads and from
 * built-in texts otherwise. The caption functions replace only texts that are still plain ASCII,
 * so they leave a loaded translation as it is. They work on a dialog that already has its buttons
 * and mode set.
 */
#include "platform/dialogs/QtJapanese.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace tw::platform {

namespace {

// The captions Qt's own translation gives, so a machine without it looks the same.
QString buttonCaption(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return QStringLiteral("OK");
    case QMessageBox::Yes: return QStringLiteral("はい(&Y)");
    case QMessageBox::No: return QStringLiteral("いいえ(&N)");
    case QMessageBox::Cancel: return QStringLiteral("キャンセル");
    default: return {};
    }
}

void setIfUntranslated(QFileDialog& dialog, QFileDialog::DialogLabel label, const QString& text)
{
    if (isUntranslated(dialog.labelText(label)))
        dialog.setLabelText(label, text);
}

} // namespace

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The caller must keep the returned object: a QTranslator removes itself from the application when
// destroyed. Null means nothing was installed, whether for want of a folder, an application object
// or a usable translation.
std::unique_ptr<QTranslator> installQtJapanese(const QString& folder)
{
    if (folder.isEmpty() || !QCoreApplication::instance())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) || translator->isEmpty())
        return nullptr;
    if (!QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

void useJapaneseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

// One character above 0x7f marks the text as translated; an empty text counts as untranslated.
bool isUntranslated(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

void captionMessageBoxButtons(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons()) {
        // A button that is not a standard one yields an empty caption and keeps its text.
        const QString caption = buttonCaption(box.standardButton(button));
        if (!caption.isEmpty() && isUntranslated(button->text()))
            button->setText(caption);
    }
}

void captionFileDialog(QFileDialog& dialog)
{
    // Read once here, so the accept mode must be set before this call for the right accept
    // caption.
    const bool saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    setIfUntranslated(dialog, QFileDialog::LookIn, QStringLiteral("場所:"));
    setIfUntranslated(dialog, QFileDialog::FileName, QStringLiteral("ファイル名(&N):"));
    setIfUntranslated(dialog, QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    setIfUntranslated(dialog, QFileDialog::Accept, saving ? QStringLiteral("保存(&S)") : QStringLiteral("開く(&O)"));
    setIfUntranslated(dialog, QFileDialog::Reject, QStringLiteral("キャンセル"));
}

} // namespace tw::platform
