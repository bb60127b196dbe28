// The dictionaries, field kinds and sheet conformities against the test server: insert, update,
// delete and loading, with names that hold quotes, and the column order that loading relies on.
#include <gtest/gtest.h>

#include "CCurator.h"
#include "CCuratorArray.h"
#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CField.h"
#include "CFieldArray.h"
#include "CRecordset.h"
#include "CRegion.h"
#include "CRegionArray.h"
#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "ModelTables.h"
#include "SchemeDbTest.h"

namespace SchemeTablesDbTest {
namespace {

using namespace SCHEME;

const char kQuoted[] = "O'Brien \"Север\" д'Артаньян";

class SchemeTablesTest : public SchemeDbTest {
protected:
    // Department keys are text rather than numbers, so they cannot fall in the numeric range that
    // Cleanup clears. They come from UniqueName, and Cleanup deletes these two by exact value.
    const CString dept1 = DbTest::UniqueName("D1");
    const CString dept2 = DbTest::UniqueName("D2");

    void Cleanup() override {
        // The two values become the parameters of each inclusive BETWEEN. With base 1000, for
        // example, keys 1000 through 1099 are removed from every table below.
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM sca_Regions WHERE RegionCode BETWEEN ? AND ?", range);
        Exec("DELETE FROM sca_Curators WHERE CuratorCode BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Fields WHERE FieldID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_SheetConformities WHERE SheetConformityID BETWEEN ? AND ?", range);
        // Departments are matched by their two text codes, because their key is not in the numeric
        // range.
        Exec("DELETE FROM sca_Departments WHERE DepartmentCode IN (?, ?)", {dept1, dept2});
    }
};

// Each step of the round trip is checked by reloading the whole table and looking the code up
// again. What is read back, not the in-memory object, is what gets compared.
TEST_F(SchemeTablesTest, RegionsInsertUpdateAndDeleteNamesWithQuotes) {
    REGION record;
    record.RegionCode = base + 1;
    record.RegionName = kQuoted;
    const auto region = CRegion::Create(record);
    CString error;
    // InsertDB returns 1 on success and 0 on failure, the second case appearing further down. The
    // streamed error text only shows up in the output when the assertion fails.
    ASSERT_EQ(region->InsertDB(db, &error), 1) << error.GetString();

    CRegionArray regions;
    // LoadDB reads the table into the array, and GetByCode finds an element by RegionCode. An
    // absent code gives an empty pointer, which is what the last check relies on.
    ASSERT_EQ(regions.LoadDB(SchemeType::Dictionaries, db, &error), 1) << error.GetString();
    ASSERT_TRUE(regions.GetByCode(base + 1));
    EXPECT_STREQ(regions.GetByCode(base + 1)->GetRegionName(), kQuoted);

    // The change goes through the object that was created and inserted. UpdateDB finds the row by
    // RegionCode, base + 1, which the setter leaves untouched.
    region->SetRegionName("Новое 'имя'");
    ASSERT_EQ(region->UpdateDB(db, &error), 1) << error.GetString();
    // Loading again into the same array brings in the new name. The check at the end shows this
    // reload also drops rows that are gone.
    ASSERT_EQ(regions.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    EXPECT_STREQ(regions.GetByCode(base + 1)->GetRegionName(), "Новое 'имя'");

    // The same key twice: the server refuses and its text comes back.
    error = "прежний текст";
    EXPECT_EQ(region->InsertDB(db, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    // Find returning -1 shows that InsertDB replaced the earlier contents of error rather than
    // adding to them.
    EXPECT_EQ(error.Find("прежний текст"), -1);

    ASSERT_EQ(region->DeleteDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(regions.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    // The row was deleted and the array reloaded, so the code no longer resolves.
    EXPECT_FALSE(regions.GetByCode(base + 1));
}

TEST_F(SchemeTablesTest, CuratorsInsertUpdateAndDelete) {
    CCurator values;
    // The code is set through the writable reference that GetCuratorCodeRef returns. Create then
    // builds the shared object from these values.
    values.GetCuratorCodeRef() = base + 2;
    values.SetCuratorName(kQuoted);
    // The user name carries a single quote of its own, so both text columns are tested for
    // quoting.
    values.SetKorvaneUser("user'1");
    const auto curator = CCurator::Create(values);
    CString error;
    ASSERT_EQ(curator->InsertDB(db, &error), 1) << error.GetString();

    CCuratorArray curators;
    ASSERT_EQ(curators.LoadDB(SchemeType::Dictionaries, db, &error), 1) << error.GetString();
    ASSERT_TRUE(curators.GetByCode(base + 2));
    EXPECT_STREQ(curators.GetByCode(base + 2)->GetCuratorName(), kQuoted);
    EXPECT_STREQ(curators.GetByCode(base + 2)->GetKorvaneUser(), "user'1");

    // Only KorvaneUser changes. The update is found by CuratorCode base + 2, and the name written
    // earlier must survive it.
    curator->SetKorvaneUser("другой");
    ASSERT_EQ(curator->UpdateDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(curators.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    EXPECT_STREQ(curators.GetByCode(base + 2)->GetKorvaneUser(), "другой");

    ASSERT_EQ(curator->DeleteDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(curators.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    EXPECT_FALSE(curators.GetByCode(base + 2));
}

TEST_F(SchemeTablesTest, DepartmentsInsertUpdateAndDeleteAndResolveAfterLoading) {
    REGION region;
    region.RegionCode = base + 3;
    region.RegionName = "Регион";
    CString error;
    // The region and curator rows are written first, so the department's RegionCode and
    // CuratorCode point at rows that a later load can resolve.
    ASSERT_EQ(CRegion::Create(region)->InsertDB(db, &error), 1) << error.GetString();
    CCurator curator;
    curator.GetCuratorCodeRef() = base + 4;
    // Only the code is set. The other curator columns go in with their construction values.
    ASSERT_EQ(CCurator::Create(curator)->InsertDB(db, &error), 1) << error.GetString();

    CDepartment values;
    values.SetDepartmentCode(dept1);
    values.SetDepartmentName(kQuoted);
    values.SetRegionCode(base + 3);
    values.SetCuratorCode(base + 4);
    values.SetDescription("Описание 'в кавычках'");
    const auto department = CDepartment::Create(values);
    ASSERT_EQ(department->InsertDB(db, &error), 1) << error.GetString();

    CRegionArray regions;
    CCuratorArray curators;
    CDepartmentArray departments;
    // All three arrays are loaded here with SchemeType::Sheets, while the later reloads use
    // Dictionaries. Both kinds read these tables.
    ASSERT_EQ(regions.LoadDB(SchemeType::Sheets, db, &error), 1) << error.GetString();
    ASSERT_EQ(curators.LoadDB(SchemeType::Sheets, db, &error), 1) << error.GetString();
    ASSERT_EQ(departments.LoadDB(SchemeType::Sheets, db, &error), 1) << error.GetString();
    const auto loaded = departments.GetByCode(dept1);
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetDepartmentName(), kQuoted);
    EXPECT_STREQ(loaded->GetDescription(), "Описание 'в кавычках'");
    EXPECT_EQ(loaded->GetRegionCode(), base + 3);
    EXPECT_EQ(loaded->GetCuratorCode(), base + 4);
    // InitPointers looks the loaded department's codes up in the two loaded arrays and returns 1
    // when that succeeds. After that, GetRegion gives the region object read from the database.
    ASSERT_EQ(loaded->InitPointers(regions, curators, &error), 1) << error.GetString();
    EXPECT_STREQ(loaded->GetRegion()->GetRegionName(), "Регион");

    // The update goes through the created object, not the loaded one. The row is matched by
    // DepartmentCode dept1.
    department->SetDepartmentName("Другое");
    ASSERT_EQ(department->UpdateDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(departments.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    EXPECT_STREQ(departments.GetByCode(dept1)->GetDepartmentName(), "Другое");

    ASSERT_EQ(department->DeleteDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(departments.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    EXPECT_FALSE(departments.GetByCode(dept1));
}

TEST_F(SchemeTablesTest, FieldsInsertUpdateDeleteAndRaiseTheLastID) {
    FIELD record;
    record.FieldID = base + 5;
    record.FieldName = kQuoted;
    record.FieldTypeCode = 1;
    // The alphabet is nothing but a single quote and a double quote, the hardest case for a text
    // column.
    record.Alphabet = "'\"";
    const auto field = CField::Create(record);
    CString error;
    ASSERT_EQ(field->InsertDB(db, &error), 1) << error.GetString();

    // LastFieldID is a static shared by all CFieldArray objects. Resetting it to 0 lets the next
    // check show that loading raised it to at least the largest ID read. It is compared with GE
    // because other rows on the server may hold larger IDs.
    CFieldArray::LastFieldID = 0;
    CFieldArray fields;
    ASSERT_EQ(fields.LoadDB(SchemeType::Sheets, db, &error), 1) << error.GetString();
    EXPECT_GE(CFieldArray::LastFieldID, base + 5);
    ASSERT_TRUE(fields.GetByID(base + 5));
    EXPECT_STREQ(fields.GetByID(base + 5)->GetFieldName(), kQuoted);
    EXPECT_STREQ(fields.GetByID(base + 5)->GetAlphabet(), "'\"");

    field->SetIsSingle(1);
    // A negative mask checks that the signed value survives the write and the read.
    field->SetVisibleMask(-2);
    ASSERT_EQ(field->UpdateDB(db, &error), 1) << error.GetString();
    // Reloading with SchemeType::Keys also reads the fields table, so the updated row is found.
    ASSERT_EQ(fields.LoadDB(SchemeType::Keys, db, &error), 1);
    EXPECT_EQ(fields.GetByID(base + 5)->GetIsSingle(), 1);
    EXPECT_EQ(fields.GetByID(base + 5)->GetVisibleMask(), -2);

    ASSERT_EQ(field->DeleteDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(fields.LoadDB(SchemeType::Sheets, db, &error), 1);
    EXPECT_FALSE(fields.GetByID(base + 5));
}

TEST_F(SchemeTablesTest, ConformitiesInsertUpdateAndDelete) {
    SHEETCONFORMITY record;
    record.SheetConformityID = base + 6;
    record.SheetFK = 12;
    record.DatabaseFieldCode = 206;
    record.SheetFieldName = kQuoted;
    const auto conformity = CSheetConformity::Create(record);
    CString error;
    ASSERT_EQ(conformity->InsertDB(db, &error), 1) << error.GetString();

    // The lambda reads one row by ID through CSheetConformity::LoadDB, which starts at column and
    // moves it past what it read. It returns false when no row exists, which the final check after
    // the delete relies on.
    auto load = [&](long id, CSheetConformity& into) {
        CRecordset rs(&db);
        Open(rs, "SELECT * FROM sc_SheetConformities WHERE SheetConformityID = ?", {id});
        if (rs.IsEOF())
            return false;
        long column = 0;
        int isNull = -1;
        EXPECT_EQ(into.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
        // The four columns are ID, SheetFK, DatabaseFieldCode and SheetFieldName, so column goes
        // from 0 to 4. An isNull of 0 means the key column held a value.
        EXPECT_EQ(column, 4);
        EXPECT_EQ(isNull, 0);
        return true;
    };
    CSheetConformity loaded;
    ASSERT_TRUE(load(base + 6, loaded));
    // The record is copied out of the loaded object so that its plain fields can be compared.
    const SHEETCONFORMITY values = loaded;
    EXPECT_EQ(values.SheetFK, 12);
    EXPECT_EQ(values.DatabaseFieldCode, 206);
    EXPECT_STREQ(values.SheetFieldName, kQuoted);

    SHEETCONFORMITY changed = record;
    // The changed record is copied from the original, so it keeps the key base + 6. Assigning it
    // to the object makes UpdateDB rewrite that same row.
    changed.DatabaseFieldCode = 2;
    *conformity = changed;
    ASSERT_EQ(conformity->UpdateDB(db, &error), 1) << error.GetString();
    ASSERT_TRUE(load(base + 6, loaded));
    EXPECT_EQ(loaded.GetDatabaseFieldCode(), 2);

    ASSERT_EQ(conformity->DeleteDB(db, &error), 1) << error.GetString();
    EXPECT_FALSE(load(base + 6, loaded));
}

// Loading reads columns by position: rows written by plain SQL that names its columns must land
// in the right members, which holds only while the tables keep their column order.
TEST_F(SchemeTablesTest, LoadingFollowsTheTablesColumnOrder) {
    // Each INSERT names its columns in reverse order. The values land where the server puts those
    // columns, and loading then has to find them by position.
    Exec("INSERT INTO sca_Regions (RegionName, RegionCode) VALUES (?, ?)", {"Имя", base + 7});
    Exec("INSERT INTO sca_Curators (KorvaneUser, CuratorName, CuratorCode) VALUES (?, ?, ?)",
         {"user", "Имя", base + 8});
    // The department points at the region and curator inserted just above, base + 7 and base + 8.
    Exec(
        "INSERT INTO sca_Departments (Description, CuratorCode, RegionCode, DepartmentName, "
        "DepartmentCode) VALUES (?, ?, ?, ?, ?)",
        {"описание", base + 8, base + 7, "Имя", dept2});
    // Most of the values differ from one another, so two columns read in swapped positions would
    // show up as a wrong value in the checks below.
    Exec(
        "INSERT INTO sc_Fields (IsSingle, VisibleMask, RouteTypeCode, BoxCountY, BoxCountX, "
        "Alphabet, MaxTextLength, IsReadOnly, IsVisible, FieldTypeCode, FieldName, FieldID) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {1, 11, 2, 9, 8, "АБВ", 7, 1, 1, 3, "Поле", base + 9});
    Exec(
        "INSERT INTO sc_SheetConformities (SheetFieldName, DatabaseFieldCode, SheetFK, "
        "SheetConformityID) VALUES (?, ?, ?, ?)",
        {"Поле", 151, 33, base + 10});

    CString error;
    CRegionArray regions;
    ASSERT_EQ(regions.LoadDB(SchemeType::Dictionaries, db, &error), 1) << error.GetString();
    ASSERT_TRUE(regions.GetByCode(base + 7));
    EXPECT_STREQ(regions.GetByCode(base + 7)->GetRegionName(), "Имя");

    CCuratorArray curators;
    ASSERT_EQ(curators.LoadDB(SchemeType::Dictionaries, db, &error), 1) << error.GetString();
    ASSERT_TRUE(curators.GetByCode(base + 8));
    EXPECT_STREQ(curators.GetByCode(base + 8)->GetCuratorName(), "Имя");
    EXPECT_STREQ(curators.GetByCode(base + 8)->GetKorvaneUser(), "user");

    CDepartmentArray departments;
    ASSERT_EQ(departments.LoadDB(SchemeType::Dictionaries, db, &error), 1) << error.GetString();
    const auto department = departments.GetByCode(dept2);
    ASSERT_TRUE(department);
    EXPECT_STREQ(department->GetDepartmentName(), "Имя");
    EXPECT_EQ(department->GetRegionCode(), base + 7);
    EXPECT_EQ(department->GetCuratorCode(), base + 8);
    EXPECT_STREQ(department->GetDescription(), "описание");

    CFieldArray fields;
    ASSERT_EQ(fields.LoadDB(SchemeType::Sheets, db, &error), 1) << error.GetString();
    const auto field = fields.GetByID(base + 9);
    ASSERT_TRUE(field);
    const FIELD f = *field;
    EXPECT_STREQ(f.FieldName, "Поле");
    EXPECT_EQ(f.FieldTypeCode, 3);
    EXPECT_EQ(f.IsVisible, 1);
    EXPECT_EQ(f.IsReadOnly, 1);
    EXPECT_EQ(f.MaxTextLength, 7);
    EXPECT_STREQ(f.Alphabet, "АБВ");
    EXPECT_EQ(f.BoxCountX, 8);
    EXPECT_EQ(f.BoxCountY, 9);
    EXPECT_EQ(f.RouteTypeCode, 2);
    EXPECT_EQ(f.VisibleMask, 11);
    EXPECT_EQ(f.IsSingle, 1);

    CRecordset rs(&db);
    Open(rs, "SELECT * FROM sc_SheetConformities WHERE SheetConformityID = ?", {base + 10});
    ASSERT_FALSE(rs.IsEOF());
    CSheetConformity conformity;
    long column = 0;
    int isNull = -1;
    // column starts at 0 because SELECT * puts the key column first.
    ASSERT_EQ(conformity.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(conformity.GetSheetFK(), 33);
    EXPECT_EQ(conformity.GetDatabaseFieldCode(), 151);
    EXPECT_STREQ(conformity.GetSheetFieldName(), "Поле");
}

// A row whose key column is empty loads as an element with construction values; the column
// position moves past the whole record either way, from wherever it started.
TEST_F(SchemeTablesTest, RowWithAnEmptyKeyLoadsEmptyAndStillMovesTheColumn) {
    CRecordset rs(&db);
    // Column 0 is a pad, column 1 a NULL integer key, and five plain values follow. Starting at 1
    // skips the pad.
    Open(rs,
         "SELECT 0 AS pad, CAST(NULL AS integer) AS a, 5 AS b, 6 AS c, CAST('n' AS varchar(8)) "
         "AS d, 7 AS e");
    ASSERT_FALSE(rs.IsEOF());
    CString error;

    CSheetConformity conformity;
    long column = 1;
    int isNull = -1;
    // A NULL key still returns 1 and sets isNull to 1. The column moves by the conformity's four
    // columns, from 1 to 5.
    ASSERT_EQ(conformity.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(column, 5);
    const SHEETCONFORMITY values = conformity;
    EXPECT_EQ(values.SheetConformityID, 0);
    EXPECT_EQ(values.SheetFK, 0);
    EXPECT_EQ(values.DatabaseFieldCode, 0);
    EXPECT_STREQ(values.SheetFieldName, "");

    CRegion region;
    column = 1;
    // A region takes two columns, so the column goes from 1 to 3.
    ASSERT_EQ(region.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(region.GetRegionCode(), 0);

    CField field;
    column = 1;
    // A field takes twelve columns, so the column reaches 13. That is past the six columns this
    // row has, so with a NULL key the loader advances the count without reading those columns.
    ASSERT_EQ(field.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(column, 13);
}

}  // namespace
}  // namespace SchemeTablesDbTest
