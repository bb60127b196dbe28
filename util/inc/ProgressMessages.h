#pragma once

// What a long operation tells the progress window, through the message target it was handed, so
// that code doing the work needs no window of its own.
#include <cstdint>

#include "CString.h"
#include "MessageTarget.h"

/// Messages a long operation sends to the progress window.
enum : UINT {
    WM_PROGRESS_TITLE = 3400,  ///< lParam: const CString* caption
    WM_PROGRESS_RANGE = 3401,  ///< wParam: upper bound or -1; lParam: position or -1
    WM_PROGRESS_TEXT = 3402,   ///< lParam: const CString* step text
    WM_PROGRESS_DATA = 3403,   ///< lParam: const PROGRESS_DATA*
};

/// What message 3403 carries; range and position -1 mean "no change".
struct PROGRESS_DATA {
    int32_t reserved = 0;
    CString title;
    int32_t range = -1;
    int32_t position = -1;
    CString text;
};
