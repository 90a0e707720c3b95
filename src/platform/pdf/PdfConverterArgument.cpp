/*
 * Packs a page number and a PDF path into one string and takes it apart again. Both directions use
 * the same page text check, so what the builder accepts the parser can read.
 */
#include "platform/pdf/PdfConverterArgument.h"

#include <algorithm>

namespace tw::pdf {

namespace {

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept the decimal digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool isValidPageText(const QString& pageText)
{
    if (pageText.isEmpty() || pageText.size() > kMaxPageDigits)
        return false;
    return std::all_of(pageText.cbegin(), pageText.cend(), isAsciiDigit);
}

QString pdfConverterArgument(const QString& pageText, const QString& pdfPath)
{
    if (!isValidPageText(pageText) || pdfPath.isEmpty())
        return {};
    return QString::number(pageText.size()) + pageText + pdfPath;
}

std::optional<PdfPageRequest> parsePdfConverterArgument(const QString& argument)
{
    if (argument.isEmpty() || !isAsciiDigit(argument.front()))
        return std::nullopt;
    const int digits = argument.front().digitValue();
    // The last 1 stands for a path of at least one character.
    if (digits < 1 || argument.size() < 1 + digits + 1)
        return std::nullopt;
    const QString pageText = argument.mid(1, digits);
    // The length digit may reach into the path: "31/a.pdf" yields "1/a", which is refused here.
    if (!isValidPageText(pageText))
        return std::nullopt;
    PdfPageRequest request;
    request.page = pageText.toUInt(); // at most 9 digits: always fits
    request.path = argument.mid(1 + digits);
    return request;
}

} // namespace tw::pdf
