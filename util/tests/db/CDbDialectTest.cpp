/*
 * Checks that CDbDialect turns one choice of server, SQL Server or PostgreSQL, into matching SQL
 * text, connect options and bound parameters. Most tests only compare the produced text and need
 * no connection. The fixture tests run the produced statements on a live connection from
 * DbFixture. Each one records the name of the table it creates so that TearDown can drop it.
 * Prefix searches build a WHERE clause and its parameter list together through AddPrefixMatch, and
 * then run them through CRecordset.
 */
#include "CDbDialect.h"

#include <gtest/gtest.h>

#include "CRecordset.h"
#include "DbTestServer.h"

namespace {

// Dialects built directly from the server kind, shared by every test that needs no database.
const CDbDialect sqlServer(CDbDialect::SqlServer), postgres(CDbDialect::PostgreSQL);

// Each DBMS name string must map to its own server kind.
TEST(CDbDialectTest, ServerFromDbmsName) {
    EXPECT_EQ(CDbDialect::FromDbmsName("PostgreSQL").GetServer(), CDbDialect::PostgreSQL);
    EXPECT_EQ(CDbDialect::FromDbmsName("Microsoft SQL Server").GetServer(), CDbDialect::SqlServer);
}

TEST(CDbDialectTest, SqlServerKeepsTransactSqlTexts) {
    EXPECT_EQ(sqlServer.SessionContextBatch(),
              "DECLARE @context_info varbinary(128) = CAST(? AS varbinary(128));\r\n"
              "SET CONTEXT_INFO @context_info;");
    // "Иванов" has six letters and gives six bytes, so each character is encoded as one byte;
    // UTF-8 would give twelve.
    CDatabaseParam login = sqlServer.SessionContextParam("Иванов");
    EXPECT_EQ(login.GetKind(), CDatabaseParam::kBinary);
    EXPECT_EQ(login.GetBinary().size(), 6u);  // the login's 1251 bytes
    EXPECT_EQ(sqlServer.SelectTop(1, "*", "FROM dbo.t ORDER BY ID DESC"),
              "SELECT TOP 1 * FROM dbo.t ORDER BY ID DESC");
    EXPECT_EQ(sqlServer.NoLock("rt_Sessions"), "rt_Sessions WITH(NOLOCK)");
    EXPECT_EQ(CDbDialect(CDbDialect::PostgreSQL).NoLock("rt_Sessions"), "rt_Sessions");
    // A closing bracket inside the name is doubled, as T-SQL bracket quoting needs, so "Base]1"
    // becomes "[Base]]1]". PostgreSQL gets an empty string.
    EXPECT_EQ(sqlServer.UseDatabase("Base]1"), "use [Base]]1]");
    EXPECT_EQ(CDbDialect(CDbDialect::PostgreSQL).UseDatabase("Base"), "");
    EXPECT_EQ(sqlServer.IsNull("a", "0"), "ISNULL(a, 0)");
    EXPECT_EQ(sqlServer.CurrentDateTime(), "GETDATE()");
    EXPECT_EQ(sqlServer.ExecProcedure("qor_p", 2), "EXEC qor_p ?, ?");
    EXPECT_EQ(sqlServer.InsertReturning("t", "a, b", "?, ?", "ID"),
              "INSERT INTO t (a, b) OUTPUT INSERTED.ID VALUES (?, ?)");
    // ID is matched against the source and Name is updated. The trailing 1 adds the NOT MATCHED BY
    // SOURCE delete clause, and the 0 below leaves it out.
    EXPECT_EQ(sqlServer.MergeValues("t", "ID, Name", 1, "(?, ?)", 1),
              "MERGE INTO t AS target USING (VALUES (?, ?)) AS source (ID, Name) ON target.ID = "
              "source.ID WHEN MATCHED THEN UPDATE SET target.Name = source.Name WHEN NOT MATCHED "
              "BY TARGET THEN INSERT (ID, Name) VALUES (source.ID, source.Name) WHEN NOT MATCHED "
              "BY SOURCE THEN DELETE;");
    // For SQL Server the hand-written MERGE text is kept. PostgreSQL ignores it and builds the
    // statement with MergeValues from the same arguments. AsWrittenOr picks its first value for
    // SQL Server and its second otherwise in the same way.
    EXPECT_EQ(sqlServer.MergeAsWritten("MERGE t ... ;", "t", "ID, Name", 1, "(?, ?)", 0),
              "MERGE t ... ;");
    EXPECT_EQ(CDbDialect(CDbDialect::PostgreSQL)
                  .MergeAsWritten("MERGE t ... ;", "t", "ID, Name", 1, "(?, ?)", 0),
              CDbDialect(CDbDialect::PostgreSQL).MergeValues("t", "ID, Name", 1, "(?, ?)", 0));
    EXPECT_EQ(sqlServer.AsWrittenOr(1, 2), 1);
    EXPECT_EQ(CDbDialect(CDbDialect::PostgreSQL).AsWrittenOr(1, 2), 2);
    // The query yields one row with a 0 or 1 column, so Scalar can read the result the same way on
    // either server.
    EXPECT_EQ(sqlServer.TableExistsQuery("dbo.sc_SubjectProperties"),
              "SELECT CASE WHEN OBJECT_ID('dbo.sc_SubjectProperties') IS NULL THEN 0 ELSE 1 END "
              "AS TableExists");
    EXPECT_EQ(sqlServer.VersionQuery(), "SELECT @@VERSION");
    EXPECT_EQ(sqlServer.ObjectExists("?"), "OBJECT_ID(?) IS NOT NULL");
    EXPECT_EQ(postgres.ObjectExists("'dbo.t'"), "to_regclass('dbo.t') IS NOT NULL");
    EXPECT_EQ(sqlServer.DataLength("SchemeData"), "DATALENGTH(SchemeData)");
    EXPECT_EQ(postgres.DataLength("SchemeData"), "octet_length(SchemeData)");
    EXPECT_EQ(sqlServer.CastLongText("x"), "CAST(x AS VARCHAR(MAX))");
    EXPECT_EQ(postgres.CastLongText("x"), "CAST(x AS TEXT)");

    // For SQL Server, ConvertBrackets returns its input unchanged.
    EXPECT_EQ(sqlServer.ConvertBrackets("SELECT [a] FROM [t]"), "SELECT [a] FROM [t]");
}

TEST(CDbDialectTest, PostgreSqlDropsBracketsOutsideLiterals) {
    EXPECT_EQ(postgres.ConvertBrackets("SELECT [a], '[x]' FROM [dat_SchemeVersions]"),
              "SELECT a, '[x]' FROM dat_SchemeVersions");
}

// The in-literal state flipped at every quote: E'it\'s [x]' came back "it's x", and arrays lost
// their brackets.
TEST(CDbDialectTest, BracketsInsideLiteralsAndArraysStay) {
    // One SQL input and the text PostgreSQL conversion must give for it.
    struct Case {
        const char* sql;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"SELECT E'it\\'s [x]', [a]",            "SELECT E'it\\'s [x]', a"},
        {"SELECT 'it''s [x]', [a]",              "SELECT 'it''s [x]', a"},
        {"SELECT ARRAY[1,2], [a]",               "SELECT ARRAY[1,2], a"},
        {"SELECT (ARRAY[1,2])[1], a[2]",         "SELECT (ARRAY[1,2])[1], a[2]"},
        {"SELECT \"[q]\", [a]",                  "SELECT \"[q]\", a"},
        {"SELECT $$[x] it's$$, [a]",             "SELECT $$[x] it's$$, a"},
        {"SELECT $t$[x]$t$, [a]",                "SELECT $t$[x]$t$, a"},
        {"SELECT 1 -- don't [x]\n, [a]",         "SELECT 1 -- don't [x]\n, a"},
        {"SELECT /* it's [x] */ [a]",            "SELECT /* it's [x] */ a"},
        {"SELECT [dbo].[Table Name].[ID]",       "SELECT dbo.Table Name.ID"},
        {"SELECT [Поле] FROM [dbo].[Таблица]",   "SELECT Поле FROM dbo.Таблица"},
        {"SELECT x FROM t WHERE name ~ '[0-9]'", "SELECT x FROM t WHERE name ~ '[0-9]'"},
        {"SELECT 'unterminated [x]",             "SELECT 'unterminated [x]"},
        {"SELECT [unterminated",                 "SELECT [unterminated"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(postgres.ConvertBrackets(c.sql), c.expected) << c.sql;
        EXPECT_EQ(sqlServer.ConvertBrackets(c.sql), c.sql);
    }
}

TEST(CDbDialectTest, PostgreSqlConnectionsGetKeepaliveAndBlockFetch) {
    struct Case {
        const char* connect;
        const char* dsnDriver;
        bool postgres;
    };
    // clang-format off
    const Case cases[] = {
        {"Driver={PostgreSQL Unicode};Server=h;",  "",                        true},
        {"DRIVER={postgresql ansi};Server=h;",     "",                        true},
        {"DSN=exams;UID=u;",                       "/usr/lib/psqlodbcw.so",   true},
        {"DSN=exams;UID=u;",                       "/usr/lib/libtdsodbc.so",  false},
        {"Driver={SQL Server};Server=h;",          "/usr/lib/psqlodbcw.so",   false},
        {"Driver={SQL Server};APP={postgres};",    "",                        false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A Driver= name is matched without regard to case. A DSN falls back to the driver library
        // path. An explicit SQL Server driver wins over a psqlodbc path, and "postgres" inside
        // another key does not count.
        CDbDialect dialect = CDbDialect::FromConnectString(c.connect, c.dsnDriver);
        EXPECT_EQ(dialect.GetServer() == CDbDialect::PostgreSQL, c.postgres) << c.connect;
        // Only PostgreSQL connections get keepalives, tcp_user_timeout and block fetching through
        // UseDeclareFetch with Fetch.
        CString options = dialect.ExtraConnectOptions(c.connect);
        EXPECT_EQ(options.Find("keepalives=1") >= 0, c.postgres) << c.connect;
        EXPECT_EQ(options.Find("tcp_user_timeout=") >= 0, c.postgres) << c.connect;
        EXPECT_EQ(options.Find("UseDeclareFetch=1;Fetch=") >= 0, c.postgres) << c.connect;
    }
    // What the administrator set is left to stand.
    EXPECT_EQ(postgres.ExtraConnectOptions("Driver={PostgreSQL Unicode};UseDeclareFetch=0;"
                                           "pqopt={keepalives=0};"),
              "");
    // PostgreSQL text values cannot contain a NUL byte, and the flag reports that per dialect.
    EXPECT_TRUE(sqlServer.TextHoldsNul());
    EXPECT_FALSE(postgres.TextHoldsNul());
}

// Typed prefixes are bound, never written into the statement; their LIKE wildcards are taken as
// themselves.
TEST(CDbDialectTest, DateWithinLastDaysBindsTheDays) {
    // The day count is always a bound parameter. SQL Server subtracts it from GETDATE().
    // PostgreSQL casts it to int and multiplies it by a one-day interval. In both, the column is
    // text in yyyy.mm.dd form (style 102, 'YYYY.MM.DD').
    EXPECT_EQ(sqlServer.DateWithinLastDays("de.ExamDate"),
              "CONVERT(DATE, de.ExamDate, 102) BETWEEN GETDATE()-? AND GETDATE()");
    EXPECT_EQ(postgres.DateWithinLastDays("de.ExamDate"),
              "to_date(de.ExamDate, 'YYYY.MM.DD') BETWEEN now() - CAST(? AS int) * interval "
              "'1 day' AND now()");
}

TEST(CDbDialectTest, PrefixMatchBindsAnEscapedPattern) {
    EXPECT_EQ(sqlServer.PrefixMatch("p.Surname"), "p.Surname LIKE ? ESCAPE '!'");
    // PostgreSQL uses ILIKE so that letter case is ignored, as LetterCaseIsIgnored checks on the
    // server.
    EXPECT_EQ(postgres.PrefixMatch("p.Surname"), "p.Surname ILIKE ? ESCAPE '!'");
    // clang-format off
    const struct { const char* prefix; const char* pattern; } cases[] = {
        {"иван",     "иван%"},
        {"О'Нил",    "О'Нил%"},
        {"100%",     "100!%%"},
        {"а_б",      "а!_б%"},
        {"[аб]",     "![аб]%"},
        {"ух!",      "ух!!%"},
        {"]^-",      "]^-%"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CDbDialect::PrefixPattern(c.prefix), CString(c.pattern)) << c.prefix;

    CString where = "WHERE p.DeleteType = 0";
    std::vector<CDatabaseParam> params;
    // Each non-empty prefix appends " AND column LIKE ? ESCAPE '!'" and one parameter, in call
    // order. The empty Name adds neither.
    sqlServer.AddPrefixMatch(where, params, "p.Surname", "Ив");
    sqlServer.AddPrefixMatch(where, params, "p.Name", "");
    sqlServer.AddPrefixMatch(where, params, "p.SecondName", "П");
    EXPECT_EQ(where,
              "WHERE p.DeleteType = 0 AND p.Surname LIKE ? ESCAPE '!' AND p.SecondName "
              "LIKE ? ESCAPE '!'");
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].GetText(), CString("Ив%"));
    EXPECT_EQ(params[1].GetText(), CString("П%"));
}

class CDbDialectServerTest : public DbFixture {
protected:
    // The table is dropped only when the connection is open and the test has named a table. IF
    // EXISTS covers a failed CREATE.
    void TearDown() override {
        if (db.IsOpen() && !table.IsEmpty())
            db.ExecuteSQL("DROP TABLE IF EXISTS " + table);
    }
    // Runs the statement forward-only and returns the first column of the first row as text. On a
    // CException it records a failure and returns an empty string, so the test goes on.
    CString Scalar(const CString& sql, const std::vector<CDatabaseParam>& params = {}) {
        CString value;
        try {
            CRecordset rs(&db);
            rs.SetParameters(params);
            rs.Open(CRecordset::forwardOnly, sql);
            rs.GetFieldValue(short(0), value);
        } catch (CException* e) {
            ADD_FAILURE() << sql.GetString() << "\n" << UTIL::GetExceptionMessage(e).GetString();
            // MFC-style exceptions are thrown by pointer, and the catcher must release them.
            e->Delete();
        }
        return value;
    }
    CString table;
};

TEST_F(CDbDialectServerTest, PostgreSqlFormsRun) {
    const CDbDialect& d = db.GetDialect();
    // The name is stored before CREATE so that TearDown still drops the table if a later assertion
    // stops the test.
    table = DbTest::UniqueName("dbo.t_dialect");
    ASSERT_TRUE(DbTest::Exec(
        db, "CREATE TABLE " + table + " (ID serial PRIMARY KEY, Name varchar(20), Score int)"));
    // The serial column starts at 1, so the two inserts return IDs 1 and then 2.
    EXPECT_EQ(Scalar(d.InsertReturning(table, "Name, Score", "?, ?", "ID"), {"a", 1}), "1");
    EXPECT_EQ(Scalar(d.InsertReturning(table, "Name, Score", "?, ?", "ID"), {"b", 2}), "2");
    EXPECT_EQ(Scalar(d.SelectTop(1, "Name", "FROM " + table + " ORDER BY ID DESC")), "b");
    EXPECT_EQ(Scalar("SELECT " + d.IsNull("NULL", "'z'")), "z");
    EXPECT_EQ(Scalar("SELECT " + d.Concat("'a'", "'b'")), "ab");
    EXPECT_FALSE(Scalar("SELECT " + d.CurrentDateTime()).IsEmpty());
    EXPECT_NE(Scalar(d.VersionQuery()).Find("PostgreSQL"), -1);
    // The mixed-case name must still be found, so the existence check does not depend on the case
    // of the name given.
    EXPECT_EQ(Scalar(d.TableExistsQuery("pg_catalog.pg_Class")), "1");
    EXPECT_EQ(Scalar(d.TableExistsQuery("dbo.no_Such_Table")), "0");

    // Row 1 updated, row 3 inserted, row 2 deleted, in one statement.
    try {
        // Source rows (1, a2, 10) and (3, c, 30): ID 1 matches and is updated, ID 3 is new and
        // inserted, and ID 2 is missing from the source, so the trailing 1 makes MERGE delete it.
        db.ExecuteSQL(d.MergeValues(table, "ID, Name, Score", 1, "(?, ?, ?), (?, ?, ?)", 1),
                      {1, "a2", 10, 3, "c", 30});
    } catch (CException* e) {
        ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
        e->Delete();
    }
    // string_agg is ordered by ID so that the expected text is fixed.
    EXPECT_EQ(Scalar("SELECT string_agg(ID || ':' || Name || ':' || Score, ',' ORDER BY ID) FROM " +
                     table),
              "1:a2:10,3:c:30");
}

/// People searched by the beginnings of their names, as the participant searches ask.
class PrefixSearchTest : public CDbDialectServerTest {
protected:
    void SetUp() override {
        CDbDialectServerTest::SetUp();
        // The base SetUp may skip the test or fail. In that case no table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Named before CREATE so that TearDown removes the table even when an insert assertion
        // fails.
        table = DbTest::UniqueName("dbo.t_prefix");
        ASSERT_TRUE(DbTest::Exec(db, "CREATE TABLE " + table +
                                         " (Surname varchar(50), Name varchar(50), "
                                         "SecondName varchar(50))"));
        // clang-format off
        const char* const people[][3] = {
            {"Иванов",  "Иван",  "Петрович"}, {"Ивашов", "Пётр", "Иванович"},
            {"Ёлкин",   "Олег",  nullptr},    {"О'Нил",  "Джон", nullptr},
            {"ОНил",    "Анна",  nullptr},    {"Сто%ров", "А",   nullptr},
            {"Стоиров", "Б",     nullptr},    {"Ан_ов",  "В",    nullptr},
            {"Анков",   "Г",     nullptr},    {"Б[а]ев", "Д",    nullptr},
            {"Ба",      "Е",     nullptr},    {"Эх!ов",  "Ж",    nullptr},
            {"Эхов",    "З",     nullptr},
        };
        // clang-format on
        for (const auto& p : people)
            ASSERT_TRUE(DbTest::Exec(db, "INSERT INTO " + table + " VALUES (?, ?, ?)",
                                     {p[0], p[1], p[2] ? CDatabaseParam(p[2]) : CDatabaseParam()}));
    }

    /// The surnames found, in order, for the typed beginnings.
    std::vector<CString> Find(const CString& surname, const CString& name = CString(),
                              const CString& secondName = CString()) {
        const CDbDialect& d = db.GetDialect();
        // "1 = 1" lets every added condition begin with AND, and with no conditions it returns all
        // rows.
        CString where = "WHERE 1 = 1";
        std::vector<CDatabaseParam> params;
        d.AddPrefixMatch(where, params, "Surname", surname);
        d.AddPrefixMatch(where, params, "Name", name);
        d.AddPrefixMatch(where, params, "SecondName", secondName);
        std::vector<CString> found;
        try {
            CRecordset rs(&db);
            rs.SetParameters(params);
            rs.Open(CRecordset::forwardOnly,
                    "SELECT Surname FROM " + table + " " + where + " ORDER BY Surname");
            for (; !rs.IsEOF(); rs.MoveNext()) {
                CString value;
                rs.GetFieldValue(short(0), value);
                found.push_back(value);
            }
        } catch (CException* e) {
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
        }
        return found;
    }
};

using Found = std::vector<CString>;

TEST_F(PrefixSearchTest, LetterCaseIsIgnored) {
    // Ё and ё must also compare equal across letter case.
    EXPECT_EQ(Find("иван"), Found{"Иванов"});
    EXPECT_EQ(Find("ИВА"), (Found{"Иванов", "Ивашов"}));
    EXPECT_EQ(Find("ёл"), Found{"Ёлкин"});
    // All three conditions must hold: only Ивашов has a name starting with пё and a patronymic
    // starting with ив.
    EXPECT_EQ(Find("ив", "пё", "ив"), Found{"Ивашов"});
}

TEST_F(PrefixSearchTest, QuoteAndWildcardsMatchOnlyThemselves) {
    // clang-format off
    const struct { const char* prefix; const char* only; } cases[] = {
        {"о'",   "О'Нил"},
        {"сто%", "Сто%ров"},
        {"ан_",  "Ан_ов"},
        {"б[",   "Б[а]ев"},
        {"эх!",  "Эх!ов"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.prefix), Found{c.only}) << c.prefix;
}

// LIKE '%' is not true of NULL: a search that always added every field never found anybody
// without a patronymic.
TEST_F(PrefixSearchTest, EmptyFieldAddsNoConditionSoMissingPatronymicIsFound) {
    // Ёлкин's SecondName is NULL. Empty name fields add no condition, so he is still found.
    EXPECT_EQ(Find("ёлк", "", ""), Found{"Ёлкин"});
    EXPECT_EQ(Find("", "олег"), Found{"Ёлкин"});
    // A non-empty patronymic prefix excludes every NULL SecondName.
    EXPECT_EQ(Find("ёлк", "", "а"), Found{});
    // With nothing typed there are no conditions, so all 13 inserted people are returned.
    EXPECT_EQ(Find("").size(), 13u);
}

}  // namespace
