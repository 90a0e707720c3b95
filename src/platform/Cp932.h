// Conversion between text and the Japanese ANSI code page 932, the only code page conversion of the program.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tw::platform::cp932 {

// Text as code page 932 bytes. A character the code page lacks (emoji, Hangul, "𠮷" …)
// becomes "?" and the rest of the text is still converted.
QByteArray encode(const QString& text);

// Code page 932 bytes as text. A byte or byte pair that is not valid code page 932
// becomes U+FFFD and decoding goes on with the following bytes.
QString decode(const QByteArray& bytes);
// The same as UTF-8 bytes, for readers that keep text as UTF-8 (saves a round trip through QString).
QByteArray decodeToUtf8(QByteArrayView bytes);

// Where the last whole character of code page 932 bytes that start on a character ends:
// bytes.size(), or one byte less when the last byte begins a pair (a reader of pieces keeps
// that byte for the next piece). Looks at each byte a bounded number of times, however long the text.
qsizetype wholeCharactersEnd(QByteArrayView bytes);

} // namespace tw::platform::cp932
