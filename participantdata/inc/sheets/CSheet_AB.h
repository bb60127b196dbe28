#pragma once

// A stored short-answer sheet with its answers (shared). Its clearing and loading are the
// participant data library's.
#include "CAnswersData_AB.h"
#include "CBaseSheet.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;

class QOR_USELOAD_API CSheet_AB : public _non_copyable_t, public CBaseSheet {
public:
    CSheet_AB() { ClearData(); }
    ~CSheet_AB() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    int GetHasSignature() const { return m_HasSignature; }
    _smart_ptr_t<CAnswersData_AB> GetAnswers() const { return m_Answers; }
    void SetAnswers(const _smart_ptr_t<CAnswersData_AB>& value) { m_Answers = value; }

    /// Every stored value back to its empty state; the answers stay. (QorUseLoad)
    void ClearData();
    /// Reads the sheet's short answers, parts A and B in task order, into fresh answers. On
    /// failure the sheet keeps those it had. (QorUseLoad)
    int LoadAnswers(CDatabase& database, CString* error);
    /// Stores the sheet's short answers in place of those stored before, all or none. (QorUseLoad)
    int SaveAnswers(CDatabase& database, CString* error) const;

private:
    friend class CComplectArray;
    int _LoadSheet(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    long m_REGIONCODE = 0;
    int m_HasSignature = 0;
    _smart_ptr_t<CAnswersData_AB> m_Answers;
};
