// Where the printer dialogs open: over the main window's middle, or in the middle of the screen.
#include "print/dialogs/DialogPlacement.h"

#include "platform/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace tw::print {

QPoint centredOver(const QPoint& ownerTopLeft, const QSize& ownerInner, const QSize& dialog)
{
    return ownerTopLeft + QPoint((ownerInner.width() - dialog.width()) / 2,
                                 (ownerInner.height() - dialog.height()) / 2);
}

void centreOver(QWidget& dialog, const QWidget& owner)
{
    dialog.adjustSize();
    platform::placeWindow(dialog, centredOver(owner.frameGeometry().topLeft(), owner.size(), dialog.frameGeometry().size()));
}

void centreOnScreen(QWidget& dialog)
{
    const QScreen* screen = dialog.screen();
    if (!screen)
        return;
    platform::placeWindowCentred(dialog, screen->availableGeometry());
}

} // namespace tw::print
