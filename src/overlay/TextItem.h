// One text item of the overlay: its text, font, colour, place on the page and how it is set.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tw::overlay {

// How a text item's characters are set beyond a plain horizontal line: vertically (縦書き) and
// one character to a box (文字枠).
struct TextWriting {
    // Largest box pitch (0.1 mm) and box count the entry controls offer.
    static constexpr qint16 kMaxPitchTenths = 500; // 50.0 mm
    static constexpr qint16 kMaxBoxCount = 99;

    bool vertical = false;    // columns top to bottom, lines right to left
    qint16 pitchTenths = 0;   // box pitch in 0.1 mm: each character centred in a cell this long; 0 = no boxes
    qint16 boxCount = 0;      // with a pitch: the text ends in the last of this many cells; 0 = from the first cell

    bool boxed() const { return pitchTenths > 0; }
    bool plain() const { return !vertical && !boxed(); }
    bool operator==(const TextWriting&) const = default;
};

struct TextItem {
    QString caption;        // may hold CR LF line breaks
    QString fontName;       // the face name as chosen, without the "@" the file puts before a vertical face
    float fontSize = 12.0f; // points
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    quint32 color = 0;      // red in the low byte, then green, then blue
    float left = 0.0f;      // twips from the page's top-left corner
    float top = 0.0f;
    bool selected = false;  // the item's tag: "1" while it is in the selection list
    TextWriting writing;

    bool operator==(const TextItem&) const = default;
};

} // namespace tw::overlay
