/*
 * Supplies the two tool bar extension icons from Qt's resource pictures and passes other requests
 * to the proxied style. An icon for which no size could be read stays null, and that null hands
 * the request on as well.
 */
#include "app/ProgramStyle.h"

#include "app/ResourcePictures.h"

#include <QGuiApplication>
#include <QWidget>

namespace tw::app {

namespace {

// Qt's extension arrows in its resources, at their sizes.
QIcon qtExtensionArrows(const char* direction, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes) {
        const QPixmap arrow = resourcePng(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png").arg(QLatin1String(direction)).arg(size));
        if (!arrow.isNull())
            icon.addPixmap(arrow);
    }
    return icon;
}

} // namespace

ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    QIcon icon;
    // Without a widget the application's direction decides. Only the horizontal arrow depends on
    // it, as it points along the reading direction.
    const bool rightToLeft = (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    if (standardIcon == SP_ToolBarHorizontalExtensionButton)
        icon = qtExtensionArrows(rightToLeft ? "h-rtl" : "h", {8, 16, 32});
    else if (standardIcon == SP_ToolBarVerticalExtensionButton)
        icon = qtExtensionArrows("v", {5, 10, 20});
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

} // namespace tw::app
