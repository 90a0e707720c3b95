/*
 * Walks a GIF block by block to find the colours of its first image, without decoding a pixel.
 * gifInfoFromData() moves a GifReader past the signature, the screen descriptor and the
 * extensions. A graphic control extension leaves its transparent index pending until the image
 * descriptor takes it.
 */
#include "platform/image/GifFile.h"

#include "platform/image/FileBytes.h"

namespace tw::image {

namespace {

// A forward cursor over the data. byte(), le16() and skip() check nothing themselves, so a has()
// that covers them must come first.
class GifReader {
public:
    explicit GifReader(const QByteArray& data) : m_data(data) {}

    bool has(qsizetype count) const { return count >= 0 && m_data.size() - m_pos >= count; }
    int byte() { return uchar(m_data.at(m_pos++)); }
    int le16()
    {
        // Read in a statement of its own, because C++ does not fix which operand of | is evaluated
        // first.
        const int low = byte();
        return low | (byte() << 8);
    }
    void skip(qsizetype count) { m_pos += count; }

    // A colour table of 2^(sizeBits + 1) entries; false when it runs past the end.
    bool readColourTable(int sizeBits, QList<QRgb>* table)
    {
        // sizeBits 7 gives 2 << 7 = 256 entries, or 768 bytes; 0 gives 2 entries, or 6 bytes.
        const int entries = 2 << (sizeBits & 7);
        if (!has(3 * qsizetype(entries)))
            return false;
        table->clear();
        table->reserve(entries);
        for (int i = 0; i < entries; ++i) {
            const int r = byte();
            const int g = byte();
            const int b = byte();
            table->append(qRgb(r, g, b));
        }
        return true;
    }

    // Skips a chain of data sub-blocks up to its zero terminator; false when it is cut off.
    bool skipSubBlocks()
    {
        // Each round uses up at least the length byte, so the walk ends at the terminator or at
        // the end of the data.
        while (true) {
            if (!has(1))
                return false;
            const int length = byte();
            if (length == 0)
                return true;
            if (!has(length))
                return false;
            skip(length);
        }
    }

private:
    // A reference: the array must outlive the reader, and copying a reader copies just the
    // position.
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

constexpr int kExtensionIntroducer = 0x21;
constexpr int kImageSeparator = 0x2C;
constexpr int kGraphicControlLabel = 0xF9;
constexpr int kColourTableFlag = 0x80;

} // namespace

std::optional<QColor> GifInfo::transparentColour() const
{
    // Without any colour table the palette is empty, and even index 0 is out of range.
    if (transparentIndex < 0 || transparentIndex >= palette.size())
        return std::nullopt;
    return QColor(palette.at(transparentIndex));
}

std::optional<GifInfo> gifInfoFromData(const QByteArray& data)
{
    if (!data.startsWith("GIF87a") && !data.startsWith("GIF89a"))
        return std::nullopt;
    GifReader in(data);
    // 6 bytes of signature and 7 of screen descriptor, which cover the reads down to the pixel
    // aspect ratio.
    if (!in.has(13))
        return std::nullopt;
    in.skip(6);

    GifInfo info;
    const int screenWidth = in.le16();
    const int screenHeight = in.le16();
    const int screenFlags = in.byte();
    in.skip(2); // background colour index, pixel aspect ratio
    if (screenWidth == 0 || screenHeight == 0)
        return std::nullopt;
    info.screenSize = QSize(screenWidth, screenHeight);

    QList<QRgb> globalTable;
    if ((screenFlags & kColourTableFlag) && !in.readColourTable(screenFlags & 7, &globalTable))
        return std::nullopt;

    // Kept across other extensions until the image. A later graphic control block replaces it, and
    // sets it back to -1 when its transparency flag is clear.
    int pendingTransparent = -1;
    while (in.has(1)) {
        const int introducer = in.byte();
        if (introducer == kExtensionIntroducer) {
            if (!in.has(1))
                return std::nullopt;
            const int label = in.byte();
            if (label == kGraphicControlLabel && in.has(5)) {
                // Block size 4: flags, delay (2 bytes), transparent index; the bytes stay in the
                // sub-block chain skipped below.
                GifReader peek = in;
                const int blockSize = peek.byte();
                if (blockSize >= 4) {
                    const int flags = peek.byte();
                    peek.skip(2);
                    const int index = peek.byte();
                    pendingTransparent = (flags & 1) ? index : -1;
                }
            }
            if (!in.skipSubBlocks())
                return std::nullopt;
        } else if (introducer == kImageSeparator) {
            if (!in.has(9))
                return std::nullopt;
            in.skip(8); // left, top, width, height
            const int imageFlags = in.byte();
            QList<QRgb> localTable;
            if ((imageFlags & kColourTableFlag) && !in.readColourTable(imageFlags & 7, &localTable))
                return std::nullopt;
            if (!in.has(1))
                return std::nullopt;
            in.skip(1); // LZW minimum code size
            if (!in.skipSubBlocks())
                return std::nullopt;
            // A table that was read has at least two entries, so an empty list means the image has
            // no local one.
            info.palette = localTable.isEmpty() ? globalTable : localTable;
            info.transparentIndex = pendingTransparent;
            return info;
        } else {
            // The trailer (0x3B) before any image, or an unknown block.
            return std::nullopt;
        }
    }
    // The data ended after whole extension blocks, with no image among them.
    return std::nullopt;
}

std::optional<GifInfo> gifInfo(const QString& path)
{
    const auto bytes = readImageFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return gifInfoFromData(*bytes);
}

} // namespace tw::image
