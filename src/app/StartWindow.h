// frmStart: the small topmost window shown while the program starts.
#pragma once

#include <QWidget>

namespace tw::app {

class StartWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartWindow(QWidget* parent = nullptr);
};

} // namespace tw::app
