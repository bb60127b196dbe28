#include "StatementBatch.h"

#include "CDatabase.h"
#include "element/ElementRecord.h"

namespace QorDat::Internal {

CString StatementBatch::GetText() const {
    CString text;
    for (const Statement& statement : m_statements)
        text += statement.sql;
    return text;
}

void StatementBatch::Run(CDatabase& database) const {
    for (const Statement& statement : m_statements)
        database.ExecuteSQL(statement.sql, statement.params);
}

int RunInTransaction(CDatabase& database, const std::vector<StatementBatch>& batches,
                     CCommentCreater& comment) {
    // Only a connection object never opened means memory alone: one the server dropped still
    // holds its handle, and its statements fail rather than the edit passing unsaved.
    if (!database.m_hdbc)
        return 1;
    bool any = false;
    for (const StatementBatch& batch : batches)
        any = any || !batch.IsEmpty();
    if (!any)
        return 1;
    if (!database.BeginTrans()) {
        comment.CreateComment("Не удалось начать транзакцию.", 0);
        return 0;
    }
    const int ran = Guarded(comment, [&] {
        for (const StatementBatch& batch : batches)
            batch.Run(database);
    });
    if (!ran) {
        database.Rollback();
        return 0;
    }
    if (!database.CommitTrans()) {
        CString text = "Не удалось завершить транзакцию.";
        if (!database.GetTransactionError().IsEmpty())
            text += "\n" + database.GetTransactionError();
        database.Rollback();
        comment.CreateComment(text, 0);
        return 0;
    }
    return 1;
}

}  // namespace QorDat::Internal
