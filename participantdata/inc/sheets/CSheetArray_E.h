#pragma once

// The detailed-answer sheets of one letter in a recognition project, with the package of entered
// values and the check protocols they were read with (neither owned).
#include "CSheet_E.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class CExpertProtocol;
class CSheetValueArray;

class QOR_USELOAD_API CSheetArray_E : public CSheetDataArray_E {
public:
    explicit CSheetArray_E(const char& sheetType) : m_SheetType(sheetType) {}
    CSheetArray_E(const CSheetArray_E&) = default;
    virtual ~CSheetArray_E() {}

    char GetSheetType() const { return m_SheetType; }
    CString GetProjectName() const { return m_ProjectName; }
    void SetProjectName(const CString& value) { m_ProjectName = value; }
    const CSheetValueArray* GetSheetValues() const { return m_SheetValues; }
    const CExpertProtocol* GetProtocol() const { return m_Protocol; }

private:
    CString m_ProjectName;
    char m_SheetType;
    const CSheetValueArray* m_SheetValues = nullptr;
    const CExpertProtocol* m_Protocol = nullptr;
};
