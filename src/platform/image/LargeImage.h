// Images of several megabytes on memory the system can hand over in large pages.
#pragma once

#include <QImage>

namespace tw::image {

// A w × h image of the format, uninitialised. Above a few megabytes its pixels live in their own
// mapping that asks the system for large pages, so filling a picture read from a file does not
// pay a page fault for every 4 KiB; smaller images, and systems without such mappings, get an
// ordinary QImage. Null when the memory cannot be had.
QImage allocateLargeImage(int width, int height, QImage::Format format);

} // namespace tw::image
