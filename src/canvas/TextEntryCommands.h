// OK and cancel of the text entry window: what they do to the item being entered or edited.
#pragma once

#include <QRect>
#include <QString>

namespace tw::document { class Session; }

namespace tw::canvas {

// OK with the typed text T (CR LF line breaks). A new item takes T and the entry font; an empty T
// discards it. An existing item (session.currentTextItem) is changed, or removed when T is empty.
// windowTwips is the entry window's place and size on the screen, which the ending stores.
void entryOk(document::Session& session, const QString& text, const QRect& windowTwips);
// Cancel: a new item is discarded, an existing one stays as it was.
void entryCancel(document::Session& session, const QRect& windowTwips);
// Font details confirmed for a new item: its label takes the new height, keeping its middle.
void entryFontResized(document::Session& session);
// Stores the entry window's place and size; a size other than 10980 × 3180 clears デフォルトサイズ.
void storeEntryWindowGeometry(document::Session& session, const QRect& windowTwips);

} // namespace tw::canvas
