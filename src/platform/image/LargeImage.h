// Images of several megabytes on memory the system can hand over in large pages.
#pragma once

#include <QImage>

namespace tw::image {

// A w × h image of the format, uninitialised. Above a few megabytes its pixels lie in memory
// aligned to 2 MB and offered to the system's large pages, so filling a page bitmap or a picture
// read from a file does not pay a page fault for every 4 KiB; smaller images, and systems without
// large pages, get an ordinary QImage. Null when the memory cannot be had. The memory is freed
// with the last copy of the image.
QImage allocateLargeImage(int width, int height, QImage::Format format);

} // namespace tw::image
