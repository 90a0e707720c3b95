/*
 * Decides whether two pages can use one bitmap, and keeps the last bitmap made. pageFor compares
 * the new input with the one it last composed and calls composePage when they differ, so sharing
 * works between pages that follow one another.
 */
#include "print/job/PageSequence.h"

namespace tw::print {

namespace {

bool sameGeometry(const PaperGeometry& a, const PaperGeometry& b)
{
    return a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY && a.printableWidth == b.printableWidth &&
           a.printableHeight == b.printableHeight && a.orientation == b.orientation &&
           a.paperSizeCode == b.paperSizeCode;
}

bool sameFigures(const overlay::FigureTable& a, const overlay::FigureTable& b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a.row(i) != b.row(i))
            return false;
    }
    return true;
}

// Copies of one overlay share their pictures' data, so this is cheap for the pages of a merge.
bool samePictures(const overlay::PictureStore& a, const overlay::PictureStore& b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a.picture(i) != b.picture(i))
            return false;
    }
    return true;
}

} // namespace

bool sameComposition(const PrintJobInput& a, const PrintJobInput& b)
{
    if (a.printsFormImage() != b.printsFormImage())
        return false;
    // Path, placement and shift count only when the form image is printed; otherwise pages may
    // differ in them and still share.
    if (a.printsFormImage() &&
        (a.formImagePath != b.formImagePath || a.formImageWide != b.formImageWide ||
         a.magnification != b.magnification || a.shiftXmm != b.shiftXmm || a.shiftYmm != b.shiftYmm))
        return false;
    // Plain numbers are compared before the tables. Any further input that composePage comes to
    // use must be added here, or a page gets another's bitmap.
    return sameGeometry(a.geometry, b.geometry) && a.twipsPerPixelX == b.twipsPerPixelX &&
           a.twipsPerPixelY == b.twipsPerPixelY && sameFigures(a.overlay.figures(), b.overlay.figures()) &&
           samePictures(a.overlay.pictures(), b.overlay.pictures()) &&
           samePictures(a.overlay.alphas(), b.overlay.alphas());
}

const ComposedPage& ComposedPageCache::pageFor(const PrintJobInput& in)
{
    // m_have covers the first call, when nothing has been composed for m_for yet.
    if (m_have && sameComposition(m_for, in))
        return m_page;
    // The old bitmap goes before the new one is made: two 57 MB pages at once are not needed.
    m_page = {};
    // A failed composition is kept too, and returned again for a like input without another try.
    m_page = composePage(in, m_limits);
    m_for = in;
    m_have = true;
    ++m_compositions;
    return m_page;
}

} // namespace tw::print
