// libFuzzer entry: the overlay file readers on arbitrary bytes, and write–read stability of what they read.
#include "overlay/Overlay.h"
#include "overlay/file/OverlayFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tw::overlay;
using namespace tw::overlay::file;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "overlay file property broken: %s\n", what);
    std::abort();
}

// Whatever was read must fill an overlay, be writable (when its counts fit the binary file), read
// back whole, and write the same bytes again: the writer and the reader agree.
void checkWritesBack(const OverlayData& data)
{
    Overlay overlay;
    applyToOverlay(data, overlay);
    (void)takeFromOverlay(overlay);
    (void)textsNotInCodePage932(data);

    if (reasonNotWritable(data))
        return;
    const QByteArray once = encodeOverlay(data);
    if (once.isEmpty())
        fail("writable data gave no bytes");
    const ReadResult again = readBinaryOverlay(once);
    if (!again.complete || again.format != OverlayFormat::Current)
        fail("written file does not read back whole");
    if (again.data.texts.size() != data.texts.size() || again.data.figures != data.figures
        || again.data.pictures.size() != data.pictures.size() || again.data.alphas.size() != data.alphas.size())
        fail("counts or figure rows changed");
    if (encodeOverlay(again.data) != once)
        fail("second write differs from the first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Picture files of older overlays are looked up beside this path, which does not exist.
    static const QString path = QStringLiteral("/nonexistent-tracewellplus-fuzz/input.sht");

    const ReadResult binary = readBinaryOverlay(bytes);
    checkWritesBack(binary.data);
    // Reading piece by piece from a device must give the same as reading from memory.
    QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer device(&raw);
    device.open(QIODevice::ReadOnly);
    const ReadResult streamed = readBinaryOverlay(device, raw.size());
    if (streamed.complete != binary.complete || streamed.data != binary.data)
        fail("device read differs from memory read");
    const ReadResult chosen = readOverlayBytes(bytes, path);
    if (olderFormatOf(bytes))
        checkWritesBack(chosen.data);
    else if (chosen.data != binary.data)
        fail("dispatch read a binary file differently");
    return 0;
}
