/*
 * Measures where a PDF page has dark marks, by rendering an area to a grey image with pdftoppm and
 * finding the box around its dark pixels in millimetres.
 */
#include "common/PdfInk.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <climits>

namespace tw::test {

// pdfInkMm returns an empty rectangle both without the tool and for a blank area, so this check
// tells the two apart.
bool havePdftoppm()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QRectF pdfInkMm(const QString& pdfPath, const QRectF& aroundMm, const QString& workFolder, int dpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    // Converts through inches and drops the fraction: 10 mm at 254 dpi is 100 pixels.
    const auto px = [dpi](double mm) { return int(mm / 25.4 * dpi); };
    const QPoint origin(px(aroundMm.left()), px(aroundMm.top()));
    const QString stem = QDir(workFolder).filePath(QStringLiteral("ink"));
    QProcess process;
    // With -singlefile the output name gets no page number, so the image is found at the stem plus
    // .png.
    process.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), QStringLiteral("-x"), QString::number(origin.x()),
                         QStringLiteral("-y"), QString::number(origin.y()), QStringLiteral("-W"),
                         QString::number(px(aroundMm.width())), QStringLiteral("-H"),
                         QString::number(px(aroundMm.height())), pdfPath, stem});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QImage part = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    // These start values lose to the first dark pixel; if left is unchanged afterwards, none was
    // found.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = 0; y < part.height(); ++y) {
        const uchar* row = part.constScanLine(y);
        for (int x = 0; x < part.width(); ++x) {
            if (row[x] >= 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (left == INT_MAX)
        return {};
    const auto mm = [dpi](double pixels) { return pixels * 25.4 / dpi; };
    // Adding the origin returns to page coordinates, and the + 1 includes the last pixel's full
    // width.
    return QRectF(QPointF(mm(origin.x() + left), mm(origin.y() + top)),
                  QPointF(mm(origin.x() + right + 1), mm(origin.y() + bottom + 1)));
}

} // namespace tw::test
