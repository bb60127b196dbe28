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

/// The stored text with the results of `rows` written in: a participant already named gets the
/// row's result, one not yet named is added at the end, everything else stays as it was; an
/// empty text starts the list. False when the stored text is not that form (ParseParticipantInfo).
bool WriteParticipantResults(const CString& stored, const std::vector<ParticipantInfoRow>& rows,
                             CString& written);

}  // namespace QorAC::Internal
