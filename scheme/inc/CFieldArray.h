#pragma once

#include "CField.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

/// The field kinds of a scheme, found by ID or by name (case counts).
class QOR_DAT_API CFieldArray : public _smart_array_t<CField> {
public:
    /// The highest field ID read or given out; never lowered.
    static long LastFieldID;

    /// Every row of sc_Fields when the scheme holds sheets (contents kind 3 on); the indexes are
    /// rebuilt by InitPointers.
    int LoadDB(const long& schemeType, CDatabase& database, CString* error);
    /// Resolves every field, then sorts by ID and rebuilds both indexes; 0 at the first field
    /// that does not resolve (nothing sorted then).
    int InitPointers(const CScheme& scheme, CString* error);
    int InitPointers(CString* error);
    void DoSort();

    NumberIndex GetIdMap() const { return m_idMap; }
    TextIndex GetNameMap() const { return m_nameMap; }
    /// The field with the ID, or an empty pointer.
    _smart_ptr_t<CField> GetByID(const long& id) const {
        return LookUp(m_idMap, id, &CField::GetFieldID);
    }
    /// The field with the name, or an empty pointer.
    _smart_ptr_t<CField> GetByName(const CString& name) const {
        return LookUp(m_nameMap, name, &CField::GetFieldName);
    }

private:
    NumberIndex m_idMap;
    TextIndex m_nameMap;
};

}  // namespace SCHEME
