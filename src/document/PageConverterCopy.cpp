/*
 * Puts a copy of the page converter program into the session's temporary folder, at most once a
 * run.
 */
#include "document/PageConverterCopy.h"

#include "document/Session.h"
#include "platform/InstallFolders.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include <QFile>

namespace tw::document {

QString pageConverterName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("toimg2.exe");
#else
    return QStringLiteral("toimg2");
#endif
}

void preparePageConverter(Session& session)
{
    // The folder's name has to end in a separator, since the copy's name is simply appended to it
    // below.
    if (session.pageConverterCopied || session.tempFolder.isEmpty())
        return;
    // Beside the program in a build tree; in libexec/tracewellplus once installed.
    const QString source = platform::findFileIn(platform::helperProgramFolders(session.programFolder),
                                                pageConverterName());
    if (source.isEmpty())
        return;
    const QString target = session.tempFolder + pdf::pdfConverterCopyName();
    // QFile::copy refuses an existing target, so a leftover copy goes first.
    if (QFile::exists(target))
        QFile::remove(target);
    // Stays false after a failed copy, so the next call tries again.
    session.pageConverterCopied = QFile::copy(source, target);
}

} // namespace tw::document
