// Writes the fuzz seed corpus: small overlay files of both binary layouts and the older text variants.
#include "overlay/file/OverlayFile.h"
#include "platform/Cp932.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>

using namespace tw::overlay;
using namespace tw::overlay::file;

namespace {

// Builds sample overlay files in memory and writes them into one folder, so that a fuzzer can
// start from well-formed input. Binary seeds come from encodeOverlay, with the earlier layout
// spliced together from its output; text seeds are concatenated from shared font, number and
// figure fragments. Each file passes through writeSeed, whose results main gathers into the exit
// code. A short write counts as failure, just as a failed open does.
bool writeSeed(const QString& folder, const char* name, const QByteArray& bytes)
{
    QFile f(folder + QLatin1Char('/') + QLatin1String(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QImage smallPicture(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The seed shifts red and sets blue, so pictures differ in content: seed 2 at x = 4 gives red
    // 162, blue 14.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 40 + seed, y * 50, seed * 7));
    return image;
}

OverlayData sampleDocument()
{
    OverlayData d;
    TextItem a;
    a.caption = QStringLiteral("ABC");
    a.fontName = QStringLiteral("ＭＳ 明朝");
    a.left = 1000;
    a.top = 2000;
    // Copying keeps the font and position of the first text; only caption, style and colour
    // change.
    TextItem b = a;
    b.caption = QStringLiteral("御中\r\n様");
    b.bold = b.underline = true;
    b.color = 0xFF;
    d.texts = {a, b};
    d.rotations = {0, 90};
    d.figures = {FigureRow{4, 100, 100, 900, 900, 2, 1, 3, 0, 0}, FigureRow{12, 10, 10, 40, 40, 0, 0, 0, 0, 0},
                 FigureRow{14, 50, 50, 290, 275, 4, 0, 255, 255, 255}, FigureRow{51, 0, 0, 30, 30, 0, 1, 0, 0, 0}};
    d.pictures = {smallPicture(3, 2, 1), smallPicture(5, 1, 2)};
    d.alphas = {smallPicture(5, 1, 3)};
    return d;
}

QByteArray le16(std::initializer_list<qint16> values)
{
    QByteArray out;
    for (qint16 v : values) {
        char b[2];
        // Fixes the byte order whatever the host: 300 becomes 2C 01.
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    return out;
}

// A file of the earlier layout: one text record, one eight-column row, no pictures.
QByteArray earlierLayout()
{
    QByteArray text = encodeOverlay(OverlayData{{sampleDocument().texts.first()}, {0}, {}, {}, {}});
    // Drops the 2 bytes before the record and the 6 after it, since this layout supplies its own
    // counts around it.
    text = text.mid(2, text.size() - 2 - 6); // the text record alone
    return le16({1}) + text + le16({1, 4, 100, 200, 300, 400, 1, 0, 0, 1}) + le16({0});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: overlayfile_seeds <corpus folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // A failure here surfaces below, when the files cannot be opened.
    QDir().mkpath(folder);
    const QByteArray font = "\"" + tw::platform::cp932::encode(QStringLiteral("ＭＳ 明朝")) + "\",";
    const QByteArray numbers = "12,-1,0,0,1,255,1000.5,2000";
    // The header's 2 must match the number of rows that follow.
    const QByteArray figures = "\"Figure\",2\r\n4,100,200,300,400,2,1,3\r\n12,0,0,105,75,0,1,2\r\n";
    bool ok = true;
    // Using &= rather than && still attempts the remaining seeds after one fails.
    ok &= writeSeed(folder, "empty.twl", encodeOverlay(OverlayData{}));
    ok &= writeSeed(folder, "sample.twl", encodeOverlay(sampleDocument()));
    ok &= writeSeed(folder, "earlier.twl", earlierLayout());
    // The comma inside the quoted caption exercises quote-aware splitting.
    ok &= writeSeed(folder, "vuvi1.sht", "\"VuviFile\",1\r\n\"a, b\"," + font + numbers + "\r\n" + figures);
    // Here the caption is a line count followed by that many unquoted lines.
    ok &= writeSeed(folder, "vuvi2.sht", "\"VuviFile2\",1\r\n2\r\nline1\r\nline2\r\n" + font + numbers + "\r\n" + figures);
    ok &= writeSeed(folder, "twl.sht", "\"TwlFile\",1\r\n1\r\nx\r\n" + font + numbers + "\r\n");
    ok &= writeSeed(folder, "vuvi3.sht", "\"VuviFile3\",1\r\n1\r\nx\r\n" + font + numbers + ",2\r\n" + figures);
    ok &= writeSeed(folder, "vuvi0.sht", "\"VuviFile\",0\r\n" + figures);
    return ok ? 0 : 1;
}
