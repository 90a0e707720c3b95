// What picture insertion, the seal window and the handwriting pad hand to the placing press on the page.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

namespace tw::document {

// The staging picture picLabel: a seal impression or a hand drawing and its size on the page. The
// picture fills the box with the pixels it was made with (a 300-dpi seal keeps its 300 dpi, the
// handwriting pad's drawing its pad pixels), white where it is transparent.
struct StagingPicture {
    QImage picture;
    QSize sizeTwips; // the box's width and height in twips

    bool isEmpty() const { return picture.isNull() || sizeTwips.isEmpty(); }
};

// The values an inserting command leaves for the placement, and the picture it took. The press
// places exactly this picture: it reads neither the file nor the clipboard again.
struct PictureHandover {
    QString picturePath;       // PicturePath: the file placed; TempFolder + "scan.bmp" after a scan
    qint32 pictureWidthPx = 0;  // PictureWidthPx: the size on the page at 100 %, in screen pixels
    qint32 pictureHeightPx = 0; // PictureHeightPx
    float pictureScale = 1.0f;  // PictureScale: the scale dialog's value / 100
    quint32 pictureKeyColour = 0; // PictureKeyColour: the transparent colour, red in the low byte
    bool pictureScaled = false; // PictureScaled: the pixel size differs from the file's
    qint16 rechoosePicture = 0; // RechoosePicture: −1 after Cancel in the scale dialog

    // The picture as the command decoded it: may carry alpha (mode 51) or transparent pixels
    // (54, 55; they show as pictureKeyColour). Null while nothing is pending.
    QImage picture;
    // Mode 51: the alpha channel as grey (0 transparent, 255 opaque), of the picture's size.
    QImage alphaMask;

    StagingPicture picLabel;   // picLabel: what modes 101 and 102 place

    // Lets go of the picture a command took (the staging picture stays).
    void releasePicture()
    {
        picture = QImage();
        alphaMask = QImage();
    }
};

} // namespace tw::document
