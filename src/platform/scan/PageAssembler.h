// Turns the frames a scanner sends, in pieces of any size, into one page image.
#pragma once

#include "platform/scan/ScanRequest.h"
#include "platform/scan/ScanResult.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

namespace tw::scan {

// The frame kinds of the scanner interface: one frame holding grey or red-green-blue pixels, or
// one frame per colour channel (three-pass scanners).
enum class FrameKind { Grey, Rgb, Red, Green, Blue };

struct FrameLayout {
    FrameKind kind = FrameKind::Grey;
    int depth = 8;          // bits per sample: 1, 8 or 16 (16-bit samples in this machine's order)
    int bytesPerLine = 0;   // may be more than the pixels need; the rest of each line is skipped
    int pixelsPerLine = 0;
    int lines = 0;          // −1: unknown until the data ends (hand scanners)
};

// Collects one page. 1-bit grey frames are 1 for black; 1-bit colour samples are 1 for full
// intensity. 16-bit samples keep their high byte. The page comes out as Format_Mono (1-bit grey;
// colour table white, black), Format_Grayscale8 (8- and 16-bit grey) or Format_RGB888 (colour).
class PageAssembler {
public:
    explicit PageAssembler(qint64 memoryLimit = kPageMemoryLimit);
    ~PageAssembler();
    PageAssembler(const PageAssembler&) = delete;
    PageAssembler& operator=(const PageAssembler&) = delete;

    // Ok, or why the frame cannot be taken: a layout that makes no sense or does not match the
    // page's first frame (UnsupportedData), no lines (NoImage), a page over the memory limit or
    // memory refused (OutOfMemory).
    ScanStatus beginFrame(const FrameLayout& layout);
    // Bytes of the open frame as they arrive. Bytes past the announced lines are dropped. An
    // unknown height growing past the memory limit gives OutOfMemory.
    ScanStatus addData(const uchar* data, qint64 size);
    // The frame's data has ended: PageShort when lines (or part of one) are missing, NoImage when
    // a frame of unknown height brought none.
    ScanStatus endFrame();

    // True once every channel of the page has arrived.
    bool complete() const;
    qint64 bytesReceived() const { return m_received; }
    // The raw bytes of the whole page (all frames), −1 while the height is unknown.
    qint64 bytesExpected() const;

    // The page once complete(); null before, and after it was taken once.
    QImage takeImage();

private:
    bool channelFrames() const { return m_firstKind == FrameKind::Red || m_firstKind == FrameKind::Green
                                        || m_firstKind == FrameKind::Blue; }
    ScanStatus checkFrameSize(const FrameLayout& layout) const;
    ScanStatus checkFirstFrame(const FrameLayout& layout);
    ScanStatus checkLaterFrame(const FrameLayout& layout) const;
    ScanStatus storeLine(const uchar* line);
    uchar* rowForWriting(int y);
    int outputStride() const;

    qint64 m_memoryLimit;
    FrameLayout m_layout;
    FrameKind m_firstKind = FrameKind::Grey;
    QImage::Format m_format = QImage::Format_Invalid;
    bool m_started = false;
    bool m_frameOpen = false;
    bool m_taken = false;
    int m_framesDone = 0;
    int m_channelsDone = 0;   // bit 0 red, 1 green, 2 blue
    int m_pageRows = -1;      // rows of the page; for an unknown height fixed by the first frame
    int m_row = 0;            // next row of the open frame
    qint64 m_frameBytes = 0;
    qint64 m_received = 0;
    QByteArray m_partial;     // a line still being filled
    QImage m_image;           // the page, when its height is known from the start
    std::vector<std::unique_ptr<uchar[]>> m_chunks;  // rows of a page of unknown height
};

// The page as the mode asks: black and white (Format_Mono, pixels darker than the threshold
// black), grey (Format_Grayscale8) or colour (Format_RGB888). Null when memory runs out.
QImage pageInMode(const QImage& page, ScanColourMode mode, int threshold);

} // namespace tw::scan
