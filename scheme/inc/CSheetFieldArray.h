#pragma once

#include "CSheetField.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class CScheme;

/// The fields of one sheet, found by ID, by number or by display name.
class QOR_DAT_API CSheetFieldArray : public _smart_array_t<CSheetField> {
public:
    /// The highest sheet field ID read or given out; never lowered.
    static long LastSheetFieldID;

    /// Resolves every field, sorts by number, names the fields and rebuilds the three indexes;
    /// 0 at the first field that does not resolve (nothing sorted or named then).
    int InitPointers(const CSheetArray& sheets, const CFieldArray& fields, CString* error);
    /// The same against the scheme's sheets and field kinds.
    int InitPointers(const CScheme& scheme, CString* error);
    /// Sorts by ascending FieldNumber; the indexes are left as they are.
    void DoSort();

    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetNumberMap() const { return m_numberMap; }
    TextIndex GetNameMap() const { return m_nameMap; }
    /// The field with the ID, or an empty pointer.
    _smart_ptr_t<CSheetField> GetByID(const long& id) const {
        return LookUp(m_idMap, id, &CSheetField::GetSheetFieldID);
    }
    /// The field with the number, or an empty pointer.
    _smart_ptr_t<CSheetField> GetByNumber(const long& number) const {
        return LookUp(m_numberMap, number, &CSheetField::GetFieldNumber);
    }
    /// The field whose display name is `name`, or, for `number` 2 and up, `name` followed by the
    /// number as "%02d"; an empty pointer when none is.
    _smart_ptr_t<CSheetField> GetByName(const CString& name, const long& number) const;

private:
    NumberIndex m_idMap;
    NumberIndex m_numberMap;
    TextIndex m_nameMap;
};

}  // namespace SCHEME
