// frmStart: the small topmost window shown while the program starts, until its first other window shows.
#pragma once

#include <QWidget>

namespace tw::app {

// The start window stays on top of every window, so it steps aside as soon as any other window of
// the program is about to show: a question asked during start-up, the page chooser of a PDF named on
// the command line, the main window itself. Otherwise it would cover them and take their clicks.
class StartWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartWindow(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tw::app
