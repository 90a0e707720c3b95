// The page bitmap's memory: one block aligned for the system's huge pages, so a 57 MB page is not touched in 14,000 faults.
#pragma once

#include <QImage>
#include <QSize>

namespace tw::print {

// A white RGB32 image of `size` on large-page memory (see allocateLargeImage). Null when the
// memory cannot be had.
QImage allocatePageBitmap(QSize size);

} // namespace tw::print
