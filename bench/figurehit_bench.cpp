// Figure hit test speed: one press in move mode over a table of 2,000 rows (target ≤ 50 µs per press).
#include "canvas/geometry/FigureHitTest.h"

#include <benchmark/benchmark.h>

using tw::canvas::FigureHitTest;
using tw::overlay::FigureRow;
using tw::overlay::FigureTable;

namespace {

constexpr int kRows = 2000;

// Figures scattered over an A4 page, none of them near its bottom-right corner.
const FigureTable& table()
{
    static const FigureTable t = [] {
        FigureTable rows;
        for (int r = 0; r < kRows; ++r) {
            const qint32 x = 100 + (r * 37) % 10000;
            const qint32 y = 100 + (r * 53) % 14000;
            rows.append(FigureRow{1 + r % 14, x, y, x + 300 + r % 700, y + (r % 3 == 0 ? 0 : 400), 1,
                                  0, 0, 0, 0});
        }
        return rows;
    }();
    return t;
}

// A press on empty page: every row is tested, the slowest case.
void PressOnEmptyPage(benchmark::State& state)
{
    const FigureTable& t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(FigureHitTest(t, 11800, 16700));
}

// Presses spread over the page, as a user moving figures makes them.
void PressesOverThePage(benchmark::State& state)
{
    const FigureTable& t = table();
    int i = 0;
    for (auto _ : state) {
        const double x = (i * 131) % 11907;
        const double y = (i * 197) % 16840;
        benchmark::DoNotOptimize(FigureHitTest(t, x, y));
        ++i;
    }
}

} // namespace

BENCHMARK(PressOnEmptyPage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PressesOverThePage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
