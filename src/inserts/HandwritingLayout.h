// Where the parts of the handwriting pad lie, in twips of its inner area, and the lines of its rulers.
#pragma once

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace tw::inserts::padlayout {

// The drawing area picMain: four times the page's size, 227 twips to a millimetre of the page.
inline constexpr QRect DrawingArea{720, 120, 15915, 6810};
inline constexpr int TwipsPerPageMillimetre = 227;
// The width sample picSize and the height of its line.
inline constexpr QRect WidthSample{1800, 7620, 1575, 615};
inline constexpr int SampleLineY = 270;

inline constexpr QRect WidthLabel{720, 7740, 1000, 300};
inline constexpr QRect WidthUp{3450, 7620, 450, 300};
inline constexpr QRect WidthDown{3450, 7935, 450, 300};
inline constexpr QRect ColourLabel{4150, 7740, 800, 300};
inline constexpr QRect ColourList{4950, 7660, 2400, 420};
inline constexpr QRect SelectButton{7700, 7620, 1450, 495};
inline constexpr QRect UndoButton{9250, 7620, 1450, 495};
inline constexpr QRect OkButton{11350, 7620, 1450, 495};
inline constexpr QRect CancelButton{12900, 7620, 1450, 495};
inline constexpr QRect HelpButton{14450, 7620, 1450, 495};
inline constexpr QRect ShiftHint{7700, 8220, 8200, 300};
// The pad's inner area.
inline constexpr QSize Inner{16995, 8700};

// A number or unit written beside a ruler, its top-left corner given.
struct RulerLabel {
    QPoint topLeft;
    QString text;
};

struct Rulers {
    QList<QLine> ticks;     // 70 along the bottom, 30 along the left; every fifth is long
    QList<QLine> baseLines; // along the area's bottom and left edges
    QList<RulerLabel> labels; // "1" … "7", "1" … "3" at every tenth tick, and "(cm)"
};

// The rulers in twips: a tick for every millimetre of the page, a number for every centimetre.
Rulers rulers();

} // namespace tw::inserts::padlayout
