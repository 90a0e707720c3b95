// libFuzzer entry: the CSV reader on arbitrary bytes in each encoding; reading in pieces of a few bytes must give what
// reading the whole gives, and what was read must hold together.
#include "platform/csv/CsvReader.h"

#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tw::csv;

namespace {

// abort() is what makes libFuzzer report a crash and keep the input; a plain return would count as
// a pass.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "CSV reader property broken: %s\n", what);
    std::abort();
}

// Hands out its bytes `step` at a time, as a slow pipe would, so that pieces end anywhere.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(const char* data, qint64 size, qint64 step) : m_data(data), m_size(size), m_step(step)
    {
        // Unbuffered, so that QIODevice does not gather the small pieces in a buffer of its own
        // before the reader sees them.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // The smallest of what the caller has room for, the step and what is left. Five bytes at
        // step 2 come as 2, 2, 1 and then 0.
        const qint64 n = std::min({maxSize, m_step, m_size - m_pos});
        std::memcpy(data, m_data + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Not owned and not copied: the input must outlive the device.
    const char* m_data;
    qint64 m_size;
    qint64 m_step;
    qint64 m_pos = 0;
};

void checkTable(const CsvTable& table, qint64 inputBytes)
{
    if (table.columnCount() > kMaxCsvColumns)
        fail("more columns than the limit");
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        const std::vector<QByteArrayView> cells = table.rowUtf8(r);
        if (qsizetype(cells.size()) != table.columnCount())
            fail("a row without one cell for each column");
        for (int c = 0; c < table.columnCount(); ++c) {
            if (table.cellUtf8(r, c) != cells[size_t(c)])
                fail("a cell found alone differs from the same cell of its row");
            if (cells[size_t(c)].size() > kMaxCsvCellBytes)
                fail("a cell past its limit");
        }
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        if (table.columnIndex(table.columns().at(c)) > c)
            fail("a column not found by its name");
    }
    // UTF-8 of cp932 text takes at most three bytes a byte; one byte more a cell and a row.
    if (table.memoryBytes() > 8 * inputBytes + (qint64(4) << 20))
        fail("the table holds far more than its text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the options, so an empty input has nothing to run.
    if (size < 1)
        return 0;
    const CsvEncoding encodings[] = {CsvEncoding::Auto, CsvEncoding::Utf8, CsvEncoding::Cp932};
    CsvReadOptions options;
    options.encoding = encodings[data[0] % 3];
    // Gives 1 to 17. First byte 5 means 5 % 3 = 2, cp932, with step 1 + 1 = 2; byte 10 means UTF-8
    // with step 3. csvSeed in parser_seeds.cpp relies on this layout.
    const qint64 step = 1 + (data[0] >> 2) % 17;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const qint64 length = qint64(size - 1);

    // fromRawData does not copy; the fuzzer's buffer stays valid for the whole call.
    const CsvReadResult whole = readCsvBytes(QByteArray::fromRawData(text, qsizetype(length)), options);
    TrickleDevice device(text, length, step);
    const CsvReadResult pieces = readCsv(device, options);

    // Failures are compared as closely as successes: the place where a piece ends must not change
    // the kind of error, its line or its text.
    if (whole.ok() != pieces.ok() || whole.error.kind != pieces.error.kind || whole.error.line != pieces.error.line
        || whole.error.message != pieces.error.message)
        fail("pieces read with another outcome than the whole");
    if (whole.encoding != pieces.encoding)
        fail("pieces read in another encoding than the whole");
    if (!whole.ok()) {
        // A failed read must hand out no half-filled table, and must say why it failed.
        if (whole.table.rowCount() != 0 || whole.error.message.isEmpty())
            fail("a failed read with rows or without a message");
        return 0;
    }
    const CsvTable& a = whole.table;
    const CsvTable& b = pieces.table;
    if (a.columns() != b.columns() || a.rowCount() != b.rowCount() || a.skippedEmptyRows() != b.skippedEmptyRows())
        fail("pieces read another table than the whole");
    // The row counts were found equal just above, so r is valid in both tables.
    for (qsizetype r = 0; r < a.rowCount(); ++r) {
        if (a.rowUtf8(r) != b.rowUtf8(r))
            fail("pieces read another row than the whole");
    }
    // The other table has the same columns and rows by now, so the inner checks run on one of
    // them.
    checkTable(a, length);
    return 0;
}
