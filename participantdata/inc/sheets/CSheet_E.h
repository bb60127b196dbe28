#pragma once

// A stored detailed-answer sheet with its rows of expert marks and its final marks (shared).
// Its clearing and loading are the participant data library's.
#include "CFinalMarksData_E.h"
#include "CMarksData_E.h"
#include "CSheetData_E.h"
#include "QorUseLoadExport.h"
#include "_smart_ptr_t.h"

class CDatabase;

// The reserves are the CBaseSheet part's (one rule for every index).
class QOR_USELOAD_API CSheet_E : public CSheetData_E {
public:
    explicit CSheet_E(const char& sheetType) : m_SheetType(sheetType) { CSheet_E::ClearData(); }
    ~CSheet_E() override {}
    /// The sheet's own values back to their empty state, then its CSheetData_E part; the marks
    /// stay. (QorUseLoad)
    void ClearData() override;

    char GetSheetType() const { return m_SheetType; }
    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    long GetDeleteType() const { return m_DeleteType; }
    void SetDeleteType(const long& value) { m_DeleteType = value; }
    _smart_ptr_t<CMarksData_E> GetMarks() const { return m_Marks; }
    void SetMarks(const _smart_ptr_t<CMarksData_E>& value) { m_Marks = value; }
    _smart_ptr_t<CFinalMarksData_E> GetFinalMarks() const { return m_FinalMarks; }
    void SetFinalMarks(const _smart_ptr_t<CFinalMarksData_E>& value) { m_FinalMarks = value; }

    /// Reads the sheet's rows of expert marks (first checks, then third checks, each by
    /// protocol and row) and its final marks. (QorUseLoad)
    int LoadMarks(CDatabase& database, CString* error);

private:
    friend class CComplectArray;
    int _LoadSheet(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    char m_SheetType;
    long m_REGIONCODE = 0;
    long m_DeleteType = 0;
    _smart_ptr_t<CMarksData_E> m_Marks;
    _smart_ptr_t<CFinalMarksData_E> m_FinalMarks;
};

using CSheetDataArray_E = _smart_array_t<CSheet_E>;
