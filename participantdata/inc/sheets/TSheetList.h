#pragma once

// What the sheet lists of a recognition project share: the sheets (shared), the project's name
// and the package of entered values they were read with (not owned). Copies share the sheets
// and keep the name and the pointer.
#include "CString.h"
#include "_smart_array_t.h"

class CSheetValueArray;

template <class T>
class TSheetList : public _smart_array_t<T> {
public:
    TSheetList() = default;
    TSheetList(const TSheetList&) = default;
    TSheetList& operator=(const TSheetList&) = default;
    virtual ~TSheetList() {}

    CString GetProjectName() const { return m_ProjectName; }
    void SetProjectName(const CString& value) { m_ProjectName = value; }
    const CSheetValueArray* GetSheetValues() const { return m_SheetValues; }

protected:
    CString m_ProjectName;
    const CSheetValueArray* m_SheetValues = nullptr;
};
