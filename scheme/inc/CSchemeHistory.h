#pragma once

// One row of the scheme history (sc_History) held in memory with its own copy of the file's
// bytes, and the list of all rows.
#include "CData.h"
#include "CGuid.h"
#include "COleDateTime.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class CHistoryData;

class QOR_DAT_API CSchemeHistory {
public:
    CSchemeHistory() = default;
    /// The record set's current row.
    explicit CSchemeHistory(const CHistoryData& row);
    CSchemeHistory& operator=(const CHistoryData& row);

    /// Deletes the row by its GUID.
    int DeleteDB(CDatabase& database, CString* error = nullptr);
    /// Writes the row's bytes to a file.
    int SaveFile(CString path, CString* error = nullptr);

    CGuid GetSchemeID() const { return m_schemeID; }
    long GetSchemeType() const { return m_schemeType; }
    CString GetSchemeVersion() const { return m_schemeVersion; }
    COleDateTime GetCreateDate() const { return m_createDate; }
    long GetGeneration() const { return m_generation; }
    long GetProjectType() const { return m_projectType; }
    CString GetInfo() const { return m_info; }
    const CData& GetSchemeData() const { return m_data; }

private:
    CGuid m_schemeID{CString(CGuid::EmptyText)};
    long m_schemeType = 1;
    CString m_schemeVersion = "0.0";
    COleDateTime m_createDate = COleDateTime(0.0);
    long m_generation = -1;
    long m_projectType = -1;
    CString m_info;
    CData m_data;
};

class QOR_DAT_API CSchemeHistoryArray : public _smart_array_t<CSchemeHistory> {
public:
    /// Empties the array and reads every row over a second connection of its own. Failures are
    /// logged only; the error text is left as it was.
    int LoadDB(CDatabase& database, CString* error = nullptr);
};

}  // namespace SCHEME
