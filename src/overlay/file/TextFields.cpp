/*
 * Splits text into fields and lines with one forward cursor, m_pos. Each read leaves it just past
 * the delimiter it consumed, so readField and readLine can be mixed freely. The reader only views
 * the bytes, which must outlive it, but the fields and lines it returns are copies.
 */
#include "overlay/file/TextFields.h"

#include <cmath>

namespace tw::overlay::file {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

// Takes CR LF as one line end, while LF CR counts as two. At the end of the data it does nothing.
void TextFieldReader::consumeLineEnd()
{
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
        ++m_pos;
}

// For `"a,b"x,c` the first call returns a,b and drops the x, and the second returns c. `1,,2`
// gives an empty middle field, but a comma that ends the data is followed by nullopt, not by an
// empty field.
std::optional<QByteArray> TextFieldReader::readField()
{
    if (atEnd())
        return std::nullopt;
    const qsizetype size = m_bytes.size();
    while (m_pos < size && isBlank(m_bytes[m_pos]))
        ++m_pos;

    QByteArray field;
    if (m_pos < size && m_bytes[m_pos] == '"') {
        const qsizetype start = m_pos + 1;
        qsizetype end = start;
        while (end < size && m_bytes[end] != '"')
            ++end;
        field = m_bytes.sliced(start, end - start).toByteArray();
        // Without a closing quote the field runs to the end of the data.
        m_pos = end < size ? end + 1 : end;
        // Whatever follows the closing quote up to the delimiter is not part of the field.
        while (m_pos < size && m_bytes[m_pos] != ',' && !isLineEnd(m_bytes[m_pos]))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < size && m_bytes[m_pos] != ',' && !isLineEnd(m_bytes[m_pos]))
            ++m_pos;
        qsizetype end = m_pos;
        while (end > start && isBlank(m_bytes[end - 1]))
            --end;
        field = m_bytes.sliced(start, end - start).toByteArray();
    }

    if (m_pos < size && m_bytes[m_pos] == ',')
        ++m_pos;
    else
        consumeLineEnd();
    return field;
}

std::optional<QByteArray> TextFieldReader::readLine()
{
    if (atEnd())
        return std::nullopt;
    const qsizetype start = m_pos;
    while (m_pos < m_bytes.size() && !isLineEnd(m_bytes[m_pos]))
        ++m_pos;
    QByteArray line = m_bytes.sliced(start, m_pos - start).toByteArray();
    consumeLineEnd();
    return line;
}

std::optional<double> TextFieldReader::readNumber()
{
    const std::optional<QByteArray> field = readField();
    if (!field)
        return std::nullopt;
    return fieldNumber(*field);
}

double fieldNumber(QByteArrayView field)
{
    const QByteArray text = field.trimmed().toByteArray();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace tw::overlay::file
