#pragma once

// The loader of the human tests of a list of packages with their complects and participants,
// up to a limit of human tests.
#include <map>

#include "CBaseLoader.h"
#include "CComplectArray.h"
#include "CPackageGroup.h"
#include "CParticipantArray.h"
#include "QorUseLoadExport.h"
#include "_smart_ptr_t.h"

class CDatabase;

class QOR_USELOAD_API CTestLoader : public CBaseLoader {
public:
    CTestLoader() { CTestLoader::ClearData(); }
    ~CTestLoader() override {}

    /// The base cleared, no warning, no limit, empty lists and map. (QorUseLoad)
    void ClearData() override;
    /// The packages taken; the complects' sheets and the participants' human tests pointed at
    /// them. (QorUseLoad)
    int InitPackages(const CPackageArray& packages) override;

    /// Loads the packages of `group` (in the region of its region code) with the human tests
    /// they hold, up to the limit of human tests (none when 0; the warning flag is set when
    /// more were there): their participants, reloaded with their results, and the complects,
    /// all pointed at the packages. On failure the loader stays as it was. (QorUseLoad)
    int LoadPackageGroup(const CPackageGroup& group, CDatabase& database, CString* error);

    int IsWarining() const { return m_Warning; }
    long GetLimitHumanTests() const { return m_LimitHumanTests; }
    void LimitHumanTests(const long& limit) { m_LimitHumanTests = limit; }
    _smart_ptr_t<CComplectArray> GetComplects() const { return m_Complects; }
    _smart_ptr_t<CParticipantArray> GetParticipants() const { return m_Participants; }

private:
    /// The human tests loaded, by identifier text, to their participant's position.
    std::map<CString, long> m_HumanTestIndex;
    int m_Warning = 0;
    long m_LimitHumanTests = 0;
    _smart_ptr_t<CComplectArray> m_Complects;
    _smart_ptr_t<CParticipantArray> m_Participants;
};
