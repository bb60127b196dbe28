#pragma once

// One participant selection criterion: a code, a name, the predicate it selects by (the name
// of a predicate the participant data library implements, never SQL text) and the kinds it
// applies to. Its clearing is that library's.
#include <cstdint>

#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class QOR_USELOAD_API CCriterion : public _non_copyable_t {
public:
    CCriterion() { ClearData(); }
    ~CCriterion() override {}

    long GetCode() const { return m_Code; }
    void SetCode(const long& value) { m_Code = value; }
    CString GetName() const { return m_Name; }
    void SetName(const CString& value) { m_Name = value; }
    CString GetQuery() const { return m_Query; }
    void SetQuery(const CString& value) { m_Query = value; }
    uint32_t GetApplicableTypesMask() const { return m_ApplicableTypesMask; }
    void SetApplicableTypesMask(const uint32_t& value) { m_ApplicableTypesMask = value; }

    /// Code, texts and mask back to their empty state. (QorUseLoad)
    void ClearData();

private:
    long m_Code = 0;
    CString m_Name;
    CString m_Query;
    uint32_t m_ApplicableTypesMask = 0;
};

class QOR_USELOAD_API CCriterioArray : public _smart_array_t<CCriterion> {
public:
    /// The criterion of that code; empty when none. (QorUseLoad)
    _smart_ptr_t<CCriterion> ByCode(const long& code) const;
};
