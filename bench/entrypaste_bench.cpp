// Pasting a huge text into the text entry box: one megabyte in lines, and as one unbroken line.
#include <benchmark/benchmark.h>

#include "entry/TextEntryWindow.h"
#include "platform/FontFaces.h"
#include "platform/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

namespace {

using namespace tw;

// Measures how long the entry box takes to accept a huge paste, from the call to the end of layout
// and painting. The text is built and put on the clipboard before timing starts, then each pass
// empties the box and pastes again. Whole pieces are added until the limit is reached, so the text
// runs slightly over: 6,554 lines of 80 make 524,320 characters.
QString megabyte(bool lines)
{
    QString text;
    const QString line = QString(79, QChar(u'あ'));
    while (text.size() < 512 * 1024)
        text += lines ? line + QLatin1Char('\n') : line;
    return text; // 512 Ki UTF-16 characters: 1 MiB
}

void PasteBench(benchmark::State& state)
{
    platform::ScriptedPrompts prompts;
    entry::TextEntryWindow window(prompts);
    window.show();
    QApplication::clipboard()->setText(megabyte(state.range(0) != 0));
    for (auto _ : state) {
        // Clearing and its repaint are part of the timed pass, and each paste starts from an empty
        // box.
        window.inputBox()->clear();
        QApplication::processEvents();
        window.inputBox()->paste();
        QApplication::processEvents(); // layout and the first paint
    }
    state.SetLabel(state.range(0) != 0 ? "1 MiB in lines of 80" : "1 MiB in one line");
}

} // namespace

BENCHMARK(PasteBench)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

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
