/*
 * Redraws figures and texts from the overlay into the scene's images. Figures go through
 * figurePasses(), either straight onto the drawing layer or onto the scratch surface, from which
 * repaired rectangles are copied back. Texts are either live scene elements, kept up to date by
 * syncLabel() and RotateText3(), or burnt into the pixels with their elements hidden; the tool
 * mode decides which. A repair has a fixed order: restore the background in scratch, redraw there
 * within a clip, then copy to the drawing layer.
 */
#include "render/PageRenderer.h"

#include "overlay/Overlay.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tw::render {

namespace {

using platform::roundHalfEven;

// Stops at half the 32-bit range, which leaves headroom when QRect adds a width to a left edge:
// 4,000,000,000 becomes 1,073,741,823.
qint32 clampedInt32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min() / 2,
                                     std::numeric_limits<qint32>::max() / 2));
}

// What a rotated picture is drawn from: equal keys give equal pictures.
QString pictureKey(const overlay::TextItem& item, QSize labelTwips, int angle, const TargetScale& s)
{
    // The item's position is left out on purpose, so moving a rotated text keeps its picture.
    // Anything else the picture comes to depend on has to be added here, or RotateText3() will go
    // on showing a stale one. A pixel ratio of 1.25 is written as 125.
    return QStringLiteral("%1|%2|%3|%4%5%6%7|%8|%9|%10x%11|%12x%13|%14:%15:%16|%17")
        .arg(item.caption, item.fontName)
        .arg(double(item.fontSize))
        .arg(int(item.bold)).arg(int(item.italic)).arg(int(item.strikethrough)).arg(int(item.underline))
        .arg(item.color)
        .arg(angle)
        .arg(labelTwips.width()).arg(labelTwips.height())
        .arg(s.twipsPerPixelX).arg(s.twipsPerPixelY)
        .arg(int(item.writing.vertical)).arg(item.writing.pitchTenths).arg(item.writing.boxCount)
        .arg(qRound(s.pixelRatio * 100)); // hundredths: a number quicker to write than a fraction
}

} // namespace

// Copying the view state copies its references, so a later change of tool or scale is seen at the
// next call. The fields behind it, the overlay and the scene must outlive the renderer.
PageRenderer::PageRenderer(overlay::Overlay& overlay, PageScene& scene, ViewState view)
    : m_overlay(overlay), m_scene(scene), m_view(view)
{
}

bool PageRenderer::textsLive(qint16 toolMode)
{
    return toolMode == 0 || toolMode == 20 || toolMode == 30;
}

void PageRenderer::resetPointers()
{
    if (m_resetPointers)
        m_resetPointers();
}

// Leaves the label's visibility alone, because callers use this both for texts they show and for
// texts they burn in. An index without a text item is ignored.
void PageRenderer::syncLabel(int i)
{
    if (i < 0 || i >= m_overlay.textCount())
        return;
    const overlay::TextItem& item = m_overlay.text(i);
    LabelElement& label = m_scene.label(i);
    label.caption = item.caption;
    label.fontName = item.fontName;
    label.fontSize = item.fontSize;
    label.bold = item.bold;
    label.italic = item.italic;
    label.strikethrough = item.strikethrough;
    label.underline = item.underline;
    label.color = item.color;
    label.left = item.left;
    label.top = item.top;
    label.writing = item.writing;
    // Measuring text is the costly part of a redraw; the size only changes with text and font.
    const TargetScale s = scale();
    // Colour and position are missing from this list since they don't alter the size. The scale is
    // in it, so a change of twips per pixel measures the text again.
    const LabelSizeSource source{item.caption, item.fontName, item.fontSize, item.bold, item.italic,
                                 item.strikethrough, item.underline, item.writing,
                                 s.twipsPerPixelX, s.twipsPerPixelY};
    QSize size = label.rectTwips.size();
    if (!(source == label.sizeSource)) {
        size = labelSizeTwips(item, s);
        label.sizeSource = source;
    }
    label.rectTwips = QRect(QPoint(roundHalfEven(item.left), roundHalfEven(item.top)), size);
}

// A rotated item without a picture gets one built first, as its rectangle is only known from that.
// Otherwise the rectangle is the one last stored, so a caller that needs the current label size
// runs syncLabel() before this.
QRect PageRenderer::elementRectTwips(int i)
{
    if (m_overlay.rotation(i) != 0) {
        if (!m_scene.hasRotatedImage(i) || m_scene.rotatedImage(i).picture.isNull())
            RotateText3(qint16(i), m_overlay.rotation(i));
        return m_scene.rotatedImage(i).rectTwips;
    }
    return m_scene.label(i).rectTwips;
}

FigureSources PageRenderer::figureSources()
{
    // The stamps and reductions are the renderer's own members, so what one redraw stores there is
    // at hand for the next. The result holds pointers and must not outlive the renderer or the
    // overlay.
    return {&m_overlay.pictures(), &m_overlay.alphas(), &m_stamps, &m_reductions};
}

void PageRenderer::figurePasses(QPainter& painter, DrawTarget whiteTarget, DrawTarget otherTarget,
                                const QRect& clipBounds)
{
    const overlay::FigureTable& table = m_overlay.figures();
    const FigureSources sources = figureSources();
    const TargetScale s = scale();
    // Takes the smaller of the two counts, so that no row beyond either is read.
    const int rows = std::min<int>(table.count(), table.storedRows());
    // Once for all rows instead of once a row (it lets Qt draw 1-pixel lines directly).
    painter.save();
    image::clipToDevice(painter);
    // White rows first, so white boxes lie under everything else.
    for (int pass = 0; pass < 2; ++pass) {
        const DrawTarget target = pass == 0 ? whiteTarget : otherTarget;
        for (int r = 0; r < rows; ++r) {
            const overlay::FigureRow& row = table.row(r);
            // Each row is drawn in exactly one pass: a white row when pass is 0, any other row
            // when pass is 1. Within a pass the table order holds, so later rows cover earlier
            // ones.
            if ((row[7] == ColourCode::White) != (pass == 0))
                continue;
            // A null rectangle means no limit. With one, rows that cannot touch it are skipped
            // before any drawing is done.
            if (!clipBounds.isNull() && !figureRowBounds(target, row, s).intersects(clipBounds))
                continue;
            RenderFigureRow(painter, target, row, s, sources);
        }
    }
    painter.restore();
}

void PageRenderer::AfterForm()
{
    // Figures come first, so that texts burnt in by ForShape() below lie on top of them.
    AfterForm2();
    if (textsLive(m_view.toolMode)) {
        for (int i = 0; i < m_overlay.textCount(); ++i) {
            syncLabel(i);
            const qint16 angle = m_overlay.rotation(i);
            if (angle != 0) {
                RotateText3(qint16(i), angle);
                // RotateText3() hides the label but does not show the image, so that is done here.
                m_scene.rotatedImage(i).visible = true;
            } else {
                m_scene.label(i).visible = true;
            }
        }
        // Elements past the last item are not in use.
        for (int i = m_overlay.textCount(); i < m_scene.labelCount(); ++i)
            m_scene.label(i).visible = false;
        // Images are looked up by number, as not every text has one. With 3 texts, an image
        // numbered 3 or above is left from an earlier state and is hidden.
        for (int number : m_scene.rotatedImageNumbers()) {
            if (number >= m_overlay.textCount())
                m_scene.rotatedImage(number).visible = false;
        }
        if (m_view.toolMode == 0)
            resetPointers();
    } else {
        ForShape();
    }
    m_scene.changed();
}

void PageRenderer::AfterForm2()
{
    QImage& canvas = m_scene.drawing();
    if (canvas.isNull())
        return;
    QPainter painter(&canvas);
    // The null rectangle asks for all rows, and both passes draw for the canvas itself.
    figurePasses(painter, DrawTarget::Canvas, DrawTarget::Canvas, {});
    painter.end();
    m_scene.changed();
}

void PageRenderer::ForShape()
{
    QImage& canvas = m_scene.drawing();
    QPainter painter;
    // Without a drawing layer the painter stays inactive: nothing is burnt in, but the loop still
    // brings the labels up to date and hides the elements.
    if (!canvas.isNull())
        painter.begin(&canvas);
    const TargetScale s = scale();
    for (int i = 0; i < m_overlay.textCount(); ++i) {
        syncLabel(i);
        const overlay::TextItem& item = m_overlay.text(i);
        const qint16 angle = m_overlay.rotation(i);
        if (angle != 0) {
            if (painter.isActive())
                drawItemAngled(painter, s, item, angle);
            m_scene.label(i).visible = false;
            if (m_scene.hasRotatedImage(i))
                m_scene.rotatedImage(i).visible = false;
        } else {
            if (painter.isActive())
                drawLabelText(painter, s, item);
            m_scene.label(i).visible = false;
        }
    }
    painter.end();
    m_scene.changed();
}

void PageRenderer::ForString2()
{
    QImage& scratch = m_scene.scratch();
    QRegion repair;
    QList<QRect> pixelRects;
    for (int i = 0; i < m_overlay.textCount(); ++i) {
        syncLabel(i);
        if (m_overlay.rotation(i) == 0)
            m_scene.label(i).visible = true;
        const QRect pixels = m_scene.devicePixelRect(elementRectTwips(i));
        // The rectangles are kept because RotateText3() in the second loop can change an image's
        // rectangle, while the copy must use the pixels that were repaired.
        pixelRects.append(pixels);
        repair += pixels;
        if (m_view.formImagePresent)
            m_scene.paintBackground(scratch, pixels);
    }
    // With no form image the background is plain white, so the whole surface is filled at once
    // instead of one rectangle per text.
    if (!m_view.formImagePresent)
        scratch.fill(Qt::white);

    // Redraws the figures over the fresh background, which removes the burnt-in text from these
    // pixels. It has to come after the background and before the copy.
    AfterChange(repair);

    QImage& canvas = m_scene.drawing();
    QPainter painter(&canvas);
    // Source mode replaces the old pixels outright instead of blending with them, so nothing of
    // the burnt-in text can show through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < m_overlay.textCount(); ++i) {
        const QRect pixels = pixelRects.value(i);
        if (!pixels.isEmpty())
            painter.drawImage(pixels.topLeft(), scratch, pixels);
        const qint16 angle = m_overlay.rotation(i);
        if (angle != 0) {
            RotateText3(qint16(i), angle);
            m_scene.rotatedImage(i).visible = true;
        }
    }
    painter.end();
    if (m_view.toolMode == 0)
        resetPointers();
    m_scene.changed();
}

void PageRenderer::AfterChange()
{
    afterChange(nullptr);
}

void PageRenderer::AfterChange(const QRegion& clipPixels)
{
    afterChange(&clipPixels);
}

// A null pointer means the whole surface. The background is not touched: callers put it in place
// beforehand, and the figures and texts are drawn over it.
void PageRenderer::afterChange(const QRegion* clipPixels)
{
    QImage& scratch = m_scene.scratch();
    if (scratch.isNull())
        return;
    const bool clipped = clipPixels != nullptr;
    QPainter painter(&scratch);
    if (clipped)
        painter.setClipRegion(*clipPixels);
    const QRect bounds = clipped ? clipPixels->boundingRect() : QRect();
    // An empty clip must not reach figurePasses(), where a null rectangle stands for no limit and
    // would draw every row.
    if (!clipped || !bounds.isEmpty()) {
        figurePasses(painter, DrawTarget::Canvas, DrawTarget::Scratch, bounds);
    }
    // This is narrower than textsLive(): in tool 30 the texts are drawn into the scratch surface
    // too.
    if (m_view.toolMode != 0 && m_view.toolMode != 20) {
        const TargetScale s = scale();
        for (int i = 0; i < m_overlay.textCount(); ++i) {
            const qint16 angle = m_overlay.rotation(i);
            if (!clipped || textMayReach(i, angle, bounds))
                drawItemAngled(painter, s, m_overlay.text(i), angle);
            // The elements are hidden even for a text skipped as out of reach, so visibility does
            // not depend on the clip.
            m_scene.label(i).visible = false;
            if (angle != 0 && m_scene.hasRotatedImage(i))
                m_scene.rotatedImage(i).visible = false;
        }
    }
    painter.end();
}

bool PageRenderer::textMayReach(int i, qint16 angle, const QRect& clipPixels)
{
    if (clipPixels.isEmpty())
        return false;
    // Laying out a text is the costly part of a small repair; a text whose ink cannot reach the
    // clip is left out. The ink lies within the label's box turned about its top-left corner,
    // so within the label's diagonal of that corner; a line height more keeps the test loose.
    syncLabel(i);
    const QRect label = m_scene.label(i).rectTwips;
    const int margin = label.height() + 4 * std::max(m_view.twipsPerPixelX, m_view.twipsPerPixelY);
    QRect reach = label;
    if (angle != 0) {
        // A label of 300 × 400 twips has a diagonal of 500, so its reach is a square of 1000 twips
        // around the top-left corner, whatever the angle. At 15 twips per pixel the margin then
        // adds 400 + 60 twips on each side.
        const int d = int(std::ceil(std::hypot(double(label.width()), double(label.height()))));
        reach = QRect(label.left() - d, label.top() - d, 2 * d, 2 * d);
    }
    return m_scene.devicePixelRect(reach.adjusted(-margin, -margin, margin, margin)).intersects(clipPixels);
}

QRect PageRenderer::partialEraseRect(qint32 old1, qint32 old2, qint32 old3, qint32 old4) const
{
    const qint64 left = std::min(old1, old3);
    const qint64 top = std::min(old2, old4);
    // One operand is widened before the subtraction, as the distance between two 32-bit corners
    // may not fit in 32 bits. The 120 is the 60 twips of both sides together.
    const qint64 width = std::abs(qint64(old1) - old3) + 120;
    const qint64 height = std::abs(qint64(old2) - old4) + 120;
    // Twips per pixel of the drawing layer.
    const double tppX = std::max(1, m_view.twipsPerPixelX) / m_scene.pixelRatio();
    const double tppY = std::max(1, m_view.twipsPerPixelY) / m_scene.pixelRatio();
    // For corners at x = 1000 and x = 400 and 15 twips per pixel, the left edge is 340 / 15,
    // rounded to 23, and the width is 720 / 15 = 48.
    return QRect(roundHalfEven(double(left - 60) / tppX), roundHalfEven(double(top - 60) / tppY),
                 clampedInt32(roundHalfEven(double(width) / tppX)),
                 clampedInt32(roundHalfEven(double(height) / tppY)));
}

void PageRenderer::PartialErase3(qint32 old1, qint32 old2, qint32 old3, qint32 old4)
{
    QImage& scratch = m_scene.scratch();
    QImage& canvas = m_scene.drawing();
    if (scratch.isNull() || canvas.isNull())
        return;
    // Cut to the surface, since widening can push the rectangle over the page edge; if nothing
    // remains there is nothing to repair.
    const QRect pixels = partialEraseRect(old1, old2, old3, old4).intersected(scratch.rect());
    if (pixels.isEmpty())
        return;
    // The old content is wiped before the redraw. The temporary painter ends with its statement,
    // which matters because an image takes only one painter at a time and AfterChange() opens its
    // own.
    if (m_view.formImagePresent)
        m_scene.paintBackground(scratch, pixels);
    else
        QPainter(&scratch).fillRect(pixels, Qt::white);

    // Only this rectangle goes back to the canvas, so only it needs drawing.
    AfterChange(QRegion(pixels));

    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(pixels.topLeft(), scratch, pixels);
    painter.end();
    // The rectangle in scratch goes back to white once it has been copied, so the repaired figures
    // don't stay behind there.
    QPainter(&scratch).fillRect(pixels, Qt::white);
    m_scene.changed();
}

void PageRenderer::RotateText3(qint16 index, qint16 angle)
{
    if (index < 0 || index >= m_overlay.textCount())
        return;
    syncLabel(index);
    LabelElement& label = m_scene.label(index);
    // The label is hidden for every angle, 0 included, so a caller that wants an upright text
    // visible has to show the label itself.
    label.visible = false;
    RotatedImageElement& image = m_scene.rotatedImage(index);
    // Angles outside 1 to 359 have no rotated picture. The key is cleared along with it, so the
    // two stay in step and the next real angle builds a new picture.
    if (angle < 1 || angle > 359) {
        image.picture = QImage();
        image.pictureKey.clear();
        m_scene.changed();
        return;
    }
    const overlay::TextItem& item = m_overlay.text(index);
    const QSize labelTwips = label.rectTwips.size();
    const QString key = pictureKey(item, labelTwips, angle, scale());
    // The picture depends only on the key; the placement is worked out every time.
    const bool reuse = !image.picture.isNull() && image.pictureKey == key;
    RotatedText rotated = rotatedTextPicture(item, labelTwips, angle, scale(), !reuse);
    // When only the position changed, the stored picture stays and just the rectangle below is
    // renewed.
    if (!reuse) {
        image.picture = rotated.picture;
        image.pictureKey = key;
    }
    image.left = float(rotated.topLeftTwips.x());
    image.top = float(rotated.topLeftTwips.y());
    // The box is measured in screen pixels and stored in twips: 40 pixels at 15 twips per pixel
    // make 600.
    image.rectTwips = QRect(rotated.topLeftTwips,
                            QSize(rotated.rotationBox.width() * m_view.twipsPerPixelX,
                                  rotated.rotationBox.height() * m_view.twipsPerPixelY));
    m_scene.changed();
}

void PageRenderer::LoadRotate(qint16 current)
{
    if (current == 0) {
        m_scene.rotatedImage(0).visible = true;
    } else if (m_overlay.rotation(current) == 0) {
        m_scene.rotatedImage(current).visible = true;
    }
    m_scene.changed();
}

} // namespace tw::render
