#pragma once

// An identity document type. Its clearing is the participant data library's.
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"

namespace RBD {

class QOR_USELOAD_API CDocType : public _non_copyable_t {
public:
    CDocType() { ClearData(); }
    ~CDocType() override {}

    long GetTypeCode() const { return m_TypeCode; }
    void SetTypeCode(const long& value) { m_TypeCode = value; }
    CString GetTypeName() const { return m_TypeName; }
    void SetTypeName(const CString& value) { m_TypeName = value; }

    void ClearData();

private:
    long m_TypeCode = 0;
    CString m_TypeName;
};

}  // namespace RBD
