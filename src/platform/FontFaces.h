// Windows face names ("ＭＳ 明朝" …) are kept as written and drawn with the IPA faces.
#pragma once

#include <QString>
#include <QStringList>

namespace tw::platform {

// The installed face that draws a stored face name; the name itself when it needs no mapping.
QString resolveFaceName(const QString& faceName);

// Registers the substitutions with Qt once, so QFont("ＭＳ 明朝") finds IPAMincho.
void registerFaceSubstitutions();

// The substitution list for one stored face name (empty when none is known).
QStringList faceSubstitutes(const QString& faceName);

} // namespace tw::platform
