// PDF page import: the page the user picks, drawn by the page converter, as a form image.
#pragma once

#include "platform/image/ImageFile.h"

#include <QString>

#include <optional>

namespace tw::document {
class Session;
}

namespace tw::formtools {

struct PdfImportOptions {
    int timeLimitMs = 30000; // the converter is stopped after this long
};

// ImportPdfPage: checks that the converter in the session's temporary folder can read the file
// (an empty, damaged, protected file is told about at once), asks for the page with the chooser
// "PDF表示", then draws that page through the converter, with the busy pointer while it runs.
// Returns the page (with the resolution it was drawn at); nullopt when the user chose 取消 or the
// page could not be had. A page beyond the last gives "このPDFファイルの最終頁は、" + N + "頁です。"
// with the exclamation icon; every other failure its own message. A page drawn at a lowered
// resolution is returned after a notice saying so. The converter's output files are gone when
// this returns.
std::optional<image::LoadedImage> ImportPdfPage(document::Session& session, const QString& path,
                                                const PdfImportOptions& options = {});

} // namespace tw::formtools
