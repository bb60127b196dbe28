#pragma once

// The record set of sc_History (alias "hs"): one row per saved scheme file with its bytes, the
// scheme's GUID, contents kind, version text, creation date, format generation, test kind and a
// free info text. A host fills a new row from a scheme header and a stored version and adds it.
#include "CGuid.h"
#include "COleDateTime.h"
#include "CRecordsetEx.h"
#include "CString.h"
#include "Collections.h"
#include "QorDatExport.h"

class CDatabase;

namespace SCHEME {

class CSchemeHeader;
class CSchemeVersion;

class QOR_DAT_API CHistoryData : public Database::CRecordsetEx {
public:
    explicit CHistoryData(CDatabase* database = nullptr);
    ~CHistoryData() override;

    /// Generation and test kind from the header (their low bytes) and the current local time.
    CHistoryData& operator=(const CSchemeHeader& header);
    /// A new GUID when the row has none; contents kind (low byte), version text and a copy of
    /// the version's stored bytes.
    CHistoryData& operator=(const CSchemeVersion& version);

    /// Adds the bound values as a new row of the table; 1 on success.
    int AddRow(CString* error = nullptr);

    CGuid m_SchemeID{CString(CGuid::EmptyText)};
    unsigned char m_SchemeType = 1;
    CString m_SchemeVersion = "0.0";
    COleDateTime m_CreateDate = COleDateTime(0.0);
    unsigned char m_Generation = 255;
    unsigned char m_ProjectType = 255;
    CString m_Info;
    CByteArray m_SchemeData;

protected:
    CString GetDefaultSQL() override;
};

}  // namespace SCHEME
