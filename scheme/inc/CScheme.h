#pragma once

// The root of a test scheme: its file header, the arrays of every kind of element, the subject
// scaling data, the load configuration and the cache. It reads and writes the binary scheme file:
//
//   header (CSchemeHeader), then int32-counted arrays of element records:
//   check types, [dictionary block from generation 6 on], test types with their subject trees,
//   exams, [dictionary block below generation 6]
//
// where the dictionary block is fields, rules, sheets, regions, curators, departments. From
// generation 4 on the header carries the size and the SHA-1 digest of everything after it.
#include <functional>
#include <map>

#include "CArchive.h"
#include "CCheckTypeArray.h"
#include "CCuratorArray.h"
#include "CDepartmentArray.h"
#include "CExamArray.h"
#include "CFieldArray.h"
#include "CFile.h"
#include "CRegionArray.h"
#include "CRuleArray.h"
#include "CSchemeCache.h"
#include "CSchemeHeader.h"
#include "CSheetArray.h"
#include "CString.h"
#include "CTestTypeArray.h"
#include "QorDatExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"
#include "configuration_t.h"
#include "subject_scaler_t.h"

class CDatabase;

namespace SCHEME {

class CDepartment;
class CSubject;
class CSubjectSheet;
class CTestType;

/// A scheme's version and creation date as texts: the compact version ("14.21") and
/// "%d.%m.%Y %H:%M:%S".
struct FILEVERSION {
    CString Version;
    CString Date;
};

/// How far a load has got: the last values given to CScheme::OnLoading.
struct LOADINGSTATE {
    long Percent = 0;
    int Finished = 0;
    CString Text;
};

class QOR_DAT_API CScheme : public _non_copyable_t {
public:
    /// Subject code to the subject's scaling rules.
    using ScalesMap = std::map<long, subject_scaler_t<std::less_equal<long>>>;
    /// Told of every progress step of a load, with the user value given beside it.
    using LoadingCallback = void (*)(CScheme* scheme, LPARAM userValue, LOADINGSTATE state);

    /// An empty scheme (ClearData), whole-file load configuration.
    CScheme();
    ~CScheme() override;

    /// Empties every array, the cache and the scales and gives the scheme a fresh default header;
    /// the scheme is then empty and not valid.
    void ClearData();

    /// The load configuration (a copy is kept).
    void ApplyConfig(configuration_t& config);
    const configuration_t& GetConfig() const { return m_Config; }
    /// With the flag set, a load goes on after this library's access check refused the file.
    void SetSpecialCase(int specialCase) { m_SpecialCase = specialCase; }
    /// The scheme version from a number: 14.5 is 14.500.0.0 (rounded to thousandths).
    void SetVersion(const double& version);

    _smart_ptr_t<CSchemeHeader> GetHeader() const { return m_Header; }
    void SetHeader(_smart_ptr_t<CSchemeHeader> header) { m_Header = header; }
    const LONG& GetSchemeTypeCode() const { return m_Header->GetSchemeTypeCode(); }
    const CSchemeCache* GetCache() const { return m_Cache.get(); }

    // The scheme's own arrays (shared, never copies).
    _smart_ptr_t<CCheckTypeArray> GetCheckTypes() const { return m_CheckTypes; }
    _smart_ptr_t<CTestTypeArray> GetTestTypes() const { return m_TestTypes; }
    _smart_ptr_t<CExamArray> GetExams() const { return m_Exams; }
    _smart_ptr_t<CFieldArray> GetFields() const { return m_Fields; }
    _smart_ptr_t<CRuleArray> GetRules() const { return m_Rules; }
    _smart_ptr_t<CSheetArray> GetSheets() const { return m_Sheets; }
    _smart_ptr_t<CRegionArray> GetRegions() const { return m_Regions; }
    _smart_ptr_t<CCuratorArray> GetCurators() const { return m_Curators; }
    _smart_ptr_t<CDepartmentArray> GetDepartments() const { return m_Departments; }

    ScalesMap& GetScales() { return m_Scales; }
    const ScalesMap& GetScales() const { return m_Scales; }
    /// Replaces the scales by a copy of `scales` (the scheme's own map stays as it is).
    void SetScales(const ScalesMap& scales);

    /// 1 after a successful load.
    int IsValid() const { return m_IsValid; }
    /// 1 after clearing, 0 after a successful load.
    int IsEmpty() const { return m_IsEmpty; }
    CString GetErrorMessage() const { return m_ErrorMessage; }
    void SetErrorMessage(CString text) { m_ErrorMessage = text; }

    /// Sorts every array by its own key.
    void SortData();
    /// Not provided: 0 with "Метод не реализован!".
    int Check(CString* error);

    /// Records the progress of a load and tells the callback, when one is set.
    void OnLoading(long percent, CString text, int finished);
    const LOADINGSTATE& GetLoadingState() const { return m_Loading; }

    /// The header's version and creation date as texts.
    operator FILEVERSION() const;
    /// Sets the header's version and creation date from texts; a date that does not parse
    /// gives the current time.
    CScheme& operator=(const FILEVERSION& version);

    /// Reads header and body keeping only what the configuration selects (load flag 4), or the
    /// whole scheme (load flag 2). 1 on success.
    int Precache(CArchive& archive, CString* error);

    /// Loads the scheme file (the registry's scheme file for an empty path), resolving the
    /// cross references when `initPointers` is set. The body must match the header's digest.
    int LoadFile(CFile& file, const int& initPointers, CString* error);
    int LoadFile(const CString& path, const int& initPointers, CString* error);
    /// Writes the scheme (only the configuration's selection with save flag 8), with the size
    /// and digest of what is written. A save to a path replaces the file atomically.
    int SaveFile(CFile& file, CString* error);
    int SaveFile(const CString& path, CString* error);
    /// Computes the digest and sizes of the whole scheme into the header; returns the digest.
    CString CalculateCRC();

    /// Resolves the cross references of every array and gathers the exam dates into the cache.
    int InitPointers(CString* error);
    /// Binds every check type to its plug-in function from `folder` (the registry's check-module
    /// folder when empty).
    int InitFunctions(const CString& folder, CString* error);

    // The scheme database.

    /// Clears the scheme and loads contents kind `schemeType` (1 to 4) from the database over
    /// the open connection, reporting progress through OnLoading; with `initPointers` the cross
    /// references are resolved. 1 on success; on failure the arrays read so far stay and the
    /// scheme is not valid.
    int LoadDB(const long& schemeType, CDatabase& database, const int& initPointers,
               CString* error);
    /// Generation 6 for a database with the tasks configuration, third-check and scheme
    /// configuration tables; otherwise the header keeps its generation. 1 when the probe ran.
    int AnalyzeGenerationVersionDB(CDatabase& database, CString* error);
    /// The subjects of test type 6 merge the task settings stored with the versions. Always 1.
    int LoadExtra(CDatabase& database, CString* error);
    /// 1 when the probe ran; `exists` tells whether `table` exists.
    static int HasTable(CDatabase& database, CString& table, int& exists, CString* error);

    /// Fills `target` with a copy of this scheme as contents kind `kind`: 1 (header only) or 3
    /// (new elements of every kind; subjects share their variant and subject-sheet arrays with
    /// this scheme). 0 for any other kind, `target` cleared.
    int Convert(const long& kind, CScheme& target, CString* error) const;

    // Package file names: department (0-3, region 0-1), subject (4-5), test type (6); from 8 on
    // the test type's package-name macros give the sheet code (letter 'B').

    /// The scheme's own department, test type, subject and subject sheet a package name names
    /// (not owned; all null first, null from the first part that fails; no subject sheet for the
    /// sheet codes "", "#P", "#S", "0P", "0S"). The name is rewritten by FileNameTransform first
    /// unless `noTransform` is set. Outside the inner use mode a department the scheme lacks is
    /// taken from the registry, only when the name carries the registry's department code.
    int FileNameInformation(const CString& name, CDepartment*& department, CTestType*& testType,
                            CSubject*& subject, CSubjectSheet*& subjectSheet, int noTransform,
                            CString* error) const;
    /// 1 when the name fits the station's registry settings and the scheme.
    int FileNameCheck(const CString& name, CString* error) const;
    /// Rewrites the name through its test type's replacement macros.
    int FileNameTransform(CString& name, CString* error) const;

    /// Resolves the cross references, then writes the text report of the element tree with its
    /// consistency marks to `path` with the extension ".fsi" in place of the last four characters
    /// ("sheme.fsi" in the current folder for an empty path). Flag 1 keeps only the faults and
    /// their context in the summary; flag 2 sets a subject sheet's test type and a category's task
    /// reference to their parent. The summary replaces the error text. 1 when no missing test type
    /// or subject list (with flag 1: no faulty subject) was found; 0 when the report cannot be
    /// written or would replace the file named by `path`.
    int TestScheme(CString path, unsigned long flags, CString* error);

    /// Called on every progress step of a load; never set by the library.
    LoadingCallback m_pCallback = nullptr;
    LPARAM m_lUserValue = 0;

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CScheme& scheme);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CScheme& scheme);
    friend QOR_DAT_API void SerializeData(CArchive& archive, const CScheme& scheme);

private:
    /// The whole body, or the configuration's selection, as it goes to the file.
    std::string BodyBytes(bool selection) const;
    void WriteSelection(CArchive& archive) const;
    /// Header (with the body's digest and sizes) and body, as one file.
    std::string FileBytes(CString* error);

    LOADINGSTATE m_Loading;
    configuration_t m_Config;
    int m_SpecialCase = 0;
    _smart_ptr_t<CSchemeHeader> m_Header;
    _smart_ptr_t<CSchemeCache> m_Cache;
    _smart_ptr_t<CCheckTypeArray> m_CheckTypes;
    _smart_ptr_t<CTestTypeArray> m_TestTypes;
    _smart_ptr_t<CExamArray> m_Exams;
    _smart_ptr_t<CFieldArray> m_Fields;
    _smart_ptr_t<CRuleArray> m_Rules;
    _smart_ptr_t<CSheetArray> m_Sheets;
    _smart_ptr_t<CRegionArray> m_Regions;
    _smart_ptr_t<CCuratorArray> m_Curators;
    _smart_ptr_t<CDepartmentArray> m_Departments;
    ScalesMap m_Scales;
    int m_IsValid = 0;
    int m_IsEmpty = 1;
    CString m_ErrorMessage;
};

/// Reads header and body from the start of the archive's file.
QOR_DAT_API CArchive& operator>>(CArchive& archive, CScheme& scheme);
/// Writes the header, then the body.
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CScheme& scheme);
/// Writes the body.
QOR_DAT_API void SerializeData(CArchive& archive, const CScheme& scheme);

}  // namespace SCHEME
