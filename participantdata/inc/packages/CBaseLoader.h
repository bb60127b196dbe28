#pragma once

// The base of the loaders that bring a list of packages with what they contain. Its clearing
// and the binding of the loaded records to the packages are the participant data library's.
#include "CPackage.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CComplectArray;
class CDatabase;
class CPackageGroup;
class CParticipantArray;
class CSheetData;

class QOR_USELOAD_API CBaseLoader : public _non_copyable_t {
public:
    CBaseLoader() { CBaseLoader::ClearData(); }
    ~CBaseLoader() override {}

    /// No packages, no sheets, no names. (QorUseLoad)
    virtual void ClearData();
    /// Takes the packages (shared) with their sheet count and names; a derived loader then
    /// points its records at them by their package identifiers. (QorUseLoad)
    virtual int InitPackages(const CPackageArray& packages);

    _smart_ptr_t<CPackageArray> GetPackages() const { return m_Packages; }
    long GetSheetsCount() const { return m_SheetsCount; }
    CString GetPackageNames() const { return m_PackageNames; }

protected:
    /// Points the human tests of the participants and the sheets of their complects at the
    /// loaded packages. (QorUseLoad)
    void _PointAtPackages(CParticipantArray& participants) const;
    void _PointAtPackages(CComplectArray& complects) const;
    const CPackage* _PackageOf(const CGuid& packageID) const;
    /// The packages of `group` (in the region of its region code), each with its sheet count,
    /// in file name order. (QorUseLoad)
    static int _LoadGroupPackages(const CPackageGroup& group, CDatabase& database,
                                  CPackageArray& packages, CString* error);
    /// The participants whose human tests came in `packages`, each once, reloaded with their
    /// results, until more than `limit` human tests would be taken (no limit when 0; `warning`
    /// is set then). (QorUseLoad)
    static int _LoadPackageParticipants(const CPackageArray& packages, long region, long limit,
                                        CDatabase& database, CParticipantArray& participants,
                                        int& warning, CString* error);

    _smart_ptr_t<CPackageArray> m_Packages;
    long m_SheetsCount = 0;
    CString m_PackageNames;
};
