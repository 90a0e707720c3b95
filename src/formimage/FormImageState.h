// Where the form image lives and whether it is shown, unsaved, or its last save was cancelled.
#pragma once

#include <QString>

namespace tw::formimage {

struct FormImageState {
    QString path;                // FormImagePath: the file the current form image is read from
    bool present = false;        // FormImagePresent: shown under the overlay
    bool dirty = false;          // FormImageDirty: scanned or adjusted and not saved since
    bool saveCancelled = false;  // FormSaveCancelled: the last save was cancelled or failed
    int magnification = 100;     // FormMagnification, per cent
    double shiftXmm = 0.0;       // FormShiftX
    double shiftYmm = 0.0;       // FormShiftY

    // The page canvas tag that marks the state: "ON" or "OFF".
    QString presentTag() const;
};

// The store file of the current form image inside the temporary folder.
QString storeFilePath(const QString& tempFolder);

} // namespace tw::formimage
