// The chunk layer of PNG files: walking, removing and inserting chunks with correct CRCs.
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace tw::image {

// One chunk inside a PNG byte array: its four-letter type and where its data lies.
struct PngChunkRef {
    QByteArray type;
    qsizetype dataOffset = 0; // bytes from the start of the file
    quint32 length = 0;       // data length in bytes (without length, type and CRC)
};

// The eight bytes every PNG file begins with.
QByteArray pngSignature();

// The chunks of a PNG file from IHDR up to and including IEND. nullopt when the signature is
// wrong, the first chunk is not IHDR, a chunk runs past the end of the data, or IEND is missing
// (a truncated file). CRCs are not checked here; the decoder checks them.
std::optional<QList<PngChunkRef>> pngChunks(const QByteArray& png);

// The data of the first chunk of that type, nullopt when there is none.
std::optional<QByteArray> pngChunkData(const QByteArray& png, const QList<PngChunkRef>& chunks,
                                       const char* type);

// The standard CRC-32 of PNG and zlib over the given bytes.
quint32 pngCrc32(const QByteArray& bytes);

// A complete chunk: length, type, data, CRC.
QByteArray makePngChunk(const char* type, const QByteArray& data);

// The file without any chunk whose type is in the list. Returns an empty array when the input
// is not a complete PNG.
QByteArray removePngChunks(const QByteArray& png, const QList<QByteArray>& types);

// The file with the chunk inserted right before its first IDAT chunk, where ancillary chunks
// that describe the pixels (tRNS, pHYs, text) are allowed. Empty when the input is not a
// complete PNG or has no IDAT.
QByteArray insertPngChunkBeforeImageData(const QByteArray& png, const char* type,
                                         const QByteArray& data);

} // namespace tw::image
