/*
 * Builds a dialog in which the button and reject() lead to the same request to stop. Both end in
 * requestStop(), whose flag lets the first request through and drops the later ones. Nothing here
 * hides the window, so its owner has to end it.
 */
#include "platform/dialogs/StopProgressWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::platform {

StopProgressWindow::StopProgressWindow(const QString& message, const QString& barName, QWidget* parent)
    : QDialog(parent)
{
    // No help button in the title bar: the window only watches the work.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_message = new QLabel(message, this);
    m_message->setAccessibleName(message);
    m_bar = new QProgressBar(this);
    m_bar->setAccessibleName(barName);
    // 0 of 1 shows an empty bar; a range of 0 to 0 would show Qt's busy indicator.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(320);
    m_stop = new QPushButton(QStringLiteral("中止"), this);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_stop->setAccessibleName(m_stop->text());
    m_stop->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    m_lines = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(m_lines);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);

    connect(m_stop, &QPushButton::clicked, this, &StopProgressWindow::requestStop);
}

void StopProgressWindow::reject()
{
    requestStop();
}

void StopProgressWindow::requestStop()
{
    if (m_stopRequested)
        return;
    // Set before the signal goes out, so a slot that calls reject() returns early.
    m_stopRequested = true;
    m_stop->setEnabled(false);
    if (!m_stoppingMessage.isEmpty())
        m_message->setText(m_stoppingMessage);
    emit stopAsked();
}

} // namespace tw::platform
