#pragma once

#include "CScheme.h"
#include "CString.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

namespace SCHEME {
class CRegionArray;
class CDepartmentArray;
class CTestTypeArray;
}  // namespace SCHEME

/// The station's one scheme and its department. Every part of the station reads the scheme
/// through here; the array pointers stay valid while the held scheme lives, since it owns them.
class CSchemeDF : public _non_copyable_t {
public:
    CSchemeDF();
    ~CSchemeDF() override;

    /// A new empty scheme in place of the held one; use mode, department and pointers cleared.
    void Reset();
    /// Reads the use mode and department from the registry and loads the scheme (file mode: the
    /// scheme file the registry names). FALSE with the reason in `err`.
    BOOL LoadData(CString* err);
    /// Logs the operator in through a network client that lives only for this call and gives the
    /// connection string of the database the operator logged into; empty, with the client's text
    /// in `err`, when the log-in failed or was cancelled.
    CString Connect(CString* err);
    /// Keeps the scheme's dictionaries and binds its elements to one another.
    BOOL InitPointers(CString* err);

    _smart_ptr_t<SCHEME::CScheme> GetScheme() const { return m_scheme; }
    long GetUseMode() const { return m_useMode; }
    int IsInnerUseMode() const { return m_innerUse; }
    CString GetDepartmentCode() const { return m_departmentCode; }
    CString GetDepartmentName() const { return m_departmentName; }
    SCHEME::CRegionArray* GetRegions() const { return m_regions; }
    SCHEME::CDepartmentArray* GetDepartments() const { return m_departments; }
    SCHEME::CTestTypeArray* GetTestTypes() const { return m_testTypes; }

protected:
    /// The inner use mode: the log-in, then the scheme from the operator's database in one
    /// pass over a connection that is closed before start-up goes on.
    virtual BOOL LoadInnerUse(CString* err);

private:
    _smart_ptr_t<SCHEME::CScheme> m_scheme;
    long m_useMode = 0;
    int m_innerUse = 0;
    CString m_departmentCode;
    CString m_departmentName;
    SCHEME::CRegionArray* m_regions = nullptr;
    SCHEME::CDepartmentArray* m_departments = nullptr;
    SCHEME::CTestTypeArray* m_testTypes = nullptr;
};
