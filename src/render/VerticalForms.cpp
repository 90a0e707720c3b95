/*
 * Collects the single glyph substitutions for vertical writing from the bytes of a GSUB table and
 * keeps one map per face. Parsing goes from the feature list to lookup indices, from each lookup
 * to its subtables, and from each subtable's coverage to pairs of glyph and replacement, all
 * gathered in one map. Numbers are read through Table, which clears the caller's ok flag and gives
 * 0 when a read would pass the end. A good read never sets the flag back, so one check after
 * several reads covers them all.
 */
#include "render/VerticalForms.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include <map>
#include <memory>

namespace tw::render {

namespace {

// Reads big-endian numbers at offsets, every read checked against the table's end.
class Table {
public:
    explicit Table(QByteArrayView bytes) : m_bytes(bytes) {}
    bool has(qsizetype at, qsizetype size) const { return at >= 0 && size >= 0 && at + size <= m_bytes.size(); }
    quint16 u16(qsizetype at, bool& ok) const
    {
        if (!has(at, 2)) {
            ok = false;
            return 0;
        }
        return qFromBigEndian<quint16>(m_bytes.data() + at);
    }
    quint32 u32(qsizetype at, bool& ok) const
    {
        if (!has(at, 4)) {
            ok = false;
            return 0;
        }
        return qFromBigEndian<quint32>(m_bytes.data() + at);
    }
    QByteArrayView tag(qsizetype at) const { return has(at, 4) ? m_bytes.sliced(at, 4) : QByteArrayView(); }

private:
    QByteArrayView m_bytes;
};

// The glyphs a coverage table lists, in coverage order.
QList<quint32> coverageGlyphs(const Table& t, qsizetype at, bool& ok)
{
    QList<quint32> glyphs;
    const quint16 format = t.u16(at, ok);
    const quint16 count = t.u16(at + 2, ok);
    if (!ok)
        return glyphs;
    if (format == 1) {
        for (int i = 0; i < count && ok; ++i)
            glyphs.append(t.u16(at + 4 + 2 * i, ok));
    } else if (format == 2) {
        // Each range record takes 6 bytes: first glyph, last glyph and a coverage index, which is
        // not read because the ranges are appended in table order. A reversed range ends the list
        // but keeps the glyphs before it.
        for (int i = 0; i < count && ok; ++i) {
            const qsizetype r = at + 4 + 6 * i;
            const quint16 first = t.u16(r, ok);
            const quint16 last = t.u16(r + 2, ok);
            if (!ok || last < first)
                break;
            // The counter is wider than 16 bits so that a range ending at 65535 still ends.
            for (quint32 g = first; g <= last; ++g)
                glyphs.append(g);
        }
    } else {
        ok = false;
    }
    return glyphs;
}

// A single substitution subtable (lookup type 1) into the map; others are passed over.
void readSingleSubstitution(const Table& t, qsizetype at, QHash<quint32, quint32>& out)
{
    bool ok = true;
    const quint16 format = t.u16(at, ok);
    const qsizetype coverage = at + t.u16(at + 2, ok);
    if (!ok)
        return;
    const QList<quint32> glyphs = coverageGlyphs(t, coverage, ok);
    if (!ok)
        return;
    if (format == 1) {
        const qint16 delta = qint16(t.u16(at + 4, ok));
        // The sum wraps at 16 bits: glyph 10 with delta -3 gives 7, glyph 65535 with delta 2 gives
        // 1.
        for (quint32 g : glyphs)
            out.insert(g, quint16(g + delta));
    } else if (format == 2) {
        const quint16 count = t.u16(at + 4, ok);
        // The i-th covered glyph takes the i-th substitute, so coverage order matters; the shorter
        // of the two lists sets the end.
        for (int i = 0; i < glyphs.size() && i < count && ok; ++i) {
            const quint16 to = t.u16(at + 6 + 2 * i, ok);
            if (ok)
                out.insert(glyphs.at(i), to);
        }
    }
}

void readLookup(const Table& t, qsizetype at, QHash<quint32, quint32>& out)
{
    bool ok = true;
    const quint16 type = t.u16(at, ok);
    const quint16 subtables = t.u16(at + 4, ok);
    for (int i = 0; i < subtables && ok; ++i) {
        qsizetype sub = at + t.u16(at + 6 + 2 * i, ok);
        quint16 subType = type;
        if (type == 7) { // extension: the real subtable lies further off
            subType = t.u16(sub + 2, ok);
            // The 32-bit offset counts from the extension subtable itself, not from the lookup: a
            // subtable at 100 with offset 5000 leads to 5100.
            sub += qsizetype(t.u32(sub + 4, ok));
        }
        if (ok && subType == 1)
            readSingleSubstitution(t, sub, out);
    }
}

} // namespace

QHash<quint32, quint32> parseVerticalSubstitutions(QByteArrayView gsub)
{
    const Table t(gsub);
    bool ok = true;
    const qsizetype featureList = t.u16(6, ok);
    const qsizetype lookupList = t.u16(8, ok);
    const quint16 features = t.u16(featureList, ok);
    const quint16 lookups = t.u16(lookupList, ok);
    if (!ok)
        return {};
    for (const char* wanted : {"vrt2", "vert"}) {
        QList<quint16> indices;
        for (int f = 0; f < features && ok; ++f) {
            // Records follow the 2-byte count, 6 bytes each: a 4-byte tag, then an offset from the
            // start of the feature list.
            const qsizetype record = featureList + 2 + 6 * f;
            if (t.tag(record) != QByteArrayView(wanted, 4))
                continue;
            const qsizetype feature = featureList + t.u16(record + 4, ok);
            const quint16 count = t.u16(feature + 2, ok);
            for (int k = 0; k < count && ok; ++k)
                indices.append(t.u16(feature + 4 + 2 * k, ok));
        }
        QHash<quint32, quint32> out;
        for (quint16 index : indices) {
            if (index < lookups)
                readLookup(t, lookupList + t.u16(lookupList + 2 + 2 * index, ok), out);
        }
        // 'vert' is tried only when 'vrt2' gave no pairs.
        if (!out.isEmpty())
            return out;
    }
    return {};
}

const QHash<quint32, quint32>& verticalSubstitutions(const QRawFont& font)
{
    static QMutex mutex;
    // Entries are never changed or removed once added, so the returned reference stays valid and
    // can be read after the lock is released.
    static std::map<QString, std::unique_ptr<QHash<quint32, quint32>>> faces;
    const QString key = font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|')
                        + QString::number(font.weight());
    const QMutexLocker lock(&mutex);
    auto it = faces.find(key);
    if (it == faces.end()) {
        // An invalid font yields an empty map, which is kept like any other result.
        const QByteArray gsub = font.isValid() ? font.fontTable("GSUB") : QByteArray();
        it = faces.emplace(key, std::make_unique<QHash<quint32, quint32>>(parseVerticalSubstitutions(gsub))).first;
    }
    return *it->second;
}

} // namespace tw::render
