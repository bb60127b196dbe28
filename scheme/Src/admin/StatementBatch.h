#pragma once

// The statements of one administration edit, grouped as the edit sends them: one batch per
// variant and kind of change. Values are bound to `?` markers, never written into the text.
#include <utility>
#include <vector>

#include "CCommentCreater.h"
#include "CDatabaseParam.h"
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;

namespace QorDat::Internal {

/// One statement with the values for its markers, in order.
struct Statement {
    CString sql;
    std::vector<CDatabaseParam> params;
};

class QOR_DAT_API StatementBatch {
public:
    void Add(Statement statement) { m_statements.push_back(std::move(statement)); }
    bool IsEmpty() const { return m_statements.empty(); }
    const std::vector<Statement>& GetStatements() const { return m_statements; }
    /// The batch as SQL Server takes it in one call: the statements one after the other.
    CString GetText() const;
    /// Runs the statements one by one (not every driver takes several in one call); a failure
    /// throws the driver's CException*.
    void Run(CDatabase& database) const;

private:
    std::vector<Statement> m_statements;
};

/// Runs the batches in one transaction when the connection holds a handle: all of them or, after a
/// failure (rolled back), none. 1 when there was nothing to send or everything was committed;
/// otherwise 0 with the driver's text in place of the error text. Memory is the caller's to
/// change, and only after a 1.
QOR_DAT_API int RunInTransaction(CDatabase& database, const std::vector<StatementBatch>& batches,
                                 CCommentCreater& comment);

/// RunInTransaction, then `apply()` (the memory changes) when it succeeded.
template <class Apply>
int RunThenApply(CDatabase& database, const std::vector<StatementBatch>& batches,
                 CCommentCreater& comment, Apply apply) {
    if (!RunInTransaction(database, batches, comment))
        return 0;
    apply();
    return 1;
}

}  // namespace QorDat::Internal
