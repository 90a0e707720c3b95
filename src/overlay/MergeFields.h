// Merge fields: "{{name}}" in a text item's caption, the names an overlay uses, and putting a row's values in their place.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tw::overlay {

class Overlay;

// A field is "{{", a name, "}}" anywhere in a caption; a caption may hold any number of them.
// - Blanks around the name (spaces, tabs, full-width spaces) are not part of it:
//   "{{ 氏名 }}" and "{{氏名}}" are the same field. Blanks inside it are: "{{お 名前}}".
// - A name holds no "{", "}" or line break, and is not empty: "{{}}", "{{ }}", "{{a\r\nb}}"
//   and "{{a{b}}" are text. A "{" before a field stays text: "{{{氏名}}" is "{" and a field.
// - A lone brace, "{氏名}", or "{{" without "}}" after it is text.
// - The braces are the ASCII ones; full-width "｛｛…｝｝" is text.
// Names are compared exactly (letter case and character width count).
struct MergeField {
    qsizetype start = 0;  // where "{{" begins in the caption
    qsizetype length = 0; // of the whole "{{…}}"
    QString name;         // blanks around it removed

    bool operator==(const MergeField&) const = default;
};

// The fields of a caption, in order.
QList<MergeField> findMergeFields(const QString& caption);

// The distinct field names of the overlay's text items, in order of first appearance
// (item 0 first, then by position within the caption).
QStringList mergeFieldNames(const Overlay& overlay);
bool hasMergeFields(const Overlay& overlay);

// The caption with each field replaced by the value of its name. A value goes in whole, never
// cut, and is not searched for fields again; its line breaks (LF, CR or CR LF) become CR LF, as
// captions hold them. A field whose name has no value stays as written.
QString substituteMergeFields(const QString& caption, const QHash<QString, QString>& values);

// Puts a row's values into the captions of all of the overlay's text items (nothing else changes;
// the unsaved flag is left alone). Meant for a copy of the overlay that is printed.
void substituteMergeFields(Overlay& overlay, const QHash<QString, QString>& values);

} // namespace tw::overlay
