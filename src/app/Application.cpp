#include "app/Application.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/Session.h"
#include "app/StartWindow.h"
#include "platform/FontFaces.h"
#include "platform/QtPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace tw::app {

namespace {

// Benchmarks start the program with this set and time it until the main window's first paint.
bool quitAfterFirstPaint()
{
    return qEnvironmentVariableIntValue("TRACEWELLPLUS_QUIT_AFTER_FIRST_PAINT") != 0;
}

} // namespace

int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tracewellplus"));
    platform::registerFaceSubstitutions();

    platform::QtPrompts prompts;
    platform::SingleInstanceGuard guard;
    if (!claimSingleInstance(guard, prompts))
        return 0;

    auto start = std::make_unique<StartWindow>();
    start->show();

    platform::SettingsStore settings;
    Session session(settings, prompts);
    loadSession(session);
    MainWindow window(session);
    prompts.setOwner(&window);
    window.applyStoredPlacement();
    // The file named on the command line (parseCommandLine) is opened once the file commands exist.

    start.reset();
    QApplication::processEvents();
    window.show();
    window.recordFrameWidth();

    if (quitAfterFirstPaint())
        QObject::connect(&window, &MainWindow::firstPainted, &app, [] { QTimer::singleShot(0, qApp, &QApplication::quit); });
    return QApplication::exec();
}

} // namespace tw::app
