// What the user is told after a PDF page conversion.
#pragma once

#include "platform/Prompts.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include <QString>

namespace tw::pdf {

// "このPDFファイルの最終頁は、" + N + "頁です。"
QString lastPageMessage(int pageCount);

// "この頁は大きいため、解像度を下げて取り込みました。"
QString loweredResolutionNotice();

// The message for a run: the failure's text; for a written page the lowered-resolution notice
// when it applies, else empty (nothing to say).
QString pdfRunMessageText(const PdfRunResult& result);

// Warning (the exclamation icon) for a failure, Information for the lowered-resolution notice.
platform::PromptIcon pdfRunMessageIcon(const PdfRunResult& result);

} // namespace tw::pdf
