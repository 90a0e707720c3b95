// Acting on a modal dialog of a given type once it is shown, while the code under test runs it.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace tw::test {

// Runs `act` on the first modal dialog of type D shown while the caller's dialog runs.
template <typename D>
void whenShown(std::function<void(D&)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

} // namespace tw::test
