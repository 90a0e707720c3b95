// Pictures of figure rows drawn into their boxes: reduced smoothly for the screen, whole for a printer or a PDF.
#pragma once

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace tw::render {

// A picture as a PDF or a printer takes it whole: its transparent parts as transparency, and
// whether it is a photograph (which goes in as JPEG).
struct WholePicture {
    QImage image;
    bool photographic = false;
};

// Pictures as they are drawn, kept so that they are not made again for every redraw or page.
// On a raster surface: smooth reductions to the size their box takes, so that a redraw or a drag
// draws a small picture instead of reducing a large one again. On a PDF or a printer: the whole
// picture with its transparency, made once for a job, so that every page draws the very same image,
// which the PDF holds once however many pages show it. A picture keeps its data as long as it is
// not changed (it is shared, never copied), so its cache key names it.
// The least recently used pictures are let go beyond `maxBytes`.
class PictureReductions {
public:
    static constexpr qint64 kDefaultBytes = qint64(64) * 1024 * 1024;
    explicit PictureReductions(qint64 maxBytes = kDefaultBytes) : m_maxBytes(maxBytes) {}

    // The picture laid over white and reduced smoothly to `size` (RGB32).
    QImage opaque(const QImage& picture, QSize size);
    // The picture reduced smoothly to `size` with its key-coloured and fully transparent pixels
    // transparent (premultiplied ARGB): edges of what shows blend with what lies beneath.
    QImage keyed(const QImage& picture, quint32 keyColour, QSize size);

    // Whole pictures for a PDF or a printer (see wholeOpaque, keyedTransparent and wholeMasked).
    WholePicture opaqueWhole(const QImage& picture);
    QImage keyedWhole(const QImage& picture, quint32 keyColour);
    WholePicture maskedWhole(const QImage& picture, const QImage& mask);

    int count() const { return int(m_entries.size()); }
    qint64 bytes() const { return m_bytes; }

private:
    enum class Kind : quint8 { Opaque, Keyed, Masked };
    struct Key {
        Kind kind = Kind::Opaque;
        qint64 picture = 0;
        qint64 mask = 0;
        quint32 keyColour = 0;
        QSize size; // invalid for a whole picture
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, quint8(key.kind), key.picture, key.mask, key.keyColour, key.size.width(),
                          key.size.height());
    }
    struct Entry {
        WholePicture picture;
        quint64 lastUse = 0;
    };
    WholePicture remembered(const Key& key);
    void remember(const Key& key, const WholePicture& picture);
    template <typename Make>
    WholePicture kept(const Key& key, Make make);

    QHash<Key, Entry> m_entries;
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    quint64 m_uses = 0;
};

// True when the painter sets pixels (an image, a window's backing store); false for a PDF or a
// printer, which take pictures and lines as they are and render them at their own resolution.
bool drawsPixels(const QPainter& painter);

// The picture with every key-coloured (and every fully transparent) pixel transparent and every
// other pixel opaque, as premultiplied ARGB: what a keyed picture row shows.
QImage keyedTransparent(const QImage& picture, quint32 keyColour);

// What a PDF or a printer is given of an opaque picture row: the picture laid over white; of a
// masked one: the picture with the mask as its transparency (laid over white without a mask).
// A keyed row gives keyedTransparent.
WholePicture wholeOpaque(const QImage& picture);
WholePicture wholeMasked(const QImage& picture, const QImage& mask);

// The corners (x1, y1) and (x2, y2) are the box in target units; reversed corners mirror.
// On a PDF or a printer every picture goes in whole; a photograph (more than 256 colours) of kind
// 12, 122 or 51 as JPEG of quality 94, every other picture, and every keyed one, losslessly.
// Kinds 12 and 122: the picture, laid over white, stretched over the box.
void drawOpaquePicture(QPainter& painter, const QImage& picture, qint32 x1, qint32 y1, qint32 x2,
                       qint32 y2, PictureReductions* reductions);
// Kinds 54, 55 and 101: what lies beneath stays where the picture has its key colour.
void drawKeyedPicture(QPainter& painter, const QImage& picture, quint32 keyColour, qint32 x1,
                      qint32 y1, qint32 x2, qint32 y2, PictureReductions* reductions);
// Kind 51: on pixels the mask (smoothly stretched) is combined with OR, the picture with AND:
// where the mask is white the picture shows, where it is black and the picture white what lies
// beneath stays. A PDF or a printer gets the picture with the mask as its transparency.
void drawMaskedPicture(QPainter& painter, const QImage& picture, const QImage& mask, qint32 x1,
                       qint32 y1, qint32 x2, qint32 y2, PictureReductions* reductions);
// Kind 14: the tick stretched pixel by pixel, its key colour transparent.
void drawCheckMark(QPainter& painter, const QImage& tick, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                   quint32 keyColour, PictureReductions* reductions);

} // namespace tw::render
