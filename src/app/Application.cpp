#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/OverlayCommands.h"
#include "app/ProgramStyle.h"
#include "app/RecoveryCommands.h"
#include "app/StartWindow.h"
#include "app/StartupSteps.h"
#include "document/AutoRecovery.h"
#include "document/PageConverterCopy.h"
#include "document/PrinterArrival.h"
#include "document/Session.h"
#include "platform/dialogs/QtJapanese.h"
#include "platform/dialogs/QtPrompts.h"
#include "platform/AccessibleComboBoxes.h"
#include "platform/Folders.h"
#include "platform/FontFaces.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QSessionManager>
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

// The recovery folder is written at this interval; tests that run the program shorten it.
int recoveryIntervalMs()
{
    const int ms = qEnvironmentVariableIntValue("TRACEWELLPLUS_RECOVERY_INTERVAL_MS");
    return ms > 0 ? ms : document::AutoRecovery::kIntervalMs;
}

// A message that comes from the background waits until the user is not in the middle of something:
// no button held, no menu open, no other window asking.
void tellWhenIdle(QObject* context, std::function<void()> tell)
{
    if (QApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget()
        || QApplication::activeModalWidget()) {
        QTimer::singleShot(1000, context, [context, tell = std::move(tell)]() mutable { tellWhenIdle(context, std::move(tell)); });
        return;
    }
    tell();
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
    // A second copy ends here, before it looks at anything of the running copy's.
    if (!claimSingleInstance(guard, prompts))
        return 0;
    // From here SIGTERM, SIGHUP and SIGINT end the program cleanly (a signal that comes before the
    // window exists waits in the event loop).
    platform::TerminationSignals terminationSignals;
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

    // Unsaved work goes to the recovery folder in the background; a failed write is told once.
    document::AutoRecovery recovery(session, platform::RecoveryFolder(), recoveryIntervalMs());
    session.recovery = &recovery;
    QObject::connect(&recovery, &document::AutoRecovery::writeFailed, &window, [&](const QString& reason) {
        tellWhenIdle(&window, [&session, &recovery, reason] {
            tellRecoveryWriteFailed(session, recovery.setFolder(), reason);
        });
    });
    // Last after the first paint, the window up: the question about an earlier run's unsaved work
    // (only small manifests are read to find it), then the background writes begin.
    steps.afterFirstPaint(QStringLiteral("recovery offered"), [&] {
        offerRecoveredWork(session, recovery);
        window.refreshStatus();
        recovery.start();
    });
    // A signal, or the desktop ending the session: nobody is there to answer questions.
    QObject::connect(&terminationSignals, &platform::TerminationSignals::received, &window, [&window] {
        window.endSessionWithoutQuestions();
        QCoreApplication::exit(0);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.prepareForSessionEnd(); });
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
    const int code = QApplication::exec();
    // The event loop may end without a clean close (a signal, the session's end): the same end then.
    window.endSessionWithoutQuestions();
    session.recovery = nullptr;
    return code;
}

} // namespace tw::app
