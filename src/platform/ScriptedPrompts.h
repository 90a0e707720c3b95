// A Prompts that answers from a script and records every question: used by tests and tools.
#pragma once

#include "platform/Prompts.h"

#include <QList>
#include <QQueue>

#include <functional>

namespace tw::platform {

class ScriptedPrompts : public Prompts {
public:
    // Queued answers, taken in order. When the queue runs dry a message answers Cancel
    // (or Ok for a box with one button), a file dialog "" and a font dialog false.
    void queueAnswer(PromptAnswer answer) { m_answers.enqueue(answer); }
    void queueFile(const QString& path) { m_files.enqueue(path); }
    void queueFont(const FontRequest& font) { m_fonts.enqueue(font); }
    // Called for runModal; returns the dialog's result code. Default: Rejected.
    std::function<int(QDialog&)> modalHandler;

    PromptAnswer message(const MessageRequest& request) override;
    void beep() override { ++m_beeps; }
    QString openFile(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    bool chooseFont(FontRequest& font) override;
    int runModal(QDialog& dialog) override;

    const QList<MessageRequest>& messages() const { return m_messages; }
    const QList<FileDialogRequest>& fileDialogs() const { return m_fileDialogs; }
    const QList<FontRequest>& fontRequests() const { return m_fontRequests; }
    int beeps() const { return m_beeps; }
    int unansweredMessages() const { return m_unanswered; }
    bool allAnswersUsed() const { return m_answers.isEmpty() && m_files.isEmpty() && m_fonts.isEmpty(); }

private:
    QQueue<PromptAnswer> m_answers;
    QQueue<QString> m_files;
    QQueue<FontRequest> m_fonts;
    QList<MessageRequest> m_messages;
    QList<FileDialogRequest> m_fileDialogs;
    QList<FontRequest> m_fontRequests;
    int m_beeps = 0;
    int m_unanswered = 0;
};

} // namespace tw::platform
