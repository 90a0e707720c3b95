/*
 * Writes SANE's dll.conf and test.conf into one temporary folder and points SANE_CONFIG_DIR at it.
 * The first call of instance() makes the folder, sets the variable and leaves no backend selected.
 * After that, useTestBackend() and useNoBackend() each overwrite both files in full, so no setting
 * carries over from one case to the next.
 */
#include "SaneTestConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tw::test {

namespace {

QByteArray yesNo(bool v) { return v ? "true" : "false"; }
QByteArray quoted(const QString& s) { return '"' + s.toUtf8() + '"'; }
// One decimal and a point in every locale: 50 becomes "50.0", but a step of 0.04 would be written
// as "0.0".
QByteArray number(double v) { return QByteArray::number(v, 'f', 1); }

} // namespace

SaneTestConfig& SaneTestConfig::instance()
{
    static SaneTestConfig config;
    return config;
}

SaneTestConfig::SaneTestConfig()
{
    // Static, so the folder lasts as long as the process. It is finished before the config object
    // is, and is therefore removed after it.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tw-sane-XXXXXX"));
    m_path = dir.path();
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(m_path));
    useNoBackend();
}

void SaneTestConfig::write(const QString& name, const QByteArray& text) const
{
    QFile file(m_path + QLatin1Char('/') + name);
    // A short write counts as a failure too. The process ends here, because going on would run
    // cases against settings they did not ask for.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

void SaneTestConfig::useTestBackend(const SaneTestBackend& b)
{
    QByteArray conf;
    auto line = [&conf](const char* key, const QByteArray& value) { conf += key + QByteArray(" ") + value + '\n'; };
    line("number_of_devices", QByteArray::number(b.devices));
    line("mode", b.mode.toUtf8());
    line("depth", QByteArray::number(b.depth));
    line("hand-scanner", yesNo(b.handScanner));
    line("three-pass", yesNo(b.threePass));
    line("three-pass-order", b.threePassOrder.toUtf8());
    line("resolution_min", "1.0");
    line("resolution_max", "1200.0");
    line("resolution_quant", number(b.resolutionQuant));
    line("resolution", number(b.resolution));
    line("test-picture", quoted(b.picture));
    line("invert-endianess", yesNo(b.invertEndianess));
    line("read-limit", yesNo(b.readLimit));
    line("read-limit-size", QByteArray::number(b.readLimitSize));
    line("read-delay", yesNo(b.readDelay));
    line("read-delay-duration", QByteArray::number(b.readDelayMicroseconds));
    line("read-status-code", quoted(b.readStatus));
    line("ppl-loss", QByteArray::number(b.pplLoss));
    line("fuzzy-parameters", "false");
    line("non-blocking", "false");
    line("select-fd", "false");
    line("enable-test-options", "false");
    line("geometry_min", "0.0");
    line("geometry_max", number(b.geometryMax));
    line("geometry_quant", "1.0");
    line("tl_x", "0.0");
    line("tl_y", "0.0");
    line("br_x", "80.0");
    line("br_y", "100.0");
    // Extra lines go in unchanged and last, after all the fixed settings.
    for (const QString& extra : b.extraLines)
        conf += extra.toUtf8() + '\n';
    write(QStringLiteral("test.conf"), conf);
    write(QStringLiteral("dll.conf"), "test\n");
}

void SaneTestConfig::useNoBackend()
{
    write(QStringLiteral("dll.conf"), QByteArray());
    write(QStringLiteral("test.conf"), QByteArray());
}

} // namespace tw::test
