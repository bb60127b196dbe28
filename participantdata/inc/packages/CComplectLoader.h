#pragma once

// The loader of the sheets a list of packages holds.
#include "CBaseLoader.h"
#include "CSheetData.h"
#include "QorUseLoadExport.h"
#include "_smart_ptr_t.h"
class CDatabase;
class CPackageGroup;

class QOR_USELOAD_API CComplectLoader : public CBaseLoader {
public:
    CComplectLoader() { CComplectLoader::ClearData(); }
    ~CComplectLoader() override {}

    /// The base cleared, an empty sheet list. (QorUseLoad)
    void ClearData() override;
    /// The packages taken; the sheets pointed at them. (QorUseLoad)
    int InitPackages(const CPackageArray& packages) override;
    /// Loads the packages of `group` and the sheets they hold (not the deleted ones), in
    /// package and image order, pointed at the packages. On failure the loader stays as it
    /// was. (QorUseLoad)
    int LoadPackageGroup(const CPackageGroup& group, CDatabase& database, CString* error);

    _smart_ptr_t<CSheetDataArray> GetSheets() const { return m_Sheets; }

private:
    _smart_ptr_t<CSheetDataArray> m_Sheets;
};
