/*
 * Carries out prompt requests with Qt's modal dialogs and translates between the program's own
 * types and Qt's. Each dialog call blocks until the user answers, then its result is mapped back
 * to an answer, a path or an updated font. The dialogs made here share one owner, held by a
 * pointer that turns null if that widget is destroyed, after which they open without a parent.
 */
#include "platform/QtPrompts.h"

#include "platform/FontFaces.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace tw::platform {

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
    // The Cancel button has no case of its own: it falls to the return below, which gives Cancel
    // for every set but YesNo.
    switch (button) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: break;
    }
    // Closing the box by its title bar answers as the last button would.
    return offered == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

} // namespace

QString qtFilterString(const QList<FileFilter>& filters)
{
    // Each entry becomes "description (patterns)" with the patterns separated by spaces, the form
    // Qt parses; ";;" separates entries. An empty list gives an empty text.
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
    // The offered buttons go along because the answer to a closed box depends on them.
    return fromQtButton(box.exec(), request.buttons);
}

void QtPrompts::beep() { QApplication::beep(); }

QString QtPrompts::openFile(const FileDialogRequest& request)
{
    QFileDialog dialog(m_owner, request.title, request.startFolder, qtFilterString(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Just one file that already exists can be accepted, so the first selected path is the whole
    // answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAccessibleName(request.title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::saveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(m_owner, request.title, request.startFolder, qtFilterString(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Takes effect just for a name typed without a suffix; an empty value adds nothing.
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setAccessibleName(request.title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtPrompts::chooseFont(FontRequest& font)
{
    // A stored Windows face name is mapped to its IPA face, so the dialog starts from the face
    // that draws it.
    QFont initial(resolveFaceName(font.faceName), font.sizePoints);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    initial.setStrikeOut(font.strikeOut);
    initial.setUnderline(font.underline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, m_owner, QStringLiteral("フォント"));
    // Cancelling here leaves the caller's font untouched, since nothing has been written to it
    // yet.
    if (!ok)
        return false;
    font.faceName = chosen.family();
    // pointSize() is −1 for a font sized in pixels; the previous size is then kept.
    font.sizePoints = chosen.pointSize() > 0 ? chosen.pointSize() : font.sizePoints;
    font.bold = chosen.weight() != QFont::Normal;
    font.italic = chosen.italic();
    font.strikeOut = chosen.strikeOut();
    font.underline = chosen.underline();
    // Red is the low byte, the reverse of Qt's own RGB order: 0xFF8000 means red 0, green 128,
    // blue 255. The three bytes are put back in the same order below.
    const QColor initialColour(font.colour & 0xFF, (font.colour >> 8) & 0xFF, (font.colour >> 16) & 0xFF);
    const QColor colour = QColorDialog::getColor(initialColour, m_owner, QStringLiteral("文字の色"));
    // A cancelled colour dialog returns an invalid colour. The old colour then stays, but the font
    // choice already stored still counts and the result is true.
    if (colour.isValid())
        font.colour = quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
    return true;
}

int QtPrompts::runModal(QDialog& dialog) { return dialog.exec(); }

} // namespace tw::platform
