#pragma once

#include "CNetworkFolder.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

/// The shared folders of the network, in code order. Look-ups that find nothing give the shared
/// default folder (code 0, empty texts), never an empty pointer.
class QOR_DAT_API CNetworkFolderArray : public _smart_array_t<CNetworkFolder> {
public:
    static const _smart_ptr_t<CNetworkFolder> _NullFolder;

    /// Every row of rt_NetworkFolders in place of what the array held.
    int LoadDB(CDatabase& database, CString* error);

    _smart_ptr_t<CNetworkFolder> GetByCode(const long& code) const {
        return LookUp(code, &CNetworkFolder::GetNetworkFolderCode, _NullFolder);
    }
    /// Exact name, case counts.
    _smart_ptr_t<CNetworkFolder> GetByName(const CString& name) const {
        return LookUp(name, &CNetworkFolder::GetNetworkFolderName, _NullFolder);
    }
};
