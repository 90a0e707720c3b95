// The pictures of the entry window, drawn by the program: colour swatches and style buttons.
#pragma once

#include <QIcon>
#include <QtGlobal>

namespace tw::entry {

// A filled square of the colour (red in the low byte) with a dark frame.
QIcon colourSwatchIcon(quint32 colour);

enum class StyleButton { Bold, Italic, Strikethrough, Underline };

// A letter showing the style: B, I, S struck through, U underlined.
QIcon styleButtonIcon(StyleButton style);

} // namespace tw::entry
