// twlexport run as a user runs it: what it says about a form image it cannot use; a page drawn
// through a printer's stored calibration.
#include "common/NotAFile.h"
#include "overlay/file/OverlayData.h"
#include "overlay/file/OverlayWriter.h"
#include "platform/image/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// Bit by bit CRC-32 as PNG defines it: the register starts with all bits set, takes bytes low bit
// first and is inverted at the end. pngDeclaring needs it because a changed IHDR no longer matches
// the CRC stored after it.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // char may be signed; without the cast a byte from 0x80 up would be sign-extended and flip
        // the upper 24 bits of the register too.
        crc ^= uchar(c);
        // The unary trick in the step makes a mask: 0 − 1 is all ones and 0 − 0 is zero, so the
        // polynomial goes in only when a set bit is shifted out. A register of 1 becomes
        // 0xEDB88320, one of 2 becomes 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers high byte first, whatever the machine's order: 60000 (0xEA60) becomes 00
// 00 EA 60.
QByteArray be32(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

// A small PNG as Qt writes it, its IHDR then made to declare width × height.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // The pixels are 4 × 3 whatever is declared, so pngDeclaring(4, 3) gives a file that is true
    // throughout, and another size gives a header its pixel data does not match.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Signature (8), IHDR length (4) and type (4), then width and height; the CRC follows the 13 bytes.
    png.replace(16, 8, be32(width) + be32(height));
    // The CRC covers the chunk's type and its 13 bytes of data, 4 + 13 = 17 bytes from offset 12,
    // but not the length at 8. It has to be taken after the new size is in place.
    png.replace(29, 4, be32(crc32(png.mid(12, 17))));
    return png;
}

// Gives the path back so that it can be passed straight on, or a null string when the file cannot
// be opened or takes fewer bytes; callers test isEmpty() for that.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

struct ToolRun {
    // −1 stands for a run that crashed or had to be killed, so it matches none of the exit codes
    // the tests expect.
    int exitCode = -1;
    QString errors;
};

// Runs the tool to its end and gathers its exit code and error output. With a configHome the tool
// looks for its settings there; without one it inherits the environment of the test.
ToolRun twlexport(const QStringList& arguments, const QString& configHome = {})
{
    QProcess process;
    if (!configHome.isEmpty()) {
        // setProcessEnvironment replaces the whole environment, so the change is made to a copy of
        // the current one; otherwise the tool would lose PATH, its display settings and the rest.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(TW_TWLEXPORT_PATH), arguments);
    if (!process.waitForFinished(60000))
        process.kill(); // one that waits on a pipe or reads a device without end
    // After a kill this waits for the process to be gone, so that exitStatus reports the crash and
    // the result is −1. A process that has already ended is not waited for.
    process.waitForFinished(5000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Each test gets its own folder, an overlay with nothing on it and an output path where no file
// exists yet, so that the presence of the output tells whether a page was written.
class TwlexportForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        overlay = writeFile(dir.filePath(QStringLiteral("page.twl")),
                            tw::overlay::file::encodeOverlay(tw::overlay::file::OverlayData{}));
        // A fatal failure in SetUp keeps googletest from running the test body, so no test starts
        // the tool with an empty overlay path.
        ASSERT_FALSE(overlay.isEmpty());
        output = dir.filePath(QStringLiteral("page.png"));
    }

    ToolRun exportWithForm(const QString& form)
    {
        // These tests ask whether a page was written and not what is on it, so a coarse 36 dpi is
        // enough.
        return twlexport({QStringLiteral("--form"), form, QStringLiteral("--dpi"), QStringLiteral("36"),
                          overlay, output});
    }

    QTemporaryDir dir;
    QString overlay;
    QString output;
};

} // namespace

// The file itself is tiny, so only the size in its header can cause the refusal: 60000 × 60000 is
// 3,600,000,000 pixels against a limit of 67,108,864 (8192 × 8192), which at four bytes each makes
// 256 MiB.
TEST_F(TwlexportForm, OversizeFormImageNamesItsSizeAndTheLimit)
{
    const QString form = writeFile(dir.filePath(QStringLiteral("huge.png")), pngDeclaring(60000, 60000));
    const ToolRun run = exportWithForm(form);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("too large"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("60000 × 60000 pixels"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("67108864 pixels (256 MiB decoded)")))
        << run.errors.toStdString();
    // A refused form must not leave a page behind, not even an empty one.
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
    // Six bytes less cuts into the 12-byte IEND chunk that closes a PNG, so the pixel data is
    // whole and only the end is missing. The second case has a .png name over plain text: the
    // contents have to decide the kind.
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
    // The counterpart to the refusals: with the same overlay and options a sound form gives a
    // page, so the failures above come from the form files alone.
    EXPECT_EQ(good.exitCode, 0) << good.errors.toStdString();
    EXPECT_TRUE(QFile::exists(output));
}

// --form /dev/zero and an overlay path of /dev/zero were read without end, a pipe nobody writes
// to waited on for ever (--form, --data): each is refused at once, saying why.
TEST_F(TwlexportForm, APipeOrADeviceIsRefusedAtOnce)
{
    const QString pipe = tw::test::makeFifo(dir, QStringLiteral("pipe"));
    const QString zeros = tw::test::makeLinkToZeros(dir, QStringLiteral("zeros"));
    const QString csv = writeFile(dir.filePath(QStringLiteral("data.csv")), "a\r\n1\r\n");
    // Without an option the first path is the overlay and the second the output. The last case
    // pairs a good CSV file with a bad form, so that the data cannot be what is refused.
    const struct {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{QStringLiteral("--form"), pipe, overlay, output}, QStringLiteral("the form image ") + pipe + QStringLiteral(" is not a regular file")},
        {{QStringLiteral("--form"), zeros, overlay, output}, QStringLiteral("the form image ") + zeros + QStringLiteral(" is not a regular file")},
        {{QStringLiteral("--form"), QStringLiteral("/dev/zero"), overlay, output}, QStringLiteral("is not a regular file")},
        {{zeros, output}, QStringLiteral("the overlay file ") + zeros + QStringLiteral(" is not a regular file")},
        {{pipe, output}, QStringLiteral("the overlay file ") + pipe + QStringLiteral(" is not a regular file")},
        {{QStringLiteral("--data"), pipe, overlay, output}, tw::image::notRegularFileMessage(pipe)},
        {{QStringLiteral("--data"), zeros, overlay, output}, tw::image::notRegularFileMessage(zeros)},
        {{QStringLiteral("--data"), csv, QStringLiteral("--form"), pipe, overlay, output}, QStringLiteral("is not a regular file")},
    };
    for (const auto& c : cases) {
        // A tool that hangs is killed after 60 seconds and yields −1, so it fails the check for
        // exit code 1 instead of stopping the whole test run.
        const ToolRun run = twlexport(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.says)) << c.arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
}

namespace {

// One pixel is 25.4 / 400 = 0.0635 mm, finer than the 0.1 mm that expectNear allows.
constexpr int kDpi = 400;

// The bounds, in millimetres, of the dark pixels within `aroundMm`.
QRectF inkMm(const QImage& page, const QRectF& aroundMm)
{
    // Rounds down to a pixel index: 50 mm is 787.4, so 787. The area asked for must lie on the
    // page, since QImage::pixel gives no meaningful value outside it.
    const auto px = [](double mm) { return int(mm / 25.4 * kDpi); };
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = px(aroundMm.top()); y <= px(aroundMm.bottom()); ++y) {
        for (int x = px(aroundMm.left()); x <= px(aroundMm.right()); ++x) {
            // Half grey is the border, so a softened edge pixel counts as ink only when it is more
            // dark than light.
            if (qGray(page.pixel(x, y)) >= 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // No dark pixel was met. The null rectangle returned here is what expectNear rejects first.
    if (left == INT_MAX)
        return {};
    const auto mm = [](double pixels) { return pixels * 25.4 / kDpi; };
    // An index names the near edge of its pixel, so one is added to reach the far edge of the last
    // dark one. Dark pixels 787 to 1574 give 49.97 to 100.01 mm.
    return QRectF(QPointF(mm(left), mm(top)), QPointF(mm(right + 1), mm(bottom + 1)));
}

// A black box from 50, 100 mm to 100, 150 mm (whole twips).
class TwlexportPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tw::overlay::file::OverlayData data;
        // Left 2835, top 5670, right 5670 and bottom 8505, in twips. At 56.7 twips a millimetre
        // these are 50, 100, 100 and 150 mm; `box` below repeats them and has to change with them.
        data.figures.append({11, 2835, 5670, 5670, 8505, 1, 0, 0, 0, 0});
        overlay = writeFile(dir.filePath(QStringLiteral("box.twl")), tw::overlay::file::encodeOverlay(data));
        ASSERT_FALSE(overlay.isEmpty());
        // writeFile does not create folders, so the one for the settings must be there first. Its
        // parent, config, is what exportFor passes as the configuration home.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("config/Trawell")));
        // Office puts its pages 1.5 mm right, 0.8 mm low and 100.4 % wide; Laser's value is damaged.
        ASSERT_FALSE(writeFile(dir.filePath(QStringLiteral("config/Trawell/Trawell.ini")),
                               "[Printer]\nOffice\\\\Calibration=1;1.5;0.8;1.004;1\nLaser\\\\Calibration=1;1.5;x;1;1\n")
                         .isEmpty());
    }

    QImage exportFor(const QStringList& printer, ToolRun* run)
    {
        // Each export gets a new file name, so a run that writes nothing yields a null image and
        // not the page of the run before.
        const QString png = dir.filePath(QStringLiteral("page%1.png").arg(++count));
        *run = twlexport(printer + QStringList{QStringLiteral("--dpi"), QString::number(kDpi), overlay, png},
                         dir.filePath(QStringLiteral("config")));
        return QImage(png);
    }

    QTemporaryDir dir;
    QString overlay;
    int count = 0;
    const QRectF box{QPointF(2835 / 56.7, 5670 / 56.7), QPointF(5670 / 56.7, 8505 / 56.7)};
};

// Compares all four edges, so a wrong size shows as well as a wrong place. The 0.1 mm allowed is
// about one and a half pixels and far below the stored shifts of 1.5 and 0.8 mm, so a page without
// its correction cannot pass as corrected. The ASSERT leaves only this function; the calling test
// goes on.
void expectNear(const QRectF& found, const QRectF& expected)
{
    ASSERT_FALSE(found.isNull());
    EXPECT_NEAR(found.left(), expected.left(), 0.1);
    EXPECT_NEAR(found.top(), expected.top(), 0.1);
    EXPECT_NEAR(found.right(), expected.right(), 0.1);
    EXPECT_NEAR(found.bottom(), expected.bottom(), 0.1);
}

} // namespace

TEST_F(TwlexportPrinter, PrinterOptionDrawsThePageThroughItsStoredCalibration)
{
    ToolRun run;
    const QImage plain = exportFor({}, &run);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("twlexport:"))) << run.errors.toStdString();
    ASSERT_FALSE(plain.isNull());
    // The search reaches 3 mm past the box on each side. Searching the box alone would cut off ink
    // outside it and make a shifted or enlarged box look narrower than it is.
    expectNear(inkMm(plain, box.adjusted(-3, -3, 3, 3)), box);

    const QImage calibrated = exportFor({QStringLiteral("--printer"), QStringLiteral("Office")}, &run);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("twlexport:"))) << run.errors.toStdString();
    ASSERT_FALSE(calibrated.isNull());
    // Drawn where the printer, shifting and stretching, puts it back on the box's place:
    // x' = (x − 21.5) / 1.004 + 20, y' = y − 0.8.
    const auto x = [](double mm) { return (mm - 21.5) / 1.004 + 20.0; };
    // With the box at 50 to 100 mm this gives 28.5 / 1.004 + 20 = 48.39 and 78.5 / 1.004 + 20 =
    // 98.19 mm across, and 99.2 to 149.2 mm down. Going back, (48.39 − 20) × 1.004 + 20 + 1.5 is
    // 50 again.
    const QRectF corrected(QPointF(x(box.left()), box.top() - 0.8), QPointF(x(box.right()), box.bottom() - 0.8));
    expectNear(inkMm(calibrated, corrected.adjusted(-3, -3, 3, 3)), corrected);
}

TEST_F(TwlexportPrinter, APrinterWithoutAUsableCalibrationIsToldAndExportedUncalibrated)
{
    struct Case {
        const char* printer;
        const char* says;
    };
    // Laser has an entry with a letter where a number belongs, Nobody has no entry at all. The
    // messages differ, but both runs succeed with the box in its plain place.
    for (const Case& c : {Case{"Laser", "cannot be read"}, Case{"Nobody", "no print calibration is stored"}}) {
        SCOPED_TRACE(c.printer);
        ToolRun run;
        const QImage page = exportFor({QStringLiteral("--printer"), QString::fromLatin1(c.printer)}, &run);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.says))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("exported uncalibrated"))) << run.errors.toStdString();
        ASSERT_FALSE(page.isNull());
        expectNear(inkMm(page, box.adjusted(-3, -3, 3, 3)), box);
    }
    // An option without its value is a mistake in the command line and ends with 2, apart from the
    // 1 used for files that cannot be used.
    const ToolRun run = twlexport({overlay, dir.filePath(QStringLiteral("none.png")), QStringLiteral("--printer")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("--printer needs a printer name."))) << run.errors.toStdString();
}
