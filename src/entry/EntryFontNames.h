// The font names the entry window offers: the screen's families and the Windows faces documents use.
#pragma once

#include <QStringList>

namespace tw::entry {

// The Windows face names the program draws with substitutes ("ＭＳ 明朝", "ＭＳ Ｐ明朝", …).
QStringList mappedWindowsFaceNames();

// The screen font families in the font database's order, then each mapped Windows face
// name that is not among them, so a document's "ＭＳ 明朝" can be shown and chosen.
QStringList entryFontNames();

} // namespace tw::entry
