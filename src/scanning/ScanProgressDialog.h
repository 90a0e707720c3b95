// The modal window "スキャン" while a page is read: "原稿を読み取っています…", a bar and "中止".
#pragma once

#include "platform/dialogs/StopProgressWindow.h"

namespace tw::scanning {

// The bar counts the page's bytes; while the page's height is unknown it only moves. 中止, Esc
// and the close box ask for the scan to stop (stopAsked()); the window closes when the scan has
// ended (done()).
class ScanProgressDialog : public platform::StopProgressWindow {
    Q_OBJECT
public:
    static constexpr int kBarSteps = 1000;

    explicit ScanProgressDialog(QWidget* parent = nullptr);

    // Bytes read against the page's bytes; `bytesExpected` below 1 means the height is unknown.
    void showProgress(qint64 bytesRead, qint64 bytesExpected);
};

} // namespace tw::scanning
