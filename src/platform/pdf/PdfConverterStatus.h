// What the PDF page converter (toimg2) and the editor agree on: exit statuses, file names, resolutions.
#pragma once

namespace tw::pdf {

// The converter's exit status. The values stay clear of 1 and 2, which any program may return
// for a failure of its own, so that only a deliberate answer is read as one of these.
enum class PdfConverterStatus : int {
    Written = 0,      // tmpPDF.png holds the page; NumPDF.txt the page count
    NoSuchPage = 10,  // the page is 0 or beyond the last; NumPDF.txt holds the page count
    Password = 11,    // the file needs a password to open
    Damaged = 12,     // not a PDF, empty, truncated beyond repair, or a page that cannot be drawn
    TooLarge = 13,    // the page would exceed the image limit even at the lowest resolution
    NotWritten = 14,  // the output could not be written, or the argument was malformed
};

// Files the converter writes into its working folder.
inline constexpr char kPdfPageImageName[] = "tmpPDF.png";
// The page image is written under this name first and renamed when complete.
inline constexpr char kPdfPageImagePartName[] = "tmpPDF.png.part";
inline constexpr char kPdfPageCountName[] = "NumPDF.txt";
inline constexpr char kPdfPageCountPartName[] = "NumPDF.txt.part";

// The page is drawn at the full resolution unless its pixels would exceed the image limit; then
// at the highest whole resolution that fits, but not below the lowest.
inline constexpr int kPdfFullResolution = 300;
inline constexpr int kPdfLowestResolution = 10;

} // namespace tw::pdf
