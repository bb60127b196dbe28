#pragma once

// A list of participants (shared), loaded by a statement from code and initialised against the
// register and the scheme.
#include <vector>

#include "CDatabaseParam.h"
#include "CParticipant.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class CDatabase;

class QOR_USELOAD_API CParticipantArray : public _smart_array_t<CParticipant> {
public:
    CParticipantArray() = default;
    CParticipantArray(const CParticipantArray&) = default;
    CParticipantArray(CParticipantArray&&) = default;
    CParticipantArray& operator=(const CParticipantArray&) = default;
    CParticipantArray& operator=(CParticipantArray&&) = default;

    /// Reads the participants of the rows of `sql` (from code; values bound to its `?` markers),
    /// whose first columns are a participant's. On failure the list stays as it was.
    /// (QorUseLoad)
    int LoadParticipantArray(const CString& sql, const std::vector<CDatabaseParam>& params,
                             CDatabase& database, CString* error);
    /// Initialises every participant. (QorUseLoad)
    int InitParticipantArray(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                             CString* error);

private:
    /// The number of rows the last load read.
    long m_rowsRead = 0;
};
