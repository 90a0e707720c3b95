/*
 * Turns the program's arguments into one string and reads that string as a single path whose last
 * three characters pick the target.
 */
#include "app/CommandLine.h"

namespace tw::app {

QString joinArguments(const QStringList& arguments)
{
    return arguments.mid(1).join(u' ');
}

CommandLineRequest parseCommandLine(const QString& commandLine)
{
    CommandLineRequest request;
    if (commandLine.isEmpty())
        return request;

    QString path = commandLine;
    // A lone quote holds no inner text and becomes an empty path, so the request stays Nothing;
    // "C:\a.TWL" in quotes becomes C:\a.TWL, an OverlayFile.
    if (path.startsWith(u'"'))
        path = path.size() >= 2 ? path.mid(1, path.size() - 2) : QString();
    const qsizetype nul = path.indexOf(QChar(u'\0'));
    if (nul >= 0)
        path.truncate(nul);

    const QString ending = path.right(3).toLower();
    if (ending == u"twl")
        request.target = CommandLineTarget::OverlayFile;
    else if (ending == u"png" || ending == u"jpg" || ending == u"bmp" || ending == u"pdf")
        request.target = CommandLineTarget::FormImageFile;
    if (request.target != CommandLineTarget::Nothing)
        request.path = path;
    return request;
}

} // namespace tw::app
