// Several pages in one job or one file: their inputs, and the form image read once while the pages share it.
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

// The form image of the last page, kept for the next pages while they print the same one (none,
// or the same file; where it lies, the figures and the texts are each page's own). The same
// picture on every page lets a PDF or a printer hold it once for the whole job.
class PrintedFormCache {
public:
    explicit PrintedFormCache(const ComposeLimits& limits) : m_limits(limits) {}

    // The form image for `in`: the kept one when `in` prints the same, else read anew (and kept).
    const PrintedForm& formFor(const PrintJobInput& in);
    // How many times a form image was read.
    int reads() const { return m_reads; }

private:
    ComposeLimits m_limits;
    bool m_have = false;
    bool m_printsForm = false;
    QString m_path;
    PrintedForm m_form;
    int m_reads = 0;
};

} // namespace tw::print
