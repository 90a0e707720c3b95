// PNG pictures of the program's resources, read with the PNG reader built into Qt.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tw::app {

// Qt, asked for a picture by file name, first asks every picture format plugin whether it reads
// it, which loads all of them and the libraries they use (nineteen objects) at the first picture.
// Pictures known to be PNG are read here with the built-in reader instead. Null when unreadable.
QPixmap resourcePng(const QString& path);

// An icon of the PNG at `path`, with its "@2x" companion on a screen of more than one device pixel
// per pixel (as Qt's own icons from files take it); a null icon when the picture is unreadable.
QIcon resourcePngIcon(const QString& path);

} // namespace tw::app
