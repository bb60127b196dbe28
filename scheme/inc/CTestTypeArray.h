#pragma once

// The scheme's test types, sorted by code once linked, indexed by ID and by code.
#include "CString.h"
#include "CTestType.h"
#include "QorDatExport.h"
#include "TKeyedArray.h"

namespace SCHEME {

class CScheme;

class QOR_DAT_API CTestTypeArray
    : public TKeyedArray<CTestType, &CTestType::GetTestTypeID, &CTestType::GetTestTypeCode> {
public:
    /// The greatest test type ID seen.
    static long LastTestTypeID;

    NumberIndex GetCodeMap() const { return GetKeyMap(); }
    _smart_ptr_t<CTestType> GetByCode(const long& code) const { return GetByKey(code); }

    /// The scheme that owns the array (not owned), for progress reports while loading.
    CScheme* GetSchemePtr() const { return m_scheme; }
    void SetSchemePtr(CScheme* scheme) { m_scheme = scheme; }

    /// Links every test type; at the first that fails, 0 with this array's line in front of its
    /// reason. Otherwise sorts and rebuilds both indexes.
    template <class Scheme>
    int InitTestTypeArray(const Scheme& scheme, CString* err) {
        if (!LinkEach(err, "CTestTypeArray::InitPointers",
                      "Ошибка инициализации массива видов тестирования.",
                      [&](CTestType& testType) { return testType.InitTestType(scheme, err); }))
            return 0;
        DoSort();
        RebuildIndexes();
        return 1;
    }
    /// By code, ascending (the order of equal codes is not kept), then each test type's subjects.
    /// The indexes stay as they are.
    void DoSort();

private:
    CScheme* m_scheme = nullptr;
};

/// Reads a 32-bit count and that many test type records into `array` (8 bytes a record
/// counted); the indexes are left to InitTestTypeArray.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CTestTypeArray& array);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CTestTypeArray& array);

}  // namespace SCHEME
