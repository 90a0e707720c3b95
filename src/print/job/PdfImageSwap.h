// Pictures a PDF takes in a form Qt's PDF writer does not make: drawn as a small stand-in, then swapped for the picture's own object (a grey form image stays grey).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace tw::print {

// A picture to go into a PDF as a one-component grey JPEG (DCT) image: what it is drawn as while
// the page is painted, and what replaces that in the written PDF.
struct GreyPdfImage {
    QImage standIn; // 2 × 1 pixels of colours no other picture of the page has by chance
    QImage grey;    // the picture itself, 8-bit grey
};

// True for a picture with grey pixels only (Grayscale8, or an 8-bit colour table of greys).
bool isGreyPicture(const QImage& image);

// A stand-in for `grey` (numbered, so that several pictures have stand-ins of their own).
GreyPdfImage greyPdfImage(const QImage& grey, int number);

// The PDF with every stand-in's image object replaced by its picture: an image of the picture's
// own size, /DeviceGray, 8 bits, JPEG-compressed at `quality`; the cross-reference table follows
// the objects that moved. Empty when the PDF is not laid out as Qt's writer lays it out or a
// stand-in is not found (the caller then keeps the PDF as it was).
QByteArray swapGreyImages(const QByteArray& pdf, const QList<GreyPdfImage>& images, int quality = 94);

} // namespace tw::print
