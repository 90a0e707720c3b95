// The picture on the system clipboard, as an image.
#pragma once

#include <QImage>

namespace tw::image {

// The clipboard's picture; a null image when it holds none (or there is no application object).
QImage clipboardImage();

} // namespace tw::image
