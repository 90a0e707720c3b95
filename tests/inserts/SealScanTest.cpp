// 電子印鑑作成 through the program's own scan routine and SANE's test scanner.
#include "SealFixture.h"

#include "common/SaneTestConfig.h"
#include "document/Scanning.h"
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
