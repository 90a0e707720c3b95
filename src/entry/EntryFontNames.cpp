/*
 * Builds the list of font names from the database's families and those Windows faces that have
 * substitutes.
 */
#include "entry/EntryFontNames.h"

#include "platform/FontFaces.h"

#include <QFontDatabase>

namespace tw::entry {

QStringList mappedWindowsFaceNames()
{
    static const QStringList candidates{QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
                                        QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック")};
    QStringList names;
    for (const QString& name : candidates) {
        // A face without substitutes is not added here, though the database may still supply it.
        if (!platform::faceSubstitutes(name).isEmpty())
            names.append(name);
    }
    return names;
}

QStringList entryFontNames()
{
    QStringList names = QFontDatabase::families();
    for (const QString& face : mappedWindowsFaceNames()) {
        // Keeps a face that is really installed from appearing twice.
        if (!names.contains(face))
            names.append(face);
    }
    return names;
}

} // namespace tw::entry
