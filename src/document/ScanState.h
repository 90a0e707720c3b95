// What the scan routine keeps between scans, and who runs a scan for it.
#pragma once

#include "formimage/ScanRecord.h"
#include "platform/scan/ScanRequest.h"
#include "platform/scan/ScanResult.h"

#include <QtGlobal>

#include <memory>

namespace tw::document {

// Runs one scan to its end and hands back what it brought. The main window's runner shows the
// progress window, where the user may stop the scan; without a runner the scan runs on the
// calling thread.
class ScanRunner {
public:
    virtual ~ScanRunner() = default;
    virtual scan::ScanResult run(const scan::ScanRequest& request) = 0;
};

struct ScanState {
    formimage::ScanRecord record; // ScanRecord: kept from one scan to the next
    bool fromEditor = false;      // ScanFromEditor: true only while 原稿を取り込む runs
    bool aborted = false;         // ScanAborted: a picture or seal scan brought no picture; its caller clears it
    qint32 dpiX = 0;              // ScanDpiX: the resolution of the last scanned image
    qint32 dpiY = 0;              // ScanDpiY
    std::shared_ptr<ScanRunner> runner;
};

} // namespace tw::document
