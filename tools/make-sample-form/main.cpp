// Draws a blank Japanese order form (A4 portrait, 150 dpi, 8-bit grey PNG) to try the program on.
//
// Usage: make-sample-form OUTPUT.png
// Positions below are millimetres on the A4 sheet (210 x 297), measured from its top-left corner.

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

// At 150 dpi the sheet is 210 * 150 / 25.4 = 1240.16 by 297 * 150 / 25.4 = 1753.94 pixels, rounded
// below. Both sizes are written out, so a change of kDpi needs new values for them; the line
// widths are in pixels and do not scale either.
constexpr int kDpi = 150;
constexpr int kWidthPx = 1240;  // 210 mm
constexpr int kHeightPx = 1754; // 297 mm
constexpr int kThinPx = 2;
constexpr int kThickPx = 4;

const QString kFamily = QStringLiteral("IPAMincho");

// Straight lines go through the rounded px() to land on whole pixels, while text and the circle
// are placed with pxF() and keep the fraction: 15 mm is pixel 89 here and 88.58 there.
int px(double mm) { return qRound(mm * kDpi / 25.4); }
double pxF(double mm) { return mm * kDpi / 25.4; }

// Makes sure the Mincho face is really the one drawing, loading the font file when
// fontconfig does not offer it by name.
bool ensureMincho()
{
    // QFontInfo reports the font Qt really picked, so a silent substitute shows up as a different
    // family name. The same test after loading the files decides the result.
    if (QFontInfo(QFont(kFamily)).family() == kFamily)
        return true;
    const QStringList files = {
        QStringLiteral("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/fonts-japanese-mincho.ttf"),
    };
    for (const QString &file : files)
        QFontDatabase::addApplicationFont(file);
    return QFontInfo(QFont(kFamily)).family() == kFamily;
}

// Thin wrapper over QPainter: straight lines are filled pixel rectangles so they stay
// crisp black; text and the seal guide circle are antialiased.
class FormPainter {
public:
    // The painter stays open on the image for the life of this object, so the image must outlive
    // it.
    explicit FormPainter(QImage &image) : m_painter(&image)
    {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
    }

    void hLine(double x1, double x2, double y, int widthPx = kThinPx)
    {
        // The stroke is centred on y and runs half its width past both ends, so lines meeting at a
        // corner fill it. At 4 px, x from 15 to 195 mm covers pixels 87 to 1153, exactly the outer
        // edges of the two vertical strokes there.
        const int half = widthPx / 2;
        m_painter.fillRect(QRect(px(x1) - half, px(y) - half, px(x2) - px(x1) + widthPx, widthPx),
                           Qt::black);
    }

    void vLine(double x, double y1, double y2, int widthPx = kThinPx)
    {
        const int half = widthPx / 2;
        m_painter.fillRect(QRect(px(x) - half, px(y1) - half, widthPx, px(y2) - px(y1) + widthPx),
                           Qt::black);
    }

    void box(double x1, double y1, double x2, double y2, int widthPx = kThinPx)
    {
        hLine(x1, x2, y1, widthPx);
        hLine(x1, x2, y2, widthPx);
        vLine(x1, y1, y2, widthPx);
        vLine(x2, y1, y2, widthPx);
    }

    void dashedHLine(double x1, double x2, double y)
    {
        const int dash = 8;
        const int gap = 6;
        const int top = px(y) - kThinPx / 2;
        for (int x = px(x1); x < px(x2); x += dash + gap)
            m_painter.fillRect(QRect(x, top, qMin(dash, px(x2) - x), kThinPx), Qt::black);
    }

    void dottedCircle(double cx, double cy, double r)
    {
        QPen pen(Qt::black);
        pen.setWidthF(1.5);
        // The pattern counts in pen widths, so at 1.5 px it means nominal dashes of 3 px and gaps
        // of 4.5 px; a wider pen stretches both.
        pen.setDashPattern({2.0, 3.0});
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawEllipse(QPointF(pxF(cx), pxF(cy)), pxF(r), pxF(r));
    }

    // Text in the rectangle (x, y, w, h); sizeMm is the em size, spacingMm extra room
    // after each character (for spread-out titles).
    void text(double x, double y, double w, double h, double sizeMm, const QString &s,
              int flags = Qt::AlignCenter, double spacingMm = 0.0)
    {
        QFont font(kFamily);
        // A pixel size follows the millimetre scale whatever resolution the image reports: 4 mm
        // gives 23.6, rounded to 24 px. The font is built anew for each call, so letter spacing
        // does not leak into the next text.
        font.setPixelSize(px(sizeMm));
        if (spacingMm > 0.0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, pxF(spacingMm));
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        // The spacing also follows the last character; shift right by half of it so a
        // centred title stays centred.
        const double shift = (flags & Qt::AlignHCenter) ? pxF(spacingMm) / 2.0 : 0.0;
        m_painter.drawText(QRectF(pxF(x) + shift, pxF(y), pxF(w), pxF(h)), flags, s);
    }

private:
    QPainter m_painter;
};

constexpr double kLeft = 15.0;
constexpr double kRight = 195.0;
constexpr int kLeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr int kLeftMid = Qt::AlignLeft | Qt::AlignVCenter;

void drawHeading(FormPainter &f)
{
    // Seven characters of 8 mm, each followed by 3 mm, take about 77 mm. Centred between the
    // margins at x = 105, they sit over the 86 mm double rule from 62 to 148, which has the same
    // centre.
    f.text(kLeft, 14, kRight - kLeft, 13, 8.0, QStringLiteral("物品購入申込書"), Qt::AlignCenter, 3.0);
    f.hLine(62, 148, 28.5);
    f.hLine(62, 148, 29.5);

    f.text(118, 34, kRight - 118, 7, 4.0,
           QStringLiteral("申込日　　　　　年　　　月　　　日"), Qt::AlignRight | Qt::AlignVCenter);
    f.hLine(118, kRight, 41.5);

    f.text(kLeft, 44, 100 - kLeft, 8, 5.0, QStringLiteral("御中"), Qt::AlignRight | Qt::AlignBottom);
    f.hLine(kLeft, 100, 53);
    f.text(kLeft, 55, 120, 6, 3.5, QStringLiteral("下記のとおり申し込みます。"), kLeftMid);
}

// フリガナ, 氏名 with the seal place, 生年月日, 住所, 電話番号.
void drawApplicant(FormPainter &f)
{
    // Each edge is built on the one before: 63, 71, 87, 97, 115 and 125 mm. Changing one row
    // height moves all below it, and the bottom must stay above the item heading, which starts at
    // a fixed 131.
    constexpr double top = 63;
    constexpr double labelRight = 43;
    constexpr double sealLeft = 170;
    constexpr double rowName = top + 8;       // フリガナ above, 氏名 below
    constexpr double rowBirth = rowName + 16;
    constexpr double rowAddress = rowBirth + 10;
    constexpr double rowPhone = rowAddress + 18;
    constexpr double bottom = rowPhone + 10;

    f.vLine(labelRight, top, bottom);
    // The seal column ends at rowBirth, and the dashed rule stops at its left edge, so the seal
    // cell stays one undivided space two rows high.
    f.vLine(sealLeft, top, rowBirth);
    f.hLine(kLeft, labelRight, rowName);
    f.dashedHLine(labelRight, sealLeft, rowName);
    for (double y : {rowBirth, rowAddress, rowPhone})
        f.hLine(kLeft, kRight, y);
    f.box(kLeft, top, kRight, bottom, kThickPx);

    const double labelW = labelRight - kLeft;
    f.text(kLeft, top, labelW, rowName - top, 3.0, QStringLiteral("フリガナ"));
    f.text(kLeft, rowName, labelW, rowBirth - rowName, 4.0, QStringLiteral("氏　　名"));
    f.text(kLeft, rowBirth, labelW, rowAddress - rowBirth, 4.0, QStringLiteral("生年月日"));
    f.text(kLeft, rowAddress, labelW, rowPhone - rowAddress, 4.0, QStringLiteral("住　　所"));
    f.text(kLeft, rowPhone, labelW, bottom - rowPhone, 4.0, QStringLiteral("電話番号"));

    // The centre is at 182.5, 75 mm; with a radius of 9 the circle keeps 3.5 mm from the sides of
    // its cell and 3 mm from top and bottom.
    const double sealCx = (sealLeft + kRight) / 2;
    const double sealCy = (top + rowBirth) / 2;
    f.dottedCircle(sealCx, sealCy, 9.0);
    f.text(sealCx - 5, sealCy - 5, 10, 10, 4.0, QStringLiteral("印"));

    const double valueX = labelRight + 3;
    const double valueW = kRight - valueX - 3;
    f.text(valueX, rowBirth, valueW, rowAddress - rowBirth, 4.0,
           QStringLiteral("昭和・平成・令和　　　　　年　　　　月　　　　日生"), kLeftMid);
    f.text(valueX, rowAddress + 1.5, valueW, 6, 3.5, QStringLiteral("〒　　　　－"), kLeftTop);
    f.text(valueX, rowPhone, valueW, bottom - rowPhone, 4.0,
           QStringLiteral("（　　　　　）　　　　　－"), kLeftMid);
}

// 品名 / 数量 / 単価 / 金額 with eight rows, the totals and the payment choice.
void drawItems(FormPainter &f)
{
    f.text(kLeft, 131, 80, 6, 4.0, QStringLiteral("■ お申込内容"), kLeftMid);

    constexpr double top = 138;
    constexpr double headBottom = top + 8;
    constexpr double rowH = 9;
    constexpr int rows = 8;
    constexpr double bottom = headBottom + rows * rowH;
    // Six edges bound five columns of 10, 80, 20, 30 and 40 mm. The loops below and the heads
    // array rely on that count, since the heading loop reads cols[i + 1].
    constexpr double cols[] = {kLeft, 25, 105, 125, 155, kRight};

    for (int i = 1; i < 5; ++i)
        f.vLine(cols[i], top, bottom);
    f.hLine(kLeft, kRight, headBottom);
    f.hLine(kLeft, kRight, headBottom + 0.8);
    // Rows 1 to 7 only: the line above the first row is headBottom, and the one under the eighth
    // belongs to the frame.
    for (int r = 1; r < rows; ++r)
        f.hLine(kLeft, kRight, headBottom + r * rowH);
    f.box(kLeft, top, kRight, bottom, kThickPx);

    const QString heads[] = {QStringLiteral("No."), QStringLiteral("品　　　　名"),
                             QStringLiteral("数　量"), QStringLiteral("単　価"),
                             QStringLiteral("金　　額")};
    for (int i = 0; i < 5; ++i)
        f.text(cols[i], top, cols[i + 1] - cols[i], headBottom - top, i == 0 ? 3.2 : 4.0, heads[i]);
    for (int r = 0; r < rows; ++r)
        f.text(cols[0], headBottom + 0.8 + r * rowH, cols[1] - cols[0], rowH - 0.8, 3.2,
               QString::number(r + 1));

    // Totals under the 数量 to 金額 columns.
    constexpr double sumLeft = 105;
    // The edges 105 and 155 repeat cols[2] and cols[4] and must change with them to keep the
    // totals in line. sumBottom comes to 218 + 27 = 245 mm, 6 mm above the boxes of drawFoot.
    constexpr double sumMid = 155;
    constexpr double sumBottom = bottom + 3 * rowH;
    f.vLine(sumMid, bottom, sumBottom);
    f.hLine(sumLeft, kRight, bottom + rowH);
    f.hLine(sumLeft, kRight, bottom + 2 * rowH);
    f.box(sumLeft, bottom, kRight, sumBottom, kThickPx);
    const QString sums[] = {QStringLiteral("小　　計"), QStringLiteral("消 費 税"),
                            QStringLiteral("合　　計")};
    for (int i = 0; i < 3; ++i) {
        const double y = bottom + i * rowH;
        f.text(sumLeft, y, sumMid - sumLeft, rowH, 4.0, sums[i]);
        f.text(sumMid, y, kRight - sumMid - 2, rowH - 1, 3.5, QStringLiteral("円"),
               Qt::AlignRight | Qt::AlignBottom);
    }

    // Payment choice, left of the totals.
    constexpr double payTop = bottom + 4;
    constexpr double payLabelRight = 40;
    constexpr double payRight = 100;
    f.vLine(payLabelRight, payTop, sumBottom);
    f.box(kLeft, payTop, payRight, sumBottom);
    // The box runs from 222 to 245 mm, so payH is 23 and each line of choices gets a 10.5 mm
    // strip: 223 to 233.5 and 233.5 to 244.
    const double payH = sumBottom - payTop;
    f.text(kLeft, payTop, payLabelRight - kLeft, payH, 3.5, QStringLiteral("お支払方法"));
    f.text(payLabelRight + 3, payTop + 1, payRight - payLabelRight - 4, payH / 2 - 1, 3.5,
           QStringLiteral("□ 銀行振込　　□ 代金引換"), kLeftMid);
    f.text(payLabelRight + 3, payTop + payH / 2, payRight - payLabelRight - 4, payH / 2 - 1, 3.5,
           QStringLiteral("□ その他（　　　　　　）"), kLeftMid);
}

// 備考 and the office's stamp boxes at the foot of the sheet.
void drawFoot(FormPainter &f)
{
    constexpr double top = 251;
    constexpr double bottom = 277;
    constexpr double noteRight = 133;
    constexpr double labelRight = 43;
    f.vLine(labelRight, top, bottom);
    f.box(kLeft, top, noteRight, bottom, kThickPx);
    f.text(kLeft, top, labelRight - kLeft, bottom - top, 4.0, QStringLiteral("備　　考"));

    constexpr double officeLeft = 140;
    constexpr double headBottom = top + 6;
    // Three equal cells of 55 / 3 = 18.33 mm; the inner lines fall at 158.33 and 176.67 mm.
    constexpr double cellW = (kRight - officeLeft) / 3;
    f.hLine(officeLeft, kRight, headBottom);
    for (int i = 1; i < 3; ++i)
        f.vLine(officeLeft + i * cellW, top, bottom);
    f.box(officeLeft, top, kRight, bottom);
    const QString heads[] = {QStringLiteral("受　付"), QStringLiteral("確　認"),
                             QStringLiteral("担　当")};
    for (int i = 0; i < 3; ++i)
        f.text(officeLeft + i * cellW, top, cellW, headBottom - top, 3.0, heads[i]);

    f.text(kLeft, bottom + 1.5, noteRight - kLeft, 5, 3.0,
           QStringLiteral("※太枠内をご記入ください。"), kLeftMid);
    f.text(officeLeft, bottom + 1.5, kRight - officeLeft, 5, 3.0,
           QStringLiteral("※事務処理欄（記入不要）"), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before any font is looked up. It also takes Qt's own
    // options, such as -platform, out of argv and lowers argc, so the count below sees only what
    // is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample-form OUTPUT.png\n");
        return 2;
    }
    if (!ensureMincho()) {
        std::fprintf(stderr, "make-sample-form: the IPAMincho font is not installed\n");
        return 1;
    }

    QImage page(kWidthPx, kHeightPx, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block destroys the painter, and so ends the painting, before the page is
        // converted.
        FormPainter f(page);
        drawHeading(f);
        drawApplicant(f);
        drawItems(f);
        drawFoot(f);
    }

    QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    // PNG stores pixels per metre: 150 / 0.0254 = 5905.5, rounded to 5906. Programs reading the
    // file can work out the A4 size from it.
    const int dotsPerMetre = qRound(kDpi / 0.0254);
    grey.setDotsPerMeterX(dotsPerMetre);
    grey.setDotsPerMeterY(dotsPerMetre);

    const QString output = QString::fromLocal8Bit(argv[1]);
    QImageWriter writer(output, "png");
    writer.setQuality(0); // smallest file; PNG stays lossless
    if (!writer.write(grey)) {
        std::fprintf(stderr, "make-sample-form: cannot write %s: %s\n", argv[1],
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
