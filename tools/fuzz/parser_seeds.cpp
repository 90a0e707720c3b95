// Writes the seed corpora of the CSV, picture and page assembler fuzzers: real files of the repository and of the
// machine, files as Excel, LibreOffice and Qt write them, and frame scripts recorded from SANE's test backend.
#include "platform/Cp932.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sane/sane.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Counts the seeds of all three corpora; main takes its exit code from it.
int g_written = 0;

// Creates the folder when needed and replaces a file of the same name. A failure is reported and
// not counted, and the run goes on with the remaining seeds.
void writeSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        ++g_written;
    else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
}

// A file that cannot be opened reads as empty, the same as one with no content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- CSV: the first byte chooses the encoding (Auto, UTF-8, cp932) and the trickle step.

void csvSeed(const QString& folder, const QString& name, const QByteArray& text)
{
    // csv_fuzz.cpp takes the byte % 3 as the encoding and 1 + (byte >> 2) % 17 as the step, so 10
    // gives 1, UTF-8, and 1 + 2 = 3. The number also ends the file name, which keeps the three
    // seeds of one text apart.
    for (const char choice : {'\x00', '\x05', '\x0A'}) // Auto step 1, cp932 step 2, UTF-8 step 3
        writeSeed(folder, name + QLatin1Char('-') + QString::number(int(choice)), QByteArray(1, choice) + text);
}

void writeCsvSeeds(const QString& folder, const QStringList& extra)
{
    // One sheet with the hard cases together: commas and a line break inside quotes, doubled
    // quotes, and two closing rows of nothing but commas.
    const QString sheet = QStringLiteral("氏名,郵便番号,住所,金額\r\n山田 太郎,100-0001,\"東京都千代田区千代田1-1, 霞が関\",\"1,000\"\r\n"
                                         "佐藤 花子,530-0001,\"大阪府大阪市北区梅田\r\n2丁目\",\"\"\"特急\"\"\"\r\n,,,\r\n,,,\r\n");
    csvSeed(folder, QStringLiteral("excel-cp932"), tw::platform::cp932::encode(sheet)); // Excel "CSV (コンマ区切り)"
    csvSeed(folder, QStringLiteral("excel-utf8-bom"), "\xEF\xBB\xBF" + sheet.toUtf8()); // Excel "CSV UTF-8"
    // Every cell quoted, an empty one among them, and bare line feeds for line ends.
    csvSeed(folder, QStringLiteral("libreoffice"), "\"氏名\",\"住所\"\n\"山田\",\"東京\"\n\"鈴木\",\"\"\n");
    // Half-width katakana take a single byte each in cp932, where the kanji of the sheet above
    // take two.
    csvSeed(folder, QStringLiteral("katakana-cp932"), tw::platform::cp932::encode(QStringLiteral("ﾌﾘｶﾞﾅ,ｶﾅ\r\nﾔﾏﾀﾞ,ﾀﾛｳ\r\n")));
    // The two bytes begin a three-byte UTF-8 character whose last byte never comes, so the text
    // ends in the middle of a character.
    csvSeed(folder, QStringLiteral("kanji-at-the-end"), QByteArray("name,addr\r\nyamada,") + QByteArray::fromHex("e381"));
    // Empty lines before the header and between rows, CR LF mixed with LF, and blanks between a
    // closing quote and the next separator or line end.
    csvSeed(folder, QStringLiteral("empty-lines-and-blanks"), "\r\na,b\r\n\r\n1,2\n\n\"x\"  ,\"y\"\t\n");
    csvSeed(folder, QStringLiteral("wide"), QByteArray("c0,c1,c2,c3,c4,c5,c6,c7\n1,2,3,4,5,6,7,8\n"));
    for (const QString& path : extra) {
        if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            csvSeed(folder, QStringLiteral("file-") + QFileInfo(path).fileName(), readAll(path));
    }
}

// ---- pictures

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    // The picture is written to memory only; a quality of −1 leaves the choice to the format's
    // writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QImage pattern(int w, int h, QImage::Format format)
{
    // Drawn in ARGB32 and converted at the end, because setPixel takes a colour here but a palette
    // index in the indexed and mono formats.
    QImage image(w, h, QImage::Format_ARGB32);
    // Red grows to the right and green downwards, and every third diagonal is fully transparent,
    // beginning with the corner pixel. At a width of 9 the last column has red 8 × 255 / 9 = 226.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x ^ y) & 0xFF, (x + y) % 3 ? 255 : 0));
    return image.convertToFormat(format);
}

// A JPEG with an EXIF block after its start, holding X and Y resolution and their unit.
QByteArray withExif(const QByteArray& jpeg, quint32 dpi, quint16 unit)
{
    // The length is given because the header holds zero bytes, at which a plain C string would
    // end. It declares little-endian order and a first directory at offset 8, right behind itself.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    const auto le16 = [&](quint16 v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto le32 = [&](quint32 v) { le16(quint16(v & 0xFFFF)); le16(quint16(v >> 16)); };
    le16(3);
    // Where the directory ends: 8 for the header, 2 for the entry count, three entries of 12 and 4
    // for the next directory's offset make 50. Offsets count from the start of the TIFF data, not
    // from the Exif mark.
    const quint32 rationals = 8 + 2 + 3 * 12 + 4;
    // An entry is tag, type, count and a value field of four bytes. A rational (type 5) needs
    // eight, so the field holds its offset: 50 for X and 58 for Y.
    le16(0x011A), le16(5), le32(1), le32(rationals);
    le16(0x011B), le16(5), le32(1), le32(rationals + 8);
    // A short (type 3) fits in the field itself. Written as 32 bits in little-endian order, its
    // two bytes come first and zeros fill the rest, as TIFF wants.
    le16(0x0128), le16(3), le32(1), le32(unit);
    le32(0);
    // The two rationals, each the resolution over 1, must stand exactly at the offsets given
    // above; another entry in the directory moves them.
    le32(dpi), le32(1), le32(dpi), le32(1);
    QByteArray app1 = "Exif" + QByteArray(2, '\0') + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here that is 4 + 2 + 66
    // + 2 = 74, written high byte first, unlike the TIFF data inside.
    const int length = int(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    // The first two bytes are the start-of-image marker, which has to stay in front; the new
    // segment goes directly behind it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A 2 × 2 GIF89a: four palette entries, the first transparent, black like the second.
QByteArray blackKeyGif()
{
    // The pieces hold zero bytes, so each is given its length; as plain C strings they would be
    // cut at the first zero.
    QByteArray gif("GIF89a\x02\x00\x02\x00\x91\x00\x00", 13);
    gif.append(QByteArray("\x00\x00\x00" "\x00\x00\x00" "\x00\x00\xFF" "\xFF\xFF\xFF", 12));
    gif.append(QByteArray("\x21\xF9\x04\x01\x00\x00\x00\x00", 8));
    gif.append(QByteArray("\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00", 10));
    gif.append(QByteArray("\x02\x03\x44\x34\x05\x00\x3B", 7)); // codes 4 0 1 2 3 5: clear, the four pixels, end
    return gif;
}

void writePictureSeeds(const QString& folder, const QString& sourceTree, const QStringList& extra)
{
    // The repository's own pictures: the sample form, the icons, the tool bar buttons.
    for (const QString& sub : {QStringLiteral("samples"), QStringLiteral("data/icons"), QStringLiteral("src/resources/toolbar")}) {
        // Looks at the folder itself and not below it; a folder that is missing simply gives no
        // seeds.
        QDirIterator it(sourceTree + QLatin1Char('/') + sub, {QStringLiteral("*.png")});
        while (it.hasNext()) {
            const QString path = it.next();
            // Pictures over 65,536 bytes are left out, which keeps the inputs small enough to be
            // run quickly.
            if (QFileInfo(path).size() <= (64 << 10))
                writeSeed(folder, QStringLiteral("repo-") + QFileInfo(path).fileName(), readAll(path));
        }
    }
    // Files of the machine named on the command line (GIF, JPEG, BMP and PNG from other programs).
    for (const QString& path : extra) {
        // The complement of the test in writeCsvSeeds: both get the same list, and a name ending
        // in .csv goes there and any other comes here.
        if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) && QFileInfo(path).size() <= (64 << 10))
            writeSeed(folder, QStringLiteral("file-") + QFileInfo(path).fileName(), readAll(path));
    }
    // As Qt writes them: every PNG colour type, JPEG with and without EXIF, BMP.
    writeSeed(folder, QStringLiteral("qt-rgb.png"), encoded(pattern(9, 7, QImage::Format_RGB32), "PNG"));
    writeSeed(folder, QStringLiteral("qt-rgba.png"), encoded(pattern(9, 7, QImage::Format_ARGB32), "PNG"));
    writeSeed(folder, QStringLiteral("qt-grey.png"), encoded(pattern(9, 7, QImage::Format_Grayscale8), "PNG"));
    writeSeed(folder, QStringLiteral("qt-grey16.png"), encoded(pattern(9, 7, QImage::Format_Grayscale16), "PNG"));
    writeSeed(folder, QStringLiteral("qt-rgba64.png"), encoded(pattern(5, 4, QImage::Format_RGBA64), "PNG"));
    writeSeed(folder, QStringLiteral("qt-palette.png"),
              encoded(pattern(9, 7, QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8), "PNG"));
    // Seventeen pixels of one bit need three bytes a row, the last with a single bit in use, so
    // the row end does not fall on a byte.
    writeSeed(folder, QStringLiteral("qt-mono.png"), encoded(pattern(17, 5, QImage::Format_Mono), "PNG"));
    // Kept because both EXIF seeds are built from it and so differ from qt.jpg only by the added
    // segment.
    const QByteArray jpeg = encoded(pattern(16, 16, QImage::Format_RGB32), "JPEG", 50);
    writeSeed(folder, QStringLiteral("qt.jpg"), jpeg);
    writeSeed(folder, QStringLiteral("qt-grey.jpg"), encoded(pattern(16, 16, QImage::Format_Grayscale8), "JPEG", 50));
    writeSeed(folder, QStringLiteral("exif-inch.jpg"), withExif(jpeg, 300, 2));
    // 118 dots per centimetre are 118 × 2.54 = 299.7 per inch, nearly the resolution of the seed
    // before, given in the other unit.
    writeSeed(folder, QStringLiteral("exif-cm.jpg"), withExif(jpeg, 118, 3));
    writeSeed(folder, QStringLiteral("qt.bmp"), encoded(pattern(5, 3, QImage::Format_RGB32), "BMP"));
    writeSeed(folder, QStringLiteral("qt-indexed.bmp"),
              encoded(pattern(5, 3, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8), "BMP"));
    writeSeed(folder, QStringLiteral("black-key.gif"), blackKeyGif());
}

// ---- page assembler scripts, recorded from SANE's test backend

class Recorder {
public:
    // Writes the script that pageassembler_fuzz.cpp reads, so step numbers, operand order and
    // widths must change in both together. The first byte picks the limit as 4096 << (byte % 12).
    explicit Recorder(quint8 limitChoice) { m_script.append(char(limitChoice)); }
    void begin(const SANE_Parameters& p)
    {
        int kind = 0;
        // The fuzzer casts this number straight to FrameKind. What is not named here, the blue
        // frame included, becomes 4.
        switch (p.format) {
        case SANE_FRAME_GRAY: kind = 0; break;
        case SANE_FRAME_RGB: kind = 1; break;
        case SANE_FRAME_RED: kind = 2; break;
        case SANE_FRAME_GREEN: kind = 3; break;
        default: kind = 4; break;
        }
        // The step number 0, the kind, and the depth as a code: the fuzzer turns 0, 1 and 2 back
        // into 1, 8 and 16 bits.
        m_script.append('\0').append(char(kind)).append(char(p.depth == 1 ? 0 : p.depth == 8 ? 1 : 2));
        // Low byte first, as the script's int32 expects. The shift works on an unsigned value, so
        // a line count of −1, SANE's sign for an unknown length, is recorded as four FF bytes.
        for (qint32 v : {qint32(p.bytes_per_line), qint32(p.pixels_per_line), qint32(p.lines)})
            for (int i = 0; i < 4; ++i)
                m_script.append(char((quint32(v) >> (8 * i)) & 0xFF));
    }
    void data(const SANE_Byte* bytes, int length)
    {
        // The length has only 16 bits, so one piece may hold at most 65,535 bytes. A full read of
        // 4096 is written as 00 10.
        m_script.append('\1').append(char(length & 0xFF)).append(char(length >> 8));
        m_script.append(reinterpret_cast<const char*>(bytes), length);
    }
    void end() { m_script.append('\2'); }
    // Adds the step that takes the page to a copy, so it comes once, after all recorded frames.
    QByteArray script() { return m_script + '\3'; }

private:
    QByteArray m_script;
};

SANE_Int optionIndex(SANE_Handle h, const char* name, const SANE_Option_Descriptor** found)
{
    // Option 0 is the number of options in SANE, so the search starts at 1. The first index
    // without a descriptor ends it, and `found` is then left untouched.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d)
            return -1;
        // Some descriptors, such as group headings, may come without a name, hence the test before
        // strcmp.
        if (d->name && std::strcmp(d->name, name) == 0) {
            *found = d;
            return i;
        }
    }
}

// Sets whichever of number or text suits the type the backend declares. An option the backend does
// not have is passed over without a word.
void setOption(SANE_Handle h, const char* name, double number, const char* text = nullptr)
{
    const SANE_Option_Descriptor* d = nullptr;
    const SANE_Int i = optionIndex(h, name, &d);
    if (i < 0)
        return;
    if (d->type == SANE_TYPE_STRING) {
        QByteArray value(text);
        // SANE expects a string buffer of the size the descriptor states, which can be longer than
        // the text. The other bound leaves room for the closing zero: at least 5 bytes for Gray.
        value.resize(qMax<qsizetype>(d->size, value.size() + 1));
        sane_control_option(h, i, SANE_ACTION_SET_VALUE, value.data(), nullptr);
    } else if (d->type == SANE_TYPE_FIXED) {
        // SANE's fixed-point numbers have 16 bits after the point, so 12 is passed as 786,432.
        SANE_Word value = SANE_FIX(number);
        sane_control_option(h, i, SANE_ACTION_SET_VALUE, &value, nullptr);
    } else {
        SANE_Word value = SANE_Word(number);
        sane_control_option(h, i, SANE_ACTION_SET_VALUE, &value, nullptr);
    }
}

// One page from test:0 with the options given; empty when the backend is not there.
QByteArray scannedScript(const char* mode, int depth, bool threePass, bool handScanner)
{
    SANE_Handle h = nullptr;
    // Nothing has been opened yet, so there is nothing to close; the caller writes no seed for an
    // empty script.
    if (sane_open("test:0", &h) != SANE_STATUS_GOOD)
        return {};
    setOption(h, "mode", 0, mode);
    setOption(h, "depth", depth);
    setOption(h, "three-pass", threePass ? 1 : 0);
    setOption(h, "hand-scanner", handScanner ? 1 : 0);
    // Asks for a tiny page: 12 mm at 25 dpi is about 11.8 pixels, and 9 mm about 8.9 lines.
    setOption(h, "resolution", 25);
    setOption(h, "br-x", 12);
    setOption(h, "br-y", 9);
    setOption(h, "test-picture", 0, "Color pattern");
    Recorder recorder(3); // 32 KiB: small pages fit, larger ones meet the limit
    SANE_Byte buffer[4096];
    // At most three frames, as many as a three-pass colour page has; otherwise last_frame ends the
    // loop sooner.
    for (int frame = 0; frame < 3; ++frame) {
        if (sane_start(h) != SANE_STATUS_GOOD)
            break;
        SANE_Parameters p{};
        // Asked after sane_start, since SANE promises the exact values of a frame only once it has
        // been started.
        sane_get_parameters(h, &p);
        recorder.begin(p);
        SANE_Int got = 0;
        // Every read becomes a data step of its own, so the script keeps the pieces as the backend
        // gave them. The end of the frame and an error both end the loop.
        while (sane_read(h, buffer, SANE_Int(sizeof buffer), &got) == SANE_STATUS_GOOD)
            recorder.data(buffer, got);
        recorder.end();
        if (p.last_frame)
            break;
    }
    // SANE wants a scan finished with sane_cancel even when every frame was read; the handle is
    // closed after that.
    sane_cancel(h);
    sane_close(h);
    return recorder.script();
}

void writeScanSeeds(const QString& folder)
{
    // A private configuration that names only the test backend, so that no real scanner is looked
    // for. The folder has to last until sane_exit and is removed on return.
    QTemporaryDir config;
    QFile dll(config.filePath(QStringLiteral("dll.conf")));
    if (!dll.open(QIODevice::WriteOnly) || dll.write("test\n") != 5)
        return;
    // Closing flushes the line to disk; sane_init would otherwise find an empty dll.conf.
    dll.close();
    // Must come before sane_init, since the list of backends is sought in this folder.
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        return;
    // Each row aims at another path of the assembler: the three depths in grey, colour in one
    // frame, colour in three frames, and a hand scanner.
    const struct {
        const char* name;
        const char* mode;
        int depth;
        bool threePass;
        bool hand;
    } scans[] = {
        {"grey8", "Gray", 8, false, false},  {"grey16", "Gray", 16, false, false}, {"lineart", "Gray", 1, false, false},
        {"colour8", "Color", 8, false, false}, {"colour16", "Color", 16, false, false},
        {"three-pass", "Color", 8, true, false}, {"hand-scanner", "Gray", 8, false, true},
    };
    for (const auto& s : scans) {
        const QByteArray script = scannedScript(s.mode, s.depth, s.threePass, s.hand);
        if (!script.isEmpty())
            writeSeed(folder, QStringLiteral("sane-test-%1").arg(QLatin1String(s.name)), script);
    }
    sane_exit();
}

} // namespace

// Each fuzzer gets a folder of its own below the given root. The exit code is 2 for a call without
// a root, 0 when at least one seed was written and 1 when none was; single failures show only in
// the error output.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: parser_seeds <corpus folder> [more CSV or picture files …]\n");
        return 2;
    }
    const QString root = arguments.at(1);
    const QStringList extra = arguments.mid(2);
    writeCsvSeeds(root + QStringLiteral("/csv"), extra);
    writePictureSeeds(root + QStringLiteral("/picture"), QStringLiteral(TW_SOURCE_TREE), extra);
    writeScanSeeds(root + QStringLiteral("/pageassembler"));
    std::printf("%d seeds written under %s\n", g_written, qPrintable(root));
    return g_written > 0 ? 0 : 1;
}
