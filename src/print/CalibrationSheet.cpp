/*
 * Lays out and prints a sheet to be measured by hand, working in millimetres that u() and at()
 * turn into hundredths of a millimetre. printCalibrationSheet sets up the printer, scales the
 * painter so that one unit is such a hundredth on paper, and hands over to paintCalibrationSheet.
 * Crosses and rulers stand at fixed distances from the edges, while the text flows down, each
 * block placed by the height of the one before. The crosses and the lengths quoted in the
 * instructions are both worked out from the same inset and paper size and must stay in step.
 */
#include "print/CalibrationSheet.h"

#include "platform/FontFaces.h"
#include "print/PrintCalibration.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace tw::print {

namespace {

// A point is 25.4 / 72 mm, so about 35.28 units; the 9.5-point body text becomes 335 units high.
constexpr double kUnitsPerPoint = kSheetUnitsPerMm * 25.4 / 72.0;
constexpr double kTextLeftMm = 30.0; // the text block, clear of the rulers and the crosses
constexpr double kTextTopMm = 38.0;
const QString kFace = QStringLiteral("ＭＳ ゴシック");

double u(double mm)
{
    return mm * kSheetUnitsPerMm;
}

QPointF at(double xMm, double yMm)
{
    return {u(xMm), u(yMm)};
}

QFont sheetFont(double points, bool bold = false)
{
    QFont font;
    // The resolved name stays first, so the substitutes serve only when it lacks a font or a
    // glyph.
    QStringList families{platform::resolveFaceName(kFace)};
    families += platform::faceSubstitutes(kFace);
    families.removeDuplicates();
    font.setFamilies(families);
    // A pixel size is counted in painter units, so the text scales with the drawing; a point size
    // would depend on the device's resolution as well. Qt rejects sizes below 1.
    font.setPixelSize(std::max(1, int(std::lround(points * kUnitsPerPoint))));
    font.setBold(bold);
    return font;
}

QString mmText(double mm)
{
    return QString::number(mm, 'f', 1);
}

void drawCross(QPainter& painter, QPointF centreMm)
{
    const double x = centreMm.x();
    const double y = centreMm.y();
    painter.drawLine(at(x - kSheetMarkArmMm, y), at(x + kSheetMarkArmMm, y));
    painter.drawLine(at(x, y - kSheetMarkArmMm), at(x, y + kSheetMarkArmMm));
}

// The crosses, each with its name a little further in, away from the lines a ruler is set on.
void drawMarks(QPainter& painter, QSizeF paper)
{
    const double in = kCalibrationMarkInsetMm;
    struct Mark {
        QPointF centre;
        QString name;
        double dx, dy; // where its name stands, towards the middle of the sheet
    };
    const Mark marks[] = {
        {{in, in}, QStringLiteral("左上"), 1.0, 1.0},
        {{paper.width() - in, in}, QStringLiteral("右上"), -1.0, 1.0},
        {{in, paper.height() - in}, QStringLiteral("左下"), 1.0, -1.0},
        {{paper.width() - in, paper.height() - in}, QStringLiteral("右下"), -1.0, -1.0},
    };
    painter.setFont(sheetFont(7));
    for (const Mark& m : marks) {
        drawCross(painter, m.centre);
        // For a cross at 20, 20 the name is centred on 27, 27 in a box from 22 to 32 across and 25
        // to 29 down, clear of the arms, which end at 25.
        const QPointF label = m.centre + QPointF(m.dx * 7.0, m.dy * 7.0);
        const QRectF box(at(label.x() - 5.0, label.y() - 2.0), at(label.x() + 5.0, label.y() + 2.0));
        painter.drawText(box, Qt::AlignCenter, m.name);
    }
}

// Ticks every millimetre (longer every 5 and 10), numbered every 10 mm from the sheet's edge.
void drawRulers(QPainter& painter, QSizeF paper)
{
    const double base = kSheetRulerMm;
    // 20 gives a 4 mm tick, 25 gives 2.5 mm and 23 gives 1.5 mm. Ticks point to the paper's edge
    // and the numbers stand on the inner side.
    const auto tick = [](int mm) { return mm % 10 == 0 ? 4.0 : mm % 5 == 0 ? 2.5 : 1.5; };
    painter.setFont(sheetFont(6));
    // Rounded down to a whole millimetre so the base line ends on a tick: 200 on paper 210 mm
    // wide.
    const int right = int(std::floor(paper.width() - base));
    painter.drawLine(at(base, base), at(right, base));
    for (int mm = int(base); mm <= right; ++mm) {
        painter.drawLine(at(mm, base), at(mm, base - tick(mm)));
        if (mm % 10 == 0 && mm > base) // the corner stays clear for the left ruler
            painter.drawText(QRectF(at(mm - 4.0, base + 0.4), at(mm + 4.0, base + 3.0)), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(mm));
    }
    const int bottom = int(std::floor(paper.height() - base));
    painter.drawLine(at(base, base), at(base, bottom));
    for (int mm = int(base); mm <= bottom; ++mm) {
        painter.drawLine(at(base, mm), at(base - tick(mm), mm));
        if (mm % 10 == 0 && mm > base)
            painter.drawText(QRectF(at(base + 0.6, mm - 1.5), at(base + 4.6, mm + 1.5)), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(mm));
    }
}

// Draws `text` wrapped within the block's width from `topMm`; returns the millimetre below it.
double drawBlock(QPainter& painter, const QString& text, double topMm, double widthMm, const QFont& font)
{
    painter.setFont(font);
    QRectF used;
    // The 200 mm height is only room to wrap in; `used` receives the height the text really took,
    // in sheet units, so 700 of them move the next block down by 7 mm.
    painter.drawText(QRectF(at(kTextLeftMm, topMm), QSizeF(u(widthMm), u(200.0))), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     text, &used);
    return topMm + used.height() / kSheetUnitsPerMm;
}

QString dateText(const QDate& date)
{
    // An invalid date leaves the printed line with its label alone.
    if (!date.isValid())
        return {};
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace

QSizeF sheetPaperMm(const PrinterSettingsRecord& record)
{
    const std::optional<QPageSize> size = pageSizeOf(record);
    const QSizeF mm = (size ? *size : QPageSize(QPageSize::A4)).size(QPageSize::Millimeter);
    // A landscape size such as 297 × 210 is turned to 210 × 297, because the sheet is laid out
    // upright.
    return mm.width() <= mm.height() ? mm : mm.transposed();
}

QStringList calibrationSheetInstructions(QSizeF paperMm)
{
    // On 210 × 297 mm paper with a 20 mm inset the four lengths read 20.0, 20.0, 170.0 and 257.0.
    // The first two reveal a shift of the print, the last two a stretch.
    const double in = kCalibrationMarkInsetMm;
    return {
        QStringLiteral("この用紙を縦向きのまま平らな所に置き、お手持ちのものさしで次の4つの長さを0.1 mm単位まで"
                       "測ってください（印刷された目盛りは使わないでください）。十字の印は、線の交わる中心まで測ります。"),
        QStringLiteral("① 用紙の左端から左上の印まで（ずれがなければ %1 mm）").arg(mmText(in)),
        QStringLiteral("② 用紙の上端から左上の印まで（ずれがなければ %1 mm）").arg(mmText(in)),
        QStringLiteral("③ 左上の印から右上の印まで（ずれがなければ %1 mm）").arg(mmText(paperMm.width() - 2.0 * in)),
        QStringLiteral("④ 左上の印から左下の印まで（ずれがなければ %1 mm）").arg(mmText(paperMm.height() - 2.0 * in)),
        QStringLiteral("測った長さを「印刷位置の補正」の画面に入力して「OK」を押すと、このプリンタで印刷するページの"
                       "位置と大きさが補正されます。"),
    };
}

void paintCalibrationSheet(QPainter& painter, const CalibrationSheetContent& content)
{
    const QSizeF paper = content.paperMm;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Flat caps end each line exactly at its coordinates; square ones would lengthen every arm and
    // tick by half the pen's width, 0.075 mm.
    QPen pen(Qt::black, u(kSheetLineWidthMm), Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    drawMarks(painter, paper);
    drawRulers(painter, paper);

    // 150 mm on paper 210 mm wide; the lower bound keeps the width positive on very narrow paper.
    const double width = std::max(10.0, paper.width() - 2.0 * kTextLeftMm);
    // `y` carries the lower edge of each block plus a gap, so a long printer name that wraps
    // pushes everything after it down.
    double y = drawBlock(painter, QStringLiteral("印刷位置の補正用紙"), kTextTopMm, width, sheetFont(16, true)) + 3.0;
    const QFont body = sheetFont(9.5);
    y = drawBlock(painter, QStringLiteral("プリンタ：%1").arg(content.printerName), y, width, body) + 1.0;
    y = drawBlock(painter, QStringLiteral("印刷日：%1").arg(dateText(content.date)), y, width, body) + 1.0;
    y = drawBlock(painter, QStringLiteral("用紙：%1 × %2 mm（縦）").arg(mmText(paper.width()), mmText(paper.height())), y,
                  width, body) + 4.0;
    for (const QString& line : calibrationSheetInstructions(paper))
        y = drawBlock(painter, line, y, width, body) + 1.5;
    painter.restore();
}

bool printCalibrationSheet(QPrinter& printer, const QString& printerName, const QDate& date)
{
    printer.setDocName(QStringLiteral("印刷位置の補正用紙"));
    // Set before painter.begin(), which starts the job. Without full-page mode the origin would be
    // the printable area's corner and every distance from the edge would be off by the margin.
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    if (paper.width() > paper.height())
        paper.transpose();

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Full page: the origin is the sheet's corner.
    painter.scale(printer.logicalDpiX() / 25.4 / kSheetUnitsPerMm, printer.logicalDpiY() / 25.4 / kSheetUnitsPerMm);
    // At 600 dpi a unit is 600 / 25.4 / 100 ≈ 0.236 dots, so a point 20 mm in, at 2000 units,
    // lands about 472 dots from the edge.
    paintCalibrationSheet(painter, {paper, printerName, date});
    return painter.end();
}

} // namespace tw::print
