#include "platform/FontFaces.h"

#include <QFont>

#include <array>
#include <utility>

namespace tw::platform {

namespace {

struct FaceMapping {
    const char16_t* windowsName;
    const char16_t* ipaName;
};

// The proportional faces go to the proportional IPA faces, the fixed ones to the fixed.
constexpr std::array<FaceMapping, 4> kMappings{{
    {u"ＭＳ 明朝", u"IPAMincho"},
    {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
    {u"ＭＳ ゴシック", u"IPAGothic"},
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
}};

const FaceMapping* findMapping(const QString& faceName)
{
    for (const FaceMapping& m : kMappings) {
        if (faceName == QString::fromUtf16(m.windowsName))
            return &m;
    }
    return nullptr;
}

} // namespace

QString resolveFaceName(const QString& faceName)
{
    const FaceMapping* m = findMapping(faceName);
    return m ? QString::fromUtf16(m->ipaName) : faceName;
}

QStringList faceSubstitutes(const QString& faceName)
{
    const FaceMapping* m = findMapping(faceName);
    if (!m)
        return {};
    // After the IPA face, the fontconfig default serif or sans face of the same kind.
    const bool mincho = faceName.contains(u"明朝");
    return {QString::fromUtf16(m->ipaName), mincho ? QStringLiteral("serif") : QStringLiteral("sans-serif")};
}

void registerFaceSubstitutions()
{
    for (const FaceMapping& m : kMappings) {
        const QString name = QString::fromUtf16(m.windowsName);
        QFont::insertSubstitutions(name, faceSubstitutes(name));
    }
}

} // namespace tw::platform
