/*
 * Reads resource pictures with the PNG format named outright and builds icons from them, adding a
 * double-size picture on dense screens.
 */
#include "app/ResourcePictures.h"

#include <QGuiApplication>
#include <QImageReader>

namespace tw::app {

QPixmap resourcePng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false); // the format given: no plugin is asked
    return QPixmap::fromImage(reader.read());
}

QIcon resourcePngIcon(const QString& path)
{
    const QPixmap picture = resourcePng(path);
    if (picture.isNull())
        return {};
    QIcon icon(picture);
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QString twice = path;
        twice.insert(path.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        QPixmap large = resourcePng(twice);
        if (!large.isNull()) {
            // With ratio 2 a picture of 64 pixels counts as 32, the size of its plain companion.
            large.setDevicePixelRatio(2.0);
            icon.addPixmap(large);
        }
    }
    return icon;
}

} // namespace tw::app
