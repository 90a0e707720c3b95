// Opening and saving overlay data files (*.twl): the binary format and the older text formats.
#pragma once

#include "overlay/file/FileResults.h"
#include "overlay/file/OlderOverlayReader.h"
#include "overlay/file/OverlayData.h"
#include "overlay/file/OverlayReader.h"
#include "overlay/file/OverlayWriter.h"

#include <QByteArray>
#include <QString>

namespace tw::overlay::file {

// Reads an overlay file of any supported format. The first comma-separated field decides:
// "VuviFile", "VuviFile2", "TwlFile" or "VuviFile3" is an older text file (its pictures are
// looked up beside `path`); anything else is read as binary. A missing or unreadable file gives
// an empty result with `opened` false; so does a path naming a device, a named pipe or a folder
// (`notAFile`), which is never waited on or read. Shows nothing.
ReadResult readOverlayFile(const QString& path);

// As readOverlayFile, from the file's bytes; `path` only locates the pictures of older files.
ReadResult readOverlayBytes(QByteArrayView bytes, const QString& path);

} // namespace tw::overlay::file
