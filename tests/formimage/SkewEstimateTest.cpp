// The skew estimate: the sample form turned by known angles, the sense of the angle, and pages with nothing to go by.
#include "formimage/SkewEstimate.h"

#include "platform/image/ImageTransform.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

using namespace tw::formimage;

namespace {

// The file is decoded on the first call and the image is shared by later ones. A missing file
// gives a null image, which the angle test reports by the file's name.
QImage sampleForm()
{
    static const QImage form(QDir::cleanPath(QStringLiteral(TW_FIXTURES_DIR "/../../samples/blank-form.png")));
    return form;
}

// The image turned counter-clockwise on screen by `degrees` about its centre, smoothly, on white,
// as a scanner would deliver a crooked sheet (grey, same size).
QImage turned(const QImage& image, double degrees)
{
    QImage canvas(image.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the turned sheet leaves wedges at the corners.
    // Without the white fill these would count as ink with slanted edges.
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies the three steps to a point in reverse order: the centre moves to the
    // origin, the turn happens there, and the centre moves back. In another order the sheet would
    // swing out of the canvas.
    p.translate(image.width() / 2.0, image.height() / 2.0);
    p.rotate(-degrees); // QPainter turns clockwise on screen for positive angles (y points down)
    p.translate(-image.width() / 2.0, -image.height() / 2.0);
    p.drawImage(0, 0, image);
    p.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

class SkewOfTurnedFormTest : public ::testing::TestWithParam<double> {};

TEST_P(SkewOfTurnedFormTest, EstimatesTheTurnBackWithinATenthOfADegree)
{
    const QImage form = sampleForm();
    ASSERT_FALSE(form.isNull()) << "samples/blank-form.png";
    const double turn = GetParam();
    const SkewSearch search = searchSkew(turned(form, turn));
    ASSERT_TRUE(search.degrees.has_value()) << "peak ratio " << search.peakRatio;
    // The search returns the turn that straightens the page, not the one it has: a sheet turned by
    // 1.7 must give about −1.7.
    EXPECT_NEAR(*search.degrees, -turn, 0.1) << "peak ratio " << search.peakRatio;
}

// The values cover both signs, no turn at all, angles off any coarse step (3.35) and, with 4.95,
// one just inside the five-degree range that the refused 9-degree page exceeds.
INSTANTIATE_TEST_SUITE_P(Angles, SkewOfTurnedFormTest, ::testing::Values(-2.0, -0.5, 0.3, 1.7, 0.0, -4.6, 3.35, 4.95),
                         [](const auto& info) {
                             const double a = info.param;
                             // gtest allows no minus sign or point in a test name, so −0.5 becomes
                             // Minus50Hundredths. Rounding guards against a product such as 3.35 ×
                             // 100 landing just below 335 and being cut to 334.
                             return std::string(a < 0 ? "Minus" : "Plus") +
                                    std::to_string(int(std::lround(std::abs(a) * 100))) + "Hundredths";
                         });

TEST(SkewEstimate, TurningByTheEstimateWithTheProgramsOwnTurnStraightens)
{
    const QImage crooked = turned(sampleForm(), 1.7);
    const std::optional<double> estimate = EstimateSkew(crooked);
    ASSERT_TRUE(estimate.has_value());
    const QImage straightened =
        tw::image::rotateHundredths(crooked, int(std::lround(*estimate * 100.0)), Qt::white, true);
    const std::optional<double> rest = EstimateSkew(straightened);
    ASSERT_TRUE(rest.has_value());
    EXPECT_NEAR(*rest, 0.0, 0.1);
}

TEST(SkewEstimate, SameAngleWhateverThePixelFormat)
{
    const QImage grey = turned(sampleForm(), -1.3);
    QImage transparent(grey.size(), QImage::Format_ARGB32);
    transparent.fill(Qt::transparent); // paper left transparent: it counts as white
    {
        // The inner block ends the painter before `transparent` is copied into the list below.
        QPainter p(&transparent);
        QImage ink = grey.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < ink.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
            // Darkness moves into the alpha of pure black: grey 200 becomes alpha 55, which over
            // white gives 200 again. An estimator that ignored alpha would see a wholly black
            // page.
            for (int x = 0; x < ink.width(); ++x)
                line[x] = qRgba(0, 0, 0, 255 - qGray(line[x]));
        }
        p.drawImage(0, 0, ink);
    }
    // The same page as 8-bit grey, 32-bit colour, pure black and white, and ink on transparency.
    // The turn of −1.3 must come back as about +1.3 from each.
    for (const QImage& image : {grey, grey.convertToFormat(QImage::Format_RGB32),
                                grey.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), transparent}) {
        const std::optional<double> estimate = EstimateSkew(image);
        ASSERT_TRUE(estimate.has_value()) << "format " << image.format();
        EXPECT_NEAR(*estimate, 1.3, 0.1) << "format " << image.format();
    }
}

TEST(SkewEstimate, TextWithoutRuledLinesGoesByItsBaselines)
{
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        QFont font(QStringLiteral("IPAMincho"));
        font.setPixelSize(24);
        p.setFont(font);
        p.setPen(Qt::black);
        for (int line = 0; line < 40; ++line)
            p.drawText(120, 200 + line * 34,
                       QStringLiteral("下記のとおり申し込みます。お支払方法は銀行振込とします。%1").arg(line));
    }
    const std::optional<double> estimate = EstimateSkew(turned(page, -0.8));
    ASSERT_TRUE(estimate.has_value());
    EXPECT_NEAR(*estimate, 0.8, 0.1);
}

namespace {

// The white base that the scanned and the noise pages draw on.
QImage blankPage()
{
    QImage page(1240, 1754, QImage::Format_Grayscale8);
    page.fill(255);
    return page;
}

QImage scannedBlankPage()
{
    QImage page = blankPage();
    // A fixed seed gives the same page on each run, so a failure can be repeated. The grain below
    // lies between 238 and 255.
    QRandomGenerator random(7);
    for (int y = 0; y < page.height(); ++y) {
        uchar* line = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            line[x] = uchar(238 + random.bounded(18)); // paper grain
    }
    // A few specks of dust.
    for (int i = 0; i < 30; ++i)
        page.setPixel(random.bounded(page.width()), random.bounded(page.height()), 0);
    return page;
}

// About 30 in 100 pixels are black, spread evenly. There is plenty of ink here but no direction,
// so a search that judged by the amount of ink alone would fail.
QImage noisePage()
{
    QImage page = blankPage();
    QRandomGenerator random(11);
    for (int y = 0; y < page.height(); ++y) {
        uchar* line = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            line[x] = random.bounded(100) < 30 ? 0 : 255;
    }
    return page;
}

// Round shapes of many greys, soft edges: a photograph has no lines to go by.
QImage photoPage()
{
    QImage page(1240, 1754, QImage::Format_RGB32);
    QRandomGenerator random(5);
    QLinearGradient sky(0, 0, 0, page.height());
    sky.setColorAt(0, QColor(90, 140, 200));
    sky.setColorAt(1, QColor(230, 220, 190));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient covers the whole page, whose pixels are undefined until then.
    p.fillRect(page.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const int g = random.bounded(256);
        QRadialGradient blob(QPointF(random.bounded(page.width()), random.bounded(page.height())), 40 + random.bounded(200));
        blob.setColorAt(0, QColor(g, g / 2, 255 - g));
        // The edge has the same colour at alpha 0, so each shape fades out without a contour that
        // could pass for a line.
        blob.setColorAt(1, QColor(g, g / 2, 255 - g, 0));
        p.setBrush(blob);
        p.drawEllipse(blob.center(), blob.radius(), blob.radius());
    }
    p.end();
    return page;
}

// Holds a function and not an image, so each page is built when its test runs and not while the
// tests are being registered.
struct NothingCase {
    const char* name;
    QImage (*make)();
};

// gtest finds this by the namespace of NothingCase, so it has to stay in the same one. It makes
// messages show the case's name.
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

// Nine degrees is outside the search range. The search must give no angle, not the nearest one it
// can reach.
QImage tooCrooked() { return turned(sampleForm(), 9.0); }
// The pixels are left unset, so the expected refusal must not depend on them.
QImage tiny() { return QImage(4, 4, QImage::Format_Grayscale8); }
QImage null() { return QImage(); }

} // namespace

class SkewNothingToGoByTest : public ::testing::TestWithParam<NothingCase> {};

TEST_P(SkewNothingToGoByTest, FindsNoAngle)
{
    const SkewSearch search = searchSkew(GetParam().make());
    // The message is evaluated only on failure, when an angle is present, so reading the optional
    // there is valid.
    EXPECT_FALSE(search.degrees.has_value()) << *search.degrees << "° with peak ratio " << search.peakRatio;
}

INSTANTIATE_TEST_SUITE_P(Pages, SkewNothingToGoByTest,
                         ::testing::Values(NothingCase{"Blank", blankPage}, NothingCase{"ScannedBlank", scannedBlankPage},
                                           NothingCase{"Noise", noisePage}, NothingCase{"Photo", photoPage},
                                           NothingCase{"TurnedBeyondFiveDegrees", tooCrooked},
                                           NothingCase{"Tiny", tiny}, NothingCase{"Null", null}),
                         [](const auto& info) { return std::string(info.param.name); });
