// The PDF page converter put in a session's temporary folder: the one built here, or a stand-in script.
#pragma once

#include "platform/pdf/PdfFixtures.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tw::test {

// The converter runs only from a private folder of ours.
inline bool makePrivate(const QString& folder)
{
    return QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
}

inline QString converterCopy(const QString& tempFolder)
{
    return QDir(tempFolder).filePath(tw::pdf::pdfConverterCopyName());
}

inline bool installConverter(const QString& tempFolder)
{
    QFile::remove(converterCopy(tempFolder));
    return makePrivate(tempFolder) && QFile::copy(QStringLiteral(TW_PDF_CONVERTER), converterCopy(tempFolder));
}

inline bool installScript(const QString& tempFolder, const QByteArray& body)
{
    QFile::remove(converterCopy(tempFolder));
    return makePrivate(tempFolder) && tw::pdf::test::writeScript(converterCopy(tempFolder), body);
}

// The converter's output files still in the folder.
inline QStringList converterOutput(const QString& tempFolder)
{
    return QDir(tempFolder).entryList({QStringLiteral("tmpPDF*"), QStringLiteral("NumPDF*")}, QDir::Files | QDir::System);
}

} // namespace tw::test
