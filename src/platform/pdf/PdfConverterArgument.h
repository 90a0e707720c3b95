// The converter's one argument: the number of digits of the page text, the page text, then the PDF's path.
#pragma once

#include <QString>

#include <optional>

namespace tw::pdf {

// The page text has at most this many digits, so its length is one digit and its value fits 32 bits.
inline constexpr int kMaxPageDigits = 9;

// True for 1 to kMaxPageDigits ASCII digits ("0" included: the converter answers it as no such page).
bool isValidPageText(const QString& pageText);

// The argument text: page 12 of "/f/a b.pdf" gives "212/f/a b.pdf". The path follows unquoted
// and whole, blanks and a leading "-" included. Empty when the page text is not valid or the
// path is empty.
QString pdfConverterArgument(const QString& pageText, const QString& pdfPath);

struct PdfPageRequest {
    quint32 page = 0;   // as typed; 0 is possible
    QString path;
};

// Reads an argument text back; nullopt when the length digit is not 1..9, the page text is not
// that many digits, or no path follows.
std::optional<PdfPageRequest> parsePdfConverterArgument(const QString& argument);

} // namespace tw::pdf
