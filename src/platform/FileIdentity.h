// What tells one version of a file from another without reading it: size, modification time, inode.
#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

namespace tw::platform {

// A file replaced by a complete new one (as every writer of this program replaces files) gets a
// new identity even when its size and second of modification stay the same.
struct FileIdentity {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    quint64 inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity fileIdentity(const QString& path);
// The identity of an open file: of what is being read, even if the name now names another file.
FileIdentity fileIdentity(const QFile& open);

} // namespace tw::platform
