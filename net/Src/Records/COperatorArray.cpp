#include "COperatorArray.h"

#include "CRecordset.h"
#include "DbReader.h"
#include "NetStatements.h"
#include "OperatorRow.h"

int COperatorArray::ReadByQuery(CConnectionDB& connection, const CString& query, CString* error) {
    return QorNet::Internal::ReadRows(
        connection, "COperatorArray::ReadByQuery", query, {},
        [this](CRecordset& rs) {
            for (; !rs.IsEOF(); rs.MoveNext()) {
                COperator* op = new COperator;
                try {
                    QorNet::Internal::ReadOperatorRow(rs, *op);
                } catch (...) {
                    delete op;
                    throw;
                }
                Add(op);
            }
        },
        error);
}

int COperatorArray::ReadAll(CConnectionDB& connection, CString* error) {
    return ReadByQuery(connection, QorNet::Internal::kGetOperators, error);
}
