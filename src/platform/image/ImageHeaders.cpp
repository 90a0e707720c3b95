#include "platform/image/ImageHeaders.h"

#include "platform/image/GifFile.h"
#include "platform/image/PngChunks.h"

#include <algorithm>
#include <cstdlib>

namespace tw::image {

namespace {

// Bounds-checked readers over a byte array; every read at an offset past the end yields 0, and
// callers check has() before relying on a value.
class Bytes {
public:
    explicit Bytes(const QByteArray& data) : m_data(data) {}

    qsizetype size() const { return m_data.size(); }
    bool has(qsizetype at, qsizetype count) const
    {
        // Compares the bytes that remain with count, since at + count could overflow.
        return at >= 0 && count >= 0 && at <= m_data.size() && m_data.size() - at >= count;
    }
    quint32 u8(qsizetype at) const { return has(at, 1) ? uchar(m_data.at(at)) : 0; }
    // Bytes past the end become 0 one by one, so a value across the end is partly real: with only
    // 0x12 left, be16() gives 0x1200.
    quint32 be16(qsizetype at) const { return (u8(at) << 8) | u8(at + 1); }
    quint32 le16(qsizetype at) const { return u8(at) | (u8(at + 1) << 8); }
    quint32 be32(qsizetype at) const { return (be16(at) << 16) | be16(at + 2); }
    quint32 le32(qsizetype at) const { return le16(at) | (le16(at + 2) << 16); }
    bool matches(qsizetype at, const char* text, qsizetype length) const
    {
        return has(at, length) && QByteArrayView(m_data.constData() + at, length) == QByteArrayView(text, length);
    }

private:
    const QByteArray& m_data;
};

// ---- PNG -----------------------------------------------------------------

std::optional<HeaderInfo> readPng(const QByteArray& data)
{
    const auto chunks = pngChunks(data);
    if (!chunks)
        return std::nullopt;
    const Bytes in(data);
    // first() needs a list that is not empty, and the fixed offsets below take its first chunk to
    // be IHDR.
    const qsizetype ihdr = chunks->first().dataOffset;
    HeaderInfo info;
    info.format = ImageFormat::Png;
    info.width = in.be32(ihdr);
    info.height = in.be32(ihdr + 4);
    const int depth = int(in.u8(ihdr + 8));
    const int colourType = int(in.u8(ihdr + 9));
    // Up to 0x7FFFFFFF a side still fits the int that QSize holds.
    if (info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFF || info.height > 0x7FFFFFFF)
        return std::nullopt;

    int channels = 0;
    bool depthValid = false;
    switch (colourType) {
    case 0: channels = 1; depthValid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 2: channels = 3; depthValid = depth == 8 || depth == 16; break;
    case 3: channels = 1; depthValid = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 4: channels = 2; depthValid = depth == 8 || depth == 16; break;
    case 6: channels = 4; depthValid = depth == 8 || depth == 16; break;
    default: return std::nullopt;
    }
    if (!depthValid)
        return std::nullopt;
    // 16-bit RGBA gives 16 * 4 = 64. A palette image counts its index alone, so 8 stays 8.
    info.bitsPerPixel = depth * channels;
    info.greySamples = colourType == 0 && depth == 8;

    for (const PngChunkRef& chunk : *chunks) {
        if (chunk.type == "pHYs" && chunk.length >= 9) {
            const int unit = int(in.u8(chunk.dataOffset + 8));
            if (unit == 1) { // pixels per metre
                info.dpi = Dpi(dpiFromPixelsPerMetre(in.be32(chunk.dataOffset)),
                               dpiFromPixelsPerMetre(in.be32(chunk.dataOffset + 4)));
            }
            // The first pHYs of sufficient length settles it: with another unit the resolution
            // stays unset and later chunks are not tried.
            break;
        }
    }
    return info;
}

// ---- JPEG ----------------------------------------------------------------

bool isStartOfFrame(quint32 marker)
{
    // 0xC4, 0xC8 and 0xCC lie inside the range but do not start a frame: they are Huffman tables,
    // a reserved code and arithmetic coding conditions.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// EXIF resolution: IFD0 XResolution (0x011A), YResolution (0x011B), ResolutionUnit (0x0128;
// 1 none, 2 inch (the default), 3 centimetre). The TIFF block starts at tiffStart.
Dpi readExifResolution(const QByteArray& data, qsizetype tiffStart, qsizetype tiffLength)
{
    const QByteArray tiff = data.mid(tiffStart, tiffLength);
    const Bytes in(tiff);
    if (!in.has(0, 8))
        return {};
    const bool little = in.matches(0, "II", 2);
    if (!little && !in.matches(0, "MM", 2))
        return {};
    auto u16 = [&](qsizetype at) { return little ? in.le16(at) : in.be16(at); };
    auto u32 = [&](qsizetype at) { return little ? in.le32(at) : in.be32(at); };
    if (u16(2) != 42)
        return {};

    const qsizetype ifd = u32(4);
    if (!in.has(ifd, 2))
        return {};
    const int count = int(u16(ifd));
    double values[2] = {0, 0};
    int unit = 2;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = ifd + 2 + 12 * qsizetype(i);
        if (!in.has(entry, 12))
            break;
        const quint32 tag = u16(entry);
        const quint32 type = u16(entry + 2);
        if ((tag == 0x011A || tag == 0x011B) && type == 5) { // RATIONAL: two 32-bit numbers elsewhere
            const qsizetype at = u32(entry + 8);
            if (in.has(at, 8) && u32(at + 4) != 0)
                values[tag - 0x011A] = double(u32(at)) / double(u32(at + 4));
        } else if (tag == 0x0128 && type == 3) { // SHORT, stored in the value field
            unit = int(u16(entry + 8));
        }
    }
    switch (unit) {
    case 2: return {dpiInRange(values[0]), dpiInRange(values[1])};
    case 3: return {dpiFromPixelsPerCentimetre(values[0]), dpiFromPixelsPerCentimetre(values[1])};
    default: return {};
    }
}

// Follows the marker segments from start to end of image, collecting the first frame's size and
// depth and both kinds of resolution, and steps through the scan data to prove that it is
// complete.
std::optional<HeaderInfo> readJpeg(const QByteArray& data)
{
    const Bytes in(data);
    if (in.u8(0) != 0xFF || in.u8(1) != 0xD8)
        return std::nullopt;

    HeaderInfo info;
    info.format = ImageFormat::Jpeg;
    bool haveFrame = false;
    bool haveScan = false;
    // True once the JFIF segment gave a usable density, which then shuts out EXIF. haveJfif only
    // records that such a segment was seen, so a second one is ignored.
    bool haveJfifDensity = false;
    bool haveJfif = false;
    Dpi exifDpi;

    qsizetype pos = 2;
    while (true) {
        if (in.u8(pos) != 0xFF || !in.has(pos, 2))
            return std::nullopt;
        // Steps over the 0xFF prefix and its repeats, leaving pos on the marker code.
        while (in.u8(pos) == 0xFF && in.has(pos, 1))
            ++pos; // fill bytes
        if (!in.has(pos, 1))
            return std::nullopt;
        const quint32 marker = in.u8(pos++);
        if (marker == 0xD9) // end of image
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0x00 || marker == 0xD8)
            return std::nullopt;

        if (!in.has(pos, 2))
            return std::nullopt;
        // The length counts its own two bytes: 16 means a body of 14, and less than 2 is
        // malformed.
        const qsizetype length = in.be16(pos);
        if (length < 2 || !in.has(pos, length))
            return std::nullopt;
        const qsizetype body = pos + 2;
        const qsizetype bodyLength = length - 2;

        if (marker == 0xE0 && !haveJfif && bodyLength >= 12 && in.matches(body, "JFIF\0", 5)) {
            haveJfif = true;
            // Units 0 give only a pixel aspect ratio, so neither branch below takes them and EXIF
            // may still supply the resolution.
            const int units = int(in.u8(body + 7));
            const quint32 x = in.be16(body + 8);
            const quint32 y = in.be16(body + 10);
            if (units == 1 && x > 0 && y > 0) {
                info.dpi = Dpi(int(x), int(y));
                haveJfifDensity = true;
            } else if (units == 2 && x > 0 && y > 0) {
                info.dpi = Dpi(dpiFromPixelsPerCentimetre(x), dpiFromPixelsPerCentimetre(y));
                haveJfifDensity = true;
            }
        } else if (marker == 0xE1 && exifDpi.isNone() && bodyLength > 6 && in.matches(body, "Exif\0\0", 6)) {
            // A further EXIF segment is read only while the earlier ones gave no resolution.
            exifDpi = readExifResolution(data, body + 6, bodyLength - 6);
        } else if (isStartOfFrame(marker) && !haveFrame) {
            if (bodyLength < 6)
                return std::nullopt;
            const int precision = int(in.u8(body));
            info.height = in.be16(body + 1);
            info.width = in.be16(body + 3);
            const int components = int(in.u8(body + 5));
            if (info.width == 0 || components == 0)
                return std::nullopt;
            // Three components of 8 bits give 24.
            info.bitsPerPixel = precision * components;
            info.greySamples = components == 1 && precision == 8;
            haveFrame = true;
        }
        // pos still stands on the length field, so this lands just past the segment: on the next
        // marker, or on the scan data after 0xDA.
        pos += length;

        if (marker == 0xDA) { // start of scan: entropy-coded data follows up to the next marker
            if (!haveFrame)
                return std::nullopt;
            haveScan = true;
            while (true) {
                if (!in.has(pos, 2))
                    return std::nullopt; // cut off inside the scan
                if (in.u8(pos) != 0xFF) {
                    ++pos;
                    continue;
                }
                // After a stuffed zero, restart marker or fill byte the scan goes on. Any other
                // code ends it with pos still on the 0xFF, where the outer loop expects a marker;
                // a progressive file comes back here for its further scans.
                const quint32 next = in.u8(pos + 1);
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                    pos += 2; // stuffed zero or restart marker
                else if (next == 0xFF)
                    pos += 1; // fill byte
                else
                    break;   // the next marker
            }
        }
    }
    // Only the end of image marker leads here, since running out of data returns above. A height
    // of 0 passes the frame check and is refused here.
    if (!haveFrame || !haveScan || info.height == 0)
        return std::nullopt;
    // Decided after the loop, so the JFIF density wins whichever segment came first.
    if (!haveJfifDensity)
        info.dpi = exifDpi;
    return info;
}

} // namespace

// ---- BMP -----------------------------------------------------------------

std::optional<BmpLayout> readBmpLayout(const QByteArray& head, qint64 fileSize)
{
    const Bytes in(head);
    if (!in.matches(0, "BM", 2) || !in.has(0, 18))
        return std::nullopt;
    const qint64 pixelOffset = in.le32(10);
    const qint64 headerSize = in.le32(14);

    BmpLayout layout;
    HeaderInfo& info = layout.info;
    info.format = ImageFormat::Bmp;
    quint32 compression = 0;
    quint32 imageBytes = 0;
    if (headerSize == 12) { // OS/2 core header: 16-bit sizes, no resolution
        if (!in.has(14, 12))
            return std::nullopt;
        info.width = in.le16(18);
        info.height = in.le16(20);
        info.bitsPerPixel = int(in.le16(24));
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (!in.has(14, 40))
            return std::nullopt;
        info.width = qint32(in.le32(18));
        info.height = qint32(in.le32(22));
        info.bitsPerPixel = int(in.le16(28));
        compression = in.le32(30);
        imageBytes = in.le32(34);
        const qint32 xPerMetre = qint32(in.le32(38));
        const qint32 yPerMetre = qint32(in.le32(42));
        info.dpi = Dpi(dpiFromPixelsPerMetre(xPerMetre), dpiFromPixelsPerMetre(yPerMetre));
        layout.pixelsPerMetreX = xPerMetre;
        layout.pixelsPerMetreY = yPerMetre;
    } else {
        return std::nullopt;
    }
    layout.topDown = info.height < 0;
    info.height = std::abs(info.height); // negative: rows stored top-down
    if (info.width <= 0 || info.height <= 0)
        return std::nullopt;
    switch (info.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return std::nullopt;
    }

    if (pixelOffset < 14 + headerSize || pixelOffset > fileSize)
        return std::nullopt;
    const qint64 available = fileSize - pixelOffset;
    switch (compression) {
    case 0: case 3: case 6: { // uncompressed rows, each padded to 4 bytes
        layout.rowBytes = ((info.width * info.bitsPerPixel + 31) / 32) * 4;
        if (info.height > available / layout.rowBytes)
            return std::nullopt;
        break;
    }
    case 1: case 2: // run-length encoded
        if (available == 0 || qint64(imageBytes) > available)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    layout.pixelOffset = pixelOffset;
    layout.compression = compression;
    return layout;
}

namespace {

std::optional<HeaderInfo> readBmp(const QByteArray& data)
{
    const auto layout = readBmpLayout(data, data.size());
    if (!layout)
        return std::nullopt;
    return layout->info;
}

// ---- GIF -----------------------------------------------------------------

std::optional<HeaderInfo> readGif(const QByteArray& data)
{
    const auto gif = gifInfoFromData(data);
    if (!gif)
        return std::nullopt;
    HeaderInfo info;
    info.format = ImageFormat::Gif;
    info.width = gif->screenSize.width();
    info.height = gif->screenSize.height();
    // Fixed at 8 whatever the colour table's size: a GIF of 4 colours reports 8 too.
    info.bitsPerPixel = 8;
    return info;
}

} // namespace

ImageFormat sniffImageFormat(const QByteArray& bytes)
{
    if (bytes.startsWith(pngSignature()))
        return ImageFormat::Png;
    // Asks for the 0xFF of the next marker as well, so data of just 0xFF 0xD8 is Unknown and not a
    // damaged JPEG.
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return ImageFormat::Jpeg;
    if (bytes.startsWith("BM"))
        return ImageFormat::Bmp;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return ImageFormat::Gif;
    return ImageFormat::Unknown;
}

// decode() hands this name to QImageReader with detection by content switched off, so it must name
// the format that was sniffed.
QByteArray qtFormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png: return "png";
    case ImageFormat::Jpeg: return "jpeg";
    case ImageFormat::Bmp: return "bmp";
    case ImageFormat::Gif: return "gif";
    case ImageFormat::Unknown: break;
    }
    return {};
}

// nullopt covers both an unknown format and a damaged file; decodableHeader() sniffs the bytes
// again to tell them apart.
std::optional<HeaderInfo> readHeaderInfo(const QByteArray& bytes)
{
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Png: return readPng(bytes);
    case ImageFormat::Jpeg: return readJpeg(bytes);
    case ImageFormat::Bmp: return readBmp(bytes);
    case ImageFormat::Gif: return readGif(bytes);
    case ImageFormat::Unknown: break;
    }
    return std::nullopt;
}

} // namespace tw::image
