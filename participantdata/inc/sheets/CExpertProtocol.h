#pragma once

// The experts of an exam with their check protocols, the sheets the protocols cover and the
// rows of marks written on them. Its clearing and loading are the participant data library's.
#include "CExpertArray.h"
#include "CMarksRow_E.h"
#include "CProtocol.h"
#include "CSheet_E.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;

class QOR_USELOAD_API CExpertProtocol : public _non_copyable_t {
public:
    CExpertProtocol() { ClearData(); }
    ~CExpertProtocol() override {}

    _smart_ptr_t<CExpertArray> GetExperts() const { return m_Experts; }
    _smart_ptr_t<CProtocolArray> GetProtocols() const { return m_Protocols; }
    _smart_ptr_t<CSheetDataArray_E> GetSheets() const { return m_Sheets; }
    _smart_ptr_t<CMarksRowArray_E> GetMarks() const { return m_Marks; }

    /// Empty experts, protocols, sheets and marks. (QorUseLoad)
    void ClearData();
    /// The experts of exam `examID` in region `region` with their protocols (each holding the
    /// barcodes it covers), the protocols also in the protocol list. On failure nothing
    /// changes. (QorUseLoad)
    int LoadExpertProtocol(const long& region, const long& examID, CDatabase& database,
                           CString* error);

private:
    _smart_ptr_t<CExpertArray> m_Experts;
    _smart_ptr_t<CProtocolArray> m_Protocols;
    _smart_ptr_t<CSheetDataArray_E> m_Sheets;
    _smart_ptr_t<CMarksRowArray_E> m_Marks;
};
