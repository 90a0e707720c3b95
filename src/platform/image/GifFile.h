// What a GIF file says about its colours: the palette and the transparent colour index.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>

namespace tw::image {

struct GifInfo {
    QSize screenSize;       // the logical screen, which is the size Qt decodes to, in pixels
    QList<QRgb> palette;    // the first image's local colour table, else the global one
    int transparentIndex = -1; // from the graphic control extension before the first image; -1 none

    // The palette entry at transparentIndex; nullopt when there is none or it lies outside the palette.
    std::optional<QColor> transparentColour() const;
};

// Reads the GIF's header blocks up to the end of its first image. nullopt when the data is not a
// GIF87a/GIF89a file, a block runs past the end, or the first image's data is not complete.
// Later frames are not examined.
std::optional<GifInfo> gifInfoFromData(const QByteArray& data);

// As gifInfoFromData, for a file; nullopt when it cannot be read.
std::optional<GifInfo> gifInfo(const QString& path);

} // namespace tw::image
