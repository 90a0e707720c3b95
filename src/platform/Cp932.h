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

} // namespace tw::platform::cp932
