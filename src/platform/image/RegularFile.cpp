#include "platform/image/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tw::image {

namespace {

// Files that say they hold nothing (those of /proc) are read in pieces of this size.
constexpr qint64 kPieceBytes = qint64(64) << 10;

#ifdef Q_OS_UNIX

FileOpenFailure failureOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileOpenFailure::Missing;
    case ELOOP: // a link where none is followed
        return FileOpenFailure::NotRegular;
    default:
        return FileOpenFailure::Unreadable;
    }
}

#endif

} // namespace

FileOpenFailure regularFileCheck(const QString& path, Links links)
{
    if (path.isEmpty())
        return FileOpenFailure::Missing;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    const int rc = links == Links::Follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    if (rc != 0)
        return failureOf(errno);
    return S_ISREG(st.st_mode) ? FileOpenFailure::None : FileOpenFailure::NotRegular;
#else
    const QFileInfo info(path);
    if (links == Links::Refuse && info.isSymLink())
        return FileOpenFailure::NotRegular;
    if (!info.exists())
        return FileOpenFailure::Missing;
    return info.isFile() ? FileOpenFailure::None : FileOpenFailure::NotRegular;
#endif
}

FileOpenFailure openRegularFile(QFile& file, const QString& path, Links links, QIODevice::OpenMode mode)
{
    // Opening a device can act on it (a tape rewinds, a modem line rises): look before opening.
    if (const FileOpenFailure seen = regularFileCheck(path, links); seen != FileOpenFailure::None)
        return seen;
#ifdef Q_OS_UNIX
    // Non-blocking, so that a pipe put in the file's place since the look is not waited on.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return failureOf(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileOpenFailure::NotRegular;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1
        || !file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileOpenFailure::Unreadable;
    }
    return FileOpenFailure::None;
#else
    file.setFileName(path);
    return file.open(mode | QIODevice::ReadOnly) ? FileOpenFailure::None : FileOpenFailure::Unreadable;
#endif
}

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 limit, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const auto refuseAsTooLarge = [tooLarge]() -> std::optional<QByteArray> {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    };
    const qint64 said = device.isSequential() ? 0 : std::max<qint64>(0, device.size() - device.pos());
    if (said > limit)
        return refuseAsTooLarge();

    // What the device says it holds is read straight into place; whatever comes after it (a file
    // that grew, or one that said nothing) is taken piece by piece, up to one byte past the limit.
    QByteArray bytes(qsizetype(said), Qt::Uninitialized);
    qint64 got = 0;
    while (got < said) {
        const qint64 n = device.read(bytes.data() + got, said - got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(qsizetype(got));
    if (got == said) {
        QByteArray piece(qsizetype(kPieceBytes), Qt::Uninitialized);
        while (true) {
            const qint64 room = limit + 1 - bytes.size();
            if (room <= 0)
                return refuseAsTooLarge();
            const qint64 n = device.read(piece.data(), std::min(room, kPieceBytes));
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break;
            bytes.append(piece.constData(), qsizetype(n));
        }
    }
    if (bytes.size() > limit)
        return refuseAsTooLarge();
    return bytes;
}

FileRead readRegularFile(const QString& path, qint64 limit, Links links)
{
    FileRead result;
    QFile file;
    result.openFailure = openRegularFile(file, path, links);
    if (result.openFailure != FileOpenFailure::None)
        return result;
    result.bytes = readAtMost(file, limit, &result.tooLarge);
    return result;
}

QString notRegularFileMessage(const QString& path)
{
    return QStringLiteral("「%1」は通常のファイルではないため開けません。装置や名前付きパイプ、フォルダは読み込めません。")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace tw::image
