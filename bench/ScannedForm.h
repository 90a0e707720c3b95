// The form image of the print benchmarks: a scanned-looking A4 page of 300 dpi in colour.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace tw::bench {

// Scanner noise of a few levels (−3 … +3, always the same) on every pixel of an RGB32 picture:
// what makes a real scan hard to compress.
inline void addScannerNoise(QImage& form)
{
    QRandomGenerator random(20261214);
    for (int y = 0; y < form.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(form.scanLine(y));
        for (int x = 0; x < form.width(); ++x) {
            const int d = int(random.bounded(7u)) - 3;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255), qBound(0, qBlue(p) + d, 255));
        }
    }
}

// A scanned-looking form: ruled boxes, coloured headings and blocks, printed lines, light noise.
inline QImage makeScannedForm()
{
    QImage form(QSize(2480, 3508), QImage::Format_RGB32); // A4 at 300 dpi
    form.fill(Qt::white);
    {
        QPainter painter(&form);
        painter.setPen(QPen(QColor(30, 60, 140), 3));
        for (int y = 300; y < 3300; y += 118)
            painter.drawLine(150, y, 2330, y);
        for (int x = 150; x <= 2330; x += 436)
            painter.drawLine(x, 300, x, 3250);
        painter.fillRect(QRect(150, 120, 2180, 150), QColor(230, 90, 60));
        painter.fillRect(QRect(1700, 3300, 630, 150), QColor(250, 240, 170));
        QFont font(QStringLiteral("ＭＳ 明朝"));
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int y = 360; y < 3250; y += 118)
            painter.drawText(170, y, QStringLiteral("品名　数量　単価　金額　摘要 %1").arg(y));
    }
    addScannerNoise(form);
    return form;
}

} // namespace tw::bench
