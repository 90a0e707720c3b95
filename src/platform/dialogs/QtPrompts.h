// The real dialogs behind Prompts: message boxes, file and font dialogs of Qt.
#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QStringList>

#include <optional>

namespace tw::platform {

// The real dialogs; tests use platform::ScriptedPrompts instead. On Linux the file dialogs are
// Qt's own, not the desktop's, so that they speak Japanese whatever the desktop's language; buttons
// Qt's translation leaves in English get the program's Japanese captions, and the file list shows
// sizes and dates the Japanese way (presentFileDialogInJapanese).
class QtPrompts : public platform::Prompts {
public:
    explicit QtPrompts(QWidget* owner = nullptr);
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Folders the open dialogs add to their side bar. Until set, the folder of the sample form of
    // an installation (sampleFormFolder of the program's folder), looked up at the first dialog.
    void setPlaces(const QStringList& folders) { m_places = folders; }
    QStringList places();

    platform::PromptAnswer message(const platform::MessageRequest& request) override;
    void beep() override;
    QString openFile(const platform::FileDialogRequest& request) override;
    QString saveFile(const platform::FileDialogRequest& request) override;
    bool chooseFont(platform::FontRequest& font) override;
    int runModal(QDialog& dialog) override;

private:
    QPointer<QWidget> m_owner;
    std::optional<QStringList> m_places;
};

// "PNG (*.png);;JPEG (*.jpg *.jpeg)" from a filter list.
QString qtFilterString(const QList<platform::FileFilter>& filters);

} // namespace tw::platform
