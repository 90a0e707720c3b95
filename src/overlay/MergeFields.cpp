/*
 * Finds the fields in captions, lists their names and replaces them with values. Listing and
 * replacing both go through findMergeFields(), so they agree on what counts as a field.
 * Replacement works from positions in the unchanged caption and builds a new string beside it.
 */
#include "overlay/MergeFields.h"

#include "overlay/Overlay.h"

#include <QSet>

namespace tw::overlay {

namespace {

const QString kOpen = QStringLiteral("{{");
const QString kClose = QStringLiteral("}}");

bool allowedInName(QChar c)
{
    return c != u'{' && c != u'}' && c != u'\r' && c != u'\n';
}

// The field that starts at `at` (where "{{" is), if the text there forms one.
bool fieldAt(const QString& caption, qsizetype at, MergeField* field)
{
    const qsizetype nameStart = at + kOpen.size();
    qsizetype i = nameStart;
    while (i < caption.size() && allowedInName(caption.at(i)))
        ++i;
    // The scan stops at the first character a name may not hold, or at the end, where the slice is
    // empty and the test fails. "{{a{b}}" stops at the inner brace and is refused.
    if (!QStringView(caption).sliced(i).startsWith(kClose))
        return false;
    // Trimming affects the name only: "{{ a }}" at 0 gives the name "a" but length 7, so the
    // blanks are replaced along with the braces.
    const QString name = caption.sliced(nameStart, i - nameStart).trimmed();
    if (name.isEmpty())
        return false;
    *field = MergeField{at, i + kClose.size() - at, name};
    return true;
}

QString withCrLf(const QString& value)
{
    if (!value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\r\n");
            // Skipping the LF of a CR LF pair keeps it one break instead of two.
            if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QList<MergeField> findMergeFields(const QString& caption)
{
    QList<MergeField> fields;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = caption.indexOf(kOpen, from);
        if (at < 0)
            break;
        MergeField field;
        if (fieldAt(caption, at, &field)) {
            fields.append(field);
            from = at + field.length;
        } else {
            // In "{{{x}}" the try at 0 fails on the third brace and the try at 1 succeeds with
            // length 5; a step of 2 would miss it.
            from = at + 1; // this "{" is text; a field may start at the next one
        }
    }
    return fields;
}

QStringList mergeFieldNames(const Overlay& overlay)
{
    QStringList names;
    QSet<QString> seen;
    for (int i = 0; i < overlay.textCount(); ++i) {
        for (const MergeField& field : findMergeFields(overlay.text(i).caption)) {
            // The set answers whether a name was met; the list keeps the order.
            if (!seen.contains(field.name)) {
                seen.insert(field.name);
                names.append(field.name);
            }
        }
    }
    return names;
}

bool hasMergeFields(const Overlay& overlay)
{
    for (int i = 0; i < overlay.textCount(); ++i) {
        if (!findMergeFields(overlay.text(i).caption).isEmpty())
            return true;
    }
    return false;
}

QString substituteMergeFields(const QString& caption, const QHash<QString, QString>& values)
{
    const QList<MergeField> fields = findMergeFields(caption);
    if (fields.isEmpty())
        return caption;
    QString out;
    qsizetype copied = 0;
    for (const MergeField& field : fields) {
        // A name with an empty value is still found, so its field is removed; only an absent name
        // leaves the field in place.
        const auto value = values.constFind(field.name);
        if (value == values.constEnd())
            continue; // copied with the text around it
        // With "A{{x}}B{{y}}" and a value for y only, copied is still 0 at y, so "A{{x}}B" goes
        // out in one piece before the value.
        out += QStringView(caption).sliced(copied, field.start - copied);
        out += withCrLf(*value);
        copied = field.start + field.length;
    }
    out += QStringView(caption).sliced(copied);
    return out;
}

void substituteMergeFields(Overlay& overlay, const QHash<QString, QString>& values)
{
    for (int i = 0; i < overlay.textCount(); ++i) {
        // The item is changed in place, so a second call would treat braces brought in by a value
        // as fields.
        TextItem& item = overlay.text(i);
        item.caption = substituteMergeFields(item.caption, values);
    }
}

} // namespace tw::overlay
