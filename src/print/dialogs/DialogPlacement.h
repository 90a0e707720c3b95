// Where the printer dialogs open: over the main window's middle, or in the middle of the screen.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace tw::print {

// The dialog's top-left: owner's outer left + (owner's inner width − dialog width) / 2, likewise top.
QPoint centredOver(const QPoint& ownerTopLeft, const QSize& ownerInner, const QSize& dialog);
// Moves the dialog over the owner's middle (the print dialog, also when it opens again).
void centreOver(QWidget& dialog, const QWidget& owner);
// Moves the dialog to the middle of the screen it is on (the page setup dialog).
void centreOnScreen(QWidget& dialog);

} // namespace tw::print
