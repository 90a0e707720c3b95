#include "platform/csv/CsvReader.h"

#include "platform/Cp932.h"
#include "platform/image/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <optional>

namespace tw::csv {

namespace {

constexpr qsizetype kPieceBytes = qsizetype(1) << 20;
// Auto-detection waits for this much text after the first non-ASCII byte, so that a few
// half-width katakana at the end of a piece do not pass for UTF-8.
constexpr qsizetype kDetectBytes = qsizetype(64) << 10;

QString lineText(qint64 line) { return QStringLiteral("%1 行目").arg(line); }

CsvError makeError(CsvErrorKind kind, qint64 line, const QString& message)
{
    return CsvError{kind, line, message};
}

// ---------------------------------------------------------------------------------------------
// Raw bytes → UTF-8 text, piece by piece, cutting only where no character is split.

class Decoder {
public:
    explicit Decoder(CsvEncoding encoding) : m_encoding(encoding), m_chosen(encoding != CsvEncoding::Auto) {}

    // Input that was ASCII to the end never settles the question, and is reported as UTF-8.
    CsvEncoding encoding() const { return m_encoding == CsvEncoding::Auto ? CsvEncoding::Utf8 : m_encoding; }

    // Appends the raw bytes and returns the text that can be decoded so far (all of it when
    // `last`). `badAt` becomes the offset in the returned text where undecodable bytes start.
    QByteArrayView decode(QByteArrayView raw, bool last, qsizetype* badAt)
    {
        *badAt = -1;
        // Bytes the previous call could not decode are still in front, so the new ones continue
        // them.
        m_input.append(raw.data(), raw.size());
        if (m_atStart) {
            // The byte order mark may be split between reads, so one or two bytes wait here for
            // more.
            if (m_input.size() < 3 && !last)
                return {};
            m_atStart = false;
            // A mark settles automatic detection. When cp932 was chosen, the three bytes stay in
            // the data.
            if (m_encoding != CsvEncoding::Cp932 && startsWithUtf8Bom(m_input)) {
                m_input.remove(0, 3);
                m_encoding = CsvEncoding::Utf8;
            }
        }
        qsizetype take = m_input.size();
        if (m_encoding == CsvEncoding::Auto)
            take = undecidedPrefix(last);
        // Asked again because undecidedPrefix may just have decided. In that case the whole
        // buffer, ASCII prefix included, goes to the decoder for that encoding and take is
        // replaced.
        if (m_encoding == CsvEncoding::Auto) {
            m_output = m_input.left(take); // ASCII only, the same text in both encodings
        } else if (m_encoding == CsvEncoding::Utf8) {
            take = utf8Piece(last, badAt);
        } else {
            take = cp932Piece(last, badAt);
        }
        m_input.remove(0, take);
        // The view points into m_output and holds until the next call, so the caller must parse it
        // before decoding more.
        return m_output;
    }

    // Whether the encoding was detected rather than chosen (so a failure means neither fits).
    bool autoDetected() const { return !m_chosen; }

private:
    // While undecided: the ASCII prefix that can go through as it is. Decides the encoding
    // once enough bytes after the first non-ASCII byte are there.
    qsizetype undecidedPrefix(bool last)
    {
        const auto* s = reinterpret_cast<const uchar*>(m_input.constData());
        qsizetype first = 0;
        while (first < m_input.size() && s[first] < 0x80)
            ++first;
        if (first == m_input.size())
            return first;
        if (!last && m_input.size() - first < kDetectBytes)
            return first;
        // At the end of the file a character cut off by it is no UTF-8 character at all.
        m_encoding = detectEncoding(QByteArrayView(m_input).sliced(first), last);
        return first; // the rest is decoded in the chosen encoding by the caller's next step
    }

    qsizetype utf8Piece(bool last, qsizetype* badAt)
    {
        const Utf8Scan scan = scanUtf8(m_input);
        m_output = m_input.left(scan.validBytes);
        // A character cut off by the end of the piece is no error while more input can come; it
        // stays in m_input. At the end of the file it is one.
        if (scan.validBytes < m_input.size() && (!scan.truncated || last))
            *badAt = scan.validBytes;
        return scan.validBytes;
    }

    qsizetype cp932Piece(bool last, qsizetype* badAt)
    {
        qsizetype cut = m_input.size();
        if (!last)
            cut = platform::cp932::wholeCharactersEnd(m_input);
        m_output = platform::cp932::decodeToUtf8(QByteArrayView(m_input).first(cut));
        // The code page has no U+FFFD, so one in the text marks bytes that are not cp932.
        const qsizetype bad = m_output.indexOf("\xEF\xBF\xBD");
        if (bad >= 0) {
            *badAt = bad;
            m_output.truncate(bad);
        }
        return cut;
    }

    CsvEncoding m_encoding;
    bool m_chosen;
    bool m_atStart = true;
    QByteArray m_input;
    QByteArray m_output;
};

// ---------------------------------------------------------------------------------------------
// UTF-8 text → cells and rows.

// Bytes that end a run inside an unquoted and a quoted cell.
constexpr std::array<bool, 256> stopTable(bool quoted)
{
    std::array<bool, 256> t{};
    t[uchar('\r')] = t[uchar('\n')] = t[0] = true;
    t[uchar(quoted ? '"' : ',')] = true;
    return t;
}
// The quote is not a stop here, so a"b in an unquoted cell is kept as written. In the quoted table
// the comma is missing instead, which makes it plain text there.
constexpr std::array<bool, 256> kUnquotedStop = stopTable(false);
constexpr std::array<bool, 256> kQuotedStop = stopTable(true);

class Parser {
public:
    explicit Parser(CsvTable& table) : m_table(table) {}

    qint64 line() const { return m_line; }
    const std::optional<CsvError>& error() const { return m_error; }

    bool feed(QByteArrayView text)
    {
        const char* s = text.data();
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n && !m_error) {
            const char c = s[i];
            if (m_afterCR) {
                m_afterCR = false;
                if (c == '\n') { // the second half of CR LF: the line was counted at the CR
                    if (m_state == State::Quoted)
                        append(s + i, 1);
                    ++i;
                    continue;
                }
            }
            switch (m_state) {
            case State::FieldStart:
                i = fieldStart(s, i);
                break;
            case State::Unquoted:
                i = unquoted(s, n, i);
                break;
            case State::Quoted:
                i = quoted(s, n, i);
                break;
            case State::QuoteSeen:
                if (c == '"') {
                    append(s + i, 1);
                    m_state = State::Quoted;
                    ++i;
                } else {
                    m_state = State::AfterQuoted;
                }
                break;
            case State::AfterQuoted:
                i = afterQuoted(s, i);
                break;
            }
        }
        return !m_error;
    }

    bool finish()
    {
        if (m_error)
            return false;
        switch (m_state) {
        case State::Quoted:
            fail(CsvErrorKind::UnterminatedQuote, m_quoteLine,
                 QStringLiteral("%1で始まる「\"」で囲んだ値が、ファイルの終わりまで閉じられていません。")
                     .arg(lineText(m_quoteLine)));
            return false;
        case State::FieldStart:
            if (m_table.pendingCellCount() == 0)
                break; // the file ended with a line break (or is empty)
            [[fallthrough]];
        default:
            endCell();
            endRecord();
        }
        if (!m_error && !m_haveHeader)
            fail(CsvErrorKind::NoHeader, 0,
                 QStringLiteral("ファイルが空です。1 行目に列の名前を並べた CSV ファイルを選んでください。"));
        return !m_error;
    }

    void fail(CsvErrorKind kind, qint64 line, const QString& message)
    {
        // The first error wins, so a later one cannot hide the cause.
        if (!m_error)
            m_error = makeError(kind, line, message);
    }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteSeen, AfterQuoted };

    qsizetype fieldStart(const char* s, qsizetype i)
    {
        switch (s[i]) {
        case '"':
            m_state = State::Quoted;
            m_quoteLine = m_line;
            return i + 1;
        case ',':
            endCell();
            return i + 1;
        case '\r':
        case '\n':
            if (m_table.pendingCellCount() == 0) {
                lineBreak(s[i]); // an empty line: no row
                m_recordLine = m_line;
            } else {
                endCell();
                endRecord();
                lineBreak(s[i]);
            }
            return i + 1;
        default:
            m_state = State::Unquoted;
            return i;
        }
    }

    qsizetype unquoted(const char* s, qsizetype n, qsizetype i)
    {
        qsizetype j = i;
        while (j < n && !kUnquotedStop[uchar(s[j])])
            ++j;
        append(s + i, j - i);
        if (j == n)
            return j;
        return endOfUnquoted(s, j);
    }

    qsizetype endOfUnquoted(const char* s, qsizetype j)
    {
        const char c = s[j];
        if (c == '\0') {
            failNotText();
            return j;
        }
        endCell();
        m_state = State::FieldStart;
        if (c != ',') {
            endRecord();
            lineBreak(c);
        }
        return j + 1;
    }

    qsizetype quoted(const char* s, qsizetype n, qsizetype i)
    {
        qsizetype j = i;
        while (j < n && !kQuotedStop[uchar(s[j])])
            ++j;
        append(s + i, j - i);
        if (j == n)
            return j;
        const char c = s[j];
        if (c == '"') {
            m_state = State::QuoteSeen;
        } else if (c == '\0') {
            failNotText();
            return j;
        } else {
            append(s + j, 1); // a line break that belongs to the value
            lineBreak(c);
        }
        return j + 1;
    }

    qsizetype afterQuoted(const char* s, qsizetype i)
    {
        const char c = s[i];
        // Blanks between the closing quote and the comma are dropped, not added to the value.
        if (c == ' ' || c == '\t')
            return i + 1;
        if (c == ',' || c == '\r' || c == '\n')
            return endOfUnquoted(s, i);
        if (c == '\0') {
            failNotText();
            return i;
        }
        fail(CsvErrorKind::TextAfterQuote, m_line,
             QStringLiteral("%1: 「\"」で囲んだ値のあとに「,」や改行でない文字があります。"
                            "値の中の「\"」は「\"\"」と 2 つ重ねて書きます。")
                 .arg(lineText(m_line)));
        return i;
    }

    // Adds to the open cell, holding cells and rows to their limits (the row's first line is named).
    void append(const char* data, qsizetype size)
    {
        m_cellBytes += size;
        m_rowBytes += size;
        m_rowText += size;
        if (m_cellBytes > kMaxCsvCellBytes) {
            fail(CsvErrorKind::CellTooLong, m_recordLine,
                 QStringLiteral("%1: 1 つの値が %2 MB を超えています。CSV ファイルを確かめてください。")
                     .arg(lineText(m_recordLine))
                     .arg(kMaxCsvCellBytes >> 20));
            return;
        }
        if (checkRowLength())
            m_table.appendToCell(data, size);
    }

    void endCell()
    {
        m_table.endCell();
        m_cellBytes = 0;
        m_rowBytes += 1; // its terminator: a row of commas alone grows too
        checkRowLength();
    }

    // The row's limits, looked at closely only once its bytes pass the quick bound: a row's cells
    // are never more than its bytes (each cell counts its terminator), so until the header is read
    // the bound is the number of columns allowed, after it the row's limit itself.
    bool checkRowLength()
    {
        return m_rowBytes <= m_quickRowBytes || checkRowLimits();
    }

    Q_NEVER_INLINE bool checkRowLimits()
    {
        if (!m_haveHeader && m_table.pendingCellCount() > kMaxCsvColumns) {
            fail(CsvErrorKind::TooManyColumns, m_recordLine,
                 QStringLiteral("%1: 列が %2 個を超えています。CSV ファイルを確かめてください。")
                     .arg(lineText(m_recordLine))
                     .arg(kMaxCsvColumns));
            return false;
        }
        if (m_rowBytes <= kMaxCsvRowBytes)
            return true;
        fail(CsvErrorKind::RowTooLong, m_recordLine,
             QStringLiteral("%1: 1 行の値が合わせて %2 MB を超えています。CSV ファイルを確かめてください。")
                 .arg(lineText(m_recordLine))
                 .arg(kMaxCsvRowBytes >> 20));
        return false;
    }

    void lineBreak(char c)
    {
        ++m_line;
        // Remembers a CR so that feed can swallow an LF right after it, even one that opens the
        // next piece.
        m_afterCR = c == '\r';
    }

    void endRecord()
    {
        m_state = State::FieldStart;
        const qint64 line = m_recordLine;
        m_recordLine = m_line + 1; // the caller counts the line break next
        const qint64 text = m_rowText;
        m_rowBytes = m_rowText = 0;
        if (!m_haveHeader) {
            const QStringList names = m_table.pendingCells();
            m_table.dropRow();
            bool anyName = false;
            for (const QString& name : names)
                anyName = anyName || !name.trimmed().isEmpty();
            if (!anyName) {
                fail(CsvErrorKind::NoHeader, line,
                     QStringLiteral("%1に列の名前がありません。先頭の行に列の名前を並べた CSV ファイルを選んでください。")
                         .arg(lineText(line)));
                return;
            }
            m_table.setColumns(names);
            m_haveHeader = true;
            m_quickRowBytes = kMaxCsvRowBytes;
            return;
        }
        if (text == 0) {
            // Only separators (",,"), as spreadsheets write empty lines: no row to print.
            m_table.dropRow();
            m_table.countSkippedEmptyRow();
            return;
        }
        const int cells = m_table.pendingCellCount();
        if (cells != m_table.columnCount()) {
            m_table.dropRow();
            fail(CsvErrorKind::CellCount, line,
                 QStringLiteral("%1: 値が %2 個ありますが、列の名前は %3 個です。各行の値の数を列の名前の数にそろえてください。")
                     .arg(lineText(line))
                     .arg(cells)
                     .arg(m_table.columnCount()));
            return;
        }
        m_table.endRow();
    }

    void failNotText()
    {
        fail(CsvErrorKind::NotText, m_line,
             QStringLiteral("%1に文字でないデータがあります。CSV ファイルではないようです。").arg(lineText(m_line)));
    }

    CsvTable& m_table;
    State m_state = State::FieldStart;
    bool m_afterCR = false;
    bool m_haveHeader = false;
    qint64 m_line = 1;
    qint64 m_recordLine = 1;
    qint64 m_quoteLine = 1;
    qint64 m_cellBytes = 0; // of the open cell
    qint64 m_rowBytes = 0;  // of the open row, with its cells' terminators
    qint64 m_rowText = 0;   // of the open row, its cells' text alone
    qint64 m_quickRowBytes = kMaxCsvColumns; // see checkRowLength()
    std::optional<CsvError> m_error;
};

CsvError decodeError(const Decoder& decoder, qint64 line)
{
    QString what;
    if (decoder.autoDetected())
        what = QStringLiteral("UTF-8 としても Shift_JIS としても読めない文字があります。");
    else
        what = QStringLiteral("%1 として読めない文字があります。").arg(encodingName(decoder.encoding()));
    return makeError(CsvErrorKind::CannotDecode, line,
                     QStringLiteral("%1に%2文字コードを選び直すか、CSV ファイルを確かめてください。").arg(lineText(line), what));
}

CsvReadResult failed(CsvReadResult result, CsvError error)
{
    // Rows read before the error are thrown away, so a caller never gets a partial table along
    // with an error.
    result.table = CsvTable();
    result.error = std::move(error);
    return result;
}

} // namespace

CsvReadResult readCsv(QIODevice& device, const CsvReadOptions& options)
{
    CsvReadResult result;
    const CsvError tooLarge = makeError(CsvErrorKind::TooLarge, 0,
                                        QStringLiteral("CSV ファイルが大きすぎます。読めるのは 1 GB までのファイルです。"));
    // A sequential device has no known size, so the progress callback gets a total of 0 and the
    // limit is enforced by the running count in the loop.
    const qint64 total = device.isSequential() ? 0 : device.size();
    if (total > kMaxCsvFileBytes)
        return failed(std::move(result), tooLarge);

    Decoder decoder(options.encoding);
    Parser parser(result.table);
    // A failed read still tells which encoding it read in, for the dialog to show.
    auto fail = [&](const CsvError& error) {
        result.encoding = decoder.encoding();
        return failed(std::move(result), error);
    };
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    qint64 done = 0;
    for (bool last = false; !last;) {
        // Checked once per piece, so a cancel takes effect before the next read.
        if (options.cancel && options.cancel->load())
            return fail(makeError(CsvErrorKind::Cancelled, 0, QStringLiteral("CSV ファイルの読み込みを中止しました。")));
        const qint64 got = device.read(piece.data(), piece.size());
        if (got < 0)
            return fail(makeError(CsvErrorKind::CannotOpen, 0, QStringLiteral("CSV ファイルを読み取れませんでした。")));
        done += got;
        if (done > kMaxCsvFileBytes)
            return fail(tooLarge);
        // A short read is not the end; a read of zero bytes is. That round still calls decode,
        // with last set, to release the bytes held back.
        last = got == 0;
        qsizetype badAt = -1;
        const QByteArrayView text = decoder.decode(QByteArrayView(piece.constData(), got), last, &badAt);
        // The parser goes first because its text lies before any undecodable bytes, so the error
        // reported is the earlier one in the file. It also brings parser.line() up to the bad
        // bytes for the next check.
        if (!parser.feed(text))
            return fail(*parser.error());
        if (badAt >= 0)
            return fail(decodeError(decoder, parser.line()));
        if (options.progress && got > 0)
            options.progress(done, total);
    }
    if (!parser.finish())
        return fail(*parser.error());
    result.encoding = decoder.encoding();
    // Reached on success alone; the failure paths return a fresh table instead.
    result.table.finish();
    return result;
}

CsvReadResult readCsvFile(const QString& path, const CsvReadOptions& options)
{
    QFile file;
    const image::FileOpenFailure failure = image::openRegularFile(file, path, image::Links::Follow, QIODevice::Unbuffered);
    if (failure == image::FileOpenFailure::NotRegular) {
        CsvReadResult result;
        result.error = makeError(CsvErrorKind::NotAFile, 0, image::notRegularFileMessage(path));
        return result;
    }
    if (failure != image::FileOpenFailure::None) {
        CsvReadResult result;
        result.error = makeError(CsvErrorKind::CannotOpen, 0,
                                 QStringLiteral("CSV ファイル「%1」を開けませんでした。ファイルがあるか、読み取りの権限があるかを確認してください。")
                                     .arg(QFileInfo(path).fileName()));
        return result;
    }
    return readCsv(file, options);
}

CsvReadResult readCsvBytes(const QByteArray& bytes, const CsvReadOptions& options)
{
    QBuffer buffer;
    // The data must be set before opening, as QBuffer does not accept new data while open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readCsv(buffer, options);
}

} // namespace tw::csv
