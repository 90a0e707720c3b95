// Damaged files of every format: random byte changes and cuts never crash a reader, and whatever
// loads is a whole picture within the size limit.
#include "ImageBytes.h"

#include "platform/image/GifFile.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageHeaders.h"
#include "platform/image/PngTransparency.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace tw::image;
using namespace tw::image::test;

namespace {

QList<QByteArray> seedFiles()
{
    const QByteArray palette = pngChunk("PLTE", QByteArray("\xFF\x00\x00\x00\xFF\x00", 6));
    return {
        makePng(3, 2, 8, 6, {QByteArray(12, '\x40'), QByteArray(12, '\x80')}, {physChunk(11811, 11811, 1)}),
        makePng(4, 1, 8, 3, {QByteArray("\x00\x01\x00\x01", 4)}, {palette, pngChunk("tRNS", QByteArray("\x00", 1))}),
        withExifResolution(withJfifDensity(qtJpeg(), 0, 1, 1), 300, 1, 300, 1, 2),
        qtJpeg(true),
        qtEncode(gradientImage(5, 3), "bmp"),
        qtEncode(gradientImage(9, 2, QImage::Format_Mono), "bmp"),
        tinyGif(1, 3),
    };
}

QByteArray damaged(const QByteArray& seed, QRandomGenerator& random)
{
    QByteArray bytes = seed;
    const int changes = 1 + int(random.bounded(4));
    for (int i = 0; i < changes; ++i) {
        const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
        switch (random.bounded(3)) {
        case 0: bytes[at] = char(random.bounded(256)); break;
        case 1: bytes[at] = char(uchar(bytes[at]) ^ (1u << random.bounded(8))); break;
        default: bytes.truncate(std::max<qsizetype>(1, at)); break;
        }
    }
    return bytes;
}

TEST(DamagedInput, ReadersNeverCrashAndLoadOnlyWholePictures)
{
    // The decoders' complaints about each damaged file would flood the test log.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false\ndefault.warning=false"));
    const auto restoreLogging = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    QRandomGenerator random(20240611); // fixed seed: the same damage on every run
    int loadedCount = 0;
    for (const QByteArray& seed : seedFiles()) {
        ASSERT_TRUE(loadImageFromData(seed).has_value());
        for (int round = 0; round < 300; ++round) {
            const QByteArray bytes = damaged(seed, random);
            const auto header = readHeaderInfo(bytes);
            const auto loaded = loadImageFromData(bytes);
            if (loaded) {
                ++loadedCount;
                ASSERT_TRUE(header.has_value());
                ASSERT_FALSE(loaded->image.isNull());
                ASSERT_FALSE(exceedsDecodeLimit(loaded->image.width(), loaded->image.height()));
            }
            gifInfoFromData(bytes);
            pngTransparentColourFromData(bytes);
            const auto mask = pngAlphaMaskFromData(bytes);
            if (mask) {
                ASSERT_FALSE(mask->isNull());
            }
        }
    }
    // Damage to pixel bytes alone leaves a loadable picture, so some must load.
    EXPECT_GT(loadedCount, 0);
}

} // namespace
