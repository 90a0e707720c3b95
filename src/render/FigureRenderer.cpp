#include "render/FigureRenderer.h"

#include "overlay/PictureStore.h"
#include "render/KeyedPixels.h"
#include "render/OutlineStamps.h"
#include "render/PictureDrawing.h"
#include "render/RowClipping.h"
#include "platform/Rounding.h"
#include "platform/image/ImageSurface.h"

#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tw::render {

namespace {

// An entry's place in the table below is its colour code, so moving entries would recolour rows
// that already hold a code.
struct NamedColour {
    const char* name;
    int red, green, blue;
};

// UTF-8 names as the figure palette shows them.
constexpr std::array<NamedColour, ColourCode::Count> kColours{{
    {"黒", 0, 0, 0},
    {"濃紺", 0, 0, 128},
    {"緑", 0, 128, 0},
    {"緑青", 0, 128, 128},
    {"栗色", 128, 0, 0},
    {"紫", 128, 0, 128},
    {"オリーブ", 128, 128, 0},
    {"銀", 192, 192, 192},
    {"灰色", 128, 128, 128},
    {"青", 0, 0, 255},
    {"黄緑", 0, 255, 0},
    {"水色", 0, 255, 255},
    {"赤", 255, 0, 0},
    {"明るい紫", 255, 0, 255},
    {"黄", 255, 255, 0},
    {"白", 255, 255, 255},
}};

// The place is again the code. The leading space belongs to the text: codeFromText compares the
// whole string, so a text without the space matches nothing.
constexpr std::array<const char*, LineStyleCode::Count> kStyleTexts{
    " 実線", " 破線", " 点線", " 一点鎖線", " 二点鎖線"};

// How far past the surface a hatch line may lie and still set one of its pixels: half the widest
// hatch pen (3 on print at four times the screen's pixels) and a pixel's rounding.
constexpr qreal kHatchReach = 4;

// The same for pens of `width` target units (wider at a pixel ratio above 1).
qreal hatchReach(qint32 width)
{
    return std::max<qreal>(kHatchReach, width / 2.0 + 2);
}

constexpr qint32 kInt16Min = std::numeric_limits<qint16>::min();
constexpr qint32 kInt16Max = std::numeric_limits<qint16>::max();

// The 64-bit parameter lets callers test a sum before it is narrowed.
bool fitsInt16(qint64 v)
{
    return v >= kInt16Min && v <= kInt16Max;
}

// Draws many lines with one pen: the same pixels as image::drawLine for each line, with the
// painter set up once instead of per line (hatching draws thousands of lines per page). Lines of
// a 1-pixel pen go to Qt in one call, which draws each of them on its own exactly as one call a
// line would; wider lines are stroked one by one, as overlapping outlines in one path could
// differ from separate ones. Each line is first cut to the surface (hatch lines run across or
// at 45°, so the cut ends stay whole pixels on the same line), so that the work of a line of a
// huge box is that of its part on the page: a wide dashed pen is worked out dash by dash.
class LineBatch {
public:
    // `area`: where the painter's surface lies, grown by kHatchReach (drawableArea); none: no cut.
    LineBatch(QPainter& painter, const image::PenRecord& pen, const std::optional<QRectF>& area)
        : m_painter(painter), m_thin(pen.width <= 1), m_width(std::max(1, pen.width)),
          m_dashed(pen.style >= image::PenDash && pen.style <= image::PenDashDotDot)
    {
        m_active = painter.isActive();
        if (!m_active)
            return;
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        image::clipToDevice(m_painter);
        m_pen = image::penFromRecord(pen);
        m_painter.setPen(m_pen);
        if (area)
            m_reach = area->toAlignedRect();
    }
    ~LineBatch()
    {
        if (!m_active)
            return;
        if (!m_lines.empty())
            m_painter.drawLines(m_lines.data(), int(m_lines.size()));
        m_painter.restore();
    }
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    void line(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    {
        if (!m_active || (x1 == x2 && y1 == y2))
            return;
        qreal cutAtStart = 0; // the length cut off before the line's start, in pixels
        if (m_reach) {
            const std::optional<StraightSegment> part = straightSegmentWithin(*m_reach, {x1, y1, x2, y2});
            if (!part)
                return;
            cutAtStart = part->cutAtStart;
            x1 = part->x1;
            y1 = part->y1;
            x2 = part->x2;
            y2 = part->y2;
            if (x1 == x2 && y1 == y2)
                return;
        }
        if (m_thin) {
            // Qt's 1-pixel dashes start where it cuts the line at the surface's edge, so a line
            // cut short outside the surface shows the same dashes.
            m_lines.emplace_back(x1, y1, x2, y2);
            return;
        }
        if (m_dashed) { // wide dashes run on from the line's own start
            QPen pen = m_pen;
            pen.setDashOffset(cutAtStart / m_width);
            m_painter.setPen(pen);
        }
        m_painter.drawLine(QLineF(x1, y1, x2, y2));
    }

private:
    QPainter& m_painter;
    bool m_thin;
    int m_width;
    bool m_dashed;
    bool m_active = false;
    QPen m_pen;
    std::optional<QRect> m_reach;
    std::vector<QLineF> m_lines;
};

quint32 keyColourOf(qint32 red, qint32 green, qint32 blue)
{
    // Red goes into the lowest byte: 255, 128, 0 becomes 0x0080FF. Values are cut to their low 8
    // bits, not clamped.
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

// Horizontal hatching (a line across at each y) or vertical (a line down at each x); the loop
// variable is 16-bit.
void hatchStraight(QPainter& painter, const std::optional<QRectF>& area, bool vertical, qint32 x1, qint32 y1,
                   qint32 x2, qint32 y2, qint16 step, image::PenRecord pen)
{
    const qint32 from = vertical ? x1 : y1;
    const qint32 to = vertical ? x2 : y2;
    if (!fitsInt16(from) || !fitsInt16(to))
        return; // the 16-bit loop cannot start: the step is skipped
    qint32 s = std::max<qint32>(1, step);
    if (from > to)
        s = -s;
    // Only the lines that cross the surface are run (the counter stays within its 16 bits, as
    // `to` does).
    StepSpan span{0, (qint64(to) - from) / s};
    if (area) {
        const qreal low = vertical ? area->left() : area->top();
        const qreal high = vertical ? area->right() : area->bottom();
        span = stepsWithin(from, to, s, qint64(std::floor(low)), qint64(std::ceil(high)));
    }
    LineBatch lines(painter, pen, area);
    for (qint64 k = span.first; k <= span.last; ++k) {
        const qint32 v = qint32(from + k * s);
        if (vertical)
            lines.line(v, y1, v, y2);
        else
            lines.line(x1, v, x2, v);
    }
}

// The pieces both diagonal hatches share: the ordered box and its 16-bit extent.
struct HatchBox {
    qint32 left, top, right, bottom;
    qint32 extent; // w + h
    bool valid = false;
};

HatchBox hatchBox(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    HatchBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), 0};
    // The subtraction is done in 64 bits because two 32-bit corners can lie further apart than 32
    // bits hold.
    const qint64 w = qint64(box.right) - box.left;
    const qint64 h = qint64(box.bottom) - box.top;
    if (!fitsInt16(w) || !fitsInt16(h) || !fitsInt16(w + h))
        return box; // a 16-bit bound overflows: nothing is drawn
    box.extent = qint32(w + h);
    box.valid = true;
    return box;
}

// Kinds 1 to 4 and 13: lines and outlines drawn with the row's pen.
void drawOutline(QPainter& painter, qint32 kind, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                 const image::PenRecord& pen)
{
    namespace Kind = overlay::FigureKind;
    switch (kind) {
    case Kind::Line:
        image::drawLine(painter, x1, y1, x2, y2, pen);
        break;
    case Kind::Cross:
        image::drawLine(painter, x1, y1, x2, y2, pen);
        image::drawLine(painter, x1, y2, x2, y1, pen);
        break;
    case Kind::RoundedBox: {
        const qint64 w = std::abs(qint64(x2) - x1);
        const qint64 h = std::abs(qint64(y2) - y1);
        // The corner size is the shorter side: a box of 40 by 20 gets 20.
        const qint32 corner = qint32(w >= h ? h : w);
        image::drawRoundRect(painter, x1, y1, x2, y2, corner, corner, pen);
        break;
    }
    case Kind::Box:
        image::drawRectangle(painter, x1, y1, x2, y2, pen);
        break;
    case Kind::Ellipse:
        image::drawEllipse(painter, x1, y1, x2, y2, pen);
        break;
    default:
        break;
    }
}

// The destination coordinates [from, to) of one axis of a stretched copy that take one source
// pixel (the nearest, by pixel centres): a run per source pixel shown.
struct SourceRun {
    qint64 from;
    qint64 to;
    int source;
};

// `origin` and `size` place the whole destination on the axis (size > 0); `mirrored` when the
// copy's size on it was negative.
std::vector<SourceRun> sourceRuns(qint64 from, qint64 to, qint64 origin, qint64 size, qint64 sourceSize, bool mirrored)
{
    std::vector<SourceRun> runs;
    for (qint64 d = from; d < to; ++d) {
        qint64 source = ((2 * (d - origin) + 1) * sourceSize) / (2 * size);
        if (mirrored)
            source = sourceSize - 1 - source;
        const int index = int(std::clamp<qint64>(source, 0, sourceSize - 1));
        if (!runs.empty() && runs.back().source == index)
            runs.back().to = d + 1;
        else
            runs.push_back({d, d + 1, index});
    }
    return runs;
}

// A picture magnified well past its pixels (a check mark over the whole page) is filled a source
// pixel at a time, at the cost of filling; one shown about at its size is copied pixel by
// pixel. The fill needs a painter that draws in whole device pixels at full opacity.
bool fillsBySourcePixel(const QPainter& painter, size_t columns, size_t rows, qint64 destinationPixels)
{
    constexpr qint64 kPixelsPerFill = 16;
    return qint64(columns) * qint64(rows) * kPixelsPerFill <= destinationPixels
        && painter.combinedTransform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0;
}

template <typename Transparent>
void fillSourcePixels(QPainter& painter, const QImage& pixels, const std::vector<SourceRun>& columnRuns,
                      const std::vector<SourceRun>& rowRuns, const Transparent& transparent)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const SourceRun& row : rowRuns) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(row.source));
        // Neighbouring source pixels of one colour make one fill.
        for (size_t i = 0; i < columnRuns.size();) {
            const QRgb p = in[columnRuns[i].source];
            size_t j = i + 1;
            while (j < columnRuns.size() && in[columnRuns[j].source] == p)
                ++j;
            if (!transparent(p))
                painter.fillRect(QRect(int(columnRuns[i].from), int(row.from), int(columnRuns[j - 1].to - columnRuns[i].from),
                                       int(row.to - row.from)),
                                 QColor(p | 0xFF000000u));
            i = j;
        }
    }
    painter.restore();
}

QImage makeCheckMark()
{
    QImage tick(42, 41, QImage::Format_RGB32);
    tick.fill(Qt::white);
    QPainter p(&tick);
    // Without antialiasing the tick is pure black on pure white, so keying on white removes the
    // background and leaves no grey fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygon({QPoint(6, 21), QPoint(16, 32), QPoint(36, 7)}));
    p.end();
    return tick;
}

} // namespace

// ---------------------------------------------------------------------------------------------

std::optional<QColor> ColourCode::colour(qint32 code)
{
    // The test protects the table access. An unknown code gives no colour, and the caller chooses
    // what to use; RenderFigureRow takes black.
    if (code < 0 || code >= Count)
        return std::nullopt;
    const NamedColour& c = kColours[code];
    return QColor(c.red, c.green, c.blue);
}

std::optional<quint32> ColourCode::colourRef(qint32 code)
{
    if (code < 0 || code >= Count)
        return std::nullopt;
    const NamedColour& c = kColours[code];
    return keyColourOf(c.red, c.green, c.blue);
}

QString ColourCode::name(qint32 code)
{
    if (code < 0 || code >= Count)
        return {};
    return QString::fromUtf8(kColours[code].name);
}

QStringList ColourCode::names()
{
    QStringList list;
    for (const NamedColour& c : kColours)
        list.append(QString::fromUtf8(c.name));
    return list;
}

void ColourCode::codeFromName(const QString& text, qint32& code)
{
    // When no name matches, code keeps its value, so the caller should give it a meaningful one
    // beforehand.
    for (int i = 0; i < Count; ++i) {
        if (text == QString::fromUtf8(kColours[i].name)) {
            code = i;
            return;
        }
    }
}

QString LineStyleCode::text(qint32 code)
{
    if (code < 0 || code >= Count)
        return {};
    return QString::fromUtf8(kStyleTexts[code]);
}

QStringList LineStyleCode::texts()
{
    QStringList list;
    for (const char* t : kStyleTexts)
        list.append(QString::fromUtf8(t));
    return list;
}

void LineStyleCode::codeFromText(const QString& text, qint32& code)
{
    for (int i = 0; i < Count; ++i) {
        if (text == QString::fromUtf8(kStyleTexts[i])) {
            code = i;
            return;
        }
    }
}

qint32 targetX(qint32 twips, const TargetScale& scale)
{
    return platform::roundHalfEven(double(twips) * scale.pixelRatio / std::max(1, scale.twipsPerPixelX));
}

qint32 targetY(qint32 twips, const TargetScale& scale)
{
    return platform::roundHalfEven(double(twips) * scale.pixelRatio / std::max(1, scale.twipsPerPixelY));
}

qint16 HatchStep(DrawTarget target, const TargetScale& scale)
{
    const double twips = target == DrawTarget::Print ? 240.0 : 60.0;
    return platform::toInt16Clamped(
        platform::roundHalfEven(twips * scale.pixelRatio / std::max(1, scale.twipsPerPixelX)));
}

qint32 targetWidth(qint32 dots, const TargetScale& scale)
{
    if (dots <= 0 || scale.pixelRatio == 1.0)
        return dots;
    return std::max(1, platform::roundHalfEven(std::min(double(dots), 1e6) * scale.pixelRatio));
}

const QImage& checkMarkPicture()
{
    // The tick is drawn at the first call and kept, so the returned reference stays valid for
    // later calls.
    static const QImage tick = makeCheckMark();
    return tick;
}

namespace {

void risingHatch(QPainter& painter, const std::optional<QRectF>& area, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                 qint16 spacing, quint32 colour, quint8 style, quint8 width)
{
    const HatchBox box = hatchBox(x1, y1, x2, y2);
    if (!box.valid || spacing <= 0)
        return;
    // The line x + y = c crosses the surface while c lies between the sums of its corners.
    const qint64 origin = qint64(box.left) + box.top;
    StepSpan span{0, box.extent / spacing};
    if (area)
        span = stepsWithin(0, box.extent, spacing, qint64(std::floor(area->left() + area->top())) - origin,
                           qint64(std::ceil(area->right() + area->bottom())) - origin);
    LineBatch lines(painter, image::PenRecord{width, style, colour, false, 0}, area);
    for (qint64 k = span.first; k <= span.last; ++k) {
        const qint32 c = qint32(origin + k * spacing); // the line x + y = c
        const qint32 xLow = std::max(box.left, c - box.bottom);  // end with the larger y
        const qint32 xHigh = std::min(box.right, c - box.top);   // end with the smaller y
        lines.line(xLow, c - xLow, xHigh, c - xHigh);
    }
}

void fallingHatch(QPainter& painter, const std::optional<QRectF>& area, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                  qint16 spacing, quint32 colour, quint8 style, quint8 width)
{
    const HatchBox box = hatchBox(x1, y1, x2, y2);
    if (!box.valid || spacing <= 0)
        return;
    const bool wide = box.right - box.left > box.bottom - box.top;
    // The line x − y = c, from the bottom-left corner when wide, else from the top-right one; it
    // crosses the surface while c lies between the differences of its corners.
    const qint64 origin = wide ? qint64(box.left) - box.bottom : qint64(box.right) - box.top;
    const qint64 direction = wide ? 1 : -1;
    StepSpan span{0, box.extent / spacing};
    if (area) {
        const qint64 low = qint64(std::floor(area->left() - area->bottom()));
        const qint64 high = qint64(std::ceil(area->right() - area->top()));
        span = wide ? stepsWithin(0, box.extent, spacing, low - origin, high - origin)
                    : stepsWithin(0, box.extent, spacing, origin - high, origin - low);
    }
    LineBatch lines(painter, image::PenRecord{width, style, colour, false, 0}, area);
    for (qint64 k = span.first; k <= span.last; ++k) {
        const qint32 c = qint32(origin + direction * k * spacing);
        const qint32 xLow = std::max(box.left, c + box.top);
        const qint32 xHigh = std::min(box.right, c + box.bottom);
        lines.line(xLow, xLow - c, xHigh, xHigh - c);
    }
}

} // namespace

void HatchRising(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint16 spacing,
                 quint32 colour, quint8 style, quint8 width)
{
    risingHatch(painter, drawableArea(painter, hatchReach(width)), x1, y1, x2, y2, spacing, colour, style, width);
}

void HatchFalling(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint16 spacing,
                  quint32 colour, quint8 style, quint8 width)
{
    fallingHatch(painter, drawableArea(painter, hatchReach(width)), x1, y1, x2, y2, spacing, colour, style, width);
}

void KeyedStretchCopy(QPainter& painter, qint32 x, qint32 y, qint32 w, qint32 h,
                      const QImage& source, quint32 keyColour)
{
    if (source.isNull() || w == 0 || h == 0 || !painter.isActive() || !painter.device())
        return;
    const qint64 absW = std::abs(qint64(w));
    const qint64 absH = std::abs(qint64(h));
    const qint64 left = std::min<qint64>(x, qint64(x) + w);
    const qint64 top = std::min<qint64>(y, qint64(y) + h);
    // Only the part of the destination that lies on the surface, within the clip, is worked out
    // (in the painter's coordinates, which a print through a calibration shifts and stretches a
    // little), in whole units that cover it. A transform that cannot be undone shows nothing.
    const std::optional<QRectF> area = drawableArea(painter, 0);
    if (!area)
        return;
    static constexpr double kFar = double(qint64(1) << 40); // beyond any destination, within 64 bits
    const auto down = [](double v) { return qint64(std::floor(std::clamp(v, -kFar, kFar))); };
    const auto up = [](double v) { return qint64(std::ceil(std::clamp(v, -kFar, kFar))); };
    const qint64 fromX = std::max<qint64>(left, down(area->left()));
    const qint64 fromY = std::max<qint64>(top, down(area->top()));
    const qint64 toX = std::min<qint64>(left + absW, up(area->right()));
    const qint64 toY = std::min<qint64>(top + absH, up(area->bottom()));
    if (fromX >= toX || fromY >= toY)
        return;
    // Key-coloured (and fully transparent) pixels leave the destination as it is.
    const KeyedPixels keyed(source, keyColour);
    const QImage& pixels = keyed.source;
    const qint64 srcW = pixels.width();
    const qint64 srcH = pixels.height();
    const auto transparent = [&keyed](QRgb p) { return keyed.transparent(p); };

    // Nearest source pixel for each destination pixel (a negative size mirrors that axis).
    const std::vector<SourceRun> columnRuns = sourceRuns(fromX, toX, left, absW, srcW, w < 0);
    const std::vector<SourceRun> rowRuns = sourceRuns(fromY, toY, top, absH, srcH, h < 0);
    if (fillsBySourcePixel(painter, columnRuns.size(), rowRuns.size(), (toX - fromX) * (toY - fromY))) {
        fillSourcePixels(painter, pixels, columnRuns, rowRuns, transparent);
        return;
    }
    QImage stretched(int(toX - fromX), int(toY - fromY), QImage::Format_ARGB32);
    if (stretched.isNull())
        return;
    std::vector<int> columns;
    columns.reserve(size_t(toX - fromX));
    for (const SourceRun& run : columnRuns)
        columns.insert(columns.end(), size_t(run.to - run.from), run.source);
    for (const SourceRun& run : rowRuns) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(run.source));
        for (qint64 dy = run.from; dy < run.to; ++dy) {
            auto* out = reinterpret_cast<QRgb*>(stretched.scanLine(int(dy - fromY)));
            for (size_t i = 0; i < columns.size(); ++i)
                out[i] = keyed.shown(in[columns[i]]);
        }
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(int(fromX), int(fromY)), stretched);
    painter.restore();
}

bool RenderFigureRow(QPainter& painter, DrawTarget target, const overlay::FigureRow& row,
                     const TargetScale& scale, const FigureSources& sources)
{
    namespace Kind = overlay::FigureKind;
    const qint32 x1 = targetX(row[1], scale);
    const qint32 y1 = targetY(row[2], scale);
    const qint32 x2 = targetX(row[3], scale);
    const qint32 y2 = targetY(row[4], scale);
    // Colour codes outside the table leave the pen black.
    const quint32 colour = ColourCode::colourRef(row[7]).value_or(0u);
    const quint8 style = (row[6] >= 0 && row[6] < LineStyleCode::Count) ? quint8(row[6] + 1)
                                                                        : quint8(image::PenSolid);
    image::PenRecord pen{targetWidth(row[5], scale), style, colour, false, 0};
    const qint16 step = HatchStep(target, scale);
    const qint16 diagonal = platform::toInt16Clamped(platform::roundHalfEven(step * 3 / 2.0));
    image::PenRecord hatchPen = pen;
    hatchPen.width = targetWidth(target == DrawTarget::Print ? 3 : 1, scale);
    const quint8 diagonalWidth = quint8(std::min(255, targetWidth(1, scale)));

    auto picture = [&](const overlay::PictureStore* store, qint32 index) {
        return store ? store->picture(index) : QImage();
    };

    // A row none of whose pixels can fall on the surface takes no work, however large its numbers.
    // Its pens are as wide in target units as the pixel ratio makes them.
    const qint32 widestPen = std::max({pen.width, hatchPen.width, qint32(diagonalWidth)});
    const std::optional<QRectF> area = drawableArea(painter, hatchReach(widestPen));
    if (area && !rowCanReach(*area, row[0], x1, y1, x2, y2, widestPen))
        return !((row[0] == Kind::Picture || row[0] == Kind::OldPicture) && (x1 == x2 || y1 == y2));

    // Outlines wider than a pixel take Qt's general stroker; a redraw can fill their pixels.
    const bool outline = row[0] == Kind::Line || row[0] == Kind::Cross || row[0] == Kind::RoundedBox
                         || row[0] == Kind::Box || row[0] == Kind::Ellipse;
    if (outline && pen.width > 1 && sources.stamps && painter.device()) {
        const OutlineStamps::Key key{row[0], x1, y1, x2, y2, pen.width, pen.style,
                                     QSize(painter.device()->width(), painter.device()->height()),
                                     figureRowBounds(target, row, scale)};
        sources.stamps->draw(painter, key, colour, [&](QPainter& p, quint32 c) {
            image::PenRecord stampPen = pen;
            stampPen.colour = c;
            drawOutline(p, row[0], x1, y1, x2, y2, stampPen);
        });
        return true;
    }

    switch (row[0]) {
    case Kind::Line:
    case Kind::Cross:
    case Kind::RoundedBox:
    case Kind::Box:
    case Kind::Ellipse:
        drawOutline(painter, row[0], x1, y1, x2, y2, pen);
        break;
    case Kind::HatchHorizontal:
        hatchStraight(painter, area, false, x1, y1, x2, y2, step, hatchPen);
        break;
    case Kind::HatchVertical:
        hatchStraight(painter, area, true, x1, y1, x2, y2, step, hatchPen);
        break;
    case Kind::HatchRising:
        risingHatch(painter, area, x1, y1, x2, y2, diagonal, colour, style, diagonalWidth);
        break;
    case Kind::HatchFalling:
        fallingHatch(painter, area, x1, y1, x2, y2, diagonal, colour, style, diagonalWidth);
        break;
    case Kind::Grid:
        hatchStraight(painter, area, false, x1, y1, x2, y2, step, hatchPen);
        hatchStraight(painter, area, true, x1, y1, x2, y2, step, hatchPen);
        break;
    case Kind::DiagonalGrid:
        risingHatch(painter, area, x1, y1, x2, y2, diagonal, colour, style, diagonalWidth);
        fallingHatch(painter, area, x1, y1, x2, y2, diagonal, colour, style, diagonalWidth);
        break;
    case Kind::FilledBox:
        pen.fill = true;
        pen.fillColour = colour;
        image::fillRectangle(painter, x1, y1, x2, y2, pen);
        break;
    case Kind::Picture:
    case Kind::OldPicture:
        if (x1 == x2 || y1 == y2)
            return false;
        drawOpaquePicture(painter, picture(sources.pictures, row[6]), x1, y1, x2, y2, sources.reductions);
        break;
    case Kind::CheckMark:
        drawCheckMark(painter, checkMarkPicture(), x1, y1, x2, y2, keyColourOf(row[7], row[8], row[9]),
                      sources.reductions);
        break;
    case Kind::AlphaPicture:
        drawMaskedPicture(painter, picture(sources.pictures, row[6]), picture(sources.alphas, row[7]),
                          x1, y1, x2, y2, sources.reductions);
        break;
    case Kind::PngKeyedPicture:
    case Kind::GifKeyedPicture:
    case Kind::StampedPicture:
        drawKeyedPicture(painter, picture(sources.pictures, row[6]), quint32(row[7]), x1, y1, x2, y2,
                         sources.reductions);
        break;
    default:
        break; // other kinds stay in the table and draw nothing
    }
    return true;
}

QRect figureRowBounds(DrawTarget target, const overlay::FigureRow& row, const TargetScale& scale)
{
    namespace Kind = overlay::FigureKind;
    const qint32 x1 = targetX(row[1], scale);
    const qint32 y1 = targetY(row[2], scale);
    const qint32 x2 = targetX(row[3], scale);
    const qint32 y2 = targetY(row[4], scale);
    const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)),
                    QPoint(std::max(x1, x2), std::max(y1, y2)));
    switch (row[0]) {
    case Kind::Line: case Kind::Cross: case Kind::RoundedBox: case Kind::Box:
    case Kind::HatchHorizontal: case Kind::HatchVertical: case Kind::HatchRising:
    case Kind::HatchFalling: case Kind::Grid: case Kind::DiagonalGrid: case Kind::FilledBox:
    case Kind::Ellipse: {
        const int margin = targetWidth(int(std::clamp<qint32>(row[5], 3, 1000)) + 2, scale);
        return box.adjusted(-margin, -margin, margin, margin);
    }
    case Kind::Picture: case Kind::OldPicture: {
        if (x1 == x2 || y1 == y2)
            return {};
        const int margin = targetWidth(1, scale);
        return box.adjusted(-margin, -margin, margin, margin);
    }
    case Kind::CheckMark: case Kind::AlphaPicture: case Kind::PngKeyedPicture:
    case Kind::GifKeyedPicture: case Kind::StampedPicture: {
        const int margin = targetWidth(1, scale);
        return box.adjusted(-margin, -margin, margin, margin);
    }
    default:
        return {};
    }
}

} // namespace tw::render
