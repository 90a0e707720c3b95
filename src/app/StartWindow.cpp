/*
 * Builds a frameless splash window, kept above other windows, that stacks a starting message over
 * the program's name and version.
 */
#include "app/StartWindow.h"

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
    // The rule names no selector, so the labels take the white ground and gray border too.
    setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));
}

} // namespace tw::app
