#pragma once

// The loader of the participants whose results a check covers.
#include "CBaseLoader.h"
#include "CParticipantArray.h"
#include "QorControlACExport.h"
#include "_smart_ptr_t.h"

class QOR_CONTROLAC_API CCheckLoader : public CBaseLoader {
public:
    CCheckLoader() { CCheckLoader::ClearData(); }
    ~CCheckLoader() override {}

    /// The base cleared, an empty participant list. (QorUseLoad)
    void ClearData() override;
    /// The packages taken; the participants' human tests pointed at them. (QorUseLoad)
    int InitPackages(const CPackageArray& packages) override;

    _smart_ptr_t<CParticipantArray> GetParticipants() const { return m_Participants; }

private:
    _smart_ptr_t<CParticipantArray> m_Participants;
};
