/*
 * Reads operators from the database into this list, one element per row filled by ReadOperatorRow
 * through ReadList; ReadAll runs the fixed all-operators procedure.
 */
#include "COperatorArray.h"

#include "DbReader.h"
#include "NetStatements.h"
#include "RecordRows.h"

int COperatorArray::ReadByQuery(CConnectionDB& connection, const CString& query, CString* error) {
    return QorNet::Internal::ReadList(connection, "COperatorArray::ReadByQuery", query, *this,
                                      QorNet::Internal::ReadOperatorRow, error);
}

int COperatorArray::ReadAll(CConnectionDB& connection, CString* error) {
    return ReadByQuery(connection, QorNet::Internal::kGetOperators, error);
}
