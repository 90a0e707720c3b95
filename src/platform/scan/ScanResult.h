// How a scan ended, its image, and the Japanese text of each failure.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

namespace tw::scan {

enum class ScanStatus {
    Ok,
    Cancelled,        // the user stopped it, here or at the device: not a failure
    NoDevice,         // no scanner is attached at all
    DeviceNotFound,   // the chosen source is not among the attached ones
    DeviceBusy,
    AccessDenied,
    ConnectionLost,   // the device stopped answering (I/O error)
    Jammed,
    NoDocument,
    CoverOpen,
    PageShort,        // the data ended before the page did
    NoImage,          // the scan ended normally without any image
    OutOfMemory,      // the page is too large, or the memory ran out
    UnsupportedData,  // the device sent a frame this program cannot read
    DeviceError,      // any other refusal of the device or of SANE
};

struct ScanResult {
    ScanStatus status = ScanStatus::DeviceError;
    QImage image;          // the page, its resolution set as dots per metre; null unless Ok
    int dpiX = 0;          // the resolution the device reported, 0 when it reported none
    int dpiY = 0;
    QString deviceName;    // the device that was opened, when one was
    QString detail;        // SANE's own words, for logs; never shown alone

    bool ok() const { return status == ScanStatus::Ok; }
    bool cancelled() const { return status == ScanStatus::Cancelled; }
    // The caller answers this one with "メモリが足りません。" rather than a scan failure.
    bool outOfMemory() const { return status == ScanStatus::OutOfMemory; }
    QString message() const;
};

// The sentence shown to the user for a status ("スキャナとの通信が切れました。" …); empty for Ok and
// Cancelled.
QString scanStatusText(ScanStatus status);

} // namespace tw::scan

Q_DECLARE_METATYPE(tw::scan::ScanResult)
