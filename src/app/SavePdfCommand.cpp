/*
 * Runs the whole command for saving the page as a PDF: it readies the page, collects the choices,
 * asks for the file name and writes. The choices start from the session's state and are replaced
 * by those of the dialog when that is shown. Leaving either dialog without accepting ends the
 * command before anything is written.
 */
#include "app/SavePdfCommand.h"

#include "app/PrintCommands.h"
#include "app/SavePdfDialog.h"
#include "document/DocumentCommands.h"
#include "document/PdfExport.h"
#include "document/Session.h"
#include "overlay/MergeFields.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "platform/dialogs/FileDialogs.h"

#include <QFileInfo>

namespace tw::app {

namespace {

const QString kTitle = QStringLiteral("PDFとして保存");

} // namespace

QString offeredPdfName(const QString& overlayFileName)
{
    if (overlayFileName.isEmpty() || overlayFileName == overlay::kNoFileName)
        return {};
    // Only the last suffix is replaced: "a.b.twl" gives "a.b.pdf". A name such as ".twl" has
    // nothing before its dot, so no name is offered.
    const QString base = QFileInfo(overlayFileName).completeBaseName();
    return base.isEmpty() ? QString() : base + QStringLiteral(".pdf");
}

void SavePdfCommand(document::Session& session, PrintWindow& window)
{
    CommandChr(session); // closes the palettes, returns to the text tool and redraws the page
    window.pageRedrawn();

    document::PdfExportChoice choice;
    choice.includeFormImage = session.formImage.present;
    std::shared_ptr<const csv::CsvTable> table; // kept until the pages are written
    const QStringList fields = overlay::mergeFieldNames(session.overlay);
    if (session.formImage.present || !fields.isEmpty()) {
        SavePdfDialog dialog(session.prompts(),
                             {session.formImage.present, fields, &session.settings(), session.programFolder},
                             window.dialogOwner());
        if (session.prompts().runModal(dialog) != QDialog::Accepted)
            return;
        choice.includeFormImage = dialog.includeFormImage();
        if (dialog.mergesRows()) {
            // The dialog and its setup end with this block, while the choice holds only a raw
            // pointer. This shared pointer keeps the table alive for the writing below.
            table = dialog.setup().table();
            choice.table = table.get();
            // The dialog counts rows from 1 and the export from 0: rows 2 to 5 become 1 to 4.
            choice.rows = {dialog.setup().firstRow() - 1, dialog.setup().lastRow() - 1};
        }
    }

    const QString start = platform::readRememberedFolder(session.settings(), platform::kPdfPathKey, session.programFolder);
    const QString path = platform::ShowSaveFileDialog(session.prompts(), {{QStringLiteral("PDF ファイル (*.pdf)"), {QStringLiteral("*.pdf")}}},
                                                      QStringLiteral("pdf"), start, platform::kPurposePdf,
                                                      offeredPdfName(session.overlay.openFileName()));
    if (path.isEmpty())
        return;
    platform::rememberFolder(session.settings(), platform::kPdfPathKey, path);

    // Asked before the writing, since afterwards the new file itself would be found under that
    // name.
    const bool hadOlderFile = QFileInfo::exists(path);
    document::PdfExportResult result;
    {
        // The inner block ends the busy pointer before a message can be shown.
        platform::BusyPointer busy;
        result = document::writeSessionPdf(session, path, choice);
    }
    const QString message = document::pdfExportMessage(result, path, hadOlderFile);
    // An empty message means there is nothing to tell, so the command then ends silently.
    if (!message.isEmpty())
        session.prompts().message({message, kTitle, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
}

} // namespace tw::app
