#pragma once

// The loader of the sheets a list of packages holds.
#include "CBaseLoader.h"
#include "CSheetData.h"
#include "QorControlACExport.h"
#include "_smart_ptr_t.h"

class QOR_CONTROLAC_API CComplectLoader : public CBaseLoader {
public:
    CComplectLoader() { CComplectLoader::ClearData(); }
    ~CComplectLoader() override {}

    /// The base cleared, an empty sheet list. (QorUseLoad)
    void ClearData() override;
    /// The packages taken; the sheets pointed at them. (QorUseLoad)
    int InitPackages(const CPackageArray& packages) override;

    _smart_ptr_t<CSheetDataArray> GetSheets() const { return m_Sheets; }

private:
    _smart_ptr_t<CSheetDataArray> m_Sheets;
};
