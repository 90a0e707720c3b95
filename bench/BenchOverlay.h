// The overlay of the rendering benchmarks: 1,000 figure rows of mixed kinds (20 of them pictures)
// and 200 texts (20 rotated) on an A4 page at 15 twips per pixel, the same in every run.
#pragma once

#include "overlay/Overlay.h"

#include <QImage>
#include <QString>

namespace tw::bench {

// Fills an overlay with a page of pictures, figures and texts that comes out the same on each
// call. The pictures and the alpha mask go in first, then the figure rows, 20 of which carry a
// picture index from 0 to 9, then the texts. One generator, seeded anew in each call, feeds
// positions, sizes and styles in turn, so adding, dropping or reordering a draw changes what is
// drawn after it.
inline constexpr int kBenchTwipsPerPixel = 15;

// A small deterministic generator, so every run draws the same page.
struct Lcg {
    quint32 state = 12345;
    int next(int bound)
    {
        // The product wraps at 32 bits, and the upper half is used because the low bits of such a
        // generator repeat with short periods. The first state is 3554416254, its upper half
        // 54236, so next(700) gives 336.
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % quint32(bound));
    }
};

inline QImage makePicture(int w, int h, QRgb key, int seed)
{
    QImage picture(w, h, QImage::Format_RGB32);
    // Tiles of 8 × 8 pixels take the key colour in diagonal bands, one in three. The other pixels
    // have blue 128, so they never equal a black or white key.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, ((x / 8 + y / 8 + seed) % 3 == 0) ? key
                                                                     : qRgb((x * 7 + seed) & 255, (y * 5) & 255, 128));
    return picture;
}

inline void fillBenchOverlay(overlay::Overlay& overlay)
{
    constexpr int kTpp = kBenchTwipsPerPixel;
    Lcg lcg;
    for (int i = 0; i < 10; ++i)
        overlay.pictures().add(makePicture(60 + 10 * i, 40 + 8 * i, qRgb(255, 255, 255), i));
    overlay.alphas().add(makePicture(80, 60, qRgb(0, 0, 0), 3));

    const qint32 figureKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 1, 4, 11};
    const qint32 pictureKinds[] = {12, 54, 55, 101, 51};
    int pictures = 0;
    for (int r = 0; r < 1000; ++r) {
        const int x = 20 + lcg.next(700);
        const int y = 20 + lcg.next(1030);
        const int w = 10 + lcg.next(80);
        const int h = 10 + lcg.next(60);
        overlay::FigureRow row{};
        if (r % 50 == 25 && pictures < 20) {
            const qint32 kind = pictureKinds[pictures % 5];
            row = {kind, x * kTpp, y * kTpp, (x + w) * kTpp, (y + h) * kTpp, 0,
                   pictures % 10, kind == 51 ? 0 : 0xFFFFFF, 0, 0};
            ++pictures;
        } else {
            const qint32 kind = figureKinds[lcg.next(16)];
            if (kind == 14) {
                row = {14, x * kTpp - 60, y * kTpp - 180, x * kTpp + 180, y * kTpp + 45, 4, 0, 255, 255, 255};
            } else {
                // Kinds from 7 up skip one draw here, so a change to figureKinds also shifts the
                // later rows.
                row = {kind, x * kTpp, y * kTpp, (x + w) * kTpp, (y + h) * kTpp,
                       1 + lcg.next(3), kind >= 7 ? 0 : lcg.next(5), lcg.next(16), 0, 0};
            }
        }
        overlay.addFigure(row);
    }
    for (int t = 0; t < 200; ++t) {
        overlay::TextItem item;
        item.caption = QStringLiteral("記入欄の文字%1番目").arg(t);
        if (t % 10 == 3)
            item.caption += QStringLiteral("\r\n二行目の文字");
        item.fontName = t % 2 ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック");
        item.fontSize = 9.0f + float(t % 4) * 1.5f;
        item.bold = t % 7 == 0;
        item.left = float((30 + lcg.next(600)) * kTpp);
        item.top = float((30 + lcg.next(1050)) * kTpp);
        const qint16 number = overlay.addText(item);
        if (t % 10 == 5)
            overlay.textRotation()[number] = qint16(t % 20 == 5 ? 90 : 30 + t);
    }
}

} // namespace tw::bench
