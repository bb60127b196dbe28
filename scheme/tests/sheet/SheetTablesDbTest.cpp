// Rules and answer sheets against the test server: stored rule texts, sheets with their blank
// pictures, and the loading of every sheet's fields, rules and conformities from their tables.
#include <gtest/gtest.h>

#include <cstring>

#include "BlankPicture.h"
#include "CRecordset.h"
#include "CRule.h"
#include "CRuleArray.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "ModelTables.h"
#include "Recordset.h"
#include "SchemeDbTest.h"

namespace SheetTablesDbTest {
namespace {

using namespace SCHEME;

// Every test keeps its keys in base through base + 99 across the five tables that Cleanup clears.
class SheetTablesTest : public SchemeDbTest {
protected:
    void Cleanup() override {
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM sc_Rules WHERE RuleID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Sheets WHERE SheetID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_SheetFields WHERE SheetFieldID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_SheetRules WHERE SheetRuleID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_SheetConformities WHERE SheetConformityID BETWEEN ? AND ?", range);
    }

    /// The first column of the first row of a query, as text ("" for NULL or no row).
    CString Scalar(const char* sql, std::vector<CDatabaseParam> params) {
        CRecordset rs(&db);
        Open(rs, sql, std::move(params));
        CString value;
        // The IsOpen check lets a failed query yield an empty string. COUNT(*), for example, comes
        // back as the text "2".
        if (rs.IsOpen() && !rs.IsEOF())
            Recordset::GetFieldValue(rs, short(0), value);
        return value;
    }

    // A non-empty picture is copied into a block from CLongBinary::AllocBlock, with its length
    // set. An empty one leaves SheetData untouched, and the column is then stored as NULL.
    _smart_ptr_t<CSheet> InsertSheet(long id, const std::string& picture) {
        SHEET record;
        record.SheetID = id;
        record.SheetName = "Бланк 'А'";
        record.IsClassic = 1;
        record.Description = "Описание";
        if (!picture.empty()) {
            record.SheetData.m_hData = CLongBinary::AllocBlock(picture.size());
            std::memcpy(record.SheetData.m_hData, picture.data(), picture.size());
            record.SheetData.m_dwDataLength = picture.size();
        }
        const auto sheet = CSheet::Create(record);
        CString error;
        // EXPECT rather than ASSERT, because this helper returns a value, so a failed insert does
        // not stop the test here.
        EXPECT_EQ(sheet->InsertDB(db, &error), 1) << error.GetString();
        return sheet;
    }

    void InsertField(long id, long sheet, long number) {
        SHEETFIELD record;
        record.SheetFieldID = id;
        record.SheetFK = sheet;
        record.FieldFK = 1;
        record.FieldNumber = number;
        // FieldOrder is set to the same value as FieldNumber, so the order in which a sheet's
        // fields load follows the number.
        record.FieldOrder = number;
        record.LeftTopX = 10;
        record.LeftTopY = 20;
        record.FieldWidth = 30;
        record.FieldHeight = 40;
        record.FieldBox = 5;
        CString error;
        EXPECT_EQ(CSheetField::Create(record)->InsertDB(db, &error), 1) << error.GetString();
    }

    void InsertRule(long id, long sheet, long number) {
        SHEETRULE record;
        record.SheetRuleID = id;
        record.SheetFK = sheet;
        record.RuleFK = 7;
        record.RuleNumber = number;
        CString error;
        EXPECT_EQ(CSheetRule::Create(record)->InsertDB(db, &error), 1) << error.GetString();
    }

    void InsertConformity(long id, long sheet, long code) {
        SHEETCONFORMITY record;
        record.SheetConformityID = id;
        record.SheetFK = sheet;
        record.DatabaseFieldCode = code;
        record.SheetFieldName = "Поле";
        CString error;
        EXPECT_EQ(CSheetConformity::Create(record)->InsertDB(db, &error), 1) << error.GetString();
    }
};

// Copies the blob's bytes into a string, or returns an empty string when there is no data handle.
std::string Bytes(const CBlobData& blob) {
    if (!blob.m_hData)
        return std::string();
    return std::string(static_cast<const char*>(blob.m_hData), blob.m_dwDataLength);
}

TEST_F(SheetTablesTest, SubTableRowsGoToTheirOwnSheetsInOrder) {
    const long a = base + 1, b = base + 2;
    InsertSheet(a, BlankPicture::Png3x2());
    InsertSheet(b, "");
    // Rows of the two sheets written in turn, numbers out of order.
    InsertField(base + 10, b, 2);
    InsertField(base + 11, a, 3);
    InsertField(base + 12, b, 1);
    InsertField(base + 13, a, 1);
    InsertRule(base + 20, b, 5);
    InsertRule(base + 21, a, 2);
    InsertRule(base + 22, b, 4);
    InsertConformity(base + 30, a, 206);
    InsertConformity(base + 31, b, 2);
    InsertConformity(base + 32, a, 2);

    // A single load fills every sheet's fields, rules and conformities, each matched to its sheet
    // by SheetFK.
    CSheetArray sheets;
    CString error;
    ASSERT_EQ(sheets.LoadDB(SchemeType::Sheets, db, &error), 1) << error.GetString();
    const auto sheetA = sheets.GetByID(a);
    const auto sheetB = sheets.GetByID(b);
    ASSERT_TRUE(sheetA);
    ASSERT_TRUE(sheetB);
    EXPECT_STREQ(sheetA->GetSheetName(), "Бланк 'А'");
    EXPECT_EQ(sheetA->GetIsClassic(), 1);
    EXPECT_STREQ(sheetA->GetDescription(), "Описание");
    EXPECT_EQ(Bytes(sheetA->GetSheetData()), BlankPicture::Png3x2());
    // Sheet B was stored without a picture. It loads with length 0, while its column holds NULL.
    EXPECT_EQ(sheetB->GetSheetData().m_dwDataLength, 0u);
    EXPECT_STREQ(Scalar("SELECT CASE WHEN SheetData IS NULL THEN 'null' ELSE 'set' END FROM "
                        "sc_Sheets WHERE SheetID = ?",
                        {b}),
                 "null");

    // The lambda collects each element's ID, in array order, through the member function passed
    // in.
    auto ids = [](const auto& array, auto idOf) {
        std::vector<long> out;
        for (const auto& element : array)
            out.push_back(std::invoke(idOf, *element));
        return out;
    };
    // Sheet A's fields come in number order: base + 13 (number 1) before base + 11 (number 3).
    // Sheet B likewise has base + 12 before base + 10.
    EXPECT_EQ(ids(*sheetA->GetFields(), &CSheetField::GetSheetFieldID),
              (std::vector<long>{base + 13, base + 11}));
    EXPECT_EQ(ids(*sheetB->GetFields(), &CSheetField::GetSheetFieldID),
              (std::vector<long>{base + 12, base + 10}));
    EXPECT_EQ(ids(*sheetA->GetRules(), &CSheetRule::GetSheetRuleID),
              (std::vector<long>{base + 21}));
    // Rules follow RuleNumber: base + 22 (4) before base + 20 (5).
    EXPECT_EQ(ids(*sheetB->GetRules(), &CSheetRule::GetSheetRuleID),
              (std::vector<long>{base + 22, base + 20}));
    // Conformities come sorted by code: base + 32 (code 2) before base + 30 (code 206).
    EXPECT_EQ(ids(*sheetA->GetConformities(), &CSheetConformity::GetSheetConformityID),
              (std::vector<long>{base + 32, base + 30}));
    EXPECT_EQ(ids(*sheetB->GetConformities(), &CSheetConformity::GetSheetConformityID),
              (std::vector<long>{base + 31}));
    // Index 1 of sheet A's fields is base + 11, the one inserted with number 3.
    const SHEETFIELD field = *sheetA->GetFields()->Get(1);
    EXPECT_EQ(field.FieldNumber, 3);
    EXPECT_EQ(field.LeftTopY, 20);
    EXPECT_EQ(field.FieldHeight, 40);
    EXPECT_EQ(field.FieldBox, 5);

    // A scheme without sheets loads none, without asking.
    ASSERT_EQ(sheets.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    EXPECT_EQ(sheets.Size(), 0u);

    // Deleting a sheet leaves its elements' rows.
    ASSERT_EQ(sheetA->DeleteDB(db, &error), 1) << error.GetString();
    // Fields base + 11 and base + 13 are still in the table, hence "2".
    EXPECT_STREQ(Scalar("SELECT COUNT(*) FROM sc_SheetFields WHERE SheetFK = ?", {a}), "2");
    // After a reload sheet A is gone, while sheet B keeps both of its fields.
    ASSERT_EQ(sheets.LoadDB(SchemeType::Keys, db, &error), 1) << error.GetString();
    EXPECT_FALSE(sheets.GetByID(a));
    EXPECT_EQ(sheets.GetByID(b)->GetFields()->Size(), 2u);
}

TEST_F(SheetTablesTest, SheetUpdateNeedsItsRow) {
    const auto sheet = InsertSheet(base + 3, "abc");
    SHEET changed = *sheet;
    changed.SheetName = "Новое";
    // Clearing the picture in the copy makes UpdateDB write NULL to SheetData, as the second query
    // confirms.
    changed.SheetData.ClearData();
    *sheet = changed;
    CString error;
    ASSERT_EQ(sheet->UpdateDB(db, &error), 1) << error.GetString();
    EXPECT_STREQ(Scalar("SELECT SheetName FROM sc_Sheets WHERE SheetID = ?", {base + 3}), "Новое");
    EXPECT_STREQ(Scalar("SELECT COUNT(*) FROM sc_Sheets WHERE SheetID = ? AND SheetData IS NULL",
                        {base + 3}),
                 "1");

    SHEET missing;
    missing.SheetID = base + 4;
    error = "прежнее";
    // Updating an ID with no row returns 0 and replaces the error text. The query after it shows
    // that no row was created.
    EXPECT_EQ(CSheet::Create(missing)->UpdateDB(db, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(error.Find("прежнее"), -1);
    EXPECT_STREQ(Scalar("SELECT COUNT(*) FROM sc_Sheets WHERE SheetID = ?", {base + 4}), "0");
}

TEST_F(SheetTablesTest, SheetFieldsAndRulesUpdateAndDelete) {
    InsertField(base + 40, base + 5, 1);
    InsertRule(base + 41, base + 5, 1);
    SHEETFIELD field;
    field.SheetFieldID = base + 40;
    field.SheetFK = base + 5;
    field.FieldNumber = 8;
    field.FieldBox = 12;
    CString error;
    // The record sets only ID, SheetFK, FieldNumber and FieldBox. The query packs two columns into
    // one number: 8 × 100 + 12 gives "812".
    ASSERT_EQ(CSheetField::Create(field)->UpdateDB(db, &error), 1) << error.GetString();
    EXPECT_STREQ(Scalar("SELECT FieldNumber * 100 + FieldBox FROM sc_SheetFields WHERE "
                        "SheetFieldID = ?",
                        {base + 40}),
                 "812");
    SHEETRULE rule;
    rule.SheetRuleID = base + 41;
    rule.SheetFK = base + 5;
    rule.RuleFK = 3;
    rule.RuleNumber = 9;
    const auto sheetRule = CSheetRule::Create(rule);
    ASSERT_EQ(sheetRule->UpdateDB(db, &error), 1) << error.GetString();
    // Both columns changed. 3 × 100 + 9 gives "309".
    EXPECT_STREQ(Scalar("SELECT RuleFK * 100 + RuleNumber FROM sc_SheetRules WHERE "
                        "SheetRuleID = ?",
                        {base + 41}),
                 "309");
    ASSERT_EQ(sheetRule->DeleteDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(CSheetField::Create(field)->DeleteDB(db, &error), 1) << error.GetString();
    EXPECT_STREQ(Scalar("SELECT COUNT(*) FROM sc_SheetRules WHERE SheetRuleID = ?", {base + 41}),
                 "0");
    EXPECT_STREQ(Scalar("SELECT COUNT(*) FROM sc_SheetFields WHERE SheetFieldID = ?", {base + 40}),
                 "0");
}

TEST_F(SheetTablesTest, RowsWithAnEmptyKeyStillMoveTheColumn) {
    CRecordset rs(&db);
    // Column 0 is a pad, column 1 a NULL key, and nine values follow, eleven columns in all.
    rs.Open(CRecordset::forwardOnly,
            "SELECT 0 AS pad, CAST(NULL AS integer) AS a, 1 AS b, 2 AS c, 3 AS d, 4 AS e, 5 AS f, "
            "6 AS g, 7 AS h, 8 AS i, 9 AS j",
            CRecordset::readOnly);
    ASSERT_FALSE(rs.IsEOF());
    CString error;
    int isNull = -1;

    CSheetField field;
    long column = 1;
    ASSERT_EQ(field.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 1);
    // A sheet field takes ten columns, so the column goes from 1 to 11.
    EXPECT_EQ(column, 11);
    EXPECT_EQ(field.GetFieldBox(), 0);

    CSheetRule rule;
    column = 1;
    ASSERT_EQ(rule.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 1);
    // A sheet rule takes four columns, so the column goes from 1 to 5.
    EXPECT_EQ(column, 5);
    EXPECT_EQ(rule.GetRuleNumber(), 0);

    CRule macro;
    column = 1;
    ASSERT_EQ(macro.LoadDB(column, rs, isNull, &error), 1) << error.GetString();
    EXPECT_EQ(isNull, 1);
    // A rule takes five columns, so the column goes from 1 to 6.
    EXPECT_EQ(column, 6);
}

TEST_F(SheetTablesTest, RuleTextsLoadWithoutTheirWrapperAndKeepTheirQuotes) {
    // The text sits inside script, batch and statement elements, the inner part in CDATA. Loading
    // returns only the inner text.
    const char* wrapped =
        "<script language=\"QOR\"><batch><statement language=\"qor\"><![CDATA[Поле <> 'а' & "
        "1]]></statement></batch></script>";
    // Here the outer script element names another language, and loading keeps the whole text
    // unchanged.
    const char* foreign =
        "<script language=\"sql\"><batch><statement language=\"qor\">X</statement></batch>"
        "</script>";
    // The two INSERTs name their columns in opposite orders, and loading by position has to place
    // both correctly.
    Exec(
        "INSERT INTO sc_Rules (RuleText, IsCritical, RuleTypeCode, RuleName, RuleID) VALUES "
        "(?, ?, ?, ?, ?)",
        {wrapped, 1, 2, "Обёрнутое", base + 50});
    Exec(
        "INSERT INTO sc_Rules (RuleID, RuleName, RuleTypeCode, IsCritical, RuleText) VALUES "
        "(?, ?, ?, ?, ?)",
        {base + 51, "Чужое", 0, 0, foreign});
    RULE record;
    record.RuleID = base + 52;
    record.RuleName = "Имя 'с' кавычками";
    // The doubled single quote is part of the stored text and must come back unchanged.
    record.RuleText = "Поле = 'д''Артаньян'";
    const auto rule = CRule::Create(record);
    CString error;
    ASSERT_EQ(rule->InsertDB(db, &error), 1) << error.GetString();

    // LastRuleID is a static. Resetting it shows that the load raised it to at least base + 52.
    CRuleArray::LastRuleID = 0;
    CRuleArray rules;
    ASSERT_EQ(rules.LoadDB(SchemeType::Sheets, db, &error), 1) << error.GetString();
    EXPECT_GE(CRuleArray::LastRuleID, base + 52);
    ASSERT_TRUE(rules.GetByID(base + 50));
    const RULE first = *rules.GetByID(base + 50);
    EXPECT_STREQ(first.RuleName, "Обёрнутое");
    EXPECT_EQ(first.RuleTypeCode, 2);
    EXPECT_EQ(first.IsCritical, 1);
    EXPECT_STREQ(first.RuleText, "Поле <> 'а' & 1");
    EXPECT_STREQ(rules.GetByID(base + 51)->GetRuleText(), foreign);
    EXPECT_STREQ(rules.GetByID(base + 52)->GetRuleName(), "Имя 'с' кавычками");
    EXPECT_STREQ(rules.GetByID(base + 52)->GetRuleText(), "Поле = 'д''Артаньян'");

    rule->SetRuleText("Новый 'текст'");
    ASSERT_EQ(rule->UpdateDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(rules.LoadDB(SchemeType::Keys, db, &error), 1);
    EXPECT_STREQ(rules.GetByID(base + 52)->GetRuleText(), "Новый 'текст'");
    ASSERT_EQ(rule->DeleteDB(db, &error), 1) << error.GetString();

    // A Dictionaries load gives no rules, even though the rows base + 50 and base + 51 are still
    // in the table.
    ASSERT_EQ(rules.LoadDB(SchemeType::Dictionaries, db, &error), 1);
    EXPECT_EQ(rules.Size(), 0u);
}

}  // namespace
}  // namespace SheetTablesDbTest
