// Turning a picture file into the current form image.
#pragma once

#include <QString>

namespace tw::app {

class Session;

// Loads the file, writes it to the form image store and draws it over the page. A file that
// cannot be read, or a PDF before PDF pages can be imported, is refused with a message and the
// current form image stays. Returns true when the form image was replaced.
bool OpenFormImageFile(Session& session, const QString& path);

} // namespace tw::app
