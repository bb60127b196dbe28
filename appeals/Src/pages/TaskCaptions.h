#pragma once

// The texts of changed tasks the task page lists and its dialog offers.
#include "CString.h"

class CAppeal;
class CHumanTest;
namespace SCHEME {
class CSubject;
}

namespace AppealPages {

/// A criterion of the final interview in a review (window type 3, test type 9): type 0 the pass
/// mark, 1 the total, 2 a task's points, 3 a criterion; empty for any other type.
CString InterviewCaption(long taskType, long number);

/// The subject whose tasks a changed task of `taskType` belongs to: the oral part's (sheet D's)
/// for type 3 when the result has one, else the result's own. `oralPart` tells which.
const SCHEME::CSubject* TaskSubject(const CHumanTest& humanTest, long taskType, bool* oralPart);

}  // namespace AppealPages
