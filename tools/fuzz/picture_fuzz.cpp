// libFuzzer entry: the picture header, PNG chunk and transparency parsers on arbitrary bytes, and the loader behind them
// for pictures small enough to decode quickly.
#include "platform/image/GifFile.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageHeaders.h"
#include "platform/image/PictureTransparency.h"
#include "platform/image/PngChunks.h"
#include "platform/image/PngTransparency.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tw::image;

namespace {

// Aborts rather than returning an error, since libFuzzer treats the abort as a crash and saves the
// input that caused it. Unlike assert, it also works in builds with NDEBUG.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "picture parser property broken: %s\n", what);
    std::abort();
}

// Both ends are inclusive, so 0 and kMaxDpi pass on either axis.
bool dpiInRange(const Dpi& dpi)
{
    return dpi.x >= 0 && dpi.y >= 0 && dpi.x <= kMaxDpi && dpi.y <= kMaxDpi;
}

// Pictures of at most this many pixels are decoded too (larger ones would only time Qt's decoders).
constexpr qint64 kDecodedPixels = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Wraps the fuzzer's buffer without copying, so bytes must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const ImageFormat sniffed = sniffImageFormat(bytes);
    const std::optional<HeaderInfo> header = readHeaderInfo(bytes);
    // Having no header is a normal outcome for arbitrary input; only a header that is returned
    // must keep the rules below.
    if (header) {
        if (header->format != sniffed || header->format == ImageFormat::Unknown)
            fail("a header of another format than the signature");
        if (header->width <= 0 || header->height <= 0)
            fail("a header without a size");
        if (!dpiInRange(header->dpi))
            fail("a resolution outside its range");
    }

    if (const auto chunks = pngChunks(bytes)) {
        // The isEmpty() test has to come first, because first() and last() need a non-empty list.
        if (chunks->isEmpty() || chunks->first().type != "IHDR" || chunks->last().type != "IEND")
            fail("a chunk list without IHDR first and IEND last");
        for (const PngChunkRef& chunk : *chunks) {
            // Chunk data can't start inside the 8-byte PNG signature. The sum is taken in 64 bits
            // so a huge length can't wrap: offset 16 with length 13 needs at least 29 bytes.
            if (chunk.dataOffset < 8 || chunk.dataOffset + qint64(chunk.length) > bytes.size())
                fail("a chunk outside the file");
        }
        // IHDR and IEND are not in the removal list, so the result must still parse as a chunk
        // list.
        const QByteArray without = removePngChunks(bytes, {"tEXt", "tRNS"});
        if (!pngChunks(without))
            fail("removing chunks broke the file");
    }
    (void)pngHasAlphaChannel(bytes);
    (void)pngTransparentColourFromData(bytes);
    const PictureTransparency png = pngTransparency(bytes);
    const PictureTransparency gif = gifTransparency(bytes);
    if (const auto info = gifInfoFromData(bytes)) {
        if (info->screenSize.isEmpty())
            fail("a GIF without a screen size");
        // With a palette of 4 entries, indexes 0 to 3 pass; with an empty palette, none does.
        if (info->transparentColour() && (info->transparentIndex < 0 || info->transparentIndex >= info->palette.size()))
            fail("a GIF transparent colour outside its palette");
    }

    // The product is taken only for sizes the decode limit accepts. 256 x 256 is exactly 65536 and
    // gets decoded, 257 x 256 does not.
    if (header && !exceedsDecodeLimit(header->width, header->height) && header->width * header->height <= kDecodedPixels) {
        const std::optional<LoadedImage> loaded = loadImageFromData(bytes);
        // A picture that fails to load is no violation, as a readable header doesn't promise
        // decodable pixels.
        if (loaded) {
            if (!dpiInRange(loaded->dpi))
                fail("a loaded resolution outside its range");
            // Every format other than GIF uses the PNG result, computed earlier from the same
            // bytes.
            const PictureTransparency& t = header->format == ImageFormat::Gif ? gif : png;
            if (t.kind == TransparencyKind::KeyColour) {
                const QColor key = keyColourFreeOf(loaded->image, t.keyColour);
                const QImage stored = withKeyColourForTransparent(loaded->image, key);
                if (stored.size() != loaded->image.size())
                    fail("the stored picture changed its size");
            } else if (t.kind == TransparencyKind::AlphaChannel) {
                const QImage mask = alphaChannelMask(loaded->image);
                if (mask.size() != loaded->image.size())
                    fail("the alpha mask has another size");
            }
        }
    }
    // libFuzzer expects 0 from an ordinary run; -1 would keep the input out of the corpus.
    return 0;
}
