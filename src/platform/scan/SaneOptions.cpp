/*
 * Turns a scan request into option settings on an open SANE device. applyRequest() sets the mode
 * first, since depth and threshold depend on who makes the black-and-white image, and the
 * resolution before the area, since an area in pixels is worked out from the resolution read back.
 * The steps reach the device through DeviceOptions, which keeps only the handle and looks an
 * option up by name on each call, as setting one option may change others. Values a device refuses
 * are passed over; other errors end the sequence.
 */
#include "platform/scan/SaneOptions.h"

#include "platform/scan/SaneLibrary.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::scan {

namespace {

constexpr double kMmPerInch = 25.4;

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return text.contains(QLatin1String(w), Qt::CaseInsensitive); });
}

bool isLineart(const QString& v)
{
    // Wordings can match both lists: "Color Lineart" contains "lineart", and only the second list
    // keeps it out.
    return containsAny(v, {"lineart", "line art", "binary", "black & white", "black and white", "black&white"})
        && !containsAny(v, {"color", "colour", "halftone", "dither"});
}

bool isGrey(const QString& v)
{
    return containsAny(v, {"gray", "grey"})
        && !containsAny(v, {"color", "colour", "halftone", "dither", "diffusion", "lineart"});
}

bool isColour(const QString& v)
{
    return containsAny(v, {"color", "colour"}) && !containsAny(v, {"lineart", "halftone", "dither", "diffusion"});
}

std::optional<QString> pick(const QStringList& offered, const char* standard, bool (*alike)(const QString&))
{
    // An exact match, ignoring case, wins wherever it stands in the list. The device's own
    // spelling is returned, because that string is later sent back to it.
    for (const QString& v : offered)
        if (v.compare(QLatin1String(standard), Qt::CaseInsensitive) == 0)
            return v;
    // Of a backend's own wordings, the plainest: "24bit Color" rather than "24bit Color[Fast]".
    std::optional<QString> best;
    // The shortest wording wins; of two equally long, the earlier one stays.
    for (const QString& v : offered)
        if (alike(v) && (!best || v.size() < best->size()))
            best = v;
    return best;
}

// Statuses that mean the device itself is in trouble, as against refusing one value.
bool isDeviceFailure(SANE_Status s)
{
    // INVAL is also what setNumber() and setString() return for an absent option, so absent
    // options do not stop applyRequest() either.
    return s != SANE_STATUS_GOOD && s != SANE_STATUS_INVAL && s != SANE_STATUS_UNSUPPORTED;
}

bool isNumber(const SANE_Option_Descriptor& d)
{
    // The size test keeps out arrays: callers pass the address of a single SANE_Word, and the
    // backend would read or write past it.
    return (d.type == SANE_TYPE_INT || d.type == SANE_TYPE_FIXED) && d.size == SANE_Int(sizeof(SANE_Word));
}

double fromWord(const SANE_Option_Descriptor& d, SANE_Word w)
{
    return d.type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
}

SANE_Word toWord(const SANE_Option_Descriptor& d, double v)
{
    // Fixed-point words hold the value times 65536. The clamp keeps the product within 32 bits:
    // 32767 × 65536 = 2147418112.
    if (d.type == SANE_TYPE_FIXED)
        return SANE_FIX(std::clamp(v, -32767.0, 32767.0));
    // Clamped before the conversion, since a double outside the range of SANE_Word has no defined
    // result there.
    return SANE_Word(std::llround(std::clamp(v, -2147483647.0, 2147483647.0)));
}

} // namespace

std::optional<QString> scanModeValue(ScanColourMode mode, const QStringList& offered)
{
    switch (mode) {
    case ScanColourMode::BlackWhite: return pick(offered, SANE_VALUE_SCAN_MODE_LINEART, isLineart);
    case ScanColourMode::Grey: return pick(offered, SANE_VALUE_SCAN_MODE_GRAY, isGrey);
    case ScanColourMode::Colour: return pick(offered, SANE_VALUE_SCAN_MODE_COLOR, isColour);
    }
    return std::nullopt;
}

double nearestAllowed(const SANE_Option_Descriptor& d, double value)
{
    if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range) {
        const double min = fromWord(d, d.constraint.range->min);
        const double max = fromWord(d, d.constraint.range->max);
        const double quant = fromWord(d, d.constraint.range->quant);
        // std::clamp needs its upper bound not to be below the lower one, hence the inner max for
        // a range given the wrong way round.
        double v = std::clamp(value, min, std::max(min, max));
        // A step of 0 means that every value in the range will do. Steps count from min, not from
        // 0.
        if (quant > 0) {
            v = min + std::round((v - min) / quant) * quant;
            // Rounding can step past the end: with 0 to 215 in steps of 10, 215 rounds to 220 and
            // is brought back to 210.
            if (v > max) // the last step inside the range
                v = min + std::floor((max - min) / quant) * quant;
        }
        return v;
    }
    if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && d.constraint.word_list) {
        const SANE_Word* list = d.constraint.word_list; // list[0] is the count
        double best = value;
        // Negative until an entry has been looked at, so the first is always taken; an empty list
        // gives the value back unchanged.
        double bestDistance = -1;
        for (SANE_Word i = 1; i <= list[0]; ++i) {
            const double v = fromWord(d, list[i]);
            // For 200 in the list 75, 150, 300 the distances are 125, 50 and 100, so 150 is
            // chosen. On a tie the earlier entry stays.
            if (bestDistance < 0 || std::abs(v - value) < bestDistance) {
                best = v;
                bestDistance = std::abs(v - value);
            }
        }
        return best;
    }
    return value;
}

double valueInRange(double fraction, double min, double max)
{
    fraction = std::clamp(fraction, -1.0, 1.0);
    const double neutral = (min < 0 && max > 0) ? 0.0 : (min + max) / 2;
    // The two sides are scaled separately, so both ends can be reached when the neutral value is
    // off centre. In −50 to 100, a fraction of 0.5 gives 50 and −0.5 gives −25; in 0 to 255 the
    // neutral value is 127.5.
    return fraction >= 0 ? neutral + fraction * (max - neutral) : neutral + fraction * (neutral - min);
}

const SANE_Option_Descriptor* DeviceOptions::descriptor(int index) const
{
    return sane().getOptionDescriptor(m_handle, index);
}

int DeviceOptions::find(const char* name, bool forSetting) const
{
    // Option 0 holds the number of options and has no use here. The list ends at the first null
    // descriptor; the upper bound stops the loop for a backend that never returns one.
    for (int i = 1; i < 10000; ++i) {
        const SANE_Option_Descriptor* d = descriptor(i);
        if (!d)
            return -1;
        if (!d->name || std::strcmp(d->name, name) != 0)
            continue;
        // The first option of that name decides: if it is inactive or cannot be set, no later one
        // is looked for.
        if (!SANE_OPTION_IS_ACTIVE(d->cap) || (forSetting && !SANE_OPTION_IS_SETTABLE(d->cap)))
            return -1;
        return i;
    }
    return -1;
}

bool DeviceOptions::allows(const char* name, double value) const
{
    const int i = find(name);
    const SANE_Option_Descriptor* d = i >= 0 ? descriptor(i) : nullptr;
    // A number option without a constraint allows every value, because nearestAllowed() then
    // returns its argument.
    return d && isNumber(*d) && nearestAllowed(*d, value) == value;
}

SANE_Status DeviceOptions::setNumber(const char* name, double value)
{
    const int i = find(name);
    const SANE_Option_Descriptor* d = i >= 0 ? descriptor(i) : nullptr;
    if (!d || !isNumber(*d))
        return SANE_STATUS_INVAL;
    SANE_Word w = toWord(*d, nearestAllowed(*d, value));
    // The flags that come back are not looked at. Whoever needs the value really set reads it
    // again with number(), as applyEdge() and deviceResolution() do.
    SANE_Int info = 0;
    return sane().controlOption(m_handle, i, SANE_ACTION_SET_VALUE, &w, &info);
}

SANE_Status DeviceOptions::setString(const char* name, const QString& value)
{
    const int i = find(name);
    const SANE_Option_Descriptor* d = i >= 0 ? descriptor(i) : nullptr;
    if (!d || d->type != SANE_TYPE_STRING || d->size <= 0)
        return SANE_STATUS_INVAL;
    const QByteArray bytes = value.toUtf8();
    // The option's size counts the closing zero byte: "Lineart" with its 7 bytes needs a size of
    // at least 8.
    if (bytes.size() >= d->size)
        return SANE_STATUS_INVAL;
    // As large as the option's full size, not just the text, because the backend may write the
    // value it really took back into it.
    QByteArray buffer(d->size, '\0');
    std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
    SANE_Int info = 0;
    return sane().controlOption(m_handle, i, SANE_ACTION_SET_VALUE, buffer.data(), &info);
}

std::optional<double> DeviceOptions::number(const char* name) const
{
    // Passing false also finds options that software can read but not set, such as a fixed
    // resolution.
    const int i = find(name, false);
    const SANE_Option_Descriptor* d = i >= 0 ? descriptor(i) : nullptr;
    if (!d || !isNumber(*d))
        return std::nullopt;
    SANE_Word w = 0;
    if (sane().controlOption(m_handle, i, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return fromWord(*d, w);
}

std::optional<std::pair<double, double>> DeviceOptions::range(const char* name) const
{
    const int i = find(name);
    const SANE_Option_Descriptor* d = i >= 0 ? descriptor(i) : nullptr;
    if (!d || !isNumber(*d) || d->constraint_type != SANE_CONSTRAINT_RANGE || !d->constraint.range)
        return std::nullopt;
    return std::pair{fromWord(*d, d->constraint.range->min), fromWord(*d, d->constraint.range->max)};
}

SANE_Unit DeviceOptions::unit(const char* name) const
{
    const int i = find(name, false);
    const SANE_Option_Descriptor* d = i >= 0 ? descriptor(i) : nullptr;
    // An absent option gives SANE_UNIT_NONE, which applyEdge() handles like millimetres.
    return d ? d->unit : SANE_UNIT_NONE;
}

QStringList DeviceOptions::stringList(const char* name) const
{
    QStringList values;
    const int i = find(name);
    const SANE_Option_Descriptor* d = i >= 0 ? descriptor(i) : nullptr;
    if (!d || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return values;
    // The list has no count; a null pointer ends it.
    for (int k = 0; d->constraint.string_list && d->constraint.string_list[k]; ++k)
        values << QString::fromUtf8(d->constraint.string_list[k]);
    return values;
}

namespace {

// The mode the device is put in: the one asked for, else the nearest it has (grey for black and
// white, which is then cut here; colour and grey for each other). False in `lineart` unless the
// device itself makes the black-and-white image.
SANE_Status applyMode(DeviceOptions& o, ScanColourMode mode, bool& lineart)
{
    lineart = false;
    const QStringList offered = o.stringList(SANE_NAME_SCAN_MODE);
    // Without a mode list `lineart` stays false, so applyRequest() still sets the depth and leaves
    // the threshold alone.
    if (offered.isEmpty())
        return SANE_STATUS_GOOD;
    std::optional<QString> value = scanModeValue(mode, offered);
    if (value) {
        lineart = mode == ScanColourMode::BlackWhite;
    } else {
        const ScanColourMode fallback = mode == ScanColourMode::Grey ? ScanColourMode::Colour : ScanColourMode::Grey;
        value = scanModeValue(fallback, offered);
        // Black and white has two fallbacks: grey was tried above, and colour is the last resort.
        if (!value && mode == ScanColourMode::BlackWhite)
            value = scanModeValue(ScanColourMode::Colour, offered);
    }
    if (!value)
        return SANE_STATUS_GOOD; // the device's own mode stays; its frames say what it is
    const SANE_Status s = o.setString(SANE_NAME_SCAN_MODE, *value);
    // The device cannot be counted on to make the black-and-white image after a refusal, so depth
    // is still tried and the threshold is skipped.
    if (s != SANE_STATUS_GOOD)
        lineart = false;
    return s;
}

SANE_Status applyResolution(DeviceOptions& o, int dpi)
{
    // Devices name it "resolution", or give each axis its own option, or both when the axes can
    // be unbound: every one present is set.
    for (const char* name : {SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_X_RESOLUTION, SANE_NAME_SCAN_Y_RESOLUTION}) {
        if (!o.has(name))
            continue;
        const SANE_Status s = o.setNumber(name, dpi);
        // A refusal on one axis does not keep the others from being set.
        if (isDeviceFailure(s))
            return s;
    }
    return SANE_STATUS_GOOD;
}

// One edge pair of the area: the start at the device's lowest value, the end `lengthMm` on.
SANE_Status applyEdge(DeviceOptions& o, const char* start, const char* end, double lengthMm, int dpi)
{
    // A start option without a range is left where it is.
    if (auto r = o.range(start)) {
        const SANE_Status s = o.setNumber(start, r->first);
        if (isDeviceFailure(s))
            return s;
    }
    if (!o.has(end))
        return SANE_STATUS_GOOD;
    // Read back rather than taken from the range, since the device may have rounded the start; 0
    // when it cannot be read.
    const double from = o.number(start).value_or(0.0);
    // At 300 dpi, 210 mm become 210 × 300 / 25.4 ≈ 2480 pixels.
    const double length = o.unit(end) == SANE_UNIT_PIXEL ? lengthMm * dpi / kMmPerInch : lengthMm;
    return o.setNumber(end, from + length); // clamped to the device's range
}

SANE_Status applyTone(DeviceOptions& o, const char* name, std::optional<double> fraction)
{
    // A fraction of 0 leaves the device's current setting untouched instead of writing the neutral
    // value.
    if (!fraction || *fraction == 0.0)
        return SANE_STATUS_GOOD;
    const auto r = o.range(name);
    if (!r)
        return SANE_STATUS_GOOD;
    return o.setNumber(name, valueInRange(*fraction, r->first, r->second));
}

} // namespace

SANE_Status applyRequest(DeviceOptions& o, const ScanRequest& request)
{
    bool lineart = false;
    SANE_Status s = applyMode(o, request.mode, lineart);
    if (isDeviceFailure(s))
        return s;

    // Only a depth the device really has: the nearest to 8 of {1, 16} would be 1.
    if (!lineart && request.depth > 0 && o.allows(SANE_NAME_BIT_DEPTH, request.depth)) {
        s = o.setNumber(SANE_NAME_BIT_DEPTH, request.depth);
        if (isDeviceFailure(s))
            return s;
    }

    s = applyResolution(o, request.dpi);
    if (isDeviceFailure(s))
        return s;
    // The device may have taken another resolution than the one asked for. If 200 became 150, a
    // width of 210 mm in pixels is about 1240, not 1654. The request's value serves only when none
    // can be read.
    const int dpi = deviceResolution(o).first > 0 ? deviceResolution(o).first : request.dpi;

    for (auto [start, end, length] : {std::tuple{SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_BR_X, request.widthMm},
                                      std::tuple{SANE_NAME_SCAN_TL_Y, SANE_NAME_SCAN_BR_Y, request.heightMm}}) {
        s = applyEdge(o, start, end, length, dpi);
        if (isDeviceFailure(s))
            return s;
    }

    for (auto [name, fraction] : {std::pair{SANE_NAME_BRIGHTNESS, request.brightness},
                                  std::pair{SANE_NAME_CONTRAST, request.contrast}}) {
        s = applyTone(o, name, fraction);
        if (isDeviceFailure(s))
            return s;
    }

    if (lineart) {
        if (const auto r = o.range(SANE_NAME_THRESHOLD)) {
            // The request's 0 to 255 is spread over the device's own range: 128 on a range of 0 to
            // 100 gives about 50.2, which setNumber() then puts on the option's step.
            const double t = std::clamp(request.threshold, 0, 255) / 255.0;
            s = o.setNumber(SANE_NAME_THRESHOLD, r->first + t * (r->second - r->first));
            if (isDeviceFailure(s))
                return s;
        }
    }
    return SANE_STATUS_GOOD;
}

std::pair<int, int> deviceResolution(const DeviceOptions& o)
{
    const auto both = o.number(SANE_NAME_SCAN_RESOLUTION);
    const auto x = o.number(SANE_NAME_SCAN_X_RESOLUTION);
    const auto y = o.number(SANE_NAME_SCAN_Y_RESOLUTION);
    // An axis's own option goes before the shared one: with "resolution" at 300 and only the
    // vertical option present at 600, the result is 300 and 600.
    const int rx = int(std::lround(x.value_or(both.value_or(0.0))));
    const int ry = int(std::lround(y.value_or(both.value_or(0.0))));
    return {rx > 0 ? rx : 0, ry > 0 ? ry : 0};
}

} // namespace tw::scan
