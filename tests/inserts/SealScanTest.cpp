// 電子印鑑作成 through the program's own scan routine and SANE's test scanner.
#include "SealFixture.h"

#include "common/SaneTestConfig.h"
#include "document/Scanning.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PngChunks.h"

#include <QFile>

using namespace tw::document;
using tw::test::SaneTestBackend;
using tw::test::SaneTestConfig;

namespace {

QByteArray chunk(const QByteArray& png, const char* type)
{
    const auto chunks = tw::image::pngChunks(png);
    return chunks ? tw::image::pngChunkData(png, *chunks, type).value_or(QByteArray()) : QByteArray();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SealScan : public SealFixture {
protected:
    void SetUp() override
    {
        SealFixture::SetUp();
        ASSERT_TRUE(settings->write("Startup", "StampPicPath", sealFolder));
    }
};

TEST_F(SealScan, ASealScannedFromTheTestScannerIsSavedWithItsResolution)
{
    SaneTestConfig::instance().useTestBackend();
    openState(&ScanPictureIntoTempFile);
    ASSERT_TRUE(state->scanAvailable());
    ASSERT_TRUE(state->requestScan());
    ASSERT_TRUE(state->runScan());
    // A seal scan right after start asks for the whole sheet at 300 dpi: the record holds only
    // bytes 44-59 of its own.
    EXPECT_EQ(session->scanning.dpiX, 300);
    EXPECT_EQ(session->toolMode, Mode::SealScan);
    EXPECT_TRUE(state->saveEnabled());
    EXPECT_FALSE(state->picStamp().isNull());

    const QString target = sealFolder + "/scanned.png";
    prompts.queueFile(target);
    state->save();

    const QByteArray png = readAll(target);
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(chunk(png, "tEXt"), QByteArray("Comment\0TrawellStamp300\n", 24));
    EXPECT_EQ(chunk(png, "pHYs"), QByteArray("\x00\x00\x2e\x23\x00\x00\x2e\x23\x01", 9));
    EXPECT_EQ(chunk(png, "tRNS"), QByteArray("\x00\xff\x00\xff\x00\xff", 6)); // white
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_FALSE(state->saveEnabled());
}

TEST_F(SealScan, AScannerThatJamsChangesNothing)
{
    SaneTestBackend jammed;
    jammed.readStatus = QStringLiteral("SANE_STATUS_JAMMED");
    SaneTestConfig::instance().useTestBackend(jammed);
    openState(&ScanPictureIntoTempFile);
    ASSERT_TRUE(state->requestScan());
    EXPECT_FALSE(state->runScan());
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_TRUE(state->picStamp().isNull());
    EXPECT_FALSE(QFile::exists(scanFilePath(session->tempFolder)));
    EXPECT_FALSE(session->scanning.aborted) << "cleared for the next caller";
}

// The test scanner reads the whole A4 glass, far wider than a seal may be: the user frames the
// impression, the scan is cut to it, and the seal saved from it loads as a seal.
TEST_F(SealScan, AWholeSheetScanIsCutToTheFramedImpressionAndSavedAsAUsableSeal)
{
    SaneTestConfig::instance().useTestBackend();
    QList<QSize> shown;
    auto s = services(&ScanPictureIntoTempFile);
    s.chooseScanArea = [&shown](const QImage& scan) -> std::optional<QRect> {
        shown << scan.size();
        return QRect(300, 400, 709, 709); // 60 mm at 300 dpi
    };
    state = std::make_unique<tw::inserts::SealPreparation>(*session, s);
    state->open();
    ASSERT_TRUE(state->requestScan());
    ASSERT_TRUE(state->runScan());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].width(), 2480); // the whole A4 glass at 300 dpi
    EXPECT_NEAR(shown[0].height(), 3508, 1);
    EXPECT_TRUE(state->saveEnabled());

    const QString target = sealFolder + "/framed.png";
    prompts.queueFile(target);
    state->save();
    const std::optional<tw::image::LoadedImage> saved = tw::image::loadImage(target);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->image.size(), QSize(709, 709));
    EXPECT_EQ(saved->dpi.x, 300);
    // Registered and loaded again without any warning: 60 mm is within a seal's width.
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().first().text.toStdString();
    EXPECT_FALSE(state->picStamp().isNull());
    EXPECT_EQ(state->entries().value(state->selectedIndex()), target);
}

TEST_F(SealScan, CancellingTheFrameLeavesNothingToSaveAndSaysNothing)
{
    SaneTestConfig::instance().useTestBackend();
    auto s = services(&ScanPictureIntoTempFile);
    s.chooseScanArea = [](const QImage&) -> std::optional<QRect> { return std::nullopt; };
    state = std::make_unique<tw::inserts::SealPreparation>(*session, s);
    state->open();
    ASSERT_TRUE(state->requestScan());
    EXPECT_FALSE(state->runScan());
    EXPECT_EQ(session->toolMode, Mode::PlaceSeal);
    EXPECT_FALSE(state->saveEnabled());
    EXPECT_TRUE(state->picStamp().isNull());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(paletteShown.value(paletteShown.size() - 1), true);
}
