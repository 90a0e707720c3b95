#include "document/PdfExport.h"

#include "document/Printing.h"
#include "document/Session.h"
#include "platform/InstallFolders.h"
#include "print/job/PageExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tw::document {

namespace {

PdfExportResult::Status statusOf(print::ExportFailure failure)
{
    switch (failure) {
    case print::ExportFailure::CannotWrite: return PdfExportResult::Status::CannotWrite;
    case print::ExportFailure::PageNotMade:
    case print::ExportFailure::None: break;
    }
    return PdfExportResult::Status::PageNotMade;
}

// The longest file name, in bytes, of the usual Linux file systems (NAME_MAX); a Japanese name
// takes three bytes a character there.
constexpr qsizetype kMaxNameBytes = 255;

// Why the file could not be written, as far as the folder and the file tell.
QString cannotWriteReason(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (QFile::encodeName(file.fileName()).size() > kMaxNameBytes)
        return QStringLiteral("ファイル名が長過ぎます。短い名前を付けてください。");
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("保存先のフォルダがありません。");
    if (!platform::isWritableFolder(folder))
        return QStringLiteral("保存先のフォルダに書き込む権限がありません。");
    if (file.exists() && (!file.isFile() || !file.isWritable()))
        return QStringLiteral("同じ名前のファイルに書き込むことができません。");
    return QStringLiteral("ディスクの空きが足りないなどの理由で、書き込みを完了できませんでした。");
}

} // namespace

PdfExportResult writeSessionPdf(Session& session, const QString& path, const PdfExportChoice& choice)
{
    PdfExportResult result;
    if (choice.table && !rowsInTable(*choice.table, choice.rows)) {
        result.status = PdfExportResult::Status::RowsOutOfRange;
        return result;
    }
    // The page is laid out on the printer's paper as measured: the start-up printer is waited for.
    const PrintServices& printing = printServices(session);
    print::PrintJobInput input = printJobInput(session);
    input.IncludeFormImage = choice.includeFormImage;
    // The intended sheet: no printer's calibration, as twlexport without --printer.
    input.calibration.reset();

    print::PageSequence pages{1, [&input](qsizetype) { return input; }};
    if (choice.table)
        pages = mergePages(input, *choice.table, choice.rows);
    const print::ExportResult written = print::exportPagesPdf(pages, path, printing.limits);
    if (!written.ok) {
        result.status = statusOf(written.failure);
        return result;
    }
    result.status = PdfExportResult::Status::Ok;
    result.pages = pages.count;
    result.formImageLeftOut = written.formImageLeftOut;
    return result;
}

QString pdfExportMessage(const PdfExportResult& result, const QString& path, bool hadOlderFile)
{
    if (result.ok())
        return result.formImageLeftOut ? QStringLiteral("原稿画像が大き過ぎるため、原稿画像を除いて保存しました。") : QString();
    QString reason;
    switch (result.status) {
    case PdfExportResult::Status::PageNotMade:
        reason = QStringLiteral("PDFのページを作るためのメモリが足りません。");
        break;
    case PdfExportResult::Status::RowsOutOfRange:
        reason = QStringLiteral("保存する行の範囲が表にありません。");
        break;
    case PdfExportResult::Status::CannotWrite:
        reason = cannotWriteReason(path);
        break;
    case PdfExportResult::Status::Ok:
        break;
    }
    QString text = QStringLiteral("PDFファイルを保存できませんでした。\n%1\n%2").arg(QDir::toNativeSeparators(path), reason);
    if (hadOlderFile)
        text += QStringLiteral("\n同じ名前の元のファイルは変更されていません。");
    return text;
}

} // namespace tw::document
