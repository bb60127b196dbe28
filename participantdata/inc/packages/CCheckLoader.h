#pragma once

// The loader of the participants whose results a check covers.
#include "CBaseLoader.h"
#include "CParticipantArray.h"
#include "QorUseLoadExport.h"
#include "_smart_ptr_t.h"
class CDatabase;
class CPackageGroup;

class QOR_USELOAD_API CCheckLoader : public CBaseLoader {
public:
    CCheckLoader() { CCheckLoader::ClearData(); }
    ~CCheckLoader() override {}

    /// The base cleared, an empty participant list. (QorUseLoad)
    void ClearData() override;
    /// The packages taken; the participants' human tests pointed at them. (QorUseLoad)
    int InitPackages(const CPackageArray& packages) override;
    /// Loads the packages of `group` and the participants whose human tests came in them, each
    /// once and reloaded with their results, pointed at the packages. On failure the loader
    /// stays as it was. (QorUseLoad)
    int LoadPackageGroup(const CPackageGroup& group, CDatabase& database, CString* error);

    _smart_ptr_t<CParticipantArray> GetParticipants() const { return m_Participants; }

private:
    _smart_ptr_t<CParticipantArray> m_Participants;
};
