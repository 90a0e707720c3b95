#include "scanning/ScanProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::scanning {

ScanProgressDialog::ScanProgressDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScan"));
    setWindowTitle(QStringLiteral("スキャン"));
    setAccessibleName(windowTitle());
    setModal(true);
    // No help button in the title bar: the window only watches the scan.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_message = new QLabel(QStringLiteral("原稿を読み取っています…"), this);
    m_message->setAccessibleName(m_message->text());
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgScan"));
    m_bar->setAccessibleName(QStringLiteral("読み取りの進み具合"));
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(320);
    m_stop = new QPushButton(QStringLiteral("中止"), this);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_stop->setAccessibleName(m_stop->text());
    m_stop->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);

    connect(m_stop, &QPushButton::clicked, this, &ScanProgressDialog::requestStop);
}

void ScanProgressDialog::showProgress(qint64 bytesRead, qint64 bytesExpected)
{
    if (bytesExpected < 1) {
        m_bar->setRange(0, 0); // the platform's moving bar
        return;
    }
    if (m_bar->maximum() != kBarSteps)
        m_bar->setRange(0, kBarSteps);
    const qint64 done = std::clamp<qint64>(bytesRead, 0, bytesExpected);
    m_bar->setValue(int(done * kBarSteps / bytesExpected));
}

void ScanProgressDialog::reject()
{
    requestStop();
}

void ScanProgressDialog::requestStop()
{
    if (m_stopRequested)
        return;
    m_stopRequested = true;
    m_stop->setEnabled(false);
    emit cancelRequested();
}

} // namespace tw::scanning
