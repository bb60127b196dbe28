/*
 * Generates SQL text for one of two servers, PostgreSQL or SQL Server, chosen once from the DBMS
 * name or from the connect string's driver; every builder branches on m_server and returns plain
 * text with '?' markers where parameters go. The merge builders split comma lists of column names
 * with local helpers and, for PostgreSQL, chain data-changing CTEs in place of MERGE.
 * ConvertBrackets rewrites SQL Server bracketed names for PostgreSQL and copies quoted strings,
 * quoted identifiers, comments and dollar-quoted bodies unchanged. Text sent to or read from the
 * driver is converted between code page 1251 and UTF-16.
 */
#include "CDbDialect.h"

#include "CDatabaseInternal.h"
#include "CodePage.h"
#include "Collections.h"

// Any DBMS name that contains POSTGRES, in any case, picks PostgreSQL; every other name falls back
// to SQL Server.
CDbDialect CDbDialect::FromDbmsName(const CString& dbmsName) {
    CString name = dbmsName;
    name.MakeUpper();
    if (name.Find("POSTGRES") >= 0)
        return CDbDialect(PostgreSQL);
    return CDbDialect(SqlServer);
}

std::u16string CDbDialect::ToServerText(const CString& text) const {
    return CodePage::Cp1251ToUtf16(text.str());
}

CString CDbDialect::FromServerText(std::u16string_view text) const {
    return CString(CodePage::Utf16ToCp1251(text));
}

// The batch takes one parameter, the value from SessionContextParam. PostgreSQL keeps it as a
// session setting (the false makes it last beyond the transaction), and SQL Server casts it to
// varbinary(128) before it sets CONTEXT_INFO.
CString CDbDialect::SessionContextBatch() const {
    if (m_server == PostgreSQL)
        return "SELECT set_config('qor.context_info', ?, false)";
    return "DECLARE @context_info varbinary(128) = CAST(? AS varbinary(128));\r\n"
           "SET CONTEXT_INFO @context_info;";
}

// Pairs with SessionContextBatch: set_config gets text, and the varbinary cast gets bytes.
CDatabaseParam CDbDialect::SessionContextParam(const CString& login) const {
    if (m_server == PostgreSQL)
        return CDatabaseParam(login);
    // The session context holds the login's 1251 bytes, as a varchar literal cast would.
    return CDatabaseParam::Binary(login.GetString(), size_t(login.GetLength()));
}

// LIMIT goes after rest, so an ORDER BY in rest still comes first. For example, (5, "a, b", "FROM
// t") gives "SELECT a, b FROM t LIMIT 5" on PostgreSQL and "SELECT TOP 5 a, b FROM t" on SQL
// Server.
CString CDbDialect::SelectTop(long count, const CString& columns, const CString& rest) const {
    CString sql;
    if (m_server == PostgreSQL) {
        sql.Format("SELECT %s", columns.GetString());
        if (!rest.IsEmpty())
            sql += " " + rest;
        sql.AppendFormat(" LIMIT %ld", count);
    } else {
        sql.Format("SELECT TOP %ld %s", count, columns.GetString());
        if (!rest.IsEmpty())
            sql += " " + rest;
    }
    return sql;
}

CString CDbDialect::IsNull(const CString& value, const CString& replacement) const {
    CString sql;
    sql.Format(m_server == PostgreSQL ? "COALESCE(%s, %s)" : "ISNULL(%s, %s)", value.GetString(),
               replacement.GetString());
    return sql;
}

// PostgreSQL has no table hints, so it gets the bare table name.
CString CDbDialect::NoLock(const CString& table) const {
    return m_server == PostgreSQL ? table : table + " WITH(NOLOCK)";
}

// PostgreSQL gets empty text, because a connection there cannot switch databases. For SQL Server a
// ']' in the name is doubled so the bracketed name stays one identifier; for example, a]b becomes
// "use [a]]b]".
CString CDbDialect::UseDatabase(const CString& name) const {
    if (m_server == PostgreSQL)
        return CString();
    CString quoted = name;
    quoted.Replace("]", "]]");
    return "use [" + quoted + "]";
}

// Both forms give the local date and time without a time zone.
CString CDbDialect::CurrentDateTime() const {
    return m_server == PostgreSQL ? "LOCALTIMESTAMP" : "GETDATE()";
}

CString CDbDialect::Concat(const CString& left, const CString& right) const {
    return left + (m_server == PostgreSQL ? " || " : " + ") + right;
}

// Writes one '?' for each parameter. With 3 it gives "CALL p(?, ?, ?)" on PostgreSQL or "EXEC p ?,
// ?, ?" on SQL Server. With 0, PostgreSQL still needs the empty parentheses, and SQL Server gets a
// bare "EXEC p".
CString CDbDialect::ExecProcedure(const CString& name, int paramCount) const {
    CString marks;
    for (int i = 0; i < paramCount; ++i)
        marks += i ? ", ?" : "?";
    CString sql;
    if (m_server == PostgreSQL)
        sql.Format("CALL %s(%s)", name.GetString(), marks.GetString());
    else if (paramCount > 0)
        sql.Format("EXEC %s %s", name.GetString(), marks.GetString());
    else
        sql.Format("EXEC %s", name.GetString());
    return sql;
}

// SQL Server's OUTPUT clause sits between the column list and VALUES, while PostgreSQL's RETURNING
// follows the values. Both return returnColumn of the inserted row as a result set.
CString CDbDialect::InsertReturning(const CString& table, const CString& columns,
                                    const CString& values, const CString& returnColumn) const {
    CString sql;
    if (m_server == PostgreSQL)
        sql.Format("INSERT INTO %s (%s) VALUES (%s) RETURNING %s", table.GetString(),
                   columns.GetString(), values.GetString(), returnColumn.GetString());
    else
        sql.Format("INSERT INTO %s (%s) OUTPUT INSERTED.%s VALUES (%s)", table.GetString(),
                   columns.GetString(), returnColumn.GetString(), values.GetString());
    return sql;
}

namespace {

// Splits on commas, trims each piece and drops the empty ones, so "a, ,b" gives a and b. The loop
// stops once Tokenize sets start below zero.
CStringArray SplitColumns(const CString& columns) {
    CStringArray list;
    int start = 0;
    for (CString name = columns.Tokenize(",", start); start >= 0;
         name = columns.Tokenize(",", start)) {
        name.Trim();
        if (!name.IsEmpty())
            list.Add(name);
    }
    return list;
}

// Joins names[from] up to names[to - 1], each with prefix in front, with separator between them.
CString JoinPrefixed(const CStringArray& names, INT_PTR from, INT_PTR to, const char* prefix,
                     const char* separator) {
    CString out;
    for (INT_PTR i = from; i < to; ++i) {
        if (i > from)
            out += separator;
        out += prefix + names[i];
    }
    return out;
}

// Joins the first keyCount names with AND; keys k1 and k2 give "target.k1 = source.k1 AND
// target.k2 = source.k2".
CString KeyMatch(const CStringArray& names, int keyCount) {
    CString out;
    for (int i = 0; i < keyCount; ++i) {
        if (i)
            out += " AND ";
        out += "target." + names[i] + " = source." + names[i];
    }
    return out;
}

// Assigns every non-key column, from index keyCount on, from source. The prefix is empty for
// PostgreSQL, whose UPDATE SET takes no qualified column names, and "target." for SQL Server.
CString UpdateList(const CStringArray& names, int keyCount, const char* targetPrefix) {
    CString out;
    for (INT_PTR i = keyCount; i < names.GetSize(); ++i) {
        if (i > keyCount)
            out += ", ";
        out += targetPrefix + names[i] + " = source." + names[i];
    }
    return out;
}

}  // namespace

// The first keyCount columns form the key, and valuesList holds the rows' VALUES text without the
// keyword, in column order. A keyCount outside 1 to the column count returns empty text. For
// example, columns "id, name" with keyCount 1 give, on SQL Server, a MERGE ON target.id =
// source.id with "UPDATE SET target.name = source.name" and an insert of both columns.
CString CDbDialect::MergeValues(const CString& table, const CString& columns, int keyCount,
                                const CString& valuesList, int deleteMissing) const {
    CStringArray names = SplitColumns(columns);
    if (keyCount < 1 || keyCount > names.GetSize())
        return CString();
    CString all = JoinPrefixed(names, 0, names.GetSize(), "", ", ");
    CString match = KeyMatch(names, keyCount);
    // When every column is part of the key there is nothing to update, so the update step is left
    // out.
    bool hasValues = keyCount < names.GetSize();
    CString sql;
    if (m_server == PostgreSQL) {
        // PostgreSQL 15's MERGE knows no NOT MATCHED BY SOURCE: one statement of
        // data-changing CTEs does the three steps on the same snapshot.
        sql.Format("WITH source (%s) AS (VALUES %s)", all.GetString(), valuesList.GetString());
        // Deletes the target rows that have no matching source row, but only when deleteMissing is
        // nonzero.
        if (deleteMissing)
            sql.AppendFormat(
                ", deleted AS (DELETE FROM %s AS target WHERE NOT EXISTS "
                "(SELECT 1 FROM source WHERE %s))",
                table.GetString(), match.GetString());
        if (hasValues)
            sql.AppendFormat(", updated AS (UPDATE %s AS target SET %s FROM source WHERE %s)",
                             table.GetString(), UpdateList(names, keyCount, "").GetString(),
                             match.GetString());
        // The INSERT is the main statement of the WITH. Every CTE sees the table as it was before
        // the statement, so rows that already matched are skipped here and only new keys are
        // inserted.
        sql.AppendFormat(
            " INSERT INTO %s (%s) SELECT %s FROM source WHERE NOT EXISTS "
            "(SELECT 1 FROM %s AS target WHERE %s)",
            table.GetString(), all.GetString(),
            JoinPrefixed(names, 0, names.GetSize(), "source.", ", ").GetString(), table.GetString(),
            match.GetString());
        return sql;
    }
    sql.Format("MERGE INTO %s AS target USING (VALUES %s) AS source (%s) ON %s", table.GetString(),
               valuesList.GetString(), all.GetString(), match.GetString());
    if (hasValues)
        sql.AppendFormat(" WHEN MATCHED THEN UPDATE SET %s",
                         UpdateList(names, keyCount, "target.").GetString());
    sql.AppendFormat(" WHEN NOT MATCHED BY TARGET THEN INSERT (%s) VALUES (%s)", all.GetString(),
                     JoinPrefixed(names, 0, names.GetSize(), "source.", ", ").GetString());
    if (deleteMissing)
        sql += " WHEN NOT MATCHED BY SOURCE THEN DELETE";
    // SQL Server requires a MERGE statement to end with a semicolon.
    sql += ";";
    return sql;
}

namespace {

CString Prefixed(const CStringArray& names, const char* prefix, const char* separator) {
    return JoinPrefixed(names, 0, names.GetSize(), prefix, separator);
}

// Lists the plain compared columns with the alias, then each text column cast to textType. For
// example, column a and text column n with alias "tgt." and TEXT give "tgt.a, CAST(tgt.n AS
// TEXT)".
CString Compared(const CStringArray& names, const CStringArray& textNames, const char* alias,
                 const char* textType) {
    CString out = Prefixed(names, alias, ", ");
    for (INT_PTR i = 0; i < textNames.GetSize(); ++i) {
        if (!out.IsEmpty())
            out += ", ";
        out.AppendFormat("CAST(%s%s AS %s)", alias, textNames[i].GetString(), textType);
    }
    return out;
}

// Builds the SET list "c = src.c" for each column, with unqualified names on the left.
CString Assignments(const CStringArray& names) {
    CString out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (i)
            out += ", ";
        out += names[i] + " = src." + names[i];
    }
    return out;
}

}  // namespace

// Builds a merge that inserts, updates and optionally deletes, and returns outputColumns of the
// written rows as one result set. spec.match is the join condition between the aliases tgt and
// src, spec.columns names the VALUES columns, and deleteScope limits which unmatched target rows
// may be deleted. An empty updateColumns leaves out the update step.
CString CDbDialect::MergeOutput(const MergeOutputSpec& spec) const {
    const CStringArray inserted = SplitColumns(spec.insertColumns);
    const CStringArray compared = SplitColumns(spec.compareColumns);
    const CStringArray comparedText = SplitColumns(spec.compareTextColumns);
    const CStringArray updated = SplitColumns(spec.updateColumns);
    const CStringArray output = SplitColumns(spec.outputColumns);
    // With compare columns, a matched row is updated only when one of them differs; without them,
    // every matched row is updated.
    const bool compares = compared.GetSize() + comparedText.GetSize() > 0;
    CString sql;
    if (m_server == PostgreSQL) {
        // PostgreSQL 15's MERGE has neither NOT MATCHED BY SOURCE nor OUTPUT: data-changing CTEs
        // do the three steps on one snapshot and RETURNING gives the rows written. The leading
        // comment keeps the driver from wrapping the statement in a cursor.
        sql.Format("/* direct */ WITH src (%s) AS (VALUES\r\n%s)", spec.columns.GetString(),
                   spec.valuesList.GetString());
        // The delete step runs only for a non-empty deleteScope, and because it has no RETURNING
        // it adds no rows to the result.
        if (!spec.deleteScope.IsEmpty())
            sql.AppendFormat(
                ",\r\ndeleted AS (DELETE FROM %s AS tgt WHERE %s AND NOT EXISTS "
                "(SELECT 1 FROM src WHERE %s))",
                spec.table.GetString(), spec.deleteScope.GetString(), spec.match.GetString());
        const CString returning = Prefixed(output, "tgt.", ", ");
        CString selects;
        if (updated.GetSize() > 0) {
            sql.AppendFormat(",\r\nupdated AS (UPDATE %s AS tgt SET %s FROM src WHERE %s",
                             spec.table.GetString(), Assignments(updated).GetString(),
                             spec.match.GetString());
            // Comparing the two row values with IS DISTINCT FROM treats NULLs as equal, so a row
            // whose compared columns all match is not rewritten.
            if (compares)
                sql.AppendFormat(" AND (%s) IS DISTINCT FROM (%s)",
                                 Compared(compared, comparedText, "tgt.", "TEXT").GetString(),
                                 Compared(compared, comparedText, "src.", "TEXT").GetString());
            sql.AppendFormat(" RETURNING %s)", returning.GetString());
            // The final SELECT lists updated rows before inserted ones; without an update step,
            // only inserted rows come back.
            selects = "SELECT * FROM updated UNION ALL ";
        }
        sql.AppendFormat(
            ",\r\ninserted AS (INSERT INTO %s AS tgt (%s) SELECT %s FROM src WHERE NOT EXISTS "
            "(SELECT 1 FROM %s AS tgt WHERE %s) RETURNING %s)\r\n%sSELECT * FROM inserted",
            spec.table.GetString(), Prefixed(inserted, "", ", ").GetString(),
            Prefixed(inserted, "src.", ", ").GetString(), spec.table.GetString(),
            spec.match.GetString(), returning.GetString(), selects.GetString());
        return sql;
    }
    // SQL Server runs one MERGE. Unmatched source rows are inserted, and OUTPUT returns the
    // written columns of each inserted or updated row.
    sql.Format(
        "MERGE %s AS tgt\r\nUSING (SELECT %s\r\n         FROM (VALUES\r\n%s) AS a(%s)) AS "
        "src\r\n   ON %s\r\n WHEN NOT MATCHED THEN\r\n      INSERT (%s)\r\n      VALUES (%s)",
        spec.table.GetString(), spec.columns.GetString(), spec.valuesList.GetString(),
        spec.columns.GetString(), spec.match.GetString(), Prefixed(inserted, "", ", ").GetString(),
        Prefixed(inserted, "src.", ", ").GetString());
    if (updated.GetSize() > 0) {
        // EXCEPT compares NULLs as equal to each other and unequal to any value.
        if (compares)
            sql.AppendFormat(
                "\r\n WHEN MATCHED AND EXISTS (SELECT %s\r\n                         EXCEPT "
                "SELECT %s) THEN",
                Compared(compared, comparedText, "tgt.", "NVARCHAR(MAX)").GetString(),
                Compared(compared, comparedText, "src.", "NVARCHAR(MAX)").GetString());
        else
            sql += "\r\n WHEN MATCHED THEN";
        sql.AppendFormat("\r\n      UPDATE SET %s", Assignments(updated).GetString());
    }
    if (!spec.deleteScope.IsEmpty())
        sql.AppendFormat("\r\n WHEN NOT MATCHED BY SOURCE AND %s THEN\r\n      DELETE",
                         spec.deleteScope.GetString());
    // OUTPUT reads each column from INSERTED, which holds the row as written.
    sql.AppendFormat("\r\nOUTPUT %s;", Prefixed(output, "INSERTED.", ", ").GetString());
    return sql;
}

// nameExpression is used as an expression, so a literal name must come with its own quotes.
CString CDbDialect::ObjectExists(const CString& nameExpression) const {
    return (m_server == PostgreSQL ? "to_regclass(" : "OBJECT_ID(") + nameExpression +
           ") IS NOT NULL";
}

CString CDbDialect::DataLength(const CString& expression) const {
    return (m_server == PostgreSQL ? "octet_length(" : "DATALENGTH(") + expression + ")";
}

CString CDbDialect::CastLongText(const CString& expression) const {
    return "CAST(" + expression + (m_server == PostgreSQL ? " AS TEXT)" : " AS VARCHAR(MAX))");
}

CString CDbDialect::MergeAsWritten(const CString& sqlServerMerge, const CString& table,
                                   const CString& columns, int keyCount, const CString& valuesList,
                                   int deleteMissing) const {
    if (m_server != PostgreSQL)
        return sqlServerMerge;
    return MergeValues(table, columns, keyCount, valuesList, deleteMissing);
}

// The query answers 1 when the table exists and 0 otherwise, in the column TableExists. The name
// is placed inside single quotes exactly as given.
CString CDbDialect::TableExistsQuery(const CString& table) const {
    CString sql;
    sql.Format(m_server == PostgreSQL
                   ? "SELECT CASE WHEN to_regclass('%s') IS NULL THEN 0 ELSE 1 END AS TableExists"
                   : "SELECT CASE WHEN OBJECT_ID('%s') IS NULL THEN 0 ELSE 1 END AS TableExists",
               table.GetString());
    return sql;
}

CString CDbDialect::VersionQuery() const {
    return m_server == PostgreSQL ? "SELECT version()" : "SELECT @@VERSION";
}

namespace {

// Bytes from 0x80 up count as name characters, so 1251 letters stay part of a name.
bool IsNameChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

// Length of the text from `at` up to and including the end of the quoted run that starts there,
// or of the comment; 0 when nothing quoted starts at `at`.
int QuotedRun(const CString& sql, int at) {
    const int n = sql.GetLength();
    const char c = sql[at];
    // Scans from `from` to the closing character. A doubled closer is skipped as an escaped one,
    // and in E strings so is any character after a backslash; an unclosed run extends to the end
    // of the text. For example, for 'it''s' starting at its first quote, the doubled quote is
    // skipped and 7 is returned.
    auto until = [&](int from, char close, bool backslash) {
        int i = from;
        while (i < n) {
            if (backslash && sql[i] == '\\') {
                i += 2;
                continue;
            }
            if (sql[i] == close) {
                if (i + 1 < n && sql[i + 1] == close) {  // doubled: an escaped quote
                    i += 2;
                    continue;
                }
                return i + 1 - at;
            }
            ++i;
        }
        return n - at;
    };
    if (c == '\'') {
        // E'...' takes backslash escapes; the E must not end a longer name.
        bool escapes = at > 0 && (sql[at - 1] == 'E' || sql[at - 1] == 'e') &&
                       (at < 2 || !IsNameChar(sql[at - 2]));
        return until(at + 1, '\'', escapes);
    }
    if (c == '"')
        return until(at + 1, '"', false);
    // A -- comment runs up to, but not including, the newline, which is then copied as ordinary
    // text.
    if (c == '-' && at + 1 < n && sql[at + 1] == '-') {
        int end = sql.Find('\n', at);
        return (end < 0 ? n : end) - at;
    }
    if (c == '/' && at + 1 < n && sql[at + 1] == '*') {
        int end = sql.Find("*/", at + 2);
        return (end < 0 ? n : end + 2) - at;
    }
    // A $ that follows a name character belongs to that name, so only a free-standing $ can open a
    // dollar quote. The tag runs to the next $, as in $fn$ ... $fn$ or $$ ... $$, and a
    // placeholder such as $1 followed by a space is not quoted.
    if (c == '$' && (at == 0 || !IsNameChar(sql[at - 1]))) {
        // $tag$ ... $tag$
        int close = at + 1;
        while (close < n && IsNameChar(sql[close]) && sql[close] != '$')
            ++close;
        if (close < n && sql[close] == '$') {
            CString tag = sql.Mid(at, close - at + 1);
            int end = sql.Find(tag, close + 1);
            return (end < 0 ? n : end + tag.GetLength()) - at;
        }
    }
    return 0;
}

// Length of a bracketed name "[...]" at `at`, or 0: a name starts with a letter, and a '[' right
// after a name, a ']' or a ')' is a subscript or an array (ARRAY[1,2], a[1]).
int BracketedName(const CString& sql, int at) {
    // For example, "[name]" is a name, while "a[1]", "ARRAY[1,2]" and "[1]" are not.
    const int n = sql.GetLength();
    if (sql[at] != '[')
        return 0;
    if (at > 0) {
        char before = sql[at - 1];
        if (IsNameChar(before) || before == ']' || before == ')')
            return 0;
    }
    int i = at + 1;
    // The first character must be a name character but not a digit.
    if (i >= n || !IsNameChar(sql[i]) || (sql[i] >= '0' && sql[i] <= '9'))
        return 0;
    while (i < n && sql[i] != ']') {
        char c = sql[i];
        // Inside the brackets only name characters, spaces, '-', '#' and '@' may appear. Any other
        // character, or a missing ']', means the text is not a bracketed name.
        if (!IsNameChar(c) && c != ' ' && c != '-' && c != '#' && c != '@')
            return 0;
        ++i;
    }
    return i < n ? i + 1 - at : 0;
}

}  // namespace

// Copies SQL Server text for PostgreSQL, dropping the brackets around names outside quoted runs
// and comments. For example, "SELECT [id] FROM t WHERE s = '[x]'" becomes "SELECT id FROM t WHERE
// s = '[x]'". Other servers get the text back unchanged.
CString CDbDialect::ConvertBrackets(const CString& sql) const {
    if (m_server != PostgreSQL)
        return sql;
    CString out;
    const int n = sql.GetLength();
    for (int i = 0; i < n;) {
        // Quoted runs are tested first, so a bracket inside a string or a comment is kept.
        if (int quoted = QuotedRun(sql, i)) {
            out += sql.Mid(i, quoted);
            i += quoted;
        } else if (int name = BracketedName(sql, i)) {
            // name - 2 leaves out both brackets.
            out += sql.Mid(i + 1, name - 2);
            i += name;
        } else {
            out += sql[i++];
        }
    }
    return out;
}

namespace {

// text is taken by value, so MakeUpper does not change the caller's string.
bool NamesPostgreSQL(CString text) {
    text.MakeUpper();
    return text.Find("POSTGRES") >= 0 || text.Find("PSQLODBC") >= 0;
}

}  // namespace

using QorUtil::Internal::FindConnectValue;

// A Driver value in the connect string wins over driverName. Whichever is used picks PostgreSQL
// when it names postgres or psqlodbc in any case.
CDbDialect CDbDialect::FromConnectString(const CString& connect, const CString& driverName) {
    CString driver;
    if (!FindConnectValue(connect, "Driver", driver))
        driver = driverName;
    return CDbDialect(NamesPostgreSQL(driver) ? PostgreSQL : SqlServer);
}

CString CDbDialect::ForDirectRun(const CString& sql) const {
    // The driver wraps a statement in a cursor only when its first word is SELECT or WITH; a
    // leading comment keeps it as it is.
    return m_server == PostgreSQL ? "/* direct */ " + sql : sql;
}

// Adds only options that are absent from the connect string, so values the caller set are kept.
// Either pqopt or KeepaliveTime being present suppresses the keepalive options. SQL Server gets no
// extra options.
CString CDbDialect::ExtraConnectOptions(const CString& connect) const {
    if (m_server != PostgreSQL)
        return CString();
    CString options, unused;
    // Results come in blocks through a cursor: the driver would otherwise hold a whole result
    // in memory before the first row is read.
    if (!FindConnectValue(connect, "UseDeclareFetch", unused))
        options += "UseDeclareFetch=1;Fetch=1000;";
    // A host that died or dropped off the network answers nothing, not even a reset: keepalive
    // probes find out while waiting for a result, and the user time-out while data goes
    // unacknowledged; the connection then fails instead of waiting for ever.
    if (!FindConnectValue(connect, "pqopt", unused) &&
        !FindConnectValue(connect, "KeepaliveTime", unused))
        options +=
            "pqopt={keepalives=1 keepalives_idle=5 keepalives_interval=2 "
            "keepalives_count=3 tcp_user_timeout=15000};";
    return options;
}

// Builds a condition on a text column holding dates as YYYY.MM.DD, whose one parameter is the
// number of days back. SQL Server's style 102 reads that yyyy.mm.dd form, and GETDATE()-?
// subtracts whole days.
CString CDbDialect::DateWithinLastDays(const CString& column) const {
    CString condition;
    if (m_server == PostgreSQL)
        condition.Format(
            "to_date(%s, 'YYYY.MM.DD') BETWEEN now() - CAST(? AS int) * interval "
            "'1 day' AND now()",
            column.GetString());
    else
        condition.Format("CONVERT(DATE, %s, 102) BETWEEN GETDATE()-? AND GETDATE()",
                         column.GetString());
    return condition;
}

// Pairs with PrefixPattern, whose escaped pattern is the parameter. PostgreSQL's ILIKE ignores
// case, while SQL Server's LIKE follows the column's collation.
CString CDbDialect::PrefixMatch(const CString& column) const {
    CString condition;
    condition.Format("%s %s ? ESCAPE '%c'", column.GetString(),
                     m_server == PostgreSQL ? "ILIKE" : "LIKE", kLikeEscape);
    return condition;
}

// Escapes %, _, [ and the escape character itself, then appends %, so a_b becomes a, the escape,
// _b and %.
CString CDbDialect::PrefixPattern(const CString& prefix) {
    CString pattern;
    for (int i = 0; i < prefix.GetLength(); ++i) {
        const char ch = prefix[i];
        if (ch == '%' || ch == '_' || ch == '[' || ch == kLikeEscape)
            pattern += kLikeEscape;
        pattern += ch;
    }
    return pattern + "%";
}

// Empty text adds neither a condition nor a parameter, and each other call adds one " AND ..."
// with exactly one parameter, so the '?' markers and params stay in step.
void CDbDialect::AddPrefixMatch(CString& where, std::vector<CDatabaseParam>& params,
                                const CString& column, const CString& text) const {
    if (text.IsEmpty())
        return;
    where += " AND " + PrefixMatch(column);
    params.emplace_back(PrefixPattern(text));
}
