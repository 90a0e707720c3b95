// Reading comma-separated fields and whole lines of the older text overlay files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace tw::overlay::file {

// Fields: leading spaces and tabs are skipped; a field starting with a double quote runs to the
// next double quote (commas and line breaks inside belong to it) and anything after the closing
// quote up to the delimiter is dropped; any other field runs to the next comma or line end, with
// trailing spaces and tabs dropped. The delimiter after a field (a comma, or a line end: CR LF,
// CR or LF) is consumed. Lines run to the next line end, which is consumed. Bytes are not
// converted; commas, quotes and line ends never occur inside a code page 932 double-byte character.
class TextFieldReader {
public:
    explicit TextFieldReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // True when every byte has been consumed.
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    // The next field; nullopt at the end of the file.
    std::optional<QByteArray> readField();
    // The next whole line without its line end; nullopt at the end of the file.
    std::optional<QByteArray> readLine();

    // A field as a number: decimal text, empty or unreadable text reads as 0.
    // nullopt at the end of the file.
    std::optional<double> readNumber();

private:
    void consumeLineEnd();

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// The field text as a number; 0 when it is empty, not a decimal number, or not finite.
double fieldNumber(QByteArrayView field);

} // namespace tw::overlay::file
