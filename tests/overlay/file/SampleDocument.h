// A document with every kind of item, for the round-trip tests of the overlay file.
#pragma once

#include "FileBytes.h"

namespace tw::overlay::file::test {

inline OverlayData everyKindOfItem()
{
    OverlayData d;
    TextItem plain = textItem(QStringLiteral("ABC"), 1000, 2000);
    TextItem lines = textItem(QStringLiteral("一行目\r\n二行目"), 0, 16839);
    lines.fontName = QStringLiteral("ＭＳ ゴシック");
    lines.fontSize = 24;
    lines.bold = true;
    lines.underline = true;
    lines.color = 0x0000FF;
    TextItem narrow = textItem(QStringLiteral("ｶﾀｶﾅ abc 123 ①～"), -100, 32767);
    narrow.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    narrow.fontSize = 9;
    narrow.italic = true;
    narrow.strikethrough = true;
    narrow.color = 0xFF8040;
    TextItem styled = textItem(QString(), 11906, -32768);
    styled.fontName = QStringLiteral("Arial");
    styled.fontSize = 72;
    styled.bold = styled.italic = styled.strikethrough = styled.underline = true;
    styled.color = 0xFFFFFF;
    d.texts = {plain, lines, narrow, styled};
    d.rotations = {0, 90, 359, 180};

    // Drawn figures: kind, first point, second point, width, style, colour code.
    for (qint32 kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13})
        d.figures.append(FigureRow{kind, 100 * kind, 200, 3000 + kind, 4000, kind % 8 + 1, kind % 5, kind % 16, 0, 0});
    d.figures.append(FigureRow{11, 500, 600, 1500, 1600, 2, 0, 15, 0, 0});             // filled box
    d.figures.append(FigureRow{12, 1000, 1000, 1300, 1450, 0, 0, 0, 0, 0});            // picture 0
    d.figures.append(FigureRow{14, 2000, 2000, 2240, 2225, 4, 0, 255, 255, 255});      // check mark
    d.figures.append(FigureRow{51, 3000, 3000, 3075, 3030, 0, 1, 0, 0, 0});            // picture 1, alpha 0
    d.figures.append(FigureRow{54, 4000, 4000, 4045, 4060, 0, 2, 0x00FF00, 0, 0});     // keyed PNG
    d.figures.append(FigureRow{55, 5000, 5000, 5060, 5015, 0, 3, 0xFFFFFF, 0, 0});     // keyed GIF
    d.figures.append(FigureRow{101, 6000, 6000, 6075, 6075, 0, 4, 16777215, 0, 0});    // seal
    d.figures.append(FigureRow{122, 7000, 7000, 7100, 7100, 0, 0, 0, 0, 0});           // old picture row
    d.figures.append(FigureRow{77, -1, 2147483647, -2147483647 - 1, 5, 6, 7, 8, 9, 10}); // unknown kind

    // Widths 1 to 5 give every remainder of RowWidth; picture 2 is wider than its row.
    d.pictures = {patternPicture(20, 30, 1), patternPicture(5, 2, 2), patternPicture(104, 3, 3),
                  patternPicture(3, 4, 4), patternPicture(5, 5, 5)};
    QImage alpha(5, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            alpha.setPixel(x, y, qRgb(x * 60, x * 60, x * 60));
    d.alphas = {alpha};
    return d;
}

} // namespace tw::overlay::file::test
