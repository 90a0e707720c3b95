// A private SANE configuration folder for tests: the "test" backend with chosen settings, or none.
#pragma once

#include <QString>
#include <QStringList>

namespace tw::test {

// Settings of SANE's "test" backend (its test.conf). The program's scan sets mode, depth,
// resolution and area itself; the rest stays as written here.
struct SaneTestBackend {
    int devices = 2;                      // test:0, test:1 … (never 0: the backend crashes)
    QString mode = QStringLiteral("Gray");
    int depth = 8;
    bool handScanner = false;             // height unknown (lines −1), width fixed at 11 cm
    bool threePass = false;               // colour as three frames (red, green, blue)
    QString threePassOrder = QStringLiteral("RGB");
    double resolution = 50;
    double resolutionQuant = 1;
    QString picture = QStringLiteral("Grid");   // black and white squares of 10 mm, white first
    double geometryMax = 300;             // mm; 300 lets A4 fit
    QString readStatus = QStringLiteral("Default"); // e.g. "SANE_STATUS_IO_ERROR", at the first read
    bool readLimit = false;
    int readLimitSize = 1;
    bool readDelay = false;
    int readDelayMicroseconds = 1000;
    int pplLoss = 0;                      // pixels wasted at the end of each line
    bool invertEndianess = false;
    QStringList extraLines;               // anything else, one test.conf line each
};

// SANE reads SANE_CONFIG_DIR once per process and each backend's file whenever SANE starts, so a
// test program uses one folder throughout and rewrites its files before each case. Only that
// folder is read (no trailing ':'), so no real scanner is probed.
class SaneTestConfig {
public:
    // The process's folder; SANE_CONFIG_DIR points at it from the first call on. Call it before
    // anything starts SANE.
    static SaneTestConfig& instance();

    // dll.conf naming only "test", and its test.conf.
    void useTestBackend(const SaneTestBackend& backend = {});
    // An empty dll.conf: no scanner at all.
    void useNoBackend();

    QString path() const { return m_path; }

private:
    SaneTestConfig();
    void write(const QString& name, const QByteArray& text) const;

    QString m_path;
};

} // namespace tw::test
