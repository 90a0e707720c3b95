// The real dialogs behind Prompts: message boxes, file and font dialogs of Qt.
#pragma once

#include "platform/Prompts.h"

#include <QPointer>

namespace tw::platform {

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* owner = nullptr);
    void setOwner(QWidget* owner) { m_owner = owner; }

    PromptAnswer message(const MessageRequest& request) override;
    void beep() override;
    QString openFile(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    bool chooseFont(FontRequest& font) override;
    int runModal(QDialog& dialog) override;

private:
    QPointer<QWidget> m_owner;
};

// "PNG (*.png);;JPEG (*.jpg *.jpeg)" from a filter list.
QString qtFilterString(const QList<FileFilter>& filters);

} // namespace tw::platform
