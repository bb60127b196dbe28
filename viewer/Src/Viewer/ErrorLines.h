#pragma once

// The line arithmetic of an error's display text: the error borders hold the start of each line
// and one entry past the last; the value borders hold (start, end) pairs.
#include "Collections.h"
#include "QorViewerExport.h"

namespace QorViewer::Internal {

/// One line of the display text: its number (-1 when the position lies before every line) and
/// the positions it runs between, its separator included.
struct ErrorLine {
    long line = -1;
    long start = 0;
    long end = 0;
};

/// The line holding `position`: border k <= position < border k+1; at or past the last border,
/// the last line; before the first border none, spanning 0 to the first border.
QOR_VIEWER_API ErrorLine FindErrorLine(const CUIntArray& borders, long position);

/// The end of the first value span lying wholly inside `line` (where its message begins);
/// -1 when the line has none.
QOR_VIEWER_API long MessageStart(const CUIntArray& valueBorders, const ErrorLine& line);

}  // namespace QorViewer::Internal
