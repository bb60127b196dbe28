/*
 * Loads the network folder list from rt_NetworkFolders ordered by code, with one shared
 * default-constructed folder held in _NullFolder.
 */
#include "CNetworkFolderArray.h"

#include "CCommentCreater.h"
#include "element/ElementRecord.h"

const _smart_ptr_t<CNetworkFolder> CNetworkFolderArray::_NullFolder(new CNetworkFolder);

int CNetworkFolderArray::LoadDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CNetworkFolderArray::LoadDB");
    // Every kind of scheme lists the network's folders.
    const long always = 0;
    // Rows come ordered by NetworkFolderCode, so the list follows code order.
    return QorDat::Internal::LoadTable<CNetworkFolder>(
        *this, always, 0, database, "rt_NetworkFolders",
        "SELECT NetworkFolderCode, NetworkFolderName, NetworkFolderPath, Description\n"
        "  FROM rt_NetworkFolders ORDER BY NetworkFolderCode",
        "", comment, error);
}
