// The font, colour and writing of the text entry box: what the next text item will get.
#pragma once

#include "overlay/TextItem.h"

#include <QString>
#include <QtGlobal>

namespace tw::render {

// As the standard-font option sets it; ＭＳ 明朝 12 points black by default.
struct EntryFont {
    QString name = QStringLiteral("ＭＳ 明朝");
    double size = 12.0; // points
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    quint32 colour = 0;
    overlay::TextWriting writing; // not a font, but what the next item gets as well; never stored in the options

    bool operator==(const EntryFont&) const = default;
};

} // namespace tw::render
