// The overlay as its data file holds it: texts with rotations, figure rows, pictures and alpha masks.
#pragma once

#include "overlay/FigureTable.h"
#include "overlay/TextItem.h"

#include <QImage>
#include <QList>

namespace tw::overlay {
class Overlay;
}

namespace tw::overlay::file {

struct OverlayData {
    QList<TextItem> texts;       // the item's `selected` tag is not stored; read items are unselected
    QList<qint16> rotations;     // `TextRotation`: one angle in degrees per text, 0 = not rotated
    QList<FigureRow> figures;    // `FigureCount` rows, ten columns each
    QList<QImage> pictures;      // `PictureCount` entries; a null image for an entry without a picture
    QList<QImage> alphas;        // `AlphaCount` entries, the alpha masks of kind-51 pictures

    bool operator==(const OverlayData&) const = default;
};

// Copies what the file stores from the overlay: the texts (unselected), one rotation per text,
// the rows 0 … `FigureCount` − 1 and every entry of both picture stores.
OverlayData takeFromOverlay(const Overlay& overlay);

// True for the rows whose column 6 names an entry of the picture store, saved and restored with
// the file: kinds 12, 122, 51, 54, 55 and 101 (51 also names an alpha entry in column 7). A check
// mark (14) carries 0 there but shows the program's own tick, not a stored picture.
bool pictureRowUsesStore(qint32 kind);

// Fills an overlay from what a file held, after emptying its texts, figures and pictures.
// Pictures are restored only for the rows that show them (pictureRowUsesStore); other entries
// stay empty but keep their index, so the store counts equal the file's. A row keeps its kind.
// The unsaved flag ends false, as after opening.
void applyToOverlay(const OverlayData& data, Overlay& overlay);

// The rotation an angle is stored as in the overlay file: degrees + 1000. An angle that cannot be
// stored that way (negative, or above 31767) is stored as the same angle within 0 … 359.
qint16 storedRotation(qint16 degrees);

// The angle for a rotation stored in the binary file: 0 and 1000 mean not rotated; 1, 2 and 3 are
// the quarter turns of earlier files (270, 180, 90); 1001 and above are degrees + 1000; any other
// value is taken as degrees.
qint16 rotationFromStored(qint16 stored);

// The angle for a rotation field of the older text file: 1, 2 and 3 are 270, 180 and 90 degrees;
// any other value is taken as degrees (0 = not rotated).
qint16 rotationFromTextFile(qint16 stored);

// True when code page 932 holds every character of the text (nothing would be written as "?").
bool fitsCodePage932(const QString& text);

// Numbers of the text items whose caption or font name holds characters code page 932 lacks;
// saving writes those characters as "?". Callers ask this before saving to warn the user.
QList<int> textsNotInCodePage932(const OverlayData& data);
QList<int> textsNotInCodePage932(const Overlay& overlay);

} // namespace tw::overlay::file
