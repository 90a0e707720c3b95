// Where the printer dialogs open: over the main window's middle, or in the middle of the screen.
#include "print/dialogs/DialogPlacement.h"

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
    dialog.move(centredOver(owner.frameGeometry().topLeft(), owner.size(), dialog.frameGeometry().size()));
}

void centreOnScreen(QWidget& dialog)
{
    dialog.adjustSize();
    const QScreen* screen = dialog.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    dialog.move(area.topLeft() + QPoint((area.width() - dialog.frameGeometry().width()) / 2,
                                        (area.height() - dialog.frameGeometry().height()) / 2));
}

} // namespace tw::print
