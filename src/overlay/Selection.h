// The selection of text elements: entries numbered from 1, each remembering where it was.
#pragma once

#include <QList>
#include <QtGlobal>

namespace tw::overlay {

struct SelectionEntry {
    qint16 isText = 0; // -1 for a text label, 0 for a rotated-text image
    qint16 index = 0;  // the text item number
    qint16 left = 0;   // the element's place when it was selected, twips
    qint16 top = 0;

    bool operator==(const SelectionEntry&) const = default;
};

struct SelectionList {
    QList<SelectionEntry> entries; // entry k of the program is entries[k - 1]
    quint8 selectMozi = 0;         // 0 while nothing is selected; 1 or 2 set by the selection handling
    qint16 dragAnchor = 0;         // list position of the entry under the pointer

    qint16 count() const { return qint16(entries.size()); }
    const SelectionEntry& entry(int k) const { return entries.at(k - 1); }
};

} // namespace tw::overlay
