/*
 * Turns an older text overlay into an OverlayData. The first field names the variant; OlderReader
 * then walks the same bytes once from the start, texts first and figure rows after, and the
 * picture files named by those rows are loaded last. All read steps share one position in the
 * field stream, so fields must be taken in file order, even those whose value is not used. A file
 * that ends early loses nothing already read: the result is only marked as not complete.
 */
#include "overlay/file/OlderOverlayReader.h"

#include "overlay/file/TextFields.h"
#include "overlay/file/TextWritingStore.h"
#include "platform/Cp932.h"
#include "platform/Rounding.h"
#include "platform/image/ImageFile.h"

#include <QHash>

#include <limits>

namespace tw::overlay::file {

namespace {

// A 16-bit field: rounded halves to even; a value outside the 16-bit range reads as 0.
qint16 toInt16Field(double value)
{
    // The range is checked after rounding: 32767.4 is kept as 32767, while 32767.5 rounds to 32768
    // and so gives 0.
    const qint32 rounded = platform::roundHalfEven(value);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return 0;
    return qint16(rounded);
}

// A single-precision field; a value outside its range reads as 0.
float toSingleField(double value)
{
    // Checked before the cast, because converting a double beyond the range of float is undefined
    // behaviour.
    if (value > double(std::numeric_limits<float>::max()) || value < -double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(value);
}

class OlderReader {
public:
    OlderReader(QByteArrayView bytes, OverlayFormat format) : m_in(bytes), m_format(format) {}

    // Reads texts and figure rows into `data`; false when the file ended before all were read.
    bool read(OverlayData& data);

private:
    std::optional<qint16> readInt16() { return convert(m_in.readNumber(), toInt16Field); }
    std::optional<float> readSingle() { return convert(m_in.readNumber(), toSingleField); }
    // Passes a missing field on as nullopt, so the end of the file stays distinct from a field
    // that reads as 0.
    template <typename F>
    static auto convert(std::optional<double> value, F f) -> std::optional<decltype(f(0.0))>
    {
        if (!value)
            return std::nullopt;
        return f(*value);
    }

    // One text item; false when the file ended inside or before it (`started` tells which).
    bool readItem(TextItem& item, qint16& rotation, bool& started);
    bool readCaption(QString& caption, bool& started);

    TextFieldReader m_in;
    OverlayFormat m_format;
};

bool OlderReader::readCaption(QString& caption, bool& started)
{
    // Variant 1 holds the caption in a single field; the other variants hold a line count followed
    // by that many lines.
    if (m_format == OverlayFormat::VuviFile) {
        const std::optional<QByteArray> field = m_in.readField();
        if (!field)
            return false;
        started = true;
        caption = platform::cp932::decode(*field);
        return true;
    }
    const std::optional<qint16> lineCount = readInt16();
    if (!lineCount)
        return false;
    // The line count alone makes the item exist, so a count of 0 or less gives a text with an
    // empty caption.
    started = true;
    QByteArray joined;
    for (int i = 0; i < *lineCount; ++i) {
        const std::optional<QByteArray> line = m_in.readLine();
        // Lines that run out are not reported here: the caption keeps the lines it has, and the
        // reads that follow in readItem meet the end of the file.
        if (!line)
            break;
        if (i > 0)
            joined.append("\r\n");
        joined.append(*line);
    }
    caption = platform::cp932::decode(joined);
    return true;
}

bool OlderReader::readItem(TextItem& item, qint16& rotation, bool& started)
{
    item = TextItem();
    item.fontSize = 0.0f; // fields the file does not hold read as 0
    rotation = 0;
    if (!readCaption(item.caption, started))
        return false;
    const std::optional<QByteArray> fontName = m_in.readField();
    if (!fontName)
        return false;
    takeStoredFaceName(platform::cp932::decode(*fontName), item);

    float numbers[8] = {};
    // Once a number is missing, `whole` stays false and the rest are set to 0 without further
    // reads. A file ending after three numbers still gives size, bold and italic, so the fields
    // are assigned before the result is returned.
    bool whole = true;
    for (float& number : numbers) {
        const std::optional<float> value = whole ? readSingle() : std::nullopt;
        whole = value.has_value();
        number = value.value_or(0.0f);
    }
    item.fontSize = numbers[0];
    item.bold = numbers[1] != 0.0f;
    item.italic = numbers[2] != 0.0f;
    item.strikethrough = numbers[3] != 0.0f;
    item.underline = numbers[4] != 0.0f;
    // A float holds whole numbers up to 16777216 exactly, so a 24-bit colour such as 16777215
    // comes through unchanged.
    item.color = quint32(platform::roundHalfEven(numbers[5])); // red in the low byte
    item.left = numbers[6];
    item.top = numbers[7];
    if (!whole)
        return false;
    if (m_format == OverlayFormat::VuviFile3) {
        const std::optional<qint16> stored = readInt16();
        if (!stored)
            return false;
        rotation = rotationFromTextFile(*stored);
    }
    return true;
}

bool OlderReader::read(OverlayData& data)
{
    m_in.readField(); // the format name, already known
    // A missing count acts as 0 texts; the read of the second header below then reports the short
    // file.
    const qint16 textCount = readInt16().value_or(0);

    for (int i = 0; i < textCount; ++i) {
        TextItem item;
        qint16 rotation = 0;
        bool started = false;
        const bool whole = readItem(item, rotation, started);
        // A text cut short is kept, and its rotation is appended with it so that both lists keep
        // the same length and index.
        if (started) {
            data.texts.append(item);
            data.rotations.append(rotation);
        }
        if (!whole)
            return false;
    }

    // With texts, a file that ends right after them has no figure section.
    if (textCount > 0 && m_in.atEnd())
        return true;
    if (!m_in.readField()) // the second header's text, not used
        return false;
    const std::optional<qint16> rowCount = readInt16();
    if (!rowCount)
        return false;
    for (int r = 0; r < *rowCount; ++r) {
        FigureRow row{};
        for (int column = 0; column < 8; ++column) {
            const std::optional<qint16> value = readInt16();
            if (!value) {
                // A row with at least one value is kept. If the file ends after five values,
                // columns 5 to 7 stay 0 from the initialisation, as columns 8 and 9 do in each row
                // read here.
                if (column > 0)
                    data.figures.append(row);
                return false;
            }
            row[column] = *value;
        }
        data.figures.append(row);
    }
    return true;
}

constexpr int kMaxPictures = 32767;

// Loads the pictures of the kind-12 rows and sizes the picture list.
void loadPictures(OverlayData& data, const QString& overlayPath)
{
    int pictureCount = 0;
    bool countTaken = false;
    QHash<int, QImage> loaded;
    for (const FigureRow& row : data.figures) {
        if (row[0] != FigureKind::Picture)
            continue;
        const int k = row[6];
        // Taken before the picture number is checked, so the first kind-12 row sets the count even
        // when its own number is out of range. With a count of 2 and a later row naming picture 4,
        // the list gets five entries.
        if (!countTaken) {
            pictureCount = qBound(0, row[7], kMaxPictures);
            countTaken = true;
        }
        // PictureCount is an Int16, so 32766 is the largest number a picture can have.
        if (k < 0 || k >= kMaxPictures)
            continue;
        pictureCount = qMax(pictureCount, k + 1);
        if (loaded.contains(k))
            continue;
        QImage picture;
        if (const auto file = image::loadImage(olderPicturePath(overlayPath, k)))
            picture = file->image.convertToFormat(QImage::Format_RGB32);
        // A picture that failed to load is stored as a null image too, so its file is not tried
        // again for the next row naming it.
        loaded.insert(k, picture);
    }
    // Sized only now that the count is final; each loaded number is below it, so the assignments
    // stay within the list.
    data.pictures = QList<QImage>(pictureCount);
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        data.pictures[it.key()] = it.value();
}

} // namespace

std::optional<OverlayFormat> olderFormatOf(QByteArrayView bytes)
{
    TextFieldReader in(bytes);
    const std::optional<QByteArray> name = in.readField();
    if (!name)
        return std::nullopt;
    // The name must match byte for byte, including upper and lower case; otherwise the caller gets
    // nullopt and treats the data as binary.
    if (*name == "VuviFile")
        return OverlayFormat::VuviFile;
    if (*name == "VuviFile2")
        return OverlayFormat::VuviFile2;
    if (*name == "TwlFile")
        return OverlayFormat::TwlFile;
    if (*name == "VuviFile3")
        return OverlayFormat::VuviFile3;
    return std::nullopt;
}

QString olderPicturePath(const QString& overlayPath, int k)
{
    // The qMin keeps the cut within the path: a path shorter than four characters is removed
    // whole, giving "_2.bmp" for picture 2.
    return overlayPath.chopped(qMin(qsizetype(4), overlayPath.size())) + QLatin1Char('_') + QString::number(k)
        + QStringLiteral(".bmp");
}

ReadResult readOlderOverlay(QByteArrayView bytes, const QString& overlayPath)
{
    ReadResult result;
    result.opened = true;
    const std::optional<OverlayFormat> format = olderFormatOf(bytes);
    if (!format)
        return result;
    result.format = *format;
    OlderReader reader(bytes, *format);
    result.complete = reader.read(result.data);
    // Done even when reading stopped early, since the rows that were kept still need their
    // pictures.
    loadPictures(result.data, overlayPath);
    return result;
}

} // namespace tw::overlay::file
