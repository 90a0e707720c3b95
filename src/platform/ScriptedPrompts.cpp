/*
 * Answers prompts from queues filled beforehand and logs each request before it looks for an
 * answer, so a request that falls back to the default is still recorded.
 */
#include "platform/ScriptedPrompts.h"

#include <QDialog>

namespace tw::platform {

PromptAnswer ScriptedPrompts::message(const MessageRequest& request)
{
    m_messages.append(request);
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    // Counts just the messages that found the queue empty; file and font requests have no such
    // counter.
    ++m_unanswered;
    return request.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

QString ScriptedPrompts::openFile(const FileDialogRequest& request)
{
    m_fileDialogs.append(request);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedPrompts::saveFile(const FileDialogRequest& request)
{
    m_fileDialogs.append(request);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

bool ScriptedPrompts::chooseFont(FontRequest& font)
{
    // Log the font passed in first, because the answer overwrites it below.
    m_fontRequests.append(font);
    if (m_fonts.isEmpty())
        return false;
    font = m_fonts.dequeue();
    return true;
}

int ScriptedPrompts::runModal(QDialog& dialog)
{
    return modalHandler ? modalHandler(dialog) : int(QDialog::Rejected);
}

} // namespace tw::platform
