// libFuzzer entry: the scanner page assembler driven by a script of frames as a driver might send them; nothing it
// takes may pass the memory limit, and a page it hands over has the size its frames announced.
#include "platform/scan/PageAssembler.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tw::scan;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "page assembler property broken: %s\n", what);
    std::abort();
}

// The script: a byte for the memory limit, then steps. A step is a byte naming it and its operands:
//   0 begin a frame: kind, depth, bytes per line (int32), pixels per line (int32), lines (int32), little-endian
//   1 data: a length (uint16) and as many bytes (what is left, when fewer)
//   2 end the frame      3 take the page
class Script {
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    qint32 int32()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(byte()) << (8 * i);
        return qint32(v);
    }
    const uint8_t* take(size_t* count)
    {
        *count = std::min(*count, m_size - std::min(m_pos, m_size));
        const uint8_t* at = m_data + std::min(m_pos, m_size);
        m_pos += *count;
        return at;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script(data, size);
    const qint64 limit = qint64(4096) << (script.byte() % 12); // 4 KiB … 8 MiB
    PageAssembler page(limit);
    FrameLayout first;
    bool begun = false;
    for (int steps = 0; !script.atEnd() && steps < 4096; ++steps) {
        switch (script.byte() % 4) {
        case 0: {
            FrameLayout layout;
            layout.kind = FrameKind(script.byte() % 5);
            const uint8_t depth = script.byte();
            layout.depth = depth < 3 ? (depth == 0 ? 1 : depth == 1 ? 8 : 16) : depth;
            layout.bytesPerLine = script.int32();
            layout.pixelsPerLine = script.int32();
            layout.lines = script.int32();
            if (page.beginFrame(layout) == ScanStatus::Ok && !begun) {
                first = layout;
                begun = true;
            }
            break;
        }
        case 1: {
            size_t count = size_t(script.byte()) | (size_t(script.byte()) << 8);
            const uint8_t* bytes = script.take(&count);
            (void)page.addData(bytes, qint64(count));
            break;
        }
        case 2:
            (void)page.endFrame();
            break;
        default: {
            const bool complete = page.complete();
            const QImage image = page.takeImage();
            if (!complete && !image.isNull())
                fail("a page handed over before it was complete");
            if (image.isNull())
                break;
            if (image.width() != first.pixelsPerLine || (first.lines > 0 && image.height() != first.lines))
                fail("a page of another size than its frames announced");
            if (image.sizeInBytes() > limit)
                fail("a page past the memory limit");
            if (!page.takeImage().isNull())
                fail("a page handed over twice");
            break;
        }
        }
        const qint64 expected = page.bytesExpected();
        if (expected < -1)
            fail("a negative size expected");
    }
    return 0;
}
