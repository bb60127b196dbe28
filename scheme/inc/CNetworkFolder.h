#pragma once

#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"

class CRecordset;

/// A shared folder of the network (a row of rt_NetworkFolders).
class QOR_DAT_API CNetworkFolder : public _non_copyable_t {
public:
    CNetworkFolder();
    ~CNetworkFolder() override;

    /// Code 0, texts empty.
    void ClearData();

    long GetNetworkFolderCode() const { return m_NetworkFolderCode; }
    void SetNetworkFolderCode(const long& code) { m_NetworkFolderCode = code; }
    CString GetNetworkFolderName() const { return m_NetworkFolderName; }
    void SetNetworkFolderName(const CString& name) { m_NetworkFolderName = name; }
    CString GetNetworkFolderPath() const { return m_NetworkFolderPath; }
    void SetNetworkFolderPath(const CString& path) { m_NetworkFolderPath = path; }
    CString GetDescription() const { return m_Description; }
    void SetDescription(const CString& text) { m_Description = text; }

    /// Reads code, name, path and description from `column` on and moves `column` past them;
    /// `isNull` tells whether the code was empty (nothing else is then read).
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error);

private:
    long m_NetworkFolderCode = 0;
    CString m_NetworkFolderName;
    CString m_NetworkFolderPath;
    CString m_Description;
};
