// Opening only regular files for reading (no device, pipe or folder, never waiting on one) and reading them within a limit.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

class QFile;

namespace tw::image {

// Why a path was not opened.
enum class FileOpenFailure {
    None,
    Missing,    // nothing by that name
    NotRegular, // a device (/dev/zero), a named pipe, a socket or a folder; with Links::Refuse a link too
    Unreadable, // no permission, or another error of the system
};

// Whether a symbolic link is followed: the user's files may be links; files a helper program
// writes into our own folder are taken only as they are.
enum class Links { Follow, Refuse };

// What the path names, without opening it (nothing is read, no pipe is waited on).
FileOpenFailure regularFileCheck(const QString& path, Links links = Links::Follow);

// Opens `path` read-only into `file` (which must not be open) when it names a regular file. A
// named pipe is never waited on and a device is never opened: the name is looked at first, and
// what was opened is checked again, so a file swapped for a pipe in between is refused too.
// `mode` may add QIODevice::Unbuffered; the file then reads straight from the system.
FileOpenFailure openRegularFile(QFile& file, const QString& path, Links links = Links::Follow,
                                QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The rest of an open device, at most `limit` bytes: at most limit + 1 bytes are read, and no
// more memory than what was read (and what the device says it holds) is taken. nullopt when
// more than `limit` bytes are there (`tooLarge` is then set) or reading fails.
std::optional<QByteArray> readAtMost(QIODevice& device, qint64 limit, bool* tooLarge = nullptr);

struct FileRead {
    std::optional<QByteArray> bytes; // the whole file; nullopt on any failure
    FileOpenFailure openFailure = FileOpenFailure::None;
    bool tooLarge = false;           // opened, but it holds more than the limit
};

// The whole of a regular file of at most `limit` bytes (openRegularFile, then readAtMost).
FileRead readRegularFile(const QString& path, qint64 limit, Links links = Links::Follow);

// What the user is told when a path names something other than a file.
QString notRegularFileMessage(const QString& path);

} // namespace tw::image
