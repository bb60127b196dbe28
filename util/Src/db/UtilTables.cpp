/*
 * Wraps database calls (connect, open a recordset, run SQL, transactions, MIN/MAX of a column) so
 * they report failure as 0 plus text in the caller's optional error string, through
 * CCommentCreater. Trace sends log records to a sink installed with SetTraceSink, guarded by a
 * mutex, or to the library log when none is set. OpenTable and OpenTableEx check their arguments
 * and pass the actual Open to GuardedOpen, which turns each exception kind into a trace record and
 * a message. GetMaxTableID and GetMinTableID build a query and read it through OpenTable. Two
 * file-system checks on package folders sit alongside.
 */
#include "UtilTables.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <mutex>
#include <new>

#include "CCommentCreater.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CDatabaseInternal.h"
#include "CDatabaseOdbc.h"
#include "CRecordset.h"
#include "CRecordsetEx.h"
#include "CodePage.h"
#include "UtilErrors.h"
#include "Logging.h"
#include "UtilTablesTrace.h"
#include "ExceptionText.h"

namespace QorUtil::Internal {

namespace {

// Guards the function-local sink in Sink(); every read and write of it takes this lock.
std::mutex sinkMutex;
TraceSink& Sink() {
    static TraceSink sink;
    return sink;
}

}  // namespace

void SetTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    Sink() = std::move(sink);
}

void Trace(int level, const char* module, const char* function, const CString& text) {
    TraceSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex);
        sink = Sink();
    }
    if (sink) {
        sink(level, module, function, text);
        return;
    }
    QorUtilLibrary::Logging::LogString(static_cast<QorUtilLibrary::Logging::Level::Codes>(level),
                                       module, "UtilTables.cpp", function, 0, text.GetString());
}

}  // namespace QorUtil::Internal

using QorUtil::Internal::Trace;
using QorUtil::Internal::TraceDebug;
using QorUtil::Internal::TraceException;

namespace UTIL {

namespace {

using QorUtil::Internal::TakeExceptionMessage;

/// Runs `open` and turns what it throws into the error text the table functions give.
template <class Open>
int GuardedOpen(CCommentCreater& comment, const CString& table, const CString& sql, bool log,
                const char* dbPrefix, Open open) {
    // The query is traced only after a failure and only when log is true, so successful opens
    // write nothing.
    auto logQuery = [&] {
        if (!log)
            return;
        CString text;
        text.Format("Запрос:\r\n%s\r\n", sql.GetString());
        Trace(TraceDebug, "QorUtil", "UTIL::OpenTable", text);
    };
    auto logException = [&](const CString& text) {
        if (log)
            Trace(TraceException, "QorUtil", "UTIL::OpenTable", text);
    };
    // A false return from open gets the generic open-table message. Standard and unknown
    // exceptions are only traced and leave no text for the caller, but still return 0.
    try {
        if (open())
            return 1;
        comment.CreateComment(GetOpenTableErrorMessage(table), 0);
        return 0;
    } catch (CDBException* e) {
        CString message = TakeExceptionMessage(e);
        CString text;
        text.Format("Ошибка БД (таблица '%s'):\r\n%s\r\n", table.GetString(), message.GetString());
        logException(text);
        logQuery();
        comment.CreateComment(dbPrefix + table + "':\r\n" + message, 0);
    } catch (CMemoryException* e) {
        CString message = TakeExceptionMessage(e);
        CString text;
        text.Format("Ошибка памяти:\r\n%s\r\n", message.GetString());
        logException(text);
        logQuery();
        comment.CreateComment(message, 0);
    } catch (CException* e) {
        CString message = TakeExceptionMessage(e);
        CString text;
        text.Format("Исключение MFC:\r\n%s\r\n", message.GetString());
        logException(text);
        logQuery();
        comment.CreateComment(message + "\n'" + table + "'.", 0);
    } catch (const std::exception& e) {
        CString text;
        text.Format("Исключение:\r\n%s\r\n", e.what());
        logException(text);
        logQuery();
    } catch (...) {
        logException("EPIC FAIL!\r\n");
        logQuery();
    }
    return 0;
}

}  // namespace

// A null database is reported before anything is tried. An OpenEx that returns false gets a
// message built from the connect string, and a thrown CException gives its own text.
int OpenDatabase(CDatabase* database, CString connect, DWORD options, CString* error) {
    CCommentCreater comment(error, "::OpenDatabase");
    if (!database) {
        comment.CreateComment(GetNullPointerMessage("CDatabase"), 0);
        return 0;
    }
    try {
        if (database->OpenEx(connect, options))
            return 1;
        // The password never reaches a message.
        comment.CreateComment("Ошибка открытия базы данных по строку соединения'" +
                                  QorUtil::Internal::HideConnectPassword(connect) + "'.",
                              0);
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionMessage(e), 0);
    }
    return 0;
}

// A null recordset or empty SQL returns 0 with a message before anything is opened. Failures are
// traced together with the query.
int OpenTable(CRecordset* recordset, CString table, UINT openType, CString sql, DWORD options,
              CString* error) {
    CCommentCreater comment(error, "::OpenTable");
    if (!recordset) {
        comment.CreateComment(GetNullPointerMessage("CRecordset"), 0);
        return 0;
    }
    if (sql.IsEmpty()) {
        comment.CreateComment("Пустая строка запроса!", 0);
        return 0;
    }
    return GuardedOpen(comment, table, sql, true, "Ошибка БД. Таблица '",
                       [&] { return recordset->Open(openType, sql, options); });
}

// Same checks as OpenTable, but failures are never traced, and database errors name a record set
// instead of a table.
int OpenTableEx(Database::CRecordsetEx* recordset, CString table, UINT openType, CString sql,
                DWORD options, CString* error) {
    CCommentCreater comment(error, "::OpenTable");
    if (!recordset) {
        comment.CreateComment(GetNullPointerMessage("CRecordset"), 0);
        return 0;
    }
    if (sql.IsEmpty()) {
        comment.CreateComment("Пустая строка запроса!", 0);
        return 0;
    }
    return GuardedOpen(comment, table, sql, false, "Ошибка БД. Набор записей: '",
                       [&] { return recordset->Open(openType, sql, options); });
}

// Returns 1 only when ExecuteSQL returns without throwing.
int ExecuteQuery(CDatabase* database, CString sql, CString* error) {
    CCommentCreater comment(error, "::ExecuteQuery");
    if (!database) {
        // Nothing ran: that is not a success.
        comment.CreateComment(GetNullPointerMessage("CDatabase"), 0);
        return 0;
    }
    try {
        database->ExecuteSQL(sql);
        return 1;
    } catch (CException* e) {
        comment.CreateComment(TakeExceptionMessage(e), 0);
        return 0;
    }
}

// BeginTrans is not inside a try, so any exception it throws reaches the caller.
int BeginTrans(CDatabase* database, CString* error) {
    CCommentCreater comment(error, "::BeginTrans");
    if (!database) {
        comment.CreateComment(GetNullPointerMessage("CDatabase"), 0);
        return 0;
    }
    if (database->BeginTrans())
        return 1;
    comment.CreateComment("Ошибка начала транзакции.", 0);
    return 0;
}

int CommitTrans(CDatabase* database, CString* error) {
    CCommentCreater comment(error, "::CommitTrans");
    if (!database) {
        comment.CreateComment(GetNullPointerMessage("CDatabase"), 0);
        return 0;
    }
    if (database->CommitTrans())
        return 1;
    // A failed commit is rolled back before it is reported, so the connection does not stay inside
    // the unfinished transaction.
    database->Rollback();
    comment.CreateComment("Ошибка выполнения транзакции.", 0);
    return 0;
}

namespace {

// format takes the column name and then the table, e.g. "SELECT MAX(ID) AS MaxTableID FROM
// Orders". The aliased column is read from the first row. id is zeroed first, so an empty table,
// whose MAX is NULL, returns 1 with id 0.
int TableBound(CDatabase* database, const char* format, const char* column, const CString& table,
               const CString& name, long& id, CString* error, const char* scope) {
    CCommentCreater comment(error, scope);
    id = 0;
    CString sql;
    sql.Format(format, name.GetString(), table.GetString());
    CRecordset rs(database);
    // The same error pointer is passed on, so OpenTable reports into it.
    if (!OpenTable(&rs, table, CRecordset::forwardOnly, sql, CRecordset::readOnly, error)) {
        comment.AddError("");
        return 0;
    }
    try {
        CDBVariant value;
        rs.GetFieldValue(column, value);
        if (value.m_dwType != DBVT_NULL) {
            long long whole = 0;
            // The result must fit 32 bits so that it fits a long on every platform; 3000000000
            // throws a type mismatch naming the alias.
            if (!QorUtil::Internal::VariantToInteger(value, whole) || whole < INT32_MIN ||
                whole > INT32_MAX)
                QorUtil::Internal::ThrowTypeMismatch(column);
            id = long(whole);
        }
        rs.Close();
        return 1;
    } catch (CException* e) {
        rs.Close();
        comment.CreateComment(TakeExceptionMessage(e), 0);
        return 0;
    }
}

}  // namespace

int GetMaxTableID(CDatabase* database, CString table, CString column, long& id, CString* error) {
    return TableBound(database, "SELECT MAX(%s) AS MaxTableID FROM %s", "MaxTableID", table, column,
                      id, error, "::GetMaxTableID");
}

int GetMinTableID(CDatabase* database, CString table, CString column, long& id, CString* error) {
    return TableBound(database, "SELECT MIN(%s) AS MinTableID FROM %s", "MinTableID", table, column,
                      id, error, "::GetMinTableID");
}

CString GetOpenTableErrorMessage(CString table) {
    return "Ошибка открытия таблицы [" + table + "].";
}

CString GetODBCDriverVersion() {
    // The driver list (odbcinst.ini) is read, never opened for writing.
    char buffer[100] = {};
    // Reads DriverODBCVer from the "SQL Server" section with an empty default. A return of 0 means
    // nothing was found, and 99 or more means the value may be cut at the buffer; both give an
    // empty string.
    int length = SQLGetPrivateProfileString("SQL Server", "DriverODBCVer", "", buffer,
                                            int(sizeof buffer), "ODBCINST.INI");
    if (length <= 0 || length >= int(sizeof buffer) - 1)
        return CString();
    return CString(buffer, length);
}

// A name is flagged when its eighth character is '0' and its thirteenth is x, y or z in either
// case. Names shorter than 13 characters are never flagged.
int IsBlockedPackage(CString name) {
    if (name.GetLength() < 13)
        return 0;
    char c = CodePage::ToLower(name[12]);
    return name[7] == '0' && (c == 'x' || c == 'y' || c == 'z') ? 1 : 0;
}

// Normalises the folder to forward slashes with a trailing '/'. flag becomes 1 only when a
// matching regular file exists, holds no lock and the folder is writable. The return is 0 only
// when the folder is missing or not a directory.
int IsPackageOpen(CString folder, int& flag, CString* error) {
    CCommentCreater comment(error, "::IsPackageOpen");
    flag = 0;
    folder.Replace('\\', '/');
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder += '/';
    struct stat st {};
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
        comment.CreateComment("Директория '" + folder + "' не существует.", 0);
        return 0;
    }
    CString found;
    // Each pattern reopens the directory and scans all of it before trying the next. So any .dem
    // file wins over a 7-character name, which wins over an 8-character one; '?' matches exactly
    // one character.
    for (const char* pattern : {"*.dem", "???????", "????????"}) {
        DIR* dir = opendir(folder);
        if (!dir)
            break;
        while (dirent* entry = readdir(dir)) {
            CString path = folder + entry->d_name;
            struct stat fileStat {};
            if (fnmatch(pattern, entry->d_name, 0) == 0 && stat(path, &fileStat) == 0 &&
                S_ISREG(fileStat.st_mode)) {
                found = path;
                break;
            }
        }
        closedir(dir);
        if (!found.IsEmpty())
            break;
    }
    if (found.IsEmpty())
        return 1;
    // Free means nobody holds a lock on the file (either kind a writer may take) and the
    // folder lets it be removed.
    int fd = open(found, O_RDONLY | O_CLOEXEC);
    // A match that cannot be opened leaves flag at 0 but still returns 1.
    if (fd < 0)
        return 1;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    // F_GETLK asks whether a whole-file write lock would conflict. l_type comes back F_UNLCK only
    // when no POSIX lock is held. The flock probe then covers BSD-style locks and is released at
    // once.
    bool free = fcntl(fd, F_GETLK, &query) == 0 && query.l_type == F_UNLCK;
    if (free && flock(fd, LOCK_EX | LOCK_NB) == 0)
        flock(fd, LOCK_UN);
    else
        free = false;
    close(fd);
    flag = free && access(folder, W_OK) == 0 ? 1 : 0;
    return 1;
}

}  // namespace UTIL
