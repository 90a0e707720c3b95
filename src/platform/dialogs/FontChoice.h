// The font dialog's call and result: the logical font record it works on, its point and height conversions.
#pragma once

#include "platform/Prompts.h"

#include <QString>
#include <QtGlobal>

namespace tw::platform {

inline constexpr qint32 kWeightNormal = 400;
inline constexpr qint32 kWeightBold = 700;

// What the font dialog shows and returns, in the terms of a logical font: the height is the
// character height in pixels of a 96-dpi screen (a negative height means the same size).
struct FontRecord {
    QString faceName;
    qint32 height = 0;
    qint32 weight = kWeightNormal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint32 colour = 0; // red in the low byte
};

// Points to height: size / 0.75, halves to even (12 pt → 16).
qint32 heightFromPoints(double sizePoints);
// Height to whole points: |height| × 0.75, halves to even (14 → 10, 18 → 14).
qint32 pointsFromHeight(qint32 height);
// Bold is any weight but exactly 400 (a light 300 counts as bold).
inline bool boldFromWeight(qint32 weight) { return weight != kWeightNormal; }

// The record the dialog opens with: height from the size, weight 700 or 400 from bold.
FontRecord fontRecordFor(const platform::FontRequest& request);
// The caller's font from the confirmed record.
platform::FontRequest fontRequestFrom(const FontRecord& record);

// The last confirmed font dialog; kept until the next confirmation.
struct FontChoice {
    QString name;
    qint32 size = 0; // points
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    quint32 colour = 0; // red in the low byte
};

// The modal font dialog preset with the given font (size in whole points). On confirmation it
// fills `choice` and returns true; on cancel, or when the dialog cannot be shown, it returns
// false and leaves `choice` as it was.
bool ShowFontDialog(platform::Prompts& prompts, const QString& name, quint32 colour, qint32 size, bool bold,
                    bool italic, bool strikethrough, bool underline, FontChoice& choice);

} // namespace tw::platform
