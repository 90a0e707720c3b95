#include "print/job/PageSequence.h"

namespace tw::print {

const PrintedForm& PrintedFormCache::formFor(const PrintJobInput& in)
{
    if (m_have && m_printsForm == in.printsFormImage() && (!m_printsForm || m_path == in.formImagePath))
        return m_form;
    // The old picture goes before the new one is read: two 35 MB forms at once are not needed.
    m_form = {};
    m_form = readPrintedForm(in, m_limits);
    m_printsForm = in.printsFormImage();
    m_path = in.formImagePath;
    m_have = true;
    if (in.printsFormImage())
        ++m_reads;
    return m_form;
}

} // namespace tw::print
