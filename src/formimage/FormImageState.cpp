/*
 * Builds the canvas tag and the store path; the folder must bring its own trailing separator.
 */
#include "formimage/FormImageState.h"

namespace tw::formimage {

QString FormImageState::presentTag() const
{
    return present ? QStringLiteral("ON") : QStringLiteral("OFF");
}

QString storeFilePath(const QString& tempFolder)
{
    return tempFolder + QStringLiteral("Trawell.TMP");
}

} // namespace tw::formimage
