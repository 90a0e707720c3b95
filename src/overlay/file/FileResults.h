// What reading and saving an overlay file report back to the command that asked for it.
#pragma once

#include "overlay/file/OverlayData.h"

#include <QString>

namespace tw::overlay::file {

// The layout a file was read in.
enum class OverlayFormat {
    Current,   // binary, first Int16 = TextCount + 10000
    Earlier,   // binary, first Int16 below 10000: no alpha section, eight Int16 columns per row
    VuviFile,  // older text format, variant 1
    VuviFile2, // older text format, variant 2
    TwlFile,   // older text format, read exactly as variant 2
    VuviFile3, // older text format, variant 3 (with rotations)
};

struct ReadResult {
    OverlayData data;                             // everything that could be read
    OverlayFormat format = OverlayFormat::Current;
    bool opened = false;   // false when the file could not be opened; data is then empty
    bool notAFile = false; // not opened because the path names a device, a named pipe or a folder
    bool complete = false; // false when the file was short or inconsistent and reading stopped early
};

struct SaveResult {
    bool ok = false;
    QString message;          // Japanese, for the user, when the save failed
    QList<int> replacedTexts; // text items written with "?" for characters code page 932 lacks
};

} // namespace tw::overlay::file
