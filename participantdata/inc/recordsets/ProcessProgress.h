#pragma once

// The progress of a long task as a host program shows it: the bar's range and position, its
// step, the stage of the task and how many stages it has, and the line shown under the bar.
#include "CString.h"

namespace Process {

struct PROGRESS {
    long Minimum = 0;
    long Maximum = 0;
    long Position = 0;
    long Step = 0;
    long Stage = 0;
    long Stages = 0;
    CString Text;
};

}  // namespace Process
