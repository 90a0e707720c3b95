// The PDF page converter's copy in the temporary folder, made once a run, when it is first needed.
#pragma once

#include <QString>

namespace tw::document {

class Session;

// The converter as built beside the program or installed ("toimg2", "toimg2.exe" on Windows); its
// copy in the temporary folder is pdf::pdfConverterCopyName().
QString pageConverterName();

// Copies the converter (found beside the program, else in the installation's libexec folder) next
// to the temporary files, unless it was copied already this run. The start-up does it after the
// first paint; the commands that run the converter call it first, in case they come sooner. A
// failure is ignored (the converter's runner then says there is none).
void preparePageConverter(Session& session);

} // namespace tw::document
