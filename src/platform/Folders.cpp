#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QRegularExpression>
#endif

namespace tw::platform {

namespace {

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString chooseBase(const QString& tmp, const QString& tmpdir, const QString& systemTemp)
{
    for (const QString& candidate : {tmp, tmpdir, systemTemp}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return {};
}

#ifdef Q_OS_UNIX

// Opens the folder without following a symlink and checks, on the opened folder itself,
// that it is ours and private; a folder of ours with a wider mode is narrowed to 0700.
bool isSafePrivateFolder(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false; // missing, a symlink, or not a folder
    bool safe = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
        if ((st.st_mode & 07777) != 0700)
            ::fchmod(fd, 0700);
        safe = ::fstat(fd, &st) == 0 && (st.st_mode & 07777) == 0700;
    }
    ::close(fd);
    return safe;
}

QString makeFreshPrivateFolder(const QString& base)
{
    QByteArray pattern = QFile::encodeName(base + QLatin1Char('/') + privateTempFolderName()) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) // creates the folder with mode 0700
        return {};
    return withSlash(QFile::decodeName(pattern));
}

QString makePrivateFolderIn(const QString& base)
{
    const QString path = base + QLatin1Char('/') + privateTempFolderName();
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return makeFreshPrivateFolder(base);
    if (isSafePrivateFolder(native))
        return withSlash(path);
    return makeFreshPrivateFolder(base);
}

#else

// The per-user temporary folder of Windows is already private to its user.
QString makePrivateFolderIn(const QString& base)
{
    const QString path = base + QLatin1Char('/') + privateTempFolderName();
    if (QDir().mkpath(path) && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        return withSlash(path);
    return {};
}

#endif

} // namespace

QString privateTempFolderName()
{
#ifdef Q_OS_UNIX
    return QStringLiteral("tracewellplus-") + QString::number(::geteuid());
#else
    QString user = qEnvironmentVariable("USERNAME");
    user.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    return QStringLiteral("tracewellplus-") + (user.isEmpty() ? QStringLiteral("user") : user);
#endif
}

QString makeTempFolder(const QString& tmp, const QString& tmpdir, const QString& systemTemp)
{
    const QString base = chooseBase(tmp, tmpdir, systemTemp);
    if (base.isEmpty())
        return {};
    return makePrivateFolderIn(base);
}

QString TempFolder()
{
    static const QString folder = [] {
        QString path = makeTempFolder(qEnvironmentVariable("Tmp"), qEnvironmentVariable("TMPDIR"),
                                      QDir::tempPath());
        // A base where nothing can be made (read-only, full) yields to the system folder,
        // and that folder itself is the last resort.
        if (path.isEmpty())
            path = makeTempFolder({}, {}, QDir::tempPath());
        if (path.isEmpty())
            path = withSlash(QDir::tempPath());
        return path;
    }();
    return folder;
}

QString ProgramFolder()
{
    if (!QCoreApplication::instance()) // applicationDirPath() needs the application object
        return withSlash(QDir::currentPath());
    return withSlash(QCoreApplication::applicationDirPath());
}

QString RecoveryFolder()
{
#ifdef Q_OS_WIN
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    // Qt 6.4 has no name for the state folder; the XDG rule is plain enough to follow here.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1String("/.local/state");
#endif
    return QDir::cleanPath(base) + QLatin1String("/Trawell/recovery");
}

} // namespace tw::platform
