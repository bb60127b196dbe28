#pragma once

// One row of marks of one expert check of a detailed-answer sheet: the mark texts (shared by
// copies) and the check protocol the row stands on. Its clearing is the participant data
// library's.
#include "CFinalMarksRow_E.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class QOR_USELOAD_API CMarksRow_E : public CFinalMarksRow_E {
public:
    CMarksRow_E() { ClearData(); }
    CMarksRow_E(const CMarksRow_E&) = default;
    CMarksRow_E& operator=(const CMarksRow_E&) = default;
    virtual ~CMarksRow_E() {}

    long GetSheetCode() const { return m_SheetCode; }
    void SetSheetCode(const long& value) { m_SheetCode = value; }
    CString GetProtocolFile() const { return m_ProtocolFile; }
    void SetProtocolFile(const CString& value) { m_ProtocolFile = value; }
    CString GetProtocolCode() const { return m_ProtocolCode; }
    void SetProtocolCode(const CString& value) { m_ProtocolCode = value; }
    CString GetProtocolCrc() const { return m_ProtocolCrc; }
    void SetProtocolCrc(const CString& value) { m_ProtocolCrc = value; }
    int GetThirdCheck() const { return m_ThirdCheck; }
    void SetThirdCheck(const int& value) { m_ThirdCheck = value; }
    long GetRowNumber() const { return m_RowNumber; }
    void SetRowNumber(const long& value) { m_RowNumber = value; }

    /// The codes and texts back to their empty state; the marks stay. (QorUseLoad)
    void ClearData();

private:
    long m_SheetCode = 0;
    CString m_ProtocolFile;
    CString m_ProtocolCode;
    CString m_ProtocolCrc;
    int m_ThirdCheck = 0;
    long m_RowNumber = 0;
};

using CMarksRowArray_E = _smart_array_t<CMarksRow_E>;
