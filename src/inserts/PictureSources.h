// Reading a picture to insert from a file, the clipboard or a scan: its placement mode, pixels, key colour and size.
#pragma once

#include "inserts/PictureSize.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tw::document { struct PictureHandover; }

namespace tw::inserts {

// A picture read for insertion, decoded once: what the placing press will put on the page.
struct ChosenPicture {
    qint16 mode = 0;       // the placement ToolMode: 12, 51, 54, 55 or 122
    QImage picture;        // as decoded (alpha kept for 51; transparent pixels for 54 and 55)
    QImage alphaMask;      // mode 51: the alpha channel as grey
    quint32 keyColour = 0; // modes 54 and 55: the transparent colour, red in the low byte; one that
                           // no opaque pixel has (not always the colour the file names)
    PictureSizePx size;
};

// A chosen picture file, told by the last three characters of its name (any case):
//  "png": 51 with an alpha channel, 54 with a tRNS colour, else 12; size from its resolution;
//  "gif": 55 when the control block before its first image names a transparent colour, else 12;
//         its pixel size (no resolution rule);
//  others: 12; size from its resolution.
// The width limit applies to all. nullopt when the file cannot be read or decoded (missing,
// truncated, corrupt, or beyond the decode limit), or when its size on the page would be.
std::optional<ChosenPicture> readPictureFile(const QString& path, int twipsPerPixelX, int twipsPerPixelY);

// A clipboard picture (mode 122): laid over white, its pixel size cut to the width limit.
ChosenPicture clipboardChoice(const QImage& picture, int twipsPerPixelX);

// The file a scan wrote (mode 12), its size from the scan's resolution (0 counts as 300).
// nullopt when it cannot be loaded or its size on the page is beyond the decode limit; the size
// may come out 0 on a side.
std::optional<ChosenPicture> readScannedPicture(const QString& path, int twipsPerPixelX, int twipsPerPixelY);

// Puts the chosen picture and its values into the handover (PicturePath is the caller's).
void handOver(const ChosenPicture& chosen, document::PictureHandover& handover);

} // namespace tw::inserts
