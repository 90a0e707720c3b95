// twlexport --thumbnail: the picture a file manager shows for an overlay file, made within tight limits.
#pragma once

#include "print/job/ExportArguments.h"

#include <QTextStream>

namespace tw::twlexport {

// A larger file is refused unread. Overlay files hold screen-sized pictures; this is room for
// dozens of them.
inline constexpr qint64 kMaxThumbnailInputBytes = qint64(64) << 20;

// The process's address space while it makes a thumbnail: Qt, the fonts and the overlay read from
// the largest file allowed, with the page bitmap, take under half of this (a 57 MiB file of twenty
// 1000 × 1000 pictures is drawn within 256 MiB). Beyond it a picture cannot be made, the file is
// not read whole, and no thumbnail is written.
inline constexpr qint64 kThumbnailAddressSpaceBytes = qint64(512) << 20;

// Lowers the process's own limits: address space, CPU time, size of a written file, and no core
// file, so a hostile file can neither take the machine's memory nor run for ever. A limit already
// lower stays. Does nothing where the system has no such limits.
void applyThumbnailLimits();

// Reads the overlay file and writes its thumbnail as PNG to the request's output. A file that is
// missing, larger than kMaxThumbnailInputBytes, not an overlay file, cut short or inconsistent, or
// an output that cannot be written, gives a message on `err`, exit status 1 and no output file
// (an existing one stays as it was). 0 when written.
int runThumbnail(const print::ThumbnailRequest& request, QTextStream& err);

} // namespace tw::twlexport
