/*
 * Checks the SQL text that CDbFieldsCollection builds from its bound fields and how its list is
 * edited, then how CRecordsetEx turns a given statement or table name into the SQL it runs. The
 * collection is filled with AddField on member addresses, and its table name and alias then drive
 * SelectQuery, GetTableName and Field. The Sample and Empty recordsets expose the protected
 * BuildSQL, which reads the collection their constructors set up.
 */
#include "CDbFieldsCollection.h"

#include <gtest/gtest.h>

#include "CDBException.h"
#include "CGuid.h"
#include "CRecordsetEx.h"

namespace {

using Database::CDbFieldsCollection;

struct Row {
    long id = 0;
    CString name;
};

TEST(CDbFieldsCollectionTest, GeneratedTexts) {
    Row row;
    CDbFieldsCollection c("T", "s");
    c.AddField("ID", &row.id);
    c.AddField("Name", &row.name, 4);
    // A text field added with 4 as the third argument still reports a width of 255.
    EXPECT_EQ(c.At(1).width, 255);
    EXPECT_EQ(c.SelectQuery(), "SELECT s.ID, s.Name\r\n  FROM T AS s");
    // GetTableName(1) adds the alias with AS, GetTableName(0) gives the bare table, and Field with
    // 1 prefixes the alias.
    EXPECT_EQ(c.GetTableName(1), "T AS s");
    EXPECT_EQ(c.GetTableName(0), "T");
    EXPECT_EQ(c.Field("Name", 1), "s.Name");
    EXPECT_EQ(c.Field("name", 1), "");  // exact match only
    EXPECT_EQ(c.FieldsList(0, ";"), "ID;Name");
    EXPECT_EQ(c.UpdateQuery(), "UPDATE T SETID,Name");

    // Clearing the alias drops both the AS clause and the column prefixes. Clearing the table name
    // then drops the FROM line, and UpdateQuery returns empty text.
    c.SetAlias("");
    EXPECT_EQ(c.SelectQuery(), "SELECT ID, Name\r\n  FROM T");
    c.SetTableName("");
    EXPECT_EQ(c.SelectQuery(), "SELECT ID, Name");
    EXPECT_EQ(c.UpdateQuery(), "");
    EXPECT_EQ(CDbFieldsCollection().SelectQuery(), "");
}

TEST(CDbFieldsCollectionTest, EditingTheList) {
    long a = 0, b = 0;
    CByteArray bytes;
    CDbFieldsCollection c("T", "");
    c.AddField("A", &a);
    c.AddField("B", &b);
    EXPECT_FALSE(c.HasVarbinary());
    // An index past the end is refused with 0. DisableAllFieldsAfter(0, 1) touches only index 1 of
    // the two fields and returns 1.
    EXPECT_EQ(c.DisableAt(5, 1), 0);
    EXPECT_EQ(c.DisableAllFieldsAfter(0, 1), 1);
    EXPECT_EQ(c.At(1).disabled, 1);
    // The call returns 1 for a valid index, yet the flag reads 0, so a value of 2 does not disable
    // the field.
    EXPECT_EQ(c.DisableAt(1, 2), 1);
    EXPECT_EQ(c.At(1).disabled, 0);  // only 1 disables

    CDbFieldsCollection more;
    more.AddField("Data", &bytes);
    CString unused;
    // Append adds the other collection's fields at the end, and the byte-array field is what makes
    // HasVarbinary true.
    c.Append(unused, more);
    EXPECT_EQ(c.Size(), 3u);
    EXPECT_TRUE(c.HasVarbinary());
    // Erasing index 9 of three fields is ignored. Erasing 0 shifts B and Data down to 0 and 1.
    c.EraseAt(9);
    c.EraseAt(0);
    EXPECT_EQ(c.FieldsList(0, ","), "B,Data");
}

/// Exposes the statement building of the bound recordset.
class Sample : public Database::CRecordsetEx {
public:
    Sample() {
        m_Collection.SetTableData("T", "s");
        m_Collection.AddField("a", &a);
        m_Collection.AddField("b", &b);
        m_nFields = m_Collection.Size();
    }
    CString Build(const char* sql) {
        BuildSQL(sql);
        return m_strSQL;
    }
    long a = 0;
    CString b;
};

TEST(CRecordsetExBuildTest, StatementsAndTableNames) {
    struct Case {
        const char* given;
        const char* built;
    } cases[] = {
        {" \t\r\n;;SELECT x FROM y", "SELECT x FROM y"},
        {"T", "SELECT a,b  FROM T"},
        {"{CALL p(?)}", "{CALL p(?)}"},
        {"WITH q AS (SELECT 1) SELECT * FROM q", "WITH q AS (SELECT 1) SELECT * FROM q"},
        {"INSERT INTO t OUTPUT inserted.id VALUES (1)",
         "INSERT INTO t OUTPUT inserted.id VALUES (1)"},
        // A procedure call stays a call: "SELECT a,b  FROM EXEC ..." is not SQL.
        {"EXEC qor_GetRows 1", "EXEC qor_GetRows 1"},
    };
    for (const Case& c : cases) {
        Sample rs;
        EXPECT_EQ(rs.Build(c.given), c.built) << c.given;
    }
    // With no statement, the collection's own SelectQuery is used, with the alias and line break.
    Sample rs;
    EXPECT_EQ(rs.Build(nullptr), "SELECT s.a, s.b\r\n  FROM T AS s");
}

TEST(CRecordsetExBuildTest, TableNameWithoutBindingsThrows) {
    // With no bound fields, a table name cannot become a select, so BuildSQL throws a CDBException
    // with the empty-column-list code. The catch must Delete the exception it receives.
    class Empty : public Database::CRecordsetEx {
    public:
        void Build() { BuildSQL("T"); }
    } rs;
    try {
        rs.Build();
        FAIL() << "no exception";
    } catch (CDBException* e) {
        EXPECT_EQ(e->m_nRetCode, AFX_SQL_ERROR_EMPTY_COLUMN_LIST);
        e->Delete();
    }
}

}  // namespace
