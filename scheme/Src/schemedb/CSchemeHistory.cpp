/*
 * Handles rows of the sc_History table and the list of all of them. A CSchemeHistory is filled
 * from the current row of a CHistoryData record set, holding the scheme's ID, type, version,
 * creation date, generation, project type, info text and the stored scheme bytes. DeleteDB removes
 * the rows of its scheme ID from the table, and SaveFile writes the stored bytes to a file.
 * CSchemeHistoryArray::LoadDB reads the whole table forward-only and read-only over a second
 * connection, making one element per row.
 */
#include "CSchemeHistory.h"

#include <memory>
#include <string_view>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CException.h"
#include "CHistoryData.h"
#include "SafeSave.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "model/ModelTrace.h"

namespace SCHEME {

// Delegates to operator=, so constructing and assigning fill the same fields.
CSchemeHistory::CSchemeHistory(const CHistoryData& row) {
    *this = row;
}

CSchemeHistory& CSchemeHistory::operator=(const CHistoryData& row) {
    m_schemeID = row.m_SchemeID;
    m_schemeType = long(row.m_SchemeType);
    m_schemeVersion = row.m_SchemeVersion;
    m_createDate = row.m_CreateDate;
    m_generation = long(row.m_Generation);
    m_projectType = long(row.m_ProjectType);
    m_info = row.m_Info;
    // The scheme bytes land in m_data, the buffer that SaveFile later writes out.
    m_data.ExchangeByteArray(row.m_SchemeData);
    return *this;
}

int CSchemeHistory::DeleteDB(CDatabase& database, CString* error) {
    QOR_DAT_TRACE(Debug, "Удаление записи из истории версий схемы...");
    CCommentCreater comment(error, "CSchemeHistory::DeleteDB");
    try {
        // Every row carrying this scheme ID is removed, not only the one this object was read
        // from; the ID is passed as text.
        database.ExecuteSQL("DELETE FROM sc_History WHERE SchemeID = ?",
                            {CDatabaseParam(m_schemeID.AsText())});
    } catch (CException* e) {
        // The message is taken before Delete frees the exception object.
        const CString text = UTIL::GetExceptionMessage(e);
        e->Delete();
        comment.CreateComment(text, 0);
        QOR_DAT_TRACE(Exception, "Ошибка удаления записи из таблицы:\r\n'%s'\r\n",
                      text.GetString());
        return 0;
    }
    return 1;
}

int CSchemeHistory::SaveFile(CString path, CString* error) {
    CCommentCreater comment(error, "CSchemeHistory::SaveFile");
    if (path.IsEmpty()) {
        comment.CreateComment("Ошибка! Путь для сохранения пуст!", 0);
        return 0;
    }
    // A null buffer and a zero length both count as nothing to save.
    if (!m_data.m_hData || m_data.m_dwDataLength == 0) {
        comment.CreateComment("Ошибка! Нечего сохранять!", 0);
        return 0;
    }
    CString saveError;
    if (!Platform::SaveFileAtomically(
            path, std::string_view(static_cast<const char*>(m_data.m_hData), m_data.m_dwDataLength),
            &saveError)) {
        comment.CreateComment(saveError, 0);
        QOR_DAT_TRACE(Exception, "%s\r\n", saveError.GetString());
        return 0;
    }
    return 1;
}

// Failures are only traced, never written to the error text, and return 0. The array is cleared
// first; rows added before an exception stay in it.
int CSchemeHistoryArray::LoadDB(CDatabase& database, CString*) {
    QOR_DAT_TRACE(Debug, "Загрузка истории версий схемы...");
    Clear();
    try {
        // The caller's connection is used only for its connect string and stays free for other
        // record sets.
        CDatabase second;
        if (!second.OpenEx(database.GetConnect(),
                           CDatabase::useCursorLib | CDatabase::noOdbcDialog)) {
            QOR_DAT_TRACE(Error, "Ошибка установления второго соединения с БД!\r\n");
            return 0;
        }
        auto rows = std::make_unique<CHistoryData>(&second);
        CString opened;
        if (!UTIL::OpenTableEx(rows.get(), "sc_History", CRecordset::forwardOnly,
                               rows->GetCollection().SelectQuery(), CRecordset::readOnly,
                               &opened)) {
            QOR_DAT_TRACE(Error, "Ошибка открытия таблицы '%s'...\r\n",
                          rows->GetTableName().GetString());
            second.Close();
            return 0;
        }
        while (!rows->IsEOF()) {
            // The row is copied before MoveNext, which overwrites the record set's fields with the
            // next row.
            _smart_ptr_t<CSchemeHistory> row(new CSchemeHistory(*rows));
            rows->MoveNext();
            Add(row);
        }
        // The record set is closed and freed before the connection it runs on is closed.
        rows->Close();
        rows.reset();
        second.Close();
    } catch (CException* e) {
        QOR_DAT_TRACE(Exception, "Ошибка открытия таблицы:\r\n'%s'\r\n",
                      UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 0;
    }
    return 1;
}

}  // namespace SCHEME
