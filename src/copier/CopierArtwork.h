// The copier panel's pictures, drawn by code: the panel, the glass, the button faces, the arrows
// and the counter's digits Nm0 … Nm9 and the blank Nm.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

namespace tw::copier {

inline constexpr QSize kPanelSize(466, 375);
inline constexpr QSize kButtonSize(68, 68);
inline constexpr QSize kArrowSize(30, 30);
inline constexpr QSize kCounterSize(49, 31);
inline constexpr QSize kDigitSize(15, 27);
// The face of each big button: the ellipse from (8, 7) to (60, 60) of its area.
inline constexpr QRect kButtonFace(8, 7, 52, 53);

enum class ButtonFace { Colour, Grey, Print, Exit, Adjust };

// Every picture below is made on a platform::screenImage of its size in panel pixels, so that the
// panel is drawn at the screens' own resolution (2 pixels a panel pixel at 200 %).

// The panel's body, with the bezel around the glass and the wells of the buttons and the
// counter; `glass` is where the glass lies on it. No captions.
QImage panelPicture(const QRect& glass);
// The empty glass, as ShowSP and ShowSP_ajust clear it.
QImage glassPicture(QSize size);
// A big button's face in its area; `down` while it is held. Transparent outside the ellipse.
QImage buttonPicture(ButtonFace face, bool down);
// The arrow pictures picUp and picDown.
QImage arrowPicture(bool up);
// Nm0 … Nm9 for 0 … 9, the blank Nm for any other value: lit segments of an LED figure on black.
QImage digitPicture(int digit);
// The counter's black ground.
inline const QColor kCounterGround(0, 0, 0);

} // namespace tw::copier
