/*
 * Carries the vertical flag, box pitch and box count of text items to and from the overlay file.
 * The flag travels inside the face name, while pitch and count go into a checksummed block that is
 * built in memory and then copied to the output. Reading checks signature, counts, length and
 * checksum before it looks at an entry, and changes the texts only after the last entry has been
 * read, so a rejected block leaves them untouched.
 */
#include "overlay/file/TextWritingStore.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>
#include <utility>

namespace tw::overlay::file {

namespace {

constexpr QLatin1Char kVerticalMark('@');
// sizeof also counts the literal's terminating zero, which is not stored.
constexpr qsizetype kSignatureSize = sizeof(kBoxBlockSignature) - 1;
constexpr qsizetype kEntrySize = 6;

quint16 blockChecksum(QByteArrayView bytes)
{
    return qChecksum(bytes);
}

bool validEntry(const TextWriting& w)
{
    return w.pitchTenths > 0 && w.pitchTenths <= TextWriting::kMaxPitchTenths && w.boxCount >= 0
           && w.boxCount <= TextWriting::kMaxBoxCount;
}

} // namespace

QString storedFaceName(const TextItem& item)
{
    return item.writing.vertical ? kVerticalMark + item.fontName : item.fontName;
}

void takeStoredFaceName(const QString& stored, TextItem& item)
{
    item.writing.vertical = stored.startsWith(kVerticalMark);
    item.fontName = item.writing.vertical ? stored.sliced(1) : stored;
}

void writeBoxBlock(ByteWriter& out, const QList<TextItem>& texts)
{
    QList<qint16> numbers;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.at(i).writing.boxed())
            numbers.append(qint16(i));
    }
    if (numbers.isEmpty())
        return;
    QByteArray block(kBoxBlockSignature, kSignatureSize);
    const auto append = [&block](qint16 value) {
        char b[2];
        qToLittleEndian<qint16>(value, b);
        block.append(b, 2);
    };
    append(qint16(texts.size()));
    append(qint16(numbers.size()));
    for (qint16 i : numbers) {
        const TextWriting& w = texts.at(i).writing;
        append(i);
        // Clamping keeps each written entry inside the range that validEntry accepts on reading.
        append(qBound<qint16>(1, w.pitchTenths, TextWriting::kMaxPitchTenths));
        append(qBound<qint16>(0, w.boxCount, TextWriting::kMaxBoxCount));
    }
    const quint16 sum = blockChecksum(block);
    const qsizetype size = block.size();
    std::memcpy(out.extend(size), block.constData(), size_t(size));
    qToLittleEndian<quint16>(sum, out.extend(2));
}

void readBoxBlock(ByteReader& in, QList<TextItem>& texts)
{
    QByteArrayView bytes;
    if (in.remaining() < kSignatureSize + 4 || !in.take(kSignatureSize + 4, bytes)
        || bytes.first(kSignatureSize) != QByteArrayView(kBoxBlockSignature, kSignatureSize))
        return;
    const qint16 textCount = qFromLittleEndian<qint16>(bytes.data() + kSignatureSize);
    const qint16 n = qFromLittleEndian<qint16>(bytes.data() + kSignatureSize + 2);
    // For n = 3 at least 20 bytes must follow: 18 of entries and 2 of checksum.
    if (textCount != texts.size() || n <= 0 || n > textCount || in.remaining() < n * kEntrySize + 2)
        return;
    QByteArray block = bytes.toByteArray();
    QByteArrayView entries;
    if (!in.take(n * kEntrySize, entries))
        return;
    // The checksum also covers the header, so the entries are joined to it before comparing.
    block.append(entries.data(), entries.size());
    quint16 stored = 0;
    {
        QByteArrayView sum;
        if (!in.take(2, sum))
            return;
        stored = qFromLittleEndian<quint16>(sum.data());
    }
    if (stored != blockChecksum(block))
        return;

    const char* p = block.constData() + kSignatureSize + 4;
    QList<std::pair<qint16, TextWriting>> found;
    qint16 previous = -1;
    for (int k = 0; k < n; ++k, p += kEntrySize) {
        const qint16 index = qFromLittleEndian<qint16>(p);
        TextWriting w;
        w.pitchTenths = qFromLittleEndian<qint16>(p + 2);
        w.boxCount = qFromLittleEndian<qint16>(p + 4);
        // Starting from -1, strictly rising numbers exclude negative and repeated items. A break
        // in the order rejects the whole block, whereas a bad pitch or count loses only its own
        // entry.
        if (index <= previous || index >= textCount)
            return; // not a block this program wrote
        previous = index;
        if (validEntry(w))
            found.append({index, w});
    }
    for (const auto& [index, w] : found) {
        texts[index].writing.pitchTenths = w.pitchTenths;
        texts[index].writing.boxCount = w.boxCount;
    }
}

} // namespace tw::overlay::file
