#include "platform/image/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tw::image {

QImage clipboardImage()
{
    if (!qGuiApp)
        return {};
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

} // namespace tw::image
