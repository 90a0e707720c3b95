// One text item of the overlay: its text, font, colour and place on the page.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tw::overlay {

struct TextItem {
    QString caption;        // may hold CR LF line breaks
    QString fontName;
    float fontSize = 12.0f; // points
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    quint32 color = 0;      // red in the low byte, then green, then blue
    float left = 0.0f;      // twips from the page's top-left corner
    float top = 0.0f;
    bool selected = false;  // the item's tag: "1" while it is in the selection list

    bool operator==(const TextItem&) const = default;
};

} // namespace tw::overlay
