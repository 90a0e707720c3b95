/*
 * Moves whole files between disk and a QByteArray, reporting failure only through the return
 * value.
 */
#include "platform/image/FileBytes.h"

#include <QFile>
#include <QSaveFile>

namespace tw::image {

std::optional<QByteArray> readImageFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxImageFileBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so only error() tells a short read from a
    // whole file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tw::image
