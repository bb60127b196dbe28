#pragma once

// The administration edits against the test server: variants stored with their tasks and
// categories under keys of this process, and their rows read back.
#include <array>
#include <vector>

#include "AdminFixtures.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "SchemeDbTest.h"

class AdminDbTest : public SchemeDbTest {
protected:
    void SetUp() override {
        SchemeDbTest::SetUp();
        // Keys the edits hand out continue above the stored ones, within this process's range.
        SCHEME::CTaskArray::LastTaskID = base + 60;
        SCHEME::CCategoryArray::LastCategoryID = base + 60;
        SCHEME::CVariantArray::LastVariantID = base + 60;
    }

    void Cleanup() override {
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM sc_Categories WHERE CategoryID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Tasks WHERE TaskID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_ScalingData WHERE ScalingDataID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Variants WHERE VariantID BETWEEN ? AND ?", range);
        Exec("DELETE FROM sc_Subjects WHERE SubjectID BETWEEN ? AND ?", range);
    }

    /// Writes the variant's row, its tasks and their categories.
    void Store(const SCHEME::CVariant& variant) {
        CString error;
        ASSERT_TRUE(variant.InsertVariant(db, &error)) << error.GetString();
        for (const auto& task : *variant.GetTasks()) {
            ASSERT_TRUE(task->InsertTask(db, &error)) << error.GetString();
            for (const auto& category : *task->GetCategories())
                ASSERT_TRUE(category->InsertCategory(db, &error)) << error.GetString();
        }
    }

    /// The numbers of the first column of every row the query gives.
    std::vector<long> Numbers(const char* sql, std::vector<CDatabaseParam> params) {
        std::vector<long> numbers;
        CRecordset rs(&db);
        Open(rs, sql, std::move(params));
        while (rs.IsOpen() && !rs.IsEOF()) {
            long value = 0;
            Recordset::GetFieldValue(rs, short(0), value);
            numbers.push_back(value);
            rs.MoveNext();
        }
        return numbers;
    }

    long Number(const char* sql, std::vector<CDatabaseParam> params) {
        const std::vector<long> numbers = Numbers(sql, std::move(params));
        return numbers.empty() ? -1 : numbers.front();
    }

    /// (type, number, main number) of the variant's stored tasks, by type and number.
    std::vector<std::array<long, 3>> StoredShape(long variantID) {
        std::vector<std::array<long, 3>> shape;
        const std::vector<long> flat = Numbers(
            "SELECT x FROM (SELECT TaskTypeCode * 1000000 + TaskNumber * 1000 + MainNumber AS x "
            "FROM sc_Tasks WHERE VariantFK = ?) t ORDER BY x",
            {variantID});
        for (long x : flat)
            shape.push_back({x / 1000000, x / 1000 % 1000, x % 1000});
        return shape;
    }

    long StoredCategories(long variantID) {
        return Number(
            "SELECT COUNT(*) FROM sc_Categories WHERE TaskFK IN "
            "(SELECT TaskID FROM sc_Tasks WHERE VariantFK = ?)",
            {variantID});
    }

    AdminFixtures::Ids ids{base};
    CString error;
};
