#pragma once

// What a statement that loads participants (CParticipantArray::LoadParticipantArray) selects
// first: a participant's columns by name.
#include "CString.h"
#include "QorUseLoadExport.h"

namespace QorUseLoad {

/// "a.REGION, a.ParticipantID, ..." for the participants table under the alias `alias`.
QOR_USELOAD_API CString ParticipantSelectList(const char* alias);

}  // namespace QorUseLoad
