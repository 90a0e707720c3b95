// Helpers for the overlay file tests: little-endian byte building and sample documents.
#pragma once

#include "overlay/file/OverlayData.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <initializer_list>

namespace tw::overlay::file::test {

// Builds file bytes field by field, little-endian, as the overlay file stores them.
class Bytes {
public:
    Bytes& i16(qint16 v) { return append(v); }
    Bytes& i32(qint32 v) { return append(v); }
    Bytes& u32(quint32 v) { return append(v); }
    Bytes& i16s(std::initializer_list<qint16> values)
    {
        for (qint16 v : values)
            i16(v);
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        m_bytes.append(b);
        return *this;
    }
    // Byte array: header (1, count, 0) and the bytes.
    Bytes& array(const QByteArray& b) { return i16(1).u32(quint32(b.size())).i32(0).raw(b); }
    // A text record with the given fields.
    Bytes& textRecord(const QByteArray& caption, const QByteArray& font, qint16 size, qint16 bold, qint16 italic,
                      qint16 strike, qint16 underline, qint32 color, qint16 left, qint16 top, qint16 rotation)
    {
        return array(caption).array(font).i16s({size, bold, italic, strike, underline}).i32(color).i16s({left, top, rotation});
    }
    const QByteArray& bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    template <typename T>
    Bytes& append(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        m_bytes.append(b, qsizetype(sizeof(T)));
        return *this;
    }
    QByteArray m_bytes;
};

// An opaque RGB32 picture whose pixels differ from each other.
inline QImage patternPicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | ((seed * 2654435761u + quint32(x) * 40503u + quint32(y) * 9973u) & 0xFFFFFFu));
    }
    return image;
}

inline TextItem textItem(const QString& caption, float left, float top)
{
    TextItem item;
    item.caption = caption;
    item.fontName = QStringLiteral("ＭＳ 明朝");
    item.fontSize = 12.0f;
    item.left = left;
    item.top = top;
    return item;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace tw::overlay::file::test
