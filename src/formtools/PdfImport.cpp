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
    QString pageText;
    {
        PdfPageChooser chooser;
        if (session.prompts().runModal(chooser) != QDialog::Accepted)
            return std::nullopt;
        pageText = chooser.pageText();
    }
    if (pageText.isEmpty())
        return std::nullopt;

    pdf::PdfRunResult result;
    {
        platform::BusyPointer busy;
        document::preparePageConverter(session);
        result = pdf::RunPdfPageConverter(path, pageText, pdf::PdfRunOptions{session.tempFolder, options.timeLimitMs});
    }
    if (!result.written()) {
        tell(session, pdf::pdfRunMessageText(result), pdf::pdfRunMessageIcon(result));
        return std::nullopt;
    }
    if (result.resolutionLowered)
        tell(session, pdf::loweredResolutionNotice(), platform::PromptIcon::Information);

    image::LoadedImage page;
    page.image = result.image;
    image::setDpi(page, result.dpi);
    return page;
}

} // namespace tw::formtools
