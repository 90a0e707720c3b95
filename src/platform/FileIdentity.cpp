/*
 * Reads a file's size, modification time and inode into a value to compare with ==. A failed
 * lookup gives the default value with exists false, so two failures compare equal.
 */
#include "platform/FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tw::platform {

namespace {

#ifdef Q_OS_UNIX
FileIdentity fromStat(const struct stat& st)
{
    // Seconds are scaled before adding the rest: 2 s and 5 ns give 2000000005.
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}
#endif

} // namespace

FileIdentity fileIdentity(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    // stat follows symlinks, so a link to a regular file counts.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return fromStat(st);
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000, 0};
#endif
}

FileIdentity fileIdentity(const QFile& open)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    // handle() is -1 while the file is not open.
    if (open.handle() < 0 || ::fstat(open.handle(), &st) != 0)
        return {};
    return fromStat(st);
#else
    return fileIdentity(open.fileName());
#endif
}

} // namespace tw::platform
