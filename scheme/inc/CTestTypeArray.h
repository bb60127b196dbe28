#pragma once

// The scheme's test types, sorted by code once linked, indexed by ID and by code.
#include <functional>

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
    /// Told the percent, text and finished flag of each step of a database load.
    using Progress = std::function<void(long percent, const CString& text, int finished)>;
    void SetProgress(Progress progress) { m_progress = std::move(progress); }

    /// Empties the array and loads the test types with their subject trees as deep as the
    /// contents kind asks (1: nothing; 2: subjects with their configurations, properties and
    /// third-check rules; 3: also variants with tasks and subject sheets; 4: also answer
    /// categories, scaling, ranging and mark borders), then checks the tree's task counts and
    /// numbers. 1 on success; 0 with the reason, the tree read so far kept.
    int LoadTestTypeArray(const long& schemeType, CDatabase& database, CString* err);
    /// Every subject's tasks configuration merges its stored rows. 1 unless the database failed.
    int LoadSubjectsCriteries(CDatabase& database, CString* err);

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

protected:
    int _LoadSubjects(CDatabase& database, CString* err);
    int _LoadTasks(CDatabase& database, CString* err);
    int _LoadCategories(CDatabase& database, CString* err);
    int _LoadSheets(CDatabase& database, CString* err);
    int _LoadScaling(CDatabase& database, CString* err);
    int _LoadRanging(CDatabase& database, CString* err);
    int _LoadBorders(CDatabase& database, CString* err);
    int _CheckData(const long& schemeType, CString* err);

private:
    void ReportProgress(long percent, const CString& text, int finished) const;

    CScheme* m_scheme = nullptr;
    Progress m_progress;
};

/// Reads a 32-bit count and that many test type records into `array` (8 bytes a record
/// counted); the indexes are left to InitTestTypeArray.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CTestTypeArray& array);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CTestTypeArray& array);

}  // namespace SCHEME
