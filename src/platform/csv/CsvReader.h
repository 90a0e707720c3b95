// Reading a CSV file (RFC 4180, UTF-8 or cp932) into a table, in pieces, with progress and cancelling.
#pragma once

#include "platform/csv/CsvEncoding.h"
#include "platform/csv/CsvTable.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;

namespace tw::csv {

// The format read:
// - cells are separated by ",", rows end with CR LF, LF or CR (any mix);
// - a cell in double quotes may hold commas, line breaks and quotes written twice ("");
//   blanks between the closing quote and the next comma or line end are ignored;
// - a quote inside a cell that does not start with one is an ordinary character, as
//   spreadsheets read it;
// - the first row names the columns; every other row must have as many cells;
// - an empty line (nothing at all between two line breaks) is no row and is skipped; so is a
//   row whose cells are all empty (",,"), which the table counts (skippedEmptyRows());
// - a cell holds at most kMaxCsvCellBytes and a row kMaxCsvRowBytes (of UTF-8, one byte more
//   for each cell): far beyond what spreadsheets write (32,767 characters a cell), so that a
//   file of one endless line is refused early instead of filling the memory;
// - the first row names at most kMaxCsvColumns columns, as many as a spreadsheet has: a row of
//   millions of empty cells fits the row's limit but not a list of column names;
// - the last row may end without a line break.
// Line numbers count the lines of the file as a text editor shows them (a line break inside a
// quoted cell starts a new line), from 1.

enum class CsvErrorKind {
    None,
    CannotOpen,        // the file cannot be opened or read
    NotAFile,          // the path names a device, a named pipe or a folder (never waited on)
    TooLarge,          // larger than kMaxCsvFileBytes
    CannotDecode,      // bytes that are not text in the encoding
    NotText,           // a NUL byte: a binary file, not CSV at all
    NoHeader,          // no row at all, or a first row without any column name
    CellCount,         // a row with more or fewer cells than there are columns
    UnterminatedQuote, // a quoted cell still open at the end of the file
    TextAfterQuote,    // something other than "," or a line break after a closing quote
    CellTooLong,       // a cell of more than kMaxCsvCellBytes
    RowTooLong,        // a row of more than kMaxCsvRowBytes
    TooManyColumns,    // a first row of more than kMaxCsvColumns cells
    Cancelled,         // the cancel flag was set
};

struct CsvError {
    CsvErrorKind kind = CsvErrorKind::None;
    qint64 line = 0;  // 1-based line of the file the message names; 0 when none applies
    QString message;  // Japanese, for the user, naming the line
};

struct CsvReadOptions {
    CsvEncoding encoding = CsvEncoding::Auto;
    // Called from the reading thread after each piece of about 1 MiB with the bytes read so
    // far and the file's size (0 when the size is unknown).
    std::function<void(qint64 bytesRead, qint64 bytesTotal)> progress;
    // Checked before each piece; when it becomes true the reading stops with Cancelled.
    const std::atomic_bool* cancel = nullptr;
};

struct CsvReadResult {
    CsvTable table;                          // empty unless ok()
    CsvEncoding encoding = CsvEncoding::Utf8; // the encoding read in (Utf8 or Cp932), also when reading failed
    CsvError error;

    bool ok() const { return error.kind == CsvErrorKind::None; }
};

inline constexpr qint64 kMaxCsvFileBytes = qint64(1) << 30; // 1 GiB
inline constexpr qint64 kMaxCsvCellBytes = qint64(1) << 20; // 1 MiB
inline constexpr qint64 kMaxCsvRowBytes = qint64(16) << 20; // 16 MiB
inline constexpr int kMaxCsvColumns = 16384;                 // the columns of a spreadsheet

// Reads the file, which must be a regular file. Safe to call off the window thread: it touches
// nothing but its arguments.
// Memory: about the size of the text read plus a byte per cell and 1.25 per row (within twice the
// file), and a few MiB while reading. Reading and decoding take time in proportion to the file.
CsvReadResult readCsvFile(const QString& path, const CsvReadOptions& options = {});
// Reads from an open device to its end.
CsvReadResult readCsv(QIODevice& device, const CsvReadOptions& options = {});
CsvReadResult readCsvBytes(const QByteArray& bytes, const CsvReadOptions& options = {});

} // namespace tw::csv
