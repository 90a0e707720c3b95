// Everything the program asks or tells the user goes through this interface.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace tw::platform {

enum class PromptIcon { None, Information, Warning, Critical, Question };

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class PromptAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString title;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

// One entry of a file dialog's type list: "PNG ファイル" with patterns {"*.png"}.
struct FileFilter {
    QString description;
    QStringList patterns;
};

struct FileDialogRequest {
    QString title;            // empty: the platform's own title
    QString startFolder;
    QList<FileFilter> filters;
    QString defaultSuffix;    // save dialogs: appended to a typed name without one
    QString fileName;         // save dialogs: the name offered in the start folder ("" none)
};

// The font and colour the font dialog starts from and returns.
struct FontRequest {
    QString faceName;
    int sizePoints = 12;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    quint32 colour = 0; // red in the low byte
};

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual PromptAnswer message(const MessageRequest& request) = 0;
    virtual void beep() = 0;
    // Returns the chosen path, or "" when the user cancelled.
    virtual QString openFile(const FileDialogRequest& request) = 0;
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    // Returns true and updates `font` when the user confirmed.
    virtual bool chooseFont(FontRequest& font) = 0;
    // Runs a modal window and returns its result code (QDialog::Accepted or Rejected).
    virtual int runModal(QDialog& dialog) = 0;
};

} // namespace tw::platform
