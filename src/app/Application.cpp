#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/OverlayCommands.h"
#include "app/ProgramStyle.h"
#include "app/StartWindow.h"
#include "app/StartupSteps.h"
#include "document/PageConverterCopy.h"
#include "document/PrinterArrival.h"
#include "document/Session.h"
#include "platform/dialogs/QtJapanese.h"
#include "platform/dialogs/QtPrompts.h"
#include "platform/AccessibleComboBoxes.h"
#include "platform/FontFaces.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QTranslator>

#include <memory>

// The pictures live in a static library: register them with the program explicitly.
static void initialiseResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tw::app {

namespace {

// Set by the start-up benchmark: the program ends once it has painted and the steps after the first
// paint have run.
bool quitAfterFirstPaint()
{
    return qEnvironmentVariableIntValue("TRACEWELLPLUS_QUIT_AFTER_FIRST_PAINT") != 0;
}

// Set to count what the first paint costs (instructions under callgrind, say): the program ends at
// its first paint, before the steps after it.
bool quitAtFirstPaint()
{
    return qEnvironmentVariableIntValue("TRACEWELLPLUS_QUIT_AT_FIRST_PAINT") != 0;
}

// A path that does not exist, or with an unknown ending, does nothing visible.
void openCommandLineFile(document::Session& session, const QStringList& arguments)
{
    const CommandLineRequest request = parseCommandLine(joinArguments(arguments));
    if (!QFileInfo::exists(request.path))
        return;
    if (request.target == CommandLineTarget::FormImageFile)
        OpenFormImageFile(session, request.path);
    else if (request.target == CommandLineTarget::OverlayFile)
        OpenOverlayFile(session, request.path);
}

} // namespace

int runApplication(int argc, char** argv)
{
    StartupSteps steps;
    QApplication app(argc, argv);
    QApplication::setStyle(new ProgramStyle);
    QApplication::setApplicationName(QStringLiteral("Tracewellplus"));
    // The desktop matches the windows to tracewellplus.desktop, and with it to the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tracewellplus"));
    steps.done(QStringLiteral("application"));
    // Qt's own dialogs and buttons in Japanese before any window is made, whatever the system's language.
    platform::useJapaneseLocale();
    const std::unique_ptr<QTranslator> qtJapanese = platform::installQtJapanese(platform::qtTranslationsFolder());
    initialiseResources();
    platform::registerFaceSubstitutions();
    platform::announceComboBoxesByName();
    steps.done(QStringLiteral("translation and faces"));

    platform::QtPrompts prompts;
    platform::SingleInstanceGuard guard;
    if (!claimSingleInstance(guard, prompts))
        return 0;
    steps.done(QStringLiteral("single instance"));

    auto start = std::make_unique<StartWindow>();
    start->show();
    steps.done(QStringLiteral("start window"));

    platform::SettingsStore settings;
    document::Session session(settings, prompts);
    loadSessionForFirstPaint(session);
    steps.done(QStringLiteral("session"));
    MainWindow window(session);
    prompts.setOwner(&window);
    window.applyStoredPlacement();
    steps.done(QStringLiteral("main window"));

    // What the first paint does not show waits until the window is on the screen. The printer is
    // asked first, so that the print system answers on its own thread while the other steps run;
    // a command that needs the printer or the converter sooner gets it at once (printServices,
    // preparePageConverter).
    steps.afterFirstPaint(QStringLiteral("printer asked"), [&session] { document::askPrinterInBackground(session); });
    steps.afterFirstPaint(QStringLiteral("page converter copied"), [&session] { document::preparePageConverter(session); });
    // Looking the icon up in the desktop's icon themes reads their folders (a third of the start-up
    // under X); the window gets it a moment after it is shown.
    steps.afterFirstPaint(QStringLiteral("window icon"),
                          [] { QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tracewellplus"))); });
    // The start-up is complete when the steps have run and the printer is shown.
    bool printerShown = false;
    const auto whenStarted = [&] {
        if (!printerShown || !steps.afterFirstPaintDone())
            return;
        steps.done(QStringLiteral("started"));
        // Benchmarks start the program with this set and time it until its start-up is complete.
        if (quitAfterFirstPaint())
            QTimer::singleShot(0, qApp, &QApplication::quit);
    };
    QObject::connect(&window, &MainWindow::printerShown, &app, [&] {
        steps.done(QStringLiteral("printer shown"));
        printerShown = true;
        whenStarted();
    });
    QObject::connect(&window, &MainWindow::firstPainted, &app, [&] {
        steps.done(QStringLiteral("first paint"));
        if (quitAtFirstPaint())
            return QApplication::quit();
        steps.runAfterFirstPaint(whenStarted);
    });

    openCommandLineFile(session, QApplication::arguments());
    window.refreshStatus();
    steps.done(QStringLiteral("command line"));

    start.reset();
    QApplication::processEvents();
    window.show();
    window.recordFrameWidth();
    steps.done(QStringLiteral("shown"));
    return QApplication::exec();
}

} // namespace tw::app
