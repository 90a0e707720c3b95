/*
 * Converts between a font request in points and a logical font record in pixels, and runs the font
 * prompt for callers that hold separate values. fontRecordFor and fontRequestFrom mirror each
 * other, but rounding to whole points and the two-way bold flag lose detail on the way back.
 * ShowFontDialog converts nothing itself: it passes one request through the prompt and copies the
 * answer out.
 */
#include "platform/dialogs/FontChoice.h"

#include "platform/Rounding.h"

namespace tw::platform {

// 10 pt gives 13.33, so 13; pointsFromHeight turns 13 into 9.75 and rounds that back to 10.
qint32 heightFromPoints(double sizePoints)
{
    return platform::roundHalfEven(sizePoints / 0.75);
}

qint32 pointsFromHeight(qint32 height)
{
    // Through double, so the magnitude of the lowest 32-bit value cannot overflow.
    const double magnitude = height < 0 ? -static_cast<double>(height) : static_cast<double>(height);
    return platform::roundHalfEven(magnitude * 0.75);
}

FontRecord fontRecordFor(const platform::FontRequest& request)
{
    FontRecord record;
    record.faceName = request.faceName;
    record.height = heightFromPoints(request.sizePoints);
    record.weight = request.bold ? kWeightBold : kWeightNormal;
    record.italic = request.italic;
    record.underline = request.underline;
    record.strikeOut = request.strikeOut;
    record.colour = request.colour;
    return record;
}

platform::FontRequest fontRequestFrom(const FontRecord& record)
{
    platform::FontRequest request;
    request.faceName = record.faceName;
    // A half point is lost here: 10.5 pt is stored as height 14 and comes back as 10.
    request.sizePoints = pointsFromHeight(record.height);
    // Weight 300 turns into bold here, so a further fontRecordFor would make it 700.
    request.bold = boldFromWeight(record.weight);
    request.italic = record.italic;
    request.strikeOut = record.strikeOut;
    request.underline = record.underline;
    request.colour = record.colour;
    return request;
}

bool ShowFontDialog(platform::Prompts& prompts, const QString& name, quint32 colour, qint32 size, bool bold,
                    bool italic, bool strikethrough, bool underline, FontChoice& choice)
{
    platform::FontRequest request;
    request.faceName = name;
    request.sizePoints = size;
    request.bold = bold;
    request.italic = italic;
    request.strikeOut = strikethrough;
    request.underline = underline;
    request.colour = colour;
    // One request carries the preset in and the user's answer out.
    if (!prompts.chooseFont(request))
        return false;
    choice.name = request.faceName;
    choice.size = request.sizePoints;
    choice.bold = request.bold;
    choice.italic = request.italic;
    choice.strikethrough = request.strikeOut;
    choice.underline = request.underline;
    choice.colour = request.colour;
    return true;
}

} // namespace tw::platform
