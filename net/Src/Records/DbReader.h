#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CDatabaseParam.h"
#include "CRecordset.h"
#include "CString.h"

class CConnectionDB;

namespace QorNet::Internal {

/// The one way the records read the database: opens the connection when it is closed (failure:
/// `name` and a line feed in front of the connection's error), runs the statement forward-only
/// and read-only ("Ошибка связи!" when it does not open), hands the open record set to `rows`
/// and closes it. A database exception gives "Ошибка в базе ([server].[database]):\r\n" and its
/// text. 1 on success, else 0.
int ReadRows(CConnectionDB& connection, const char* name, const CString& sql,
             std::vector<CDatabaseParam> params, const std::function<void(CRecordset&)>& rows,
             CString* error);

/// ReadRows for a list: every row of the query becomes a new element, filled by `readRow` and
/// appended (the list is not emptied first).
template <class Element, class List>
int ReadList(CConnectionDB& connection, const char* name, const CString& query, List& list,
             void (*readRow)(CRecordset&, Element&), CString* error) {
    return ReadRows(
        connection, name, query, {},
        [&](CRecordset& rs) {
            for (; !rs.IsEOF(); rs.MoveNext()) {
                auto element = std::make_unique<Element>();
                readRow(rs, *element);
                list.Add(element.release());
            }
        },
        error);
}

}  // namespace QorNet::Internal
