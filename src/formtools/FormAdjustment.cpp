/*
 * Two paths apply the same steps in the same order, pixel adjustment first and then a turn within
 * the image's own size. The preview path works on stretched pixels held in memory, and the file
 * path on the full image read afresh from the store. Sharing the steps keeps what the preview
 * shows in line with what is written.
 */
#include "formtools/FormAdjustment.h"

#include "formimage/FormImageTurn.h"
#include "platform/Rounding.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"

namespace tw::formtools {

int skewAngleForEstimate(double degrees)
{
    // 1.234 degrees gives 123; the exact half 0.125 gives 12.5 and goes to the even 12.
    return platform::roundHalfEven(degrees * 100.0);
}

bool isLandscapeImage(QSize imageSize)
{
    // A square image counts as portrait.
    return imageSize.height() < imageSize.width();
}

AdjustLayout adjustLayout(bool landscape)
{
    if (landscape)
        return {QSize(9780, 8820), QSize(8170, 5954), 7095, 8880};
    return {QSize(7545, 11085), QSize(5954, 8170), 5640, 6660};
}

QList<int> gridPositions(int twipsPerPixel)
{
    QList<int> positions;
    // Each line is rounded from its own product, so errors don't add up: at 15 twips per pixel the
    // first two lie at 13 and 27.
    for (int k = 1; k <= kGridLines; ++k)
        positions << platform::roundHalfEven(double(k * kGridStepTwips) / twipsPerPixel);
    return positions;
}

FormAdjustment::FormAdjustment(const QImage& formImage, QSize previewPixels)
{
    // A null image or empty size leaves the preview pixels empty.
    if (formImage.isNull() || previewPixels.isEmpty())
        return;
    m_previewPixels = formimage::ReadPixels(
        formImage.scaled(previewPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage FormAdjustment::shownPreview() const
{
    // Adjusting a copy keeps repeated slider moves from piling up on each other.
    formimage::PixelArray copy = m_previewPixels;
    formimage::AdjustPixels(copy, m_contrast, m_brightness);
    return formimage::turnWithinSize(formimage::WritePixels(copy), m_skewAngle);
}

AdjustOutcome applyFormAdjustment(const QString& storePath, int contrast, int brightness, int skewAngle)
{
    const std::optional<image::LoadedImage> loaded = image::loadImage(storePath);
    if (!loaded)
        return AdjustOutcome::Unreadable;
    QImage adjusted = loaded->image;
    if (contrast != 0 || brightness != 0) {
        formimage::PixelArray pixels = formimage::ReadPixels(adjusted);
        formimage::AdjustPixels(pixels, contrast, brightness);
        adjusted = formimage::WritePixels(pixels);
    }
    const QImage turned = formimage::turnWithinSize(adjusted, skewAngle);
    // Stopping here leaves the store file untouched.
    if (turned.isNull())
        return AdjustOutcome::NotWritten;
    return image::saveBmp(storePath, turned, loaded->dpi) ? AdjustOutcome::Written : AdjustOutcome::NotWritten;
}

} // namespace tw::formtools
