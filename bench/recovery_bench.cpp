// Keeping unsaved work for recovery with a 60 MB overlay (the rendering benchmarks' page and fifteen
// 1000 × 1000 pictures) and an A4 300-dpi form image not yet saved: what a look costs the window
// thread (the snapshot and the start of the write), the first edit after it (the lists it shares with
// the snapshot are copied then, the pictures never), the longest the window thread is held while the
// write runs on its own thread (a 1 ms timer's longest gap), and the write itself.
#include <benchmark/benchmark.h>

#include "BenchOverlay.h"
#include "document/AutoRecovery.h"
#include "document/Session.h"
#include "formimage/FormImageState.h"
#include "platform/FontFaces.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/image/ImageSave.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

using namespace tw;

struct RecoveryPage {
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.path() + QStringLiteral("/Trawell.ini")};
    platform::ScriptedPrompts prompts;
    document::Session session{settings, prompts};
    qint64 pictureBytes = 0;

    RecoveryPage()
    {
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        session.tempFolder = dir.path() + QStringLiteral("/tmp/");
        overlay::Overlay& overlay = session.overlay;
        bench::fillBenchOverlay(overlay);
        for (int k = 0; k < 15; ++k) {
            QImage picture = bench::makePicture(1000, 1000, qRgb(255, 255, 255), k);
            pictureBytes += picture.sizeInBytes();
            const qint16 index = overlay.pictures().add(picture);
            overlay.addFigure({12, 600 * k, 600, 600 * k + 15000, 15600, 0, index, 0, 0, 0});
        }
        overlay.setDirty(true);

        QImage form(2480, 3508, QImage::Format_RGB32); // A4 at 300 dpi
        form.fill(QColor(250, 250, 245));
        QPainter p(&form);
        for (int y = 100; y < form.height(); y += 80)
            p.drawLine(100, y, form.width() - 100, y);
        p.end();
        session.formImage.path = formimage::storeFilePath(session.tempFolder);
        image::saveBmp(session.formImage.path, form, 300);
        session.formImage.present = true;
        session.formImage.dirty = true;
    }

    // An edit that touches every list the snapshot shares: a row moved, a text changed, a picture placed.
    void edit(int n)
    {
        overlay::Overlay& o = session.overlay;
        o.figures().row(n % o.figures().count())[1] += 15;
        o.text(n % o.textCount()).caption += QStringLiteral("の");
        o.pictures().add(o.pictures().picture(n % 10));
        session.history.record({document::Action::NewFigure, QStringLiteral("四角形の描画"), {}, {}});
    }
};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Runs the event loop until the write ends, with a 1 ms timer; returns the longest gap between its ticks.
double longestHoldDuringWrite(document::AutoRecovery& recovery)
{
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(1);
    ticker.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceLast;
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, ms(sinceLast));
        sinceLast.restart();
        if (!recovery.isWriting())
            loop.quit();
    });
    sinceLast.start();
    ticker.start();
    loop.exec();
    return longest;
}

void RecoveryWriteOf60MBOverlayBench(benchmark::State& state)
{
    RecoveryPage page;
    document::AutoRecovery recovery(page.session, page.dir.path() + QStringLiteral("/recovery"));
    double longestLook = 0, longestFirstEdit = 0, longestHold = 0, longestWrite = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer firstEdit;
        firstEdit.start();
        page.edit(n++);
        longestFirstEdit = std::max(longestFirstEdit, ms(firstEdit));

        QElapsedTimer look;
        look.start();
        recovery.tick();
        const double lookMs = ms(look);
        if (!recovery.isWriting()) {
            state.SkipWithError("the look started no write");
            return;
        }
        QElapsedTimer write;
        write.start();
        const double hold = longestHoldDuringWrite(recovery);
        longestWrite = std::max(longestWrite, ms(write));
        longestLook = std::max(longestLook, lookMs);
        longestHold = std::max(longestHold, hold);
        state.SetIterationTime(lookMs / 1000.0);
    }
    qint64 written = 0;
    for (const QFileInfo& f : QDir(recovery.setFolder()).entryInfoList(QDir::Files))
        written += f.size();
    state.counters["look_max_ms"] = longestLook;
    state.counters["first_edit_max_ms"] = longestFirstEdit;
    state.counters["window_hold_max_ms"] = longestHold;
    state.counters["write_max_ms"] = longestWrite;
    state.counters["overlay_picture_MB"] = double(page.pictureBytes) / 1e6;
    state.counters["set_MB"] = double(written) / 1e6;
}

} // namespace

BENCHMARK(RecoveryWriteOf60MBOverlayBench)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
