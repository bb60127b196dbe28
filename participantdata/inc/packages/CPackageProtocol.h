#pragma once

// The participants of a package's protocol. Its clearing is the participant data library's.
#include "CParticipantArray.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class QOR_USELOAD_API CPackageProtocol : public _non_copyable_t {
public:
    CPackageProtocol() { ClearData(); }
    ~CPackageProtocol() override {}

    _smart_ptr_t<CParticipantArray> GetParticipants() const { return m_Participants; }

    /// An empty participant list. (QorUseLoad)
    void ClearData();

private:
    _smart_ptr_t<CParticipantArray> m_Participants;
};
