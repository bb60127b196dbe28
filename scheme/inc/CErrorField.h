#pragma once

#include "CString.h"
#include "QorDatExport.h"

class CSheetValue;

/// One error line located on its form: the faulty field's kind name and occurrence, the name the
/// recognition application knows it by, and the image the form came from. The form is not owned.
class QOR_DAT_API CErrorField {
public:
    explicit CErrorField(const CString& messageText = CString(), long pageNumber = 0, int flag = 0,
                         const CString& fieldName = CString(),
                         const CString& fullFieldName = CString(), long fieldNumber = 0,
                         const CSheetValue* sheetValue = nullptr);
    CErrorField(const CErrorField& other) = default;
    CErrorField& operator=(const CErrorField& other) = default;
    virtual ~CErrorField();

    CString GetMessageText() const { return m_MessageText; }
    void SetMessageText(const CString& text) { m_MessageText = text; }
    long GetPageNumber() const { return m_PageNumber; }
    void SetPageNumber(const long& number) { m_PageNumber = number; }
    /// 0 when built; left to the users' own marks.
    int GetFlag() const { return m_Flag; }
    void SetFlag(const int& flag) { m_Flag = flag; }
    CString GetFieldName() const { return m_FieldName; }
    void SetFieldName(const CString& name) { m_FieldName = name; }
    CString GetFullFieldName() const { return m_FullFieldName; }
    void SetFullFieldName(const CString& name) { m_FullFieldName = name; }
    long GetFieldNumber() const { return m_FieldNumber; }
    void SetFieldNumber(const long& number) { m_FieldNumber = number; }
    const CSheetValue* GetSheetValue() const { return m_SheetValue; }
    void SetSheetValue(const CSheetValue* sheetValue) { m_SheetValue = sheetValue; }

private:
    CString m_MessageText;
    long m_PageNumber = 0;
    int m_Flag = 0;
    CString m_FieldName;
    CString m_FullFieldName;
    long m_FieldNumber = 0;
    const CSheetValue* m_SheetValue = nullptr;
};
