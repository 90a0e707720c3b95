// The A4 vector form the PDF benchmarks convert: ruled rows with Japanese and Latin labels, boxes, a grid.
#pragma once

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace tw::bench {

// A form: a frame, 60 ruled rows with labels in Japanese and Latin text, boxes and a table grid.
inline bool writeVectorForm(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRect(480, 480, writer.width() - 960, writer.height() - 960);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(70);
    painter.setFont(font);
    for (int i = 0; i < 60; ++i) {
        const int y = 700 + i * 200;
        painter.drawLine(600, y, writer.width() - 600, y);
        painter.drawText(650, y - 40, QStringLiteral("氏名・住所・電話番号 %1 Application form line").arg(i));
        painter.drawRect(writer.width() - 1500, y - 150, 800, 130);
    }
    painter.setPen(QPen(QColor(0, 0, 160), 2));
    for (int x = 600; x < writer.width() - 600; x += 400)
        painter.drawLine(x, 700, x, 700 + 59 * 200);
    return painter.end();
}

} // namespace tw::bench
