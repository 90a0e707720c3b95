// CSV reading: a generated 50 MB file of order rows (UTF-8, and cp932 as Excel writes it), time and peak memory.
#include "PeakMemory.h"

#include "platform/Cp932.h"
#include "platform/csv/CsvReader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace tw;

namespace {

// Times the CSV reader on two generated files and reports its memory use relative to the file
// size. The files are written once into a temporary folder, and their row counts are kept so that
// each read can be checked against them. Each timed pass resets the process peak, reads a whole
// file and takes the rise at once. A last case copies the table into one string per cell, to set
// its peak beside the reader's. main must create the files before the cases run, or the first one
// would include writing them.
constexpr qint64 kFileBytes = 50'000'000;

// One order row of 13 cells, about 500 bytes in UTF-8: quoted commas, doubled quotes and a
// line break inside a cell now and then.
QString orderRow(int i)
{
    // One row in ten has a line break inside quotes, so the row count only matches if the reader
    // keeps such a cell in one piece.
    const QString note = i % 10 == 0 ? QStringLiteral("\"午前中に配達\r\n不在時は宅配ボックスへ\"")
                                     : QStringLiteral("\"在庫を確認のうえ、発送日を連絡してください。\"");
    return QStringLiteral("%1,山田 太郎%2,ヤマダ タロウ,100-%3,\"東京都千代田区千代田1-%4, 霞が関ビルディング %5F\","
                          "03-1234-%6,\"A4 コピー用紙 \"\"高白色\"\" 500枚×5冊\",%7,%8,%9,2024/04/%10,%11,"
                          "株式会社トレースウェル 営業部 第二課 担当 佐藤 花子 様 ご注文番号 TW-%12-%13\r\n")
        .arg(i)
        .arg(i % 997)
        .arg(i % 10000, 4, 10, QLatin1Char('0'))
        .arg(i % 50 + 1)
        .arg(i % 40 + 1)
        .arg(i % 10000, 4, 10, QLatin1Char('0'))
        .arg(i % 20 + 1)
        .arg(2480 + i % 7 * 10)
        .arg((i % 20 + 1) * (2480 + i % 7 * 10))
        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
        .arg(note)
        .arg(i, 8, 10, QLatin1Char('0'))
        .arg(i % 3 ? QStringLiteral("通常") : QStringLiteral("至急"));
}

// Writes rows until the file holds kFileBytes; returns the number of data rows.
qint64 writeFile(const QString& path, bool cp932)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const QString header = QStringLiteral("番号,氏名,フリガナ,郵便番号,住所,電話番号,品名,数量,単価,金額,配達日,備考,担当\r\n");
    auto encode = [cp932](const QString& text) { return cp932 ? platform::cp932::encode(text) : text.toUtf8(); };
    file.write(cp932 ? encode(header) : QByteArray("\xEF\xBB\xBF") + encode(header));
    qint64 rows = 0;
    QString block;
    // The size is checked after each block of 1,000 rows, so the file ends past the limit by less
    // than one block.
    while (file.size() < kFileBytes) {
        block.clear();
        for (int k = 0; k < 1000; ++k)
            block += orderRow(int(rows++));
        file.write(encode(block));
    }
    return rows;
}

struct Files {
    // Members are initialised in this order: the folder must exist before the paths, and the paths
    // before the files are written. The row counts differ because Japanese text takes two bytes a
    // character in cp932 and three in UTF-8, so more rows fit.
    QTemporaryDir dir;
    QString utf8 = dir.filePath(QStringLiteral("orders-utf8.csv"));
    QString cp932 = dir.filePath(QStringLiteral("orders-cp932.csv"));
    qint64 utf8Rows = writeFile(utf8, false);
    qint64 cp932Rows = writeFile(cp932, true);
};

Files& files()
{
    static Files f;
    return f;
}

void read(benchmark::State& state, const QString& path, qint64 expectedRows)
{
    const double fileMB = double(QFile(path).size()) / 1e6;
    double riseMB = 0.0, tableMB = 0.0;
    for (auto _ : state) {
        // Built before the read, because its constructor resets the peak and notes the starting
        // size.
        const bench::PeakMemory peak;
        const csv::CsvReadResult result = csv::readCsvFile(path);
        riseMB = peak.riseMB();
        if (!result.ok() || result.table.rowCount() != expectedRows) {
            state.SkipWithError(qPrintable(result.error.message));
            return;
        }
        tableMB = double(result.table.memoryBytes()) / 1e6;
        benchmark::DoNotOptimize(result.table.cell(expectedRows - 1, 12));
    }
    state.counters["file_MB"] = fileMB;
    state.counters["rows"] = double(expectedRows);
    state.counters["table_MB"] = tableMB;
    state.counters["peak_rise_MB"] = riseMB;
    // The rise is in units of 1,048,576 bytes and the file size in millions, hence the factor: a
    // rise of 90 on a 50 MB file gives 94.4 / 50 = 1.89. A negative value means the peak could not
    // be reset.
    state.counters["peak_per_file"] = riseMB * 1.048576 / fileMB;
}

void ReadCsvUtf8(benchmark::State& state) { read(state, files().utf8, files().utf8Rows); }
void ReadCsvCp932(benchmark::State& state) { read(state, files().cp932, files().cp932Rows); }

// For comparison: what the same UTF-8 table costs held as one QString per cell.
void QStringPerCellFootprint(benchmark::State& state)
{
    double riseMB = 0.0;
    for (auto _ : state) {
        const bench::PeakMemory peak;
        QList<QStringList> rows;
        {
            const csv::CsvReadResult result = csv::readCsvFile(files().utf8);
            if (!result.ok()) {
                state.SkipWithError(qPrintable(result.error.message));
                return;
            }
            // Reserved up front, so that regrowing the list does not add to the peak.
            rows.reserve(result.table.rowCount());
            for (qsizetype r = 0; r < result.table.rowCount(); ++r)
                rows.append(result.table.row(r));
        }
        riseMB = peak.riseMB();
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["peak_rise_MB"] = riseMB;
}

} // namespace

BENCHMARK(ReadCsvUtf8)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ReadCsvCp932)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(QStringPerCellFootprint)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    files(); // written once, before any case is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The targets are only printed; the exit code is 0 whatever was measured.
    std::printf("Targets: ReadCsvUtf8 and ReadCsvCp932 median <= 1000 ms for 50 MB, peak_per_file <= 2.\n");
    return 0;
}
