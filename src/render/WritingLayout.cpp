#include "render/WritingLayout.h"

#include "render/AngledText.h"
#include "render/VerticalForms.h"

#include <QCache>
#include <QFontMetricsF>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace tw::render {

namespace {

using overlay::TextWriting;

// What a piece of a column is: an upright character, a run lying on its side, or 縦中横 digits.
enum class UnitKind { Upright, Sideways, Digits };

struct Unit {
    qsizetype start = 0;
    qsizetype length = 0;
    UnitKind kind = UnitKind::Upright;
};

// Letters, digits and signs of the scripts written horizontally lie on their side in a column.
bool liesOnItsSide(char32_t c)
{
    return c < 0x1100;
}

bool asciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Turned a quarter where the font has no vertical form: they run along the line.
bool turnsWithoutVerticalForm(char32_t c)
{
    switch (c) {
    case U'ー': case U'〜': case U'～': case U'…': case U'‥': case U'－': case U'＝': case U'―': case U'‐':
    case U'「': case U'」': case U'『': case U'』': case U'（': case U'）': case U'［': case U'］':
    case U'｛': case U'｝': case U'【': case U'】': case U'〔': case U'〕': case U'〈': case U'〉':
    case U'《': case U'》': case U'＜': case U'＞':
        return true;
    default:
        return false;
    }
}

// Moved to the top right of the cell where the font has no vertical form.
bool sitsTopRight(char32_t c)
{
    return c == U'、' || c == U'。' || c == U'，' || c == U'．';
}

char32_t codePointAt(const QString& text, qsizetype i, qsizetype* length)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *length = 1;
    return c.unicode();
}

// Each character alone (boxes), or the column's pieces (plain 縦書き).
QList<Unit> unitsOf(const QString& line, bool eachCharacter)
{
    QList<Unit> units;
    qsizetype i = 0;
    while (i < line.size()) {
        qsizetype length = 1;
        const char32_t c = codePointAt(line, i, &length);
        if (eachCharacter || !liesOnItsSide(c)) {
            units.append({i, length, UnitKind::Upright});
            i += length;
            continue;
        }
        qsizetype end = i;
        bool digitsOnly = true;
        while (end < line.size()) {
            qsizetype l = 1;
            const char32_t d = codePointAt(line, end, &l);
            if (!liesOnItsSide(d))
                break;
            digitsOnly = digitsOnly && asciiDigit(d);
            end += l;
        }
        const bool tateChuYoko = digitsOnly && end - i <= 2;
        units.append({i, end - i, tateChuYoko ? UnitKind::Digits : UnitKind::Sideways});
        i = end;
    }
    return units;
}

// The glyphs of a piece of a shaped line, positioned from the piece's baseline start.
struct PieceGlyphs {
    QList<QGlyphRun> runs;
    double advance = 0.0;
    QRectF ink; // relative to the baseline start; empty for blanks
};

PieceGlyphs pieceGlyphs(const QTextLayout& layout, const QTextLine& line, qsizetype start, qsizetype length,
                        bool verticalForms, bool* substituted)
{
    PieceGlyphs piece;
    const double startX = line.cursorToX(int(start));
    piece.advance = std::abs(line.cursorToX(int(start + length)) - startX);
    const double baseline = line.ascent();
    for (QGlyphRun run : layout.glyphRuns(int(start), int(length))) {
        QList<quint32> glyphs = run.glyphIndexes();
        QList<QPointF> positions = run.positions();
        const QRawFont raw = run.rawFont();
        if (verticalForms) {
            const QHash<quint32, quint32>& forms = verticalSubstitutions(raw);
            for (quint32& g : glyphs) {
                const auto it = forms.constFind(g);
                if (it != forms.constEnd()) {
                    g = *it;
                    *substituted = true;
                }
            }
        }
        for (qsizetype k = 0; k < positions.size() && k < glyphs.size(); ++k) {
            positions[k] -= QPointF(startX, baseline);
            const QRectF bounds = raw.boundingRect(glyphs.at(k)).translated(positions.at(k));
            if (!bounds.isEmpty())
                piece.ink = piece.ink.isEmpty() ? bounds : piece.ink.united(bounds);
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setBoundingRect(QRectF());
        // A run would underline itself across its own glyphs, which in a column or a row of boxes
        // is a stub under one character: the layout draws the line's rules instead.
        run.setUnderline(false);
        run.setStrikeOut(false);
        run.setOverline(false);
        piece.runs.append(run);
    }
    return piece;
}

void place(WritingLayout& out, const PieceGlyphs& piece, QPointF origin, bool sideways = false, double scaleX = 1.0)
{
    for (const QGlyphRun& run : piece.runs)
        out.glyphs.append({run, origin, sideways, scaleX});
}

struct Measures {
    double em;
    double ascent;
    double descent;
    double baselineInCell; // from an em cell's top to the baseline of an upright character
    double ruleWidth;      // the font's underline thickness
    double underlinePos;   // below the baseline
    double strikeOutPos;   // above the baseline
};

Measures measuresOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    Measures m;
    m.em = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    m.ascent = metrics.ascent();
    m.descent = metrics.descent();
    m.baselineInCell = (m.em + m.ascent - m.descent) / 2.0;
    m.ruleWidth = metrics.lineWidth() > 0 ? metrics.lineWidth() : std::max(1.0, m.em / 20.0);
    m.underlinePos = metrics.underlinePos();
    m.strikeOutPos = metrics.strikeOutPos();
    return m;
}

// The part of a line its characters take: from and to along it, in layout units.
struct Stretch {
    double from = 0.0;
    double to = 0.0;
};

// The underline and strikethrough of a horizontal line with its baseline at `baseline`.
void addLineRules(WritingLayout& out, const QFont& font, Stretch along, double baseline, const Measures& m)
{
    if (along.to <= along.from)
        return;
    const double w = m.ruleWidth;
    if (font.underline())
        out.rules.append(QRectF(along.from, baseline + m.underlinePos - w / 2.0, along.to - along.from, w));
    if (font.strikeOut())
        out.rules.append(QRectF(along.from, baseline - m.strikeOutPos - w / 2.0, along.to - along.from, w));
}

// The same for a column centred on `middle`: the underline just right of the em cells (a vertical
// line is underlined on its right), the strikethrough down the middle.
void addColumnRules(WritingLayout& out, const QFont& font, Stretch along, double middle, const Measures& m)
{
    if (along.to <= along.from)
        return;
    const double w = m.ruleWidth;
    if (font.underline())
        out.rules.append(QRectF(middle + m.em / 2.0 + w / 2.0, along.from, w, along.to - along.from));
    if (font.strikeOut())
        out.rules.append(QRectF(middle - w / 2.0, along.from, w, along.to - along.from));
}

double inkCentreX(const PieceGlyphs& piece)
{
    return piece.ink.isEmpty() ? piece.advance / 2.0 : piece.ink.center().x();
}

// One horizontal line in boxes; returns the stretch of the boxes it fills.
Stretch layOutBoxedLine(WritingLayout& out, const QTextLayout& layout, const QTextLine& line, const QList<Unit>& units,
                        double top, double pitch, int boxCount, const Measures& m)
{
    const int first = std::max(0, boxCount - int(units.size()));
    for (qsizetype j = 0; j < units.size(); ++j) {
        bool unused = false;
        const PieceGlyphs piece = pieceGlyphs(layout, line, units[j].start, units[j].length, false, &unused);
        const double cellMiddle = (first + j + 0.5) * pitch;
        place(out, piece, QPointF(cellMiddle - inkCentreX(piece), top + m.ascent));
    }
    out.size.setWidth(std::max(out.size.width(), std::max<double>(boxCount, first + units.size()) * pitch));
    return {first * pitch, (first + units.size()) * pitch};
}

struct ColumnExtent {
    double length = 0.0; // the column's cells, empty boxes included
    Stretch written;     // where its characters are
};

// One column, top to bottom, centred on `middle`.
ColumnExtent layOutColumn(WritingLayout& out, const QString& text, const QTextLayout& layout, const QTextLine& line,
                          double middle, const TextWriting& writing, double pitch, const Measures& m)
{
    const QList<Unit> units = unitsOf(text, writing.boxed());
    if (writing.boxed()) {
        const int first = std::max(0, writing.boxCount - int(units.size()));
        for (qsizetype j = 0; j < units.size(); ++j) {
            bool substituted = false;
            const PieceGlyphs piece = pieceGlyphs(layout, line, units[j].start, units[j].length, true, &substituted);
            const double cellMiddle = (first + j + 0.5) * pitch;
            const double inkMiddleY = piece.ink.isEmpty() ? (m.descent - m.ascent) / 2.0 : piece.ink.center().y();
            place(out, piece, QPointF(middle - inkCentreX(piece), cellMiddle - inkMiddleY));
        }
        return {std::max<double>(writing.boxCount, first + units.size()) * pitch,
                {first * pitch, (first + units.size()) * pitch}};
    }

    double y = 0.0;
    for (const Unit& unit : units) {
        bool substituted = false;
        const bool upright = unit.kind == UnitKind::Upright;
        const PieceGlyphs piece = pieceGlyphs(layout, line, unit.start, unit.length, upright, &substituted);
        qsizetype l = 1;
        const char32_t c = codePointAt(text, unit.start, &l);
        if (unit.kind == UnitKind::Sideways || (upright && !substituted && turnsWithoutVerticalForm(c))) {
            // Turned clockwise: the run's ascent lies to the right of its baseline.
            place(out, piece, QPointF(middle - (m.ascent - m.descent) / 2.0, y), true);
            y += std::max(piece.advance, 1.0);
            continue;
        }
        if (unit.kind == UnitKind::Digits) {
            const double scaleX = piece.advance > m.em ? m.em / piece.advance : 1.0;
            place(out, piece, QPointF(middle - piece.advance * scaleX / 2.0, y + m.baselineInCell), false, scaleX);
            y += m.em;
            continue;
        }
        QPointF origin(middle - piece.advance / 2.0, y + m.baselineInCell);
        if (!substituted && sitsTopRight(c))
            origin += QPointF(m.em * 0.55, -m.em * 0.6);
        place(out, piece, origin);
        y += m.em;
    }
    return {y, {0.0, y}};
}

// Upright glyphs of one font drawn in one run: a redraw then draws a column or a boxed line with
// one call per font instead of one per character.
QList<PlacedGlyphs> mergedUpright(const QList<PlacedGlyphs>& placed)
{
    QList<PlacedGlyphs> out;
    for (const PlacedGlyphs& p : placed) {
        const bool plain = !p.sideways && p.scaleX == 1.0;
        PlacedGlyphs* last = out.isEmpty() ? nullptr : &out.last();
        const bool joins = plain && last && !last->sideways && last->scaleX == 1.0 && last->origin.isNull()
                           && last->run.rawFont() == p.run.rawFont();
        QList<QPointF> positions = p.run.positions();
        if (plain) {
            for (QPointF& at : positions)
                at += p.origin;
        }
        if (joins) {
            last->run.setGlyphIndexes(last->run.glyphIndexes() + p.run.glyphIndexes());
            last->run.setPositions(last->run.positions() + positions);
            continue;
        }
        PlacedGlyphs copy = p;
        if (plain) {
            copy.run.setPositions(positions);
            copy.origin = QPointF();
        }
        out.append(copy);
    }
    return out;
}

WritingLayout layOut(const QString& caption, const TextWriting& writing, const WritingMetrics& metrics)
{
    WritingLayout out;
    out.vertical = writing.vertical;
    out.font = metrics.font;
    const QStringList lines = captionLines(caption);
    const Measures m = measuresOf(metrics.font);
    const double step = metrics.lineStep > 0 ? metrics.lineStep : m.em;
    const double pitch = writing.pitchTenths / 10.0 * (writing.vertical ? metrics.unitsPerMmY : metrics.unitsPerMmX);
    const int lineCount = int(std::max<qsizetype>(1, lines.size()));

    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& text = lines.at(k);
        if (text.isEmpty())
            continue; // an empty line only takes its place
        QTextLayout layout(text, metrics.font);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(int(text.size()));
        layout.endLayout();
        if (!line.isValid())
            continue;
        if (writing.vertical) {
            const double left = (lineCount - 1 - k) * step;
            const double middle = left + step / 2.0;
            const ColumnExtent column = layOutColumn(out, text, layout, line, middle, writing, pitch, m);
            out.size.setHeight(std::max(out.size.height(), column.length));
            out.lines.append({text, QRectF(left, 0.0, step, column.length)});
            addColumnRules(out, metrics.font, column.written, middle, m);
        } else {
            const Stretch written =
                layOutBoxedLine(out, layout, line, unitsOf(text, true), k * step, pitch, writing.boxCount, m);
            addLineRules(out, metrics.font, written, k * step + m.ascent, m);
        }
    }
    if (writing.vertical)
        out.size.setWidth(lineCount * step);
    else
        out.size.setHeight(lineCount * step);
    // The first column's underline may lie past the line step: the box holds it, so that the
    // label's repaint and a turned item's picture take it in.
    for (const QRectF& rule : std::as_const(out.rules))
        out.size = out.size.expandedTo(QSizeF(rule.right(), rule.bottom()));
    out.glyphs = mergedUpright(out.glyphs);
    return out;
}

QString layoutKey(const QString& caption, const TextWriting& w, const WritingMetrics& m)
{
    return caption + QChar(0x1F) + m.font.key() + QChar(0x1F)
           + QStringLiteral("%1|%2|%3|%4|%5|%6")
                 .arg(m.lineStep)
                 .arg(m.unitsPerMmX)
                 .arg(m.unitsPerMmY)
                 .arg(int(w.vertical))
                 .arg(w.pitchTenths)
                 .arg(w.boxCount);
}

void drawOutlines(QPainter& painter, const PlacedGlyphs& placed, const QColor& colour)
{
    QPainterPath path;
    const QRawFont raw = placed.run.rawFont();
    const QList<quint32> glyphs = placed.run.glyphIndexes();
    const QList<QPointF> positions = placed.run.positions();
    for (qsizetype k = 0; k < glyphs.size() && k < positions.size(); ++k)
        path.addPath(raw.pathForGlyph(glyphs.at(k)).translated(positions.at(k)));
    painter.fillPath(path, colour);
}

// The column's characters as text along it, invisible: what a reader of the PDF copies and finds.
void writeTextLayer(QPainter& painter, const WrittenLine& line, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(line.text);
    if (advance <= 0 || line.box.height() <= 0)
        return;
    painter.save();
    painter.translate(line.box.center().x(), line.box.top());
    painter.rotate(90.0);
    painter.scale(line.box.height() / advance, 1.0);
    QFont plain = font; // the visible rules are drawn already
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    painter.setFont(plain);
    painter.setPen(QColor(0, 0, 0, 0));
    painter.drawText(QPointF(0.0, (metrics.ascent() - metrics.descent()) / 2.0), line.text);
    painter.restore();
}

} // namespace

std::shared_ptr<const WritingLayout> layOutWriting(const QString& caption, const TextWriting& writing,
                                                   const WritingMetrics& metrics)
{
    static QMutex mutex;
    static QCache<QString, std::shared_ptr<const WritingLayout>> cache(4000);
    const QString key = layoutKey(caption, writing, metrics);
    {
        const QMutexLocker lock(&mutex);
        if (auto* found = cache.object(key))
            return *found;
    }
    auto layout = std::make_shared<const WritingLayout>(layOut(caption, writing, metrics));
    const QMutexLocker lock(&mutex);
    cache.insert(key, new std::shared_ptr<const WritingLayout>(layout));
    return layout;
}

void drawWriting(QPainter& painter, const WritingLayout& layout, QPointF topLeft, double angle, const QColor& colour)
{
    if (!painter.isActive())
        return;
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    const bool outlines = pdf && layout.vertical;
    painter.save();
    painter.translate(topLeft);
    if (angle != 0.0)
        painter.rotate(-angle);
    painter.setPen(colour);
    for (const PlacedGlyphs& placed : layout.glyphs) {
        painter.save();
        painter.translate(placed.origin);
        if (placed.sideways)
            painter.rotate(90.0);
        if (placed.scaleX != 1.0)
            painter.scale(placed.scaleX, 1.0);
        if (outlines)
            drawOutlines(painter, placed, colour);
        else
            painter.drawGlyphRun(QPointF(0.0, 0.0), placed.run);
        painter.restore();
    }
    for (const QRectF& rule : layout.rules)
        painter.fillRect(rule, colour);
    if (outlines) {
        for (const WrittenLine& line : layout.lines)
            writeTextLayer(painter, line, layout.font);
    }
    painter.restore();
}

} // namespace tw::render
