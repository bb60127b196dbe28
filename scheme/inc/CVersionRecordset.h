#pragma once

// The record set of a stored scheme version: the four columns of dat_SchemeVersions, bound in
// table order. Opened on the table name it selects these columns by name; any statement of the
// caller's must yield them in this order.
#include "CData.h"
#include "CRecordset.h"
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;

namespace SCHEME {

class QOR_DAT_API CVersionRecordset : public CRecordset {
public:
    /// Empty texts, contents kind 0, no bytes.
    explicit CVersionRecordset(CDatabase* database = nullptr);
    ~CVersionRecordset() override;

    void DoFieldExchange(CFieldExchange* fx) override;

    CString m_SchemeVersionID;
    CString m_SchemeVersionDate;
    long m_SchemeTypeCode = 0;
    CData m_SchemeData;

protected:
    CString GetDefaultSQL() override;
};

}  // namespace SCHEME
