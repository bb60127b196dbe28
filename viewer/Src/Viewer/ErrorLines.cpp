/*
 * Finds the line of an error's display text that holds a position, using the ascending line-start
 * borders, and where that line's message begins, using the value pairs; ShowText calls the first
 * and feeds its result to the second.
 */
#include "ErrorLines.h"

namespace QorViewer::Internal {

ErrorLine FindErrorLine(const CUIntArray& borders, long position) {
    ErrorLine found;
    const long count = static_cast<long>(borders.GetSize());
    if (count == 0)
        return found;
    if (position < static_cast<long>(borders[0])) {
        found.end = borders[0];
        return found;
    }
    // With a single border there is no line at all.
    if (count < 2) {
        found.start = found.end = borders[0];
        return found;
    }
    for (long k = 0; k + 1 < count; ++k) {
        if (position >= static_cast<long>(borders[k]) &&
            position < static_cast<long>(borders[k + 1])) {
            found.line = k;
            break;
        }
    }
    if (found.line < 0)
        found.line = count - 2;
    found.start = borders[found.line];
    found.end = borders[found.line + 1];
    return found;
}

long MessageStart(const CUIntArray& valueBorders, const ErrorLine& line) {
    for (INT_PTR i = 0; i + 1 < valueBorders.GetSize(); i += 2) {
        const long start = valueBorders[i];
        const long end = valueBorders[i + 1];
        if (start >= line.start && end <= line.end)
            return end;
    }
    return -1;
}

}  // namespace QorViewer::Internal
