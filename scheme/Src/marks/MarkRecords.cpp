/*
 * Rounds a double by writing it in fixed notation with three decimals and parsing that back, e.g.
 * 1.23456 gives 1.235; non-finite values and formatting failures come back unchanged.
 */
#include "marks/MarkRecords.h"

#include <charconv>
#include <cmath>

namespace QorDat::Internal {

double ThreeDecimals(double value) {
    if (!std::isfinite(value))
        return value;
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    if (written.ec != std::errc())
        return value;
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

}  // namespace QorDat::Internal
