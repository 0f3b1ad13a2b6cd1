#pragma once

#include <cmath>

namespace PrintUnits {

// Far beyond any label, yet small enough that a sum of two stays in int range.
constexpr double kCoordinateLimit = 1.0e9;

// Rounds halves away from zero. Values no label can have (non-finite, or past
// the limit) saturate instead of overflowing the int.
inline int roundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded > kCoordinateLimit)
        return int(kCoordinateLimit);
    if (rounded < -kCoordinateLimit)
        return -int(kCoordinateLimit);
    return int(rounded);
}

// Printer dots of a length in millimetres at the given resolution.
inline int mmToDots(double millimetres, int dpi)
{
    return roundToInt(millimetres * dpi / 25.4);
}

} // namespace PrintUnits
