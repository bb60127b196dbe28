#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CDatabaseParam.h"
#include "CString.h"
#include "QorUtilExport.h"

/// What differs between the servers the system talks to. The statements of the system are
/// written for SQL Server; this is the one place that knows PostgreSQL's forms of them and how
/// text crosses the connection. A connection learns its dialect from the server's DBMS name.
class QOR_UTIL_API CDbDialect {
public:
    enum Server { SqlServer, PostgreSQL };

    explicit CDbDialect(Server server = SqlServer) : m_server(server) {}
    /// The dialect for an ODBC SQL_DBMS_NAME ("Microsoft SQL Server", "PostgreSQL", ...);
    /// anything unknown is taken as SQL Server.
    static CDbDialect FromDbmsName(const CString& dbmsName);

    Server GetServer() const { return m_server; }

    /// Text of a statement, parameter or name as the wide ODBC calls take it.
    std::u16string ToServerText(const CString& text) const;
    /// Text from the server; characters code page 1251 lacks become '?'.
    CString FromServerText(std::u16string_view text) const;

    /// The batch that marks the session with the operator's login, with one `?` marker for
    /// SessionContextParam.
    CString SessionContextBatch() const;
    CDatabaseParam SessionContextParam(const CString& login) const;

    /// "SELECT TOP n columns rest", or its LIMIT form.
    CString SelectTop(long count, const CString& columns, const CString& rest) const;
    /// A table read without waiting for writers' locks: "table WITH(NOLOCK)", or the bare name
    /// where readers never wait anyway.
    CString NoLock(const CString& table) const;
    /// The batch that switches the connection to another database ("use [name]", the name
    /// quoted); empty where a connection cannot switch (PostgreSQL: a connection stays with its
    /// database).
    CString UseDatabase(const CString& name) const;
    /// ISNULL(a, b) or COALESCE(a, b).
    CString IsNull(const CString& value, const CString& replacement) const;
    /// The server's current date and time.
    CString CurrentDateTime() const;
    /// String concatenation of two expressions.
    CString Concat(const CString& left, const CString& right) const;
    /// A procedure call with `paramCount` `?` markers.
    CString ExecProcedure(const CString& name, int paramCount) const;
    /// An INSERT that returns the new row's `returnColumn` as a one-row result set.
    CString InsertReturning(const CString& table, const CString& columns, const CString& values,
                            const CString& returnColumn) const;
    /// Bulk save of the rows of `valuesList` ("(?, ?), (?, ?)") into `table`: rows whose key
    /// matches are updated, new ones inserted and, with `deleteMissing`, rows absent from the
    /// list deleted. `columns` lists every column, the key columns first.
    CString MergeValues(const CString& table, const CString& columns, int keyCount,
                        const CString& valuesList, int deleteMissing) const;
    /// A bulk save that reports the rows it wrote. The rows of `valuesList` (columns `columns`,
    /// alias src) meet `table` (alias tgt) on `match`; a source row matching nothing inserts
    /// `insertColumns`; a matched row whose `compareColumns` differ (NULL against a value counts;
    /// `compareTextColumns` are compared as long text, so XML compares by content) gets
    /// `updateColumns`; with a `deleteScope` (a condition on tgt) the rows in that scope that no
    /// source row matches are deleted. The result holds `outputColumns` of each row inserted or
    /// updated; SQL Server adds a row of NULLs for each row deleted. Names and conditions come
    /// from code only.
    struct MergeOutputSpec {
        CString table;
        CString columns;
        CString valuesList;
        CString match;
        CString insertColumns;
        CString compareColumns;
        CString compareTextColumns;
        CString updateColumns;
        CString deleteScope;
        CString outputColumns;
    };
    CString MergeOutput(const MergeOutputSpec& spec) const;
    /// A condition true when the table named by `nameExpression` exists: a quoted name from
    /// code ('dbo.t') or a `?` marker bound to the name.
    CString ObjectExists(const CString& nameExpression) const;
    /// The byte length of a binary value: DATALENGTH(x) or octet_length(x).
    CString DataLength(const CString& expression) const;
    /// A long text column read as text: CAST(x AS VARCHAR(MAX)) or CAST(x AS TEXT).
    CString CastLongText(const CString& expression) const;
    /// A MERGE the system keeps written out for SQL Server (`sqlServerMerge`, with the rows of
    /// `valuesList` in it) where that server runs it as written; elsewhere the MergeValues form
    /// of the same rows.
    CString MergeAsWritten(const CString& sqlServerMerge, const CString& table,
                           const CString& columns, int keyCount, const CString& valuesList,
                           int deleteMissing) const;
    /// Of statements kept in SQL Server's words (a MERGE with NOT MATCHED BY SOURCE, say) and
    /// their equivalent in forms every server takes, the ones this server runs.
    template <class Statements>
    const Statements& AsWrittenOr(const Statements& sqlServer, const Statements& portable) const {
        return m_server == PostgreSQL ? portable : sqlServer;
    }
    /// A condition true when the date text `column` (yyyy.mm.dd) lies between the current time
    /// less the days bound to its one `?` marker and the current time: "CONVERT(DATE, column,
    /// 102) BETWEEN GETDATE()-? AND GETDATE()". `column` comes from code.
    CString DateWithinLastDays(const CString& column) const;
    /// The escape character of PrefixPattern.
    static constexpr char kLikeEscape = '!';
    /// A condition true when `column` begins with the text bound to its one `?` marker (the
    /// value of PrefixPattern), letters compared without case: "column LIKE ? ESCAPE '!'" where
    /// the server's usual collation ignores case (SQL Server), ILIKE on PostgreSQL, whose LIKE
    /// does not. `column` comes from code.
    CString PrefixMatch(const CString& column) const;
    /// The value bound to PrefixMatch's marker: the typed prefix with %, _, [ and the escape
    /// character taken as themselves, then %.
    static CString PrefixPattern(const CString& prefix);
    /// Appends " AND " and PrefixMatch(column) to `where`, and the pattern to `params`, when
    /// `text` is not empty. An empty search field adds nothing: LIKE '%' is not true of NULL,
    /// so a row without the value would never be found.
    void AddPrefixMatch(CString& where, std::vector<CDatabaseParam>& params, const CString& column,
                        const CString& text) const;
    /// A one-row query whose column TableExists is 1 when the table exists and 0 otherwise.
    /// `table` (optionally "schema.table") comes from code, never from outside input.
    CString TableExistsQuery(const CString& table) const;
    /// The statement that asks the server's version.
    CString VersionQuery() const;
    /// [name] quotes as this server takes them: kept for SQL Server; dropped for PostgreSQL,
    /// which folds unquoted names to lower case as the tables were created (quoted names would
    /// be case-sensitive there). Literals ('...', E'...', $$...$$), "quoted" names, comments and
    /// subscripts or arrays (a[1], ARRAY[1,2]) are left alone.
    CString ConvertBrackets(const CString& sql) const;
    /// A statement run for its effect, its rows read past: on PostgreSQL it must not go through
    /// the driver's block-fetch cursor, which cannot hold a data-changing WITH.
    CString ForDirectRun(const CString& sql) const;
    /// Whether a text value may hold a NUL character (PostgreSQL text cannot).
    bool TextHoldsNul() const { return m_server != PostgreSQL; }
    /// Options added to a connection string for this server that it does not set itself:
    /// TCP keepalive and user time-out, so a dead server is noticed, and reading results in
    /// blocks rather than whole.
    CString ExtraConnectOptions(const CString& connect) const;
    /// The dialect a connection string will most likely reach, judged by the driver it names
    /// (`driverName`: the driver of its DSN, when the string names none).
    static CDbDialect FromConnectString(const CString& connect, const CString& driverName);

private:
    Server m_server;
};
