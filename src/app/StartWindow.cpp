/*
 * Shows a small frameless window with two lines of text and hides it when another window of the
 * application is shown. An event filter on the whole application watches for that from
 * construction on and is removed at the first match.
 */
#include "app/StartWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tw::app {

StartWindow::StartWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStart"));
    setAccessibleName(QStringLiteral("Tracewellplusを起動中．．．"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Tracewellplusを起動中．．．"));
    label->setAccessibleName(label->text());
    auto* version = new QLabel(QStringLiteral("Tracewellplus　Ver 4.01"));
    version->setAccessibleName(version->text());
    layout->addWidget(label);
    layout->addWidget(version);
    setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));
    // Show events come before the window is mapped: the start window is gone before the other appears.
    qApp->installEventFilter(this);
}

bool StartWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* shown = static_cast<const QWidget*>(watched);
        // Child widgets get show events too, so only top-level windows count, and a tool tip does
        // not end the start window.
        if (shown->isWindow() && shown->windowType() != Qt::ToolTip) {
            qApp->removeEventFilter(this);
            hide();
        }
    }
    // The event is only observed: it still reaches the window being shown.
    return QWidget::eventFilter(watched, event);
}

} // namespace tw::app
