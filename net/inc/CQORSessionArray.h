#pragma once

#include <vector>

#include "CDatabaseParam.h"
#include "CQORSession.h"
#include "Collections.h"
#include "QorNetExport.h"
#include "SESSIONSELECTOR.h"
#include "TArray.h"

class CConnectionDB;

/// The station codes a caller hands over (blocking stations).
typedef CArray<long, long> CStationCodeArray;

/// Sessions read from rt_Sessions; each keeps the connection it was read on.
class QOR_NET_API CQORSessionArray : public TArray<CQORSession, nullptr> {
public:
    /// Empties the list and reads every row of `query` (a statement of the caller's own, trusted
    /// code; values go in `params`), then the rows' stations and operators.
    int FillByQuery(const CString& query, CConnectionDB& connection, CString* error = nullptr);
    int FillByQuery(const CString& query, std::vector<CDatabaseParam> params,
                    CConnectionDB& connection, CString* error = nullptr);
    /// Every open session.
    int FillByActive(CConnectionDB& connection, CString* error = nullptr);
    /// The open, writable sessions of the given stations; a null or empty list reads nothing.
    int FillByList(const CStationCodeArray* codes, CConnectionDB& connection,
                   CString* error = nullptr);
    /// The sessions the filter asks for.
    int Fill(const SESSIONSELECTOR& selector, CConnectionDB& connection, CString* error = nullptr);
    /// Crossbelt of every session in order; stops at the first failure.
    int Crossbelt(CString* error = nullptr);
};
