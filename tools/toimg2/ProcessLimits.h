// Limits the converter puts on itself before touching the PDF.
#pragma once

namespace tw::toimg2 {

// Address space, CPU time and file size limits (and no core file), so a hostile PDF can neither
// take the machine's memory, spin for ever, nor fill the disk. Limits already lower stay.
void applyProcessLimits();

} // namespace tw::toimg2
