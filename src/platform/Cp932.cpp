#include "platform/Cp932.h"

#include <QtGlobal>

#include <cerrno>
#include <iconv.h>

// glibc iconv carries Microsoft's table for code page 932 under the name "CP932"
// (0x8160 ↔ U+FF5E, 0x815F ↔ U+FF3C, the NEC and IBM extensions), so text read and
// written here matches what Windows programs produce. A Windows build would put
// MultiByteToWideChar / WideCharToMultiByte behind the same two functions.

namespace tw::platform::cp932 {

namespace {

class Converter {
public:
    // growth: the most output bytes one input byte can give (a half-width katakana byte
    // of code page 932 becomes three bytes of UTF-8; the other way never grows).
    Converter(const char* to, const char* from, size_t growth) : m_cd(iconv_open(to, from)), m_growth(growth) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + inLeft) as possible onto the end of out; returns iconv's
    // errno (0 when everything was converted) and advances in / inLeft past what was consumed.
    // The output goes straight into out with room for all of it: glibc's two-step CP932
    // conversion redoes its first step whenever the output fills up, so a small output
    // buffer makes long texts many times slower.
    int convert(const char*& in, size_t& inLeft, QByteArray& out)
    {
        while (inLeft > 0) {
            const qsizetype used = out.size();
            const size_t room = inLeft * m_growth + 16;
            out.resize(used + qsizetype(room));
            char* src = const_cast<char*>(in);
            char* dst = out.data() + used;
            size_t dstLeft = room;
            const size_t rc = iconv(m_cd, &src, &inLeft, &dst, &dstLeft);
            const int error = rc == size_t(-1) ? errno : 0;
            out.resize(used + qsizetype(room - dstLeft));
            in = src;
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

private:
    iconv_t m_cd;
    size_t m_growth;
};

// Length of the UTF-8 sequence that starts with lead byte b (1 for anything unexpected).
int utf8SequenceLength(unsigned char b)
{
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

} // namespace

QByteArray encode(const QString& text)
{
    // Lone surrogates become U+FFFD here, which code page 932 lacks, so they end up as "?".
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    Converter conv("CP932", "UTF-8", 1);
    if (!conv.valid()) {
        // Without the converter only ASCII can be written faithfully.
        for (QChar c : text)
            out.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
        return out;
    }
    const char* in = utf8.constData();
    size_t inLeft = size_t(utf8.size());
    while (inLeft > 0) {
        if (conv.convert(in, inLeft, out) == 0)
            break;
        // EILSEQ (no mapping) or EINVAL: replace one character and go on after it.
        out.append('?');
        const size_t skip = qMin(size_t(utf8SequenceLength(uchar(*in))), inLeft);
        in += skip;
        inLeft -= skip;
    }
    return out;
}

// Walking forward from a known character start, a lead byte takes the byte after it. A byte below
// 0x40 is never the second byte of a pair, so the walk starts after the last such byte when one
// lies near the end (the usual case: commas and line breaks); otherwise at the start.
qsizetype wholeCharactersEnd(QByteArrayView bytes)
{
    constexpr qsizetype kLookBack = 4096;
    const auto* s = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype from = 0;
    for (qsizetype i = size; i > 0 && i > size - kLookBack; --i) {
        if (s[i - 1] < 0x40) {
            from = i;
            break;
        }
    }
    qsizetype i = from;
    while (i < size)
        i += isLeadByte(s[i]) ? 2 : 1;
    return i > size ? size - 1 : size;
}

QString decode(const QByteArray& bytes)
{
    return QString::fromUtf8(decodeToUtf8(bytes));
}

QByteArray decodeToUtf8(QByteArrayView bytes)
{
    QByteArray utf8;
    utf8.reserve(bytes.size() * 2);
    Converter conv("UTF-8", "CP932", 3);
    if (!conv.valid()) {
        for (char c : bytes)
            utf8.append(uchar(c) < 0x80 ? QByteArrayView(&c, 1) : QByteArrayView("\xEF\xBF\xBD"));
        return utf8;
    }
    const char* in = bytes.constData();
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        if (conv.convert(in, inLeft, utf8) == 0)
            break;
        utf8.append("\xEF\xBF\xBD"); // U+FFFD
        // An unassigned but well-formed pair counts as one bad character, as Windows reads it;
        // otherwise drop one byte so that a following ASCII byte still comes through.
        const auto b0 = uchar(in[0]);
        const size_t skip = (inLeft >= 2 && isLeadByte(b0) && isTrailByte(uchar(in[1]))) ? 2 : 1;
        in += skip;
        inLeft -= skip;
    }
    return utf8;
}

} // namespace tw::platform::cp932
