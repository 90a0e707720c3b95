// The program's style: the platform's own, with the tool bars' extension arrows read as plain PNGs.
#pragma once

#include <QProxyStyle>

namespace tw::app {

// Every tool bar asks the style for its extension button's arrows when it is made; Qt's own style
// reads them from its resources by file name, which loads every picture format plugin before the
// window's first paint (see ResourcePictures.h). The same pictures are read here with the built-in
// PNG reader; where they are not found (another Qt), the platform style's own are given.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace tw::app
