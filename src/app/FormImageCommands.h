// The form image commands: open a picture file as the form image, save it, clear it.
#pragma once

#include <QString>

namespace tw::document {
class Session;
}

namespace tw::app {


// 保存原稿を開く: asks about an unsaved form image, then lets the user pick a PNG, JPEG, BMP
// or PDF file in the remembered "PicPath" folder and opens it. Cancel changes nothing.
void OpenFormImage(document::Session& session);

// What the open command does with the path its dialog returned: remembers its folder under
// "PicPath", refuses a file that is no longer there (beep and "ファイルが見つかりません。"),
// otherwise opens it with OpenFormImageFile. An empty path (a cancelled dialog) does nothing.
void OpenChosenFormImage(document::Session& session, const QString& path);

// Loads the file (for a PDF: the page the user picks, see formtools::ImportPdfPage), writes it to
// the form image store and draws it over the page. A file that cannot be read, a PDF page that
// cannot be had or the page chooser's 取消 leave the current form image as it was, with a
// message for a failure. Returns true when the form image was replaced.
bool OpenFormImageFile(document::Session& session, const QString& path);

// 原稿を保存: writes the form image as PNG, JPEG or BMP, chosen by the ending of the name
// typed in the save dialog. Sets saveCancelled: false only when the file was written (and then
// the form image counts as saved), true for a cancel, a refusal or a failed write.
void SaveFormImage(document::Session& session);

// 原稿だけ消去: asks about an unsaved form image, then takes the form image off the page and
// keeps the overlay. The store file stays; the commands that need a form image are disabled.
void ClearFormImage(document::Session& session);

} // namespace tw::app
