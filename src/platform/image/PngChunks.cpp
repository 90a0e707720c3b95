/*
 * Walks the chunk structure of PNG data and rebuilds files from it. pngChunks checks the structure
 * and yields offsets into the byte array; the lookup, removal and insertion functions work from
 * that list, so it must be used with the same bytes it came from. Chunks that are kept are copied
 * unchanged with their stored CRC, and a CRC is computed only for a newly made chunk.
 */
#include "platform/image/PngChunks.h"

#include <array>
#include <cstring>

namespace tw::image {

namespace {

// Entry n is the result of pushing the byte n through eight single-bit CRC steps, lowest bit
// first. pngCrc32 can then take a whole byte per lookup.
constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> kCrcTable = makeCrcTable();

// The caller must make sure that four bytes exist at the offset. Going through uchar keeps bytes
// above 0x7F from being sign-extended into the higher ones.
quint32 readBe32(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

void appendBe32(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24));
    out.append(char(value >> 16));
    out.append(char(value >> 8));
    out.append(char(value));
}

constexpr qsizetype kChunkOverhead = 12; // length, type and CRC

} // namespace

QByteArray pngSignature()
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

std::optional<QList<PngChunkRef>> pngChunks(const QByteArray& png)
{
    if (!png.startsWith(pngSignature()))
        return std::nullopt;

    QList<PngChunkRef> chunks;
    qsizetype at = 8;
    while (true) {
        // Even a chunk without data takes 12 bytes, so this test covers the length and type read
        // below. It also ends the walk when the data stops before IEND.
        if (png.size() - at < kChunkOverhead)
            return std::nullopt;
        // The length is compared with what remains after the overhead, not added to the position.
        // With 40 bytes left, 28 is the largest length accepted.
        const quint32 length = readBe32(png, at);
        // PNG limits chunk lengths to 2^31 - 1.
        if (length > 0x7FFFFFFFu || qsizetype(length) > png.size() - at - kChunkOverhead)
            return std::nullopt;
        PngChunkRef chunk{png.mid(at + 4, 4), at + 8, length};
        // readFacts relies on this check when it reads fixed offsets in the 13 header bytes.
        if (chunks.isEmpty() && (chunk.type != "IHDR" || length != 13))
            return std::nullopt;
        chunks.append(chunk);
        at += kChunkOverhead + qsizetype(length);
        // Bytes after IEND are not listed, so removePngChunks drops them, while
        // insertPngChunkBeforeImageData carries them along.
        if (chunk.type == "IEND")
            return chunks;
    }
}

std::optional<QByteArray> pngChunkData(const QByteArray& png, const QList<PngChunkRef>& chunks,
                                       const char* type)
{
    for (const PngChunkRef& chunk : chunks) {
        if (chunk.type == type)
            return png.mid(chunk.dataOffset, chunk.length);
    }
    return std::nullopt;
}

quint32 pngCrc32(const QByteArray& bytes)
{
    // Starting and ending with inverted bits is part of the standard CRC; for no bytes at all the
    // two cancel out and the result is 0.
    quint32 c = 0xFFFFFFFFu;
    for (char byte : bytes)
        c = kCrcTable[(c ^ uchar(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray makePngChunk(const char* type, const QByteArray& data)
{
    Q_ASSERT(std::strlen(type) == 4);
    // The CRC covers type and data but not the length, so these two are joined first.
    QByteArray typeAndData = QByteArray(type, 4) + data;
    QByteArray out;
    out.reserve(data.size() + kChunkOverhead);
    appendBe32(out, quint32(data.size()));
    out.append(typeAndData);
    appendBe32(out, pngCrc32(typeAndData));
    return out;
}

QByteArray removePngChunks(const QByteArray& png, const QList<QByteArray>& types)
{
    const auto chunks = pngChunks(png);
    if (!chunks)
        return {};
    QByteArray out = pngSignature();
    // The data offset lies 8 bytes into the chunk, after length and type, and the 12 bytes of
    // overhead add those and the CRC.
    for (const PngChunkRef& chunk : *chunks) {
        if (!types.contains(chunk.type))
            out.append(png.mid(chunk.dataOffset - 8, chunk.length + kChunkOverhead));
    }
    return out;
}

QByteArray insertPngChunkBeforeImageData(const QByteArray& png, const char* type,
                                         const QByteArray& data)
{
    const auto chunks = pngChunks(png);
    if (!chunks)
        return {};
    for (const PngChunkRef& chunk : *chunks) {
        if (chunk.type == "IDAT") {
            // With IHDR alone in front, IDAT's data begins at 41 and the new chunk goes in at 33.
            // An existing chunk of the same type stays where it is.
            const qsizetype chunkStart = chunk.dataOffset - 8;
            return png.left(chunkStart) + makePngChunk(type, data) + png.mid(chunkStart);
        }
    }
    return {};
}

} // namespace tw::image
