#include "platform/image/FileBytes.h"

#include "platform/image/RegularFile.h"

#include <QSaveFile>

namespace tw::image {

std::optional<QByteArray> readImageFileBytes(const QString& path)
{
    return readRegularFile(path, kMaxImageFileBytes).bytes;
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
