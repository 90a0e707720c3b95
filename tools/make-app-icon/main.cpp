// Renders the program's SVG icon into tracewellplus-48.png and tracewellplus-256.png.
//
// Usage: make-app-icon ICON.svg OUTPUT_DIR
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Loads the SVG once and renders it separately at each size, so the larger picture is not an
// upscaled copy. Returns 2 for wrong usage and 1 for a read or write failure; files already
// written stay.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-app-icon ICON.svg OUTPUT_DIR\n");
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        std::fprintf(stderr, "make-app-icon: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (const int size : {48, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it must be cleared before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        // Painting has to finish before the image is converted and saved.
        painter.end();
        const QString path = QStringLiteral("%1/tracewellplus-%2.png").arg(args.at(2)).arg(size);
        if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "make-app-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
