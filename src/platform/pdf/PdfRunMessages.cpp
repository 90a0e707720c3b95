/*
 * Chooses the Japanese text and the icon shown for the result of a page conversion. The two are
 * picked separately from the same result, and an empty text means there is nothing to show.
 */
#include "platform/pdf/PdfRunMessages.h"

namespace tw::pdf {

QString lastPageMessage(int pageCount)
{
    return QStringLiteral("このPDFファイルの最終頁は、") + QString::number(pageCount) + QStringLiteral("頁です。");
}

QString loweredResolutionNotice()
{
    return QStringLiteral("この頁は大きいため、解像度を下げて取り込みました。");
}

QString pdfRunMessageText(const PdfRunResult& result)
{
    // Without a default label, compilers can warn when a new status has no text here.
    switch (result.status) {
    case PdfRunStatus::Written:
        return result.resolutionLowered ? loweredResolutionNotice() : QString();
    case PdfRunStatus::NoSuchPage:
        // The converter runner reports this status only with a page count above 0, so the sentence
        // has a real page to name.
        return lastPageMessage(result.pageCount);
    case PdfRunStatus::Password:
        return QStringLiteral("このPDFファイルはパスワードで保護されているため取り込めません。");
    case PdfRunStatus::Damaged:
        return QStringLiteral("このPDFファイルは壊れているか、PDFではありません。");
    case PdfRunStatus::TooLarge:
        return QStringLiteral("この頁は大き過ぎるため、取り込めません。");
    case PdfRunStatus::NotWritten:
        return QStringLiteral("PDFの頁を画像に変換できませんでした。");
    case PdfRunStatus::NoConverter:
        return QStringLiteral("PDFを画像に変換するプログラムが見つからないため、取り込めません。");
    case PdfRunStatus::Crashed:
        return QStringLiteral("PDFの変換中に変換プログラムが異常終了しました。");
    case PdfRunStatus::TimedOut:
        return QStringLiteral("PDFの変換が時間内に終わりませんでした。");
    case PdfRunStatus::InvalidPage:
        return QStringLiteral("頁番号が正しくありません。");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

platform::PromptIcon pdfRunMessageIcon(const PdfRunResult& result)
{
    // A page written at full resolution gets Information too, but its text is empty.
    return result.written() ? platform::PromptIcon::Information : platform::PromptIcon::Warning;
}

} // namespace tw::pdf
