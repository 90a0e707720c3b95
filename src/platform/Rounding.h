// The roundings the program uses when turning measures into whole numbers.
#pragma once

#include <QtGlobal>

#include <limits>

namespace tw::platform {

// Results are 32-bit. A value beyond the 32-bit range is clamped to its nearest end
// and NaN gives 0, so bad input never reaches undefined float-to-int conversions.
// Everything is constexpr and avoids <cmath>, which is not constexpr on every compiler.

namespace detail {

inline constexpr double kInt32Max = 2147483647.0;
inline constexpr double kInt32Min = -2147483648.0;

// Floor of a value already known to lie strictly inside the 32-bit range.
constexpr qint64 floorInRange(double x)
{
    const auto truncated = static_cast<qint64>(x); // rounds toward zero
    return static_cast<double>(truncated) > x ? truncated - 1 : truncated;
}

constexpr qint32 clampToInt32(qint64 v)
{
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (v < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(v);
}

} // namespace detail

// Nearest whole number, halves to the even neighbour: 2.5 → 2, 3.5 → 4, −2.5 → −2.
// This is the program's default rounding.
constexpr qint32 roundHalfEven(double x)
{
    if (x != x)
        return 0;
    if (x >= detail::kInt32Max)
        return std::numeric_limits<qint32>::max();
    if (x <= detail::kInt32Min)
        return std::numeric_limits<qint32>::min();
    const qint64 f = detail::floorInRange(x);
    const double frac = x - static_cast<double>(f); // exact for |x| < 2^52
    qint64 r = f;
    if (frac > 0.5 || (frac == 0.5 && (f & 1) != 0))
        r = f + 1;
    return detail::clampToInt32(r);
}

// Nearest whole number, halves away from zero: 2.5 → 3, −2.5 → −3.
constexpr qint32 roundHalfAway(double x)
{
    if (x != x)
        return 0;
    if (x >= detail::kInt32Max)
        return std::numeric_limits<qint32>::max();
    if (x <= detail::kInt32Min)
        return std::numeric_limits<qint32>::min();
    const qint64 f = detail::floorInRange(x);
    const double frac = x - static_cast<double>(f);
    qint64 r = f;
    if (frac > 0.5 || (frac == 0.5 && x > 0))
        r = f + 1;
    return detail::clampToInt32(r);
}

// The largest whole number not above x (floor): 2.5 → 2, −2.5 → −3.
constexpr qint32 Int(double x)
{
    if (x != x)
        return 0;
    if (x >= detail::kInt32Max)
        return std::numeric_limits<qint32>::max();
    if (x <= detail::kInt32Min)
        return std::numeric_limits<qint32>::min();
    return detail::clampToInt32(detail::floorInRange(x));
}

// Two's-complement 16-bit wrap, for counts and loop variables that are 16-bit:
// 32768 → −32768, 65535 → −1, 65536 → 0.
constexpr qint16 wrap16(qint32 v)
{
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(v) & 0xFFFFu));
}

// Clamp to the 16-bit range, for values stored in 16-bit fields where wrapping
// would turn a large measure into a negative one.
constexpr qint16 toInt16Clamped(qint32 v)
{
    if (v > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (v < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return static_cast<qint16>(v);
}

} // namespace tw::platform
