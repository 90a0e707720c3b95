// twlexport run as a user runs it: what it says about a form image it cannot use.
#include "overlay/file/OverlayData.h"
#include "overlay/file/OverlayWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray be32(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

// A small PNG as Qt writes it, its IHDR then made to declare width × height.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Signature (8), IHDR length (4) and type (4), then width and height; the CRC follows the 13 bytes.
    png.replace(16, 8, be32(width) + be32(height));
    png.replace(29, 4, be32(crc32(png.mid(12, 17))));
    return png;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun twlexport(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TW_TWLEXPORT_PATH), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

class TwlexportForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        overlay = writeFile(dir.filePath(QStringLiteral("page.twl")),
                            tw::overlay::file::encodeOverlay(tw::overlay::file::OverlayData{}));
        ASSERT_FALSE(overlay.isEmpty());
        output = dir.filePath(QStringLiteral("page.png"));
    }

    ToolRun exportWithForm(const QString& form)
    {
        return twlexport({QStringLiteral("--form"), form, QStringLiteral("--dpi"), QStringLiteral("36"),
                          overlay, output});
    }

    QTemporaryDir dir;
    QString overlay;
    QString output;
};

} // namespace

TEST_F(TwlexportForm, OversizeFormImageNamesItsSizeAndTheLimit)
{
    const QString form = writeFile(dir.filePath(QStringLiteral("huge.png")), pngDeclaring(60000, 60000));
    const ToolRun run = exportWithForm(form);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("too large"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("60000 × 60000 pixels"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("67108864 pixels (256 MiB decoded)")))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(TwlexportForm, EachRefusalSaysWhy)
{
    const QByteArray png = pngDeclaring(4, 3);
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file at all
        const char* says;
    };
    const Case cases[] = {
        {"cut.png", png.left(png.size() - 6), "is damaged"},
        {"notes.png", QByteArray("not a picture at all"), "is not a PNG, JPEG, BMP or GIF file"},
        {"absent.png", QByteArray(), "cannot read the form image"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty()) {
            ASSERT_FALSE(writeFile(path, c.bytes).isEmpty());
        }
        const ToolRun run = exportWithForm(path);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.says))) << c.name << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(path)) << c.name;
    }
    // The same picture with its true size is used.
    const ToolRun good = exportWithForm(writeFile(dir.filePath(QStringLiteral("form.png")), png));
    EXPECT_EQ(good.exitCode, 0) << good.errors.toStdString();
    EXPECT_TRUE(QFile::exists(output));
}
