#pragma once

// The scheme's check types, indexed by code after InitPointers.
#include "CCheckType.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

class QOR_DAT_API CCheckTypeArray : public _smart_array_t<CCheckType> {
public:
    /// The greatest check type code read from a scheme file.
    static long LastCheckTypeCode;

    NumberIndex GetCodeMap() const { return m_codeMap; }
    /// The check type with that code; an empty pointer when there is none.
    _smart_ptr_t<CCheckType> GetByCode(const long& code) const;

    /// Resolves every check type, sorts by code and rebuilds the code index.
    int InitPointers(const CScheme& scheme, CString* err);
    int InitPointers(CString* err);
    /// Binds every check type to its plug-in function from `folder`; stops at the first failure.
    int InitFunction(const CString& folder, CString* err);
    /// By code, ascending.
    void DoSort();

    /// Loads every check type of the scheme database; schemes without sheets (contents below 3)
    /// have none.
    int LoadDB(const long& contents, CDatabase& database, CString* err);

private:
    NumberIndex m_codeMap;
};

}  // namespace SCHEME
