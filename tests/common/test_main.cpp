// Test entry: every test program runs inside one QApplication on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Qt's offscreen screen is 800 × 600 unless told otherwise, smaller than the screens the program
// is used on: the windows it places would be pushed back onto that small screen. The tests get a
// 1920 × 1080 screen at 96 dpi, as a desktop has.
void useDesktopSizedOffscreenScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QString path = QDir::temp().filePath(QStringLiteral("tracewellplus-test-screen-%1.json")
                                                   .arg(QCoreApplication::applicationPid()));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    config.write(R"({"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useDesktopSizedOffscreenScreen();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The platform has read its screen; programs the tests start get the plain offscreen platform.
    if (const QByteArray platform = qgetenv("QT_QPA_PLATFORM"); platform.startsWith("offscreen:configfile=")) {
        QFile::remove(QFile::decodeName(platform.mid(int(qstrlen("offscreen:configfile=")))));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return RUN_ALL_TESTS();
}
