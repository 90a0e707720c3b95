#include "platform/dialogs/QtPrompts.h"

#include "platform/Folders.h"
#include "platform/InstallFolders.h"
#include "platform/dialogs/FontDialog.h"
#include "platform/dialogs/JapaneseFileList.h"
#include "platform/dialogs/QtJapanese.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace tw::platform {

using namespace tw::platform;

namespace {

QMessageBox::Icon toQtIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

PromptAnswer fromQtButton(int button, PromptButtons offered)
{
    switch (button) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: break;
    }
    // Closing the box by its title bar answers as the last button would.
    return offered == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

// On Linux the desktop's file dialog speaks the desktop's language, which need not be Japanese:
// Qt's own speaks the program's. Windows keeps its common dialogs, as the program always had.
// The type box shows each description as written: the descriptions name their patterns
// themselves ("CSV ファイル (*.csv)"), and the patterns Qt needs appended to them would show twice.
void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
#ifndef Q_OS_WIN
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAccessibleName(request.title);
    captionFileDialog(dialog);
}

} // namespace

QString qtFilterString(const QList<FileFilter>& filters)
{
    QStringList parts;
    for (const FileFilter& f : filters)
        parts << QStringLiteral("%1 (%2)").arg(f.description, f.patterns.join(u' '));
    return parts.join(QStringLiteral(";;"));
}

QtPrompts::QtPrompts(QWidget* owner) : m_owner(owner) {}

PromptAnswer QtPrompts::message(const MessageRequest& request)
{
    QMessageBox box(toQtIcon(request.icon), request.title, request.text, toQtButtons(request.buttons), m_owner);
    box.setAccessibleName(request.title);
    captionMessageBoxButtons(box);
    return fromQtButton(box.exec(), request.buttons);
}

void QtPrompts::beep() { QApplication::beep(); }

QString QtPrompts::openFile(const FileDialogRequest& request)
{
    QFileDialog dialog(m_owner, request.title, request.startFolder, qtFilterString(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(dialog, request);
    const QList<QUrl> added = presentFileDialogInJapanese(dialog, places());
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    removeAddedPlaces(dialog, added);
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

QString QtPrompts::saveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(m_owner, request.title, request.startFolder, qtFilterString(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    prepareFileDialog(dialog, request);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    presentFileDialogInJapanese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList QtPrompts::places()
{
    if (!m_places) {
        const QString samples = sampleFormFolder(ProgramFolder());
        m_places = samples.isEmpty() ? QStringList() : QStringList{samples};
    }
    return *m_places;
}

bool QtPrompts::chooseFont(FontRequest& font)
{
    // Our own dialog, since the platform's font dialog has no text colour. It works on a
    // logical font record (height and weight), converted from and back to points and bold.
    platform::FontDialog dialog(m_owner);
    dialog.setRecord(platform::fontRecordFor(font));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.request();
    return true;
}

int QtPrompts::runModal(QDialog& dialog) { return dialog.exec(); }

} // namespace tw::platform
