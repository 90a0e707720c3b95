/*
 * Builds one page image from scanner bytes that arrive in pieces of any size, then converts
 * finished pages between colour modes. Each frame runs through beginFrame, addData and endFrame;
 * addData cuts the bytes into lines and storeLine writes each line into its row. Frames that carry
 * one colour channel go over the same rows in turn, so the page is complete only when all three
 * have ended. Rows go straight into the QImage when the height is announced, otherwise into blocks
 * that takeImage joins once the height is known.
 */
#include "platform/scan/PageAssembler.h"

#include "platform/image/LargeImage.h"

#include <QColor>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace tw::scan {

namespace {

// Rows in one block of a page of unknown height. Writing and joining must split a row number
// alike: row 600 is row 88 of block 2.
constexpr int kRowsPerChunk = 256;

const QList<QRgb>& monoTable()
{
    static const QList<QRgb> table{qRgb(255, 255, 255), qRgb(0, 0, 0)}; // bit 1 is black
    return table;
}

// The channel serves both as the byte offset within an RGB888 pixel and as the bit number in
// m_channelsDone. -1 marks a frame that fills whole pixels by itself.
int channelOf(FrameKind kind)
{
    switch (kind) {
    case FrameKind::Red: return 0;
    case FrameKind::Green: return 1;
    case FrameKind::Blue: return 2;
    default: return -1;
    }
}

int samplesPerPixel(FrameKind kind) { return kind == FrameKind::Rgb ? 3 : 1; }

// The bytes one line of pixels needs, before any padding.
qint64 neededBytes(const FrameLayout& l)
{
    // Rounded up to whole bytes: 10 one-bit grey pixels need 2. The product is widened first so
    // that it cannot overflow an int.
    return (qint64(l.pixelsPerLine) * samplesPerPixel(l.kind) * l.depth + 7) / 8;
}

quint8 high16(const uchar* p)
{
    quint16 v;
    // Copied rather than read through a quint16 pointer, since a sample may lie at an odd address.
    std::memcpy(&v, p, 2); // native order, as the scanner interface sends it
    return quint8(v >> 8);
}

// Whether a × b × c (all 0 or more) is larger than the limit, worked out without overflowing.
bool productExceeds(qint64 a, qint64 b, qint64 c, qint64 limit)
{
    // A zero factor makes the product 0, and must be caught before it is used as a divisor.
    if (a == 0 || b == 0 || c == 0)
        return limit < 0;
    // Rounding down twice loses nothing here: for limit 100, b 7 and c 3 the quotient is 4, so a =
    // 4 (84) passes and a = 5 (105) exceeds.
    return a > limit / b / c;
}

bool bitAt(const uchar* p, qint64 i) { return (p[i >> 3] >> (7 - (i & 7))) & 1; }

// One line of samples of the frame into 8-bit samples, `step` bytes apart from `out`. 1-bit
// samples become 0 or 255 (1 is full intensity here; grey 1-bit lines are copied, not expanded).
void widenSamples(const uchar* in, int count, int depth, uchar* out, int step)
{
    if (depth == 8) {
        if (step == 1)
            std::memcpy(out, in, size_t(count));
        else
            for (int i = 0; i < count; ++i)
                out[qsizetype(i) * step] = in[i];
    } else if (depth == 16) {
        for (int i = 0; i < count; ++i)
            out[qsizetype(i) * step] = high16(in + 2 * qsizetype(i));
    } else {
        for (int i = 0; i < count; ++i)
            out[qsizetype(i) * step] = bitAt(in, i) ? 255 : 0;
    }
}

} // namespace

PageAssembler::PageAssembler(qint64 memoryLimit) : m_memoryLimit(memoryLimit) {}

PageAssembler::~PageAssembler() = default;

int PageAssembler::outputStride() const
{
    const qint64 w = m_layout.pixelsPerLine;
    qint64 bytes = 0;
    switch (m_format) {
    case QImage::Format_Mono: bytes = (w + 7) / 8; break;
    case QImage::Format_Grayscale8: bytes = w; break;
    default: bytes = 3 * w; break;
    }
    // Rounds up to a multiple of 4: 10 RGB pixels take 30 bytes, so the stride is 32.
    return int((bytes + 3) & ~qint64(3)); // QImage lines are 32-bit aligned
}

ScanStatus PageAssembler::checkFrameSize(const FrameLayout& l) const
{
    // The same limits for every frame of the page: the driver says what a later frame's lines
    // hold too, and the partial line of every frame is buffered.
    const qint64 frames = channelFrames() ? 3 : 1;
    // An unknown height counts as one line here; addData and storeLine apply the limit as the data
    // comes in.
    const qint64 lines = l.lines > 0 ? l.lines : 1;
    if (productExceeds(l.bytesPerLine, lines, frames, m_memoryLimit)
        || productExceeds(outputStride(), lines, 1, m_memoryLimit))
        return ScanStatus::OutOfMemory;
    return ScanStatus::Ok;
}

ScanStatus PageAssembler::checkFirstFrame(const FrameLayout& l)
{
    m_firstKind = l.kind;
    // Only one-bit grey stays packed; one-bit colour samples are widened to full bytes.
    if (l.kind == FrameKind::Grey)
        m_format = l.depth == 1 ? QImage::Format_Mono : QImage::Format_Grayscale8;
    else
        m_format = QImage::Format_RGB888;
    if (const ScanStatus s = checkFrameSize(l); s != ScanStatus::Ok)
        return s;
    if (l.lines > 0) {
        m_image = image::allocateLargeImage(l.pixelsPerLine, l.lines, m_format);
        if (m_image.isNull())
            return ScanStatus::OutOfMemory;
        if (m_format == QImage::Format_Mono)
            m_image.setColorTable(monoTable());
        // While m_pageRows is negative the height is unknown; endFrame then sets it from the rows
        // received.
        m_pageRows = l.lines;
    }
    return ScanStatus::Ok;
}

ScanStatus PageAssembler::checkLaterFrame(const FrameLayout& l) const
{
    // Only a three-pass page has more than one frame: each of its channels once, all alike.
    const int channel = channelOf(l.kind);
    if (!channelFrames() || channel < 0 || (m_channelsDone & (1 << channel)))
        return ScanStatus::UnsupportedData;
    // A later frame may leave its height open (-1) even if the first announced one; storeLine and
    // endFrame then hold it to m_pageRows. The bytes per line may differ, as each frame is cut by
    // its own layout.
    if (l.pixelsPerLine != m_layout.pixelsPerLine || l.depth != m_layout.depth
        || (l.lines > 0 ? l.lines != m_pageRows : l.lines != -1))
        return ScanStatus::UnsupportedData;
    return checkFrameSize(l);
}

ScanStatus PageAssembler::beginFrame(const FrameLayout& l)
{
    if (m_frameOpen || complete())
        return ScanStatus::UnsupportedData;
    if (l.depth != 1 && l.depth != 8 && l.depth != 16)
        return ScanStatus::UnsupportedData;
    if (l.lines == 0)
        return ScanStatus::NoImage;
    // The width bound keeps three bytes per pixel plus padding within int, which outputStride and
    // storeLine rely on.
    if (l.pixelsPerLine <= 0 || l.lines < -1 || l.bytesPerLine < neededBytes(l)
        || l.pixelsPerLine > std::numeric_limits<int>::max() / 4)
        return ScanStatus::UnsupportedData;

    if (m_started) {
        const ScanStatus s = checkLaterFrame(l);
        if (s != ScanStatus::Ok)
            return s;
        m_layout = l;
    } else {
        // Must be set before the check, because outputStride reads the width from m_layout.
        m_layout = l; // the page's width and depth come from its first frame
        const ScanStatus s = checkFirstFrame(l);
        if (s != ScanStatus::Ok)
            return s;
    }
    m_started = true;
    m_frameOpen = true;
    // Each frame starts again at the top row, so the channels of a three-pass page meet in the
    // same pixels.
    m_row = 0;
    m_frameBytes = 0;
    m_partial.clear();
    m_partial.reserve(l.bytesPerLine);
    return ScanStatus::Ok;
}

// Returns null when a new block cannot be allocated. At most one block is added per call, which
// suffices only because rows are first written in order from 0.
uchar* PageAssembler::rowForWriting(int y)
{
    if (!m_image.isNull())
        return m_image.scanLine(y);
    const size_t chunk = size_t(y / kRowsPerChunk);
    if (chunk >= m_chunks.size()) {
        const size_t bytes = size_t(outputStride()) * kRowsPerChunk;
        uchar* block = new (std::nothrow) uchar[bytes];
        if (!block)
            return nullptr;
        std::memset(block, 0, bytes);
        m_chunks.emplace_back(block);
    }
    return m_chunks[chunk].get() + qsizetype(y % kRowsPerChunk) * outputStride();
}

ScanStatus PageAssembler::storeLine(const uchar* line)
{
    if (m_pageRows >= 0 && m_row >= m_pageRows) {
        // Past the announced lines, or (unknown height) past what the first frame brought.
        if (m_layout.lines > 0)
            return ScanStatus::Ok;
        return ScanStatus::UnsupportedData;
    }
    // Checked before the row is fetched, so that a page without an announced height cannot grow
    // past the limit.
    if (m_pageRows < 0 && qint64(m_row + 1) * outputStride() > m_memoryLimit)
        return ScanStatus::OutOfMemory;
    uchar* out = rowForWriting(m_row);
    if (!out)
        return ScanStatus::OutOfMemory;

    const int w = m_layout.pixelsPerLine;
    const int channel = channelOf(m_layout.kind);
    // Writes every third byte and leaves the other channels alone: the green sample of pixel 2
    // goes to byte 7.
    if (channel >= 0)
        widenSamples(line, w, m_layout.depth, out + channel, 3);
    else if (m_format == QImage::Format_Mono)
        std::memcpy(out, line, size_t((w + 7) / 8)); // 1 is black on both sides
    else
        widenSamples(line, w * samplesPerPixel(m_layout.kind), m_layout.depth, out, 1);
    ++m_row;
    return ScanStatus::Ok;
}

ScanStatus PageAssembler::addData(const uchar* data, qint64 size)
{
    if (!m_frameOpen)
        return ScanStatus::UnsupportedData;
    // Runs on over all frames, while m_frameBytes starts again with each one.
    m_received += size;
    m_frameBytes += size;
    const qint64 frames = channelFrames() ? 3 : 1;
    // The height is unknown only during the first frame, so its bytes are multiplied by the frames
    // to come: a three-pass page stops once one pass exceeds a third of the limit.
    if (m_pageRows < 0 && m_frameBytes * frames > m_memoryLimit)
        return ScanStatus::OutOfMemory;

    const int bpl = m_layout.bytesPerLine;
    while (size > 0) {
        // Whole lines are stored straight from the caller's buffer, but only when no earlier bytes
        // wait, or the lines would shift. With 100-byte lines, a piece of 250 stores two and keeps
        // 50; the next 50 bytes complete the third.
        if (m_partial.isEmpty() && size >= bpl) {
            const ScanStatus s = storeLine(data);
            if (s != ScanStatus::Ok)
                return s;
            data += bpl;
            size -= bpl;
            continue;
        }
        const qint64 take = std::min<qint64>(size, bpl - m_partial.size());
        m_partial.append(reinterpret_cast<const char*>(data), qsizetype(take));
        data += take;
        size -= take;
        if (m_partial.size() == bpl) {
            const ScanStatus s = storeLine(reinterpret_cast<const uchar*>(m_partial.constData()));
            m_partial.clear();
            if (s != ScanStatus::Ok)
                return s;
        }
    }
    return ScanStatus::Ok;
}

// A frame that fails here is closed but not counted, so it does not help to complete the page.
ScanStatus PageAssembler::endFrame()
{
    if (!m_frameOpen)
        return ScanStatus::UnsupportedData;
    m_frameOpen = false;
    // Bytes left over mean that the last line was cut off.
    if (!m_partial.isEmpty())
        return ScanStatus::PageShort;
    if (m_pageRows < 0) {
        if (m_row == 0)
            return ScanStatus::NoImage;
        m_pageRows = m_row;
    } else if (m_row < m_pageRows) {
        return ScanStatus::PageShort;
    }
    ++m_framesDone;
    const int channel = channelOf(m_layout.kind);
    if (channel >= 0)
        m_channelsDone |= 1 << channel;
    return ScanStatus::Ok;
}

bool PageAssembler::complete() const
{
    if (m_frameOpen || m_framesDone == 0)
        return false;
    // 7 is the bits of red, green and blue together; the order they came in does not matter.
    return channelFrames() ? m_channelsDone == 7 : true;
}

qint64 PageAssembler::bytesExpected() const
{
    if (!m_started || m_layout.lines < 0)
        return -1;
    // Counts the bytes as sent, line padding included, not the size of the finished image.
    return qint64(m_layout.bytesPerLine) * m_layout.lines * (channelFrames() ? 3 : 1);
}

QImage PageAssembler::takeImage()
{
    if (!complete() || m_taken)
        return {};
    // Set before the allocation below, so the page can be asked for only once, even if joining the
    // rows fails.
    m_taken = true;
    if (!m_image.isNull())
        return std::exchange(m_image, QImage());

    // Unknown height: now that it is known, join the rows, freeing each block once copied.
    QImage page = image::allocateLargeImage(m_layout.pixelsPerLine, m_pageRows, m_format);
    if (page.isNull())
        return {};
    if (m_format == QImage::Format_Mono)
        page.setColorTable(monoTable());
    const int stride = outputStride();
    const int copy = std::min<int>(stride, int(page.bytesPerLine()));
    for (int y = 0; y < m_pageRows; ++y) {
        const uchar* src = m_chunks[size_t(y / kRowsPerChunk)].get() + qsizetype(y % kRowsPerChunk) * stride;
        std::memcpy(page.scanLine(y), src, size_t(copy));
        // Keeps the blocks and the new image from both being held in full. Of 600 rows, blocks go
        // after rows 255 and 511, and the last, partly filled one with the clear below.
        if ((y + 1) % kRowsPerChunk == 0)
            m_chunks[size_t(y / kRowsPerChunk)].reset();
    }
    m_chunks.clear();
    return page;
}

namespace {

// Strictly darker than the threshold becomes black: at 128, grey 127 is black and 128 white.
QImage cutAtThreshold(const QImage& grey, int threshold)
{
    QImage mono = image::allocateLargeImage(grey.width(), grey.height(), QImage::Format_Mono);
    if (mono.isNull())
        return {};
    mono.setColorTable(monoTable());
    const int w = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = mono.scanLine(y);
        // The loop only sets black bits, so the white ones and the padding must be zero
        // beforehand.
        std::memset(out, 0, size_t(mono.bytesPerLine()));
        for (int x = 0; x < w; ++x)
            if (in[x] < threshold)
                out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}

} // namespace

QImage pageInMode(const QImage& page, ScanColourMode mode, int threshold)
{
    if (page.isNull())
        return {};
    switch (mode) {
    case ScanColourMode::BlackWhite:
        // A page that is already black and white has no grey levels left, so the threshold has no
        // effect on it.
        if (page.format() == QImage::Format_Mono)
            return page;
        if (page.format() == QImage::Format_Grayscale8)
            return cutAtThreshold(page, threshold);
        return cutAtThreshold(page.convertToFormat(QImage::Format_Grayscale8), threshold);
    case ScanColourMode::Grey:
        return page.format() == QImage::Format_Grayscale8 ? page : page.convertToFormat(QImage::Format_Grayscale8);
    case ScanColourMode::Colour:
        return page.format() == QImage::Format_RGB888 ? page : page.convertToFormat(QImage::Format_RGB888);
    }
    return {};
}

} // namespace tw::scan
