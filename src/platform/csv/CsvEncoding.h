// The text encodings a CSV file may use, and telling them apart from the bytes.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tw::csv {

enum class CsvEncoding {
    Auto,  // decided from the bytes: a UTF-8 byte order mark, else valid UTF-8, else cp932
    Utf8,  // with or without the byte order mark
    Cp932, // Windows' Japanese code page, as Excel writes "CSV (コンマ区切り)"
};

// The name shown to the user: "自動判別", "UTF-8", "Shift_JIS".
QString encodingName(CsvEncoding encoding);

// The encoding of a file that starts with these bytes: UTF-8 when they start with the byte
// order mark, are plain ASCII, or are valid UTF-8; cp932 otherwise. A sequence cut off by the
// end of `head` does not count against UTF-8 while more of the file follows. When `head` runs
// to the end of the file (`toTheEnd`) such a sequence is no evidence of UTF-8 either: without
// whole UTF-8 characters before it the bytes are cp932 (a cp932 file whose one kanji ends the
// file can look like the start of a UTF-8 character). Text of only a few half-width katakana can
// be valid UTF-8 by chance; the user can choose the encoding for such a file. `head` starts at
// the file's first non-ASCII byte, or at its first byte.
CsvEncoding detectEncoding(QByteArrayView head, bool toTheEnd = false);

bool startsWithUtf8Bom(QByteArrayView bytes);

// How much of `bytes` is valid UTF-8 (shortest forms only, no surrogates, nothing past
// U+10FFFF). `validBytes` ends at a character boundary. When `truncated` is set, the bytes after
// validBytes are the start of a character cut off by the end of the buffer, not an error.
struct Utf8Scan {
    qsizetype validBytes = 0;
    bool truncated = false;
    bool valid(qsizetype size) const { return validBytes == size || truncated; }
};
Utf8Scan scanUtf8(QByteArrayView bytes);

} // namespace tw::csv
