// toimg2: draws one page of a PDF file into tmpPDF.png in the working folder and writes the page
// count to NumPDF.txt there. Its one argument is the page text's length, the page text and the
// PDF's path ("212/f/a b.pdf" for page 12); the exit status says what happened.
#include "PdfPageConversion.h"
#include "ProcessLimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <new>

int main(int argc, char* argv[])
{
    tw::toimg2::applyProcessLimits();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: toimg2 <digits><page><pdf path>   (page 12 of /f/a.pdf: toimg2 '212/f/a.pdf')\n", stderr);
        return int(tw::pdf::PdfConverterStatus::NotWritten);
    }
    try {
        return int(tw::toimg2::convertPdfPage(arguments.at(1), QDir::currentPath()));
    } catch (const std::bad_alloc&) {
        // The page needs more memory than the converter may take (its address space is limited):
        // a page too large to draw, not a crash (a million nested graphics states do this).
        return int(tw::pdf::PdfConverterStatus::TooLarge);
    }
}
