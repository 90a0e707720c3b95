// Several pages in one job or file: their inputs, and the page bitmap kept while the pages share it.
#pragma once

#include "print/job/PageComposition.h"
#include "print/job/PrintJobInput.h"

#include <QtGlobal>

#include <functional>

namespace tw::print {

// The pages of one job, in order: page k's input is asked for once, when page k is drawn.
struct PageSequence {
    qsizetype count = 0;
    std::function<PrintJobInput(qsizetype page)> input;
};

// Called after each page with the pages done so far and the number asked for; false stops the
// job after that page.
using PageProgress = std::function<bool(qsizetype done, qsizetype total)>;

// True when composePage makes the same bitmap for both inputs: the same form image and placement,
// paper, screen units, figure rows and pictures. Texts, the job's name, copies and calibration do
// not go into the bitmap (they are drawn over it), so pages that differ only there share one.
bool sameComposition(const PrintJobInput& a, const PrintJobInput& b);

// The page bitmap of the last page composed, kept for the next pages while they compose alike.
class ComposedPageCache {
public:
    explicit ComposedPageCache(const ComposeLimits& limits) : m_limits(limits) {}

    // The bitmap for `in`: the kept one when `in` composes like the page it was made for, else a
    // new one (which then is kept).
    const ComposedPage& pageFor(const PrintJobInput& in);
    // How many times a bitmap was composed.
    int compositions() const { return m_compositions; }

private:
    ComposeLimits m_limits;
    bool m_have = false;
    PrintJobInput m_for;
    ComposedPage m_page;
    int m_compositions = 0;
};

} // namespace tw::print
