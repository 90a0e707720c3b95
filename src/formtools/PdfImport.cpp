/*
 * Turns one page of a PDF into a loaded image in three steps: probe the file, ask for the page,
 * convert it. Any step can end the import with nullopt; failures are told to the user, while a
 * cancelled chooser ends it silently. The converter is prepared once, before the probe, and serves
 * both runs.
 */
#include "formtools/PdfImport.h"

#include "document/PageConverterCopy.h"
#include "document/Session.h"
#include "formtools/PdfPageChooser.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"
#include "platform/pdf/PdfRunMessages.h"
#include "platform/pdf/RunPdfPageConverter.h"

namespace tw::formtools {

namespace {

const QString kOpenTitle = QStringLiteral("原稿画像を開く");

void tell(document::Session& session, const QString& text, platform::PromptIcon icon)
{
    session.prompts().message({text, kOpenTitle, icon, platform::PromptButtons::Ok});
}

} // namespace

std::optional<image::LoadedImage> ImportPdfPage(document::Session& session, const QString& path,
                                                const PdfImportOptions& options)
{
    // Both runs get the same full limit; time spent in the chooser is not taken off it.
    const pdf::PdfRunOptions runOptions{session.tempFolder, options.timeLimitMs};
    // An empty, damaged or protected file is told about before the user is asked for a page of it.
    pdf::PdfRunResult probe;
    {
        platform::BusyPointer busy;
        document::preparePageConverter(session);
        probe = pdf::ProbePdfFile(path, runOptions);
    }
    // Other probe trouble does not stop here: the user still chooses a page, and the conversion
    // reports what fails.
    if (pdf::probeRulesOutEveryPage(probe)) {
        tell(session, pdf::pdfRunMessageText(probe), pdf::pdfRunMessageIcon(probe));
        return std::nullopt;
    }

    QString pageText;
    {
        PdfPageChooser chooser(session.prompts());
        if (session.prompts().runModal(chooser) != QDialog::Accepted)
            return std::nullopt;
        pageText = chooser.pageText();
    }

    pdf::PdfRunResult result;
    {
        platform::BusyPointer busy;
        result = pdf::RunPdfPageConverter(path, pageText, runOptions);
    }
    if (!result.written()) {
        tell(session, pdf::pdfRunMessageText(result), pdf::pdfRunMessageIcon(result));
        return std::nullopt;
    }
    // A lowered resolution still counts as success, so the page is returned after the notice.
    if (result.resolutionLowered)
        tell(session, pdf::loweredResolutionNotice(), platform::PromptIcon::Information);

    image::LoadedImage page;
    page.image = result.image;
    image::setDpi(page, result.dpi);
    return page;
}

} // namespace tw::formtools
