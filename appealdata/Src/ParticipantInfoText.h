#pragma once

// The results a cancellation concerns, as ac_Cancellations.ParticipantInfo stores them:
// <participants_info><participant human_test_id="GUID" result="N"/>...</participants_info>.
// Any station may have written the text, so the reader takes nothing on trust.
#include <vector>

#include "CString.h"

namespace QorAC::Internal {

struct ParticipantInfoRow {
    /// Upper case, without braces.
    CString humanTestId;
    long result = 0;
};

/// Reads the stored text; false, with `rows` empty, when it is not that form: not XML, another
/// root, a participant without a valid identifier or a whole-number result, one result named
/// twice, another element. An empty text holds no rows.
bool ParseParticipantInfo(const CString& text, std::vector<ParticipantInfoRow>& rows);

}  // namespace QorAC::Internal
