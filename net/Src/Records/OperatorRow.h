#pragma once

class COperator;
class CRecordset;

namespace QorNet::Internal {

/// Fills the operator from the current row of an operator procedure (columns by name).
void ReadOperatorRow(CRecordset& rs, COperator& op);

}  // namespace QorNet::Internal
