/*
 * Decodes both binary layouts through a ByteReader, which stands over bytes in memory or over a
 * device. One routine takes the sections in their fixed order: texts, figure rows, pictures and,
 * in the current layout, alpha masks and the box block. Each section starts with its count, so
 * nothing after a damaged record can be located; the failure is passed straight up and the records
 * already appended stay in the result.
 */
#include "overlay/file/OverlayReader.h"

#include "overlay/file/ByteStreams.h"
#include "overlay/file/PictureRecord.h"
#include "overlay/file/TextWritingStore.h"
#include "platform/Cp932.h"

namespace tw::overlay::file {

namespace {

bool readTextRecord(ByteReader& in, TextItem& item, qint16& rotation)
{
    QByteArray caption;
    QByteArray fontName;
    qint16 fontSize = 0;
    qint16 flags[4] = {};
    qint32 color = 0;
    qint16 left = 0;
    qint16 top = 0;
    qint16 stored = 0;
    if (!in.readByteArray(caption) || !in.readByteArray(fontName) || !in.readInt16(fontSize))
        return false;
    for (qint16& flag : flags) {
        if (!in.readInt16(flag))
            return false;
    }
    if (!in.readInt32(color) || !in.readInt16(left) || !in.readInt16(top) || !in.readInt16(stored))
        return false;

    // Nothing is assigned until every field has been read, so a record cut short leaves `item` and
    // `rotation` untouched.
    item = TextItem();
    item.caption = platform::cp932::decode(caption);
    takeStoredFaceName(platform::cp932::decode(fontName), item);
    item.fontSize = fontSize;
    // Booleans are −1 and 0; anything but 0 counts as true.
    item.bold = flags[0] != 0;
    item.italic = flags[1] != 0;
    item.strikethrough = flags[2] != 0;
    item.underline = flags[3] != 0;
    item.color = quint32(color);
    item.left = left;
    item.top = top;
    rotation = rotationFromStored(stored);
    return true;
}

bool readCurrentRow(ByteReader& in, FigureRow& row)
{
    for (qint32& value : row) {
        if (!in.readInt32(value))
            return false;
    }
    return true;
}

bool readEarlierRow(ByteReader& in, FigureRow& row)
{
    // Clears all ten columns first, because this layout fills only the first eight.
    row = FigureRow{};
    for (int column = 0; column < 8; ++column) {
        qint16 value = 0;
        if (!in.readInt16(value))
            return false;
        row[column] = value;
    }
    return true;
}

bool readPictureSection(ByteReader& in, QList<QImage>& pictures)
{
    qint16 count = 0;
    if (!in.readInt16(count))
        return false;
    for (int i = 0; i < count; ++i) {
        QImage picture;
        if (!readPictureRecord(in, picture))
            return false;
        // Entries without a picture are appended as null images, since figure rows refer to
        // entries by index.
        pictures.append(picture);
    }
    return true;
}

// Reads the sections in order; false as soon as one cannot be read whole.
bool readSections(ByteReader& in, ReadResult& result)
{
    qint16 first = 0;
    if (!in.readInt16(first))
        return false;
    const bool current = first >= 10000;
    result.format = current ? OverlayFormat::Current : OverlayFormat::Earlier;
    // A first value of 10003 means three texts in the current layout, and 3 means three texts in
    // the earlier one.
    const int textCount = current ? first - 10000 : first;
    OverlayData& data = result.data;

    for (int i = 0; i < textCount; ++i) {
        TextItem item;
        qint16 rotation = 0;
        if (!readTextRecord(in, item, rotation))
            return false;
        data.texts.append(item);
        data.rotations.append(rotation);
    }

    qint16 figureCount = 0;
    if (!in.readInt16(figureCount))
        return false;
    for (int r = 0; r < figureCount; ++r) {
        FigureRow row{};
        if (!(current ? readCurrentRow(in, row) : readEarlierRow(in, row)))
            return false;
        data.figures.append(row);
    }

    if (!readPictureSection(in, data.pictures))
        return false;
    if (current && !readPictureSection(in, data.alphas))
        return false;
    // Comes last because it works on the texts already read; its outcome does not affect whether
    // the read counts as complete.
    if (current)
        readBoxBlock(in, data.texts);
    return true;
}

} // namespace

ReadResult readBinaryOverlay(QByteArrayView bytes)
{
    ReadResult result;
    result.opened = true;
    ByteReader in(bytes);
    // The result is filled in place, so format and records survive when this gives false.
    result.complete = readSections(in, result);
    return result;
}

ReadResult readBinaryOverlay(QIODevice& device, qint64 size)
{
    ReadResult result;
    result.opened = true;
    ByteReader in(device, size);
    result.complete = readSections(in, result);
    return result;
}

} // namespace tw::overlay::file
