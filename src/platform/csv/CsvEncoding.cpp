/*
 * Tells UTF-8 from cp932 by testing bytes against the UTF-8 rules; cp932 is the answer when they
 * fail and is never tested itself. detectEncoding lets a byte order mark decide first, then judges
 * the result of scanUtf8. No state is kept between calls, so a caller working in pieces must pass
 * an unfinished tail again with the bytes that follow.
 */
#include "platform/csv/CsvEncoding.h"

#include <cstring>

namespace tw::csv {

QString encodingName(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Auto:
        return QStringLiteral("自動判別");
    case CsvEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case CsvEncoding::Cp932:
        return QStringLiteral("Shift_JIS");
    }
    return {};
}

bool startsWithUtf8Bom(QByteArrayView bytes)
{
    // Plain char may be signed, and 0xEF would then compare as a negative number; hence the casts.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xEF && uchar(bytes[1]) == 0xBB && uchar(bytes[2]) == 0xBF;
}

CsvEncoding detectEncoding(QByteArrayView head, bool toTheEnd)
{
    if (startsWithUtf8Bom(head))
        return CsvEncoding::Utf8;
    const Utf8Scan scan = scanUtf8(head);
    // At the end of the file a cut-off sequence counts only where whole ones came before it.
    const bool valid = scan.validBytes == head.size() || (scan.truncated && (!toTheEnd || scan.validBytes > 0));
    // E3 81 alone scans as validBytes 0, truncated: UTF-8 while more follows, cp932 at the end of
    // the file.
    return valid ? CsvEncoding::Utf8 : CsvEncoding::Cp932;
}

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII go eight bytes at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            // A set top bit marks a non-ASCII byte; i stays put, and the code below steps up to
            // it.
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const uchar b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80, high = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0; // no overlong forms
            else if (b == 0xED)
                high = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F; // nothing past U+10FFFF
        } else {
            return {i, false};
        }
        for (int k = 1; k < length; ++k) {
            // Reached only when the bytes present fit so far: a final E3 81 is truncated, but E3
            // 41 is an error.
            if (i + k >= n)
                return {i, true};
            const uchar c = s[i + k];
            const uchar lo = k == 1 ? low : 0x80;
            const uchar hi = k == 1 ? high : 0xBF;
            if (c < lo || c > hi)
                return {i, false};
        }
        i += length;
    }
    return {n, false};
}

} // namespace tw::csv
