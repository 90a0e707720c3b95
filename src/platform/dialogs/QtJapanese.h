// Qt's own texts in Japanese: its translation of buttons, file and page setup dialogs, and our captions where it has none.
#pragma once

#include <QString>

#include <memory>

class QFileDialog;
class QMessageBox;
class QTranslator;

namespace tw::platform {

// The folder Qt's translations are installed in (QLibraryInfo's translations path).
QString qtTranslationsFolder();

// Loads Qt's Japanese translation ("qtbase_ja.qm") from `folder` and installs it in the
// application, whatever the system's language. It stays installed while the returned translator
// lives. Null when the file is missing or unreadable: Qt's texts then stay English, and the
// program's own captions (below) still put Japanese on the buttons and labels it shows.
std::unique_ptr<QTranslator> installQtJapanese(const QString& folder);

// Makes Japanese (Japan) the default locale, so Qt's dialogs show dates the Japanese way and the
// page setup dialog measures in millimetres.
void useJapaneseLocale();

// True when the text has no character beyond ASCII: Qt's English, left untranslated.
bool isUntranslated(const QString& text);

// Sets the program's Japanese caption (はい(&Y), いいえ(&N), キャンセル, OK) on every standard
// button of the box whose caption Qt left untranslated.
void captionMessageBoxButtons(QMessageBox& box);

// Sets the program's Japanese texts on the file dialog's labels and buttons (場所, ファイル名,
// ファイルの種類, 開く or 保存, キャンセル) where Qt left them untranslated. Call after the accept
// mode is set.
void captionFileDialog(QFileDialog& dialog);

} // namespace tw::platform
