/*
 * Sets up the scan's progress window and turns byte counts into positions on a bar of kBarSteps
 * steps, or into a moving bar when the total is unknown.
 */
#include "scanning/ScanProgressDialog.h"

#include <QProgressBar>

#include <algorithm>

namespace tw::scanning {

ScanProgressDialog::ScanProgressDialog(QWidget* parent)
    : StopProgressWindow(QStringLiteral("原稿を読み取っています…"), QStringLiteral("読み取りの進み具合"), parent)
{
    setObjectName(QStringLiteral("frmScan"));
    setWindowTitle(QStringLiteral("スキャン"));
    setAccessibleName(windowTitle());
    setModal(true);
    bar()->setObjectName(QStringLiteral("prgScan"));
    bar()->setRange(0, kBarSteps);
    bar()->setTextVisible(false);
}

void ScanProgressDialog::showProgress(qint64 bytesRead, qint64 bytesExpected)
{
    if (bytesExpected < 1) {
        bar()->setRange(0, 0); // the platform's moving bar
        return;
    }
    // Ends the moving bar once a total is known.
    if (bar()->maximum() != kBarSteps)
        bar()->setRange(0, kBarSteps);
    // With 500 of 2000 bytes the bar stands at 500 * 1000 / 2000 = 250; multiplying first keeps
    // the integer division from giving 0.
    const qint64 done = std::clamp<qint64>(bytesRead, 0, bytesExpected);
    bar()->setValue(int(done * kBarSteps / bytesExpected));
}

} // namespace tw::scanning
