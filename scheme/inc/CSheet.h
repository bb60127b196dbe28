#pragma once

#include "CArchive.h"
#include "CBlobData.h"
#include "CImageData.h"
#include "CSheetConformityArray.h"
#include "CSheetFieldArray.h"
#include "CSheetRuleArray.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CRecordset;

namespace SCHEME {

class CScheme;

class CFieldArray;
class CRuleArray;
class CSheetArray;

/// A sheet's own values, as the scheme conversion passes them.
struct SHEET {
    long SheetID = 0;
    CString SheetName;
    int IsClassic = 0;
    CBlobData SheetData;
    CString Description;
};

/// The layout of one kind of answer form: its blank picture, the fields placed on it, the rules
/// run on its forms and the database fields its fields fill. The sheet owns its arrays and its
/// decoded picture; whoever takes one of them shares it and keeps it alive.
class QOR_DAT_API CSheet : public _non_copyable_t {
public:
    CSheet();
    ~CSheet() override;

    /// Empties the values and gives the sheet new empty arrays and a new empty picture; whoever
    /// shares the old ones keeps them.
    void ClearData();

    long GetSheetID() const { return m_SheetID; }
    CString GetSheetName() const { return m_SheetName; }
    int GetIsClassic() const { return m_IsClassic; }
    CBlobData GetSheetData() const { return m_SheetData; }
    CString GetDescription() const { return m_Description; }
    _smart_ptr_t<CImageData> GetImage() const { return m_Image; }
    _smart_ptr_t<CSheetFieldArray> GetFields() const { return m_Fields; }
    _smart_ptr_t<CSheetRuleArray> GetRules() const { return m_Rules; }
    _smart_ptr_t<CSheetConformityArray> GetConformities() const { return m_Conformities; }
    const int& IsValid() const { return m_IsValid; }
    const CString& GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// The sheet's name.
    CString ToString() const;

    /// Takes the record's values and empties the picture; the arrays stay.
    CSheet& operator=(const SHEET& record);
    operator SHEET() const;
    /// A new shared sheet with the record's values; ID 0 takes the next free ID.
    static _smart_ptr_t<CSheet> Create(const SHEET& record);
    /// The next sheet ID (one above the highest seen or given out).
    static long NextID();

    /// Reads one row of sc_Sheets from `column` on (ID, name, flag, picture, description) and
    /// moves `column` past it; `isNull` tells whether the ID column was empty (nothing else is
    /// then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);
    /// Writes the sheet's own row; its fields, rules and conformities are written by their own
    /// classes.
    int InsertDB(CDatabase& database, CString* error) const;
    /// Rewrites the row with this sheet's ID; 0 when there is none.
    int UpdateDB(CDatabase& database, CString* error) const;
    /// Deletes the sheet's own row only.
    int DeleteDB(CDatabase& database, CString* error) const;
    /// Sets up the sheet's fields, rules and conformities against the scheme's sheets, field
    /// kinds and rules, then decodes the blank picture.
    int InitPointers(const CSheetArray& sheets, const CFieldArray& fields, const CRuleArray& rules,
                     CString* error);
    /// The same against the scheme's sheets, field kinds and rules.
    int InitPointers(const CScheme& scheme, CString* error);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheet& sheet);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSheet& sheet);

private:
    long m_SheetID = 0;
    CString m_SheetName;
    int m_IsClassic = 0;
    CBlobData m_SheetData;
    CString m_Description;
    _smart_ptr_t<CSheetFieldArray> m_Fields;
    _smart_ptr_t<CSheetRuleArray> m_Rules;
    _smart_ptr_t<CSheetConformityArray> m_Conformities;
    _smart_ptr_t<CImageData> m_Image;
    int m_IsValid = 1;
    CString m_ErrorMessage;
};

/// The record: ID, name, flag, the picture's blob record, description, then the fields, the
/// rules and the conformities, each as a 32-bit count followed by the records.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CSheet& sheet);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSheet& sheet);

}  // namespace SCHEME
