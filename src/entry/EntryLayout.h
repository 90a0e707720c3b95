// Where the input box and the bottom tool bar go inside the entry window.
#pragma once

#include <QRect>

namespace tw::entry {

struct EntryLayout {
    QRect input;
    QRect toolBar;
};

// The input box takes the full inner width and the inner height above the tool bar;
// when the tool bar is at least as tall as the inner area the box takes all of it.
EntryLayout entryLayout(const QRect& inner, int toolBarHeight);

} // namespace tw::entry
