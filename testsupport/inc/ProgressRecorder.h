#pragma once

// A progress window for tests: each message a long operation sends becomes one line, "title T",
// "range R P" or "text T". Needs QorUtil (the progress messages).
#include <vector>

#include "CString.h"
#include "MessageTarget.h"
#include "ProgressMessages.h"

namespace QorTest {

struct ProgressRecorder : Platform::IMessageTarget {
    bool Post(UINT, WPARAM, LPARAM) override { return false; }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override {
        CString line;
        if (message == WM_PROGRESS_RANGE)
            line.Format("range %d %d", int(wParam), int(lParam));
        else
            line = (message == WM_PROGRESS_TITLE ? "title " : "text ") +
                   *reinterpret_cast<const CString*>(lParam);
        lines.push_back(line);
        return 0;
    }
    std::vector<CString> lines;
};

}  // namespace QorTest
