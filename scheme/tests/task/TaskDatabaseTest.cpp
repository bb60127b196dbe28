// Check types, tasks and categories in the scheme database: rows written with bound values and
// read back by the row readers, alone and from one joined row.
#include <gtest/gtest.h>

#include "CCategory.h"
#include "CCheckTypeArray.h"
#include "CRecordset.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "DbTestServer.h"
#include "TaskFixtures.h"

namespace TaskDatabaseTest {
namespace {

using namespace SCHEME;
using namespace TaskFixtures;

// Every test owns its own key range, as the test programs share one database.
class TaskDatabase : public DbFixture {
protected:
    // The same key range is deleted from all three tables. Each entry supplies the table and its
    // key column, so the statement reads "DELETE FROM sc_Tasks WHERE TaskID BETWEEN ? AND ?".
    void Clear(long first, long last) {
        for (const char* table : {"sc_CheckTypes WHERE CheckTypeCode", "sc_Tasks WHERE TaskID",
                                  "sc_Categories WHERE CategoryID"}) {
            db.ExecuteSQL(CString("DELETE FROM ") + table + " BETWEEN ? AND ?",
                          {CDatabaseParam(first), CDatabaseParam(last)});
        }
    }

    /// Opens `sql` with one bound key; the first row is current.
    void Open(CRecordset& recordset, const char* sql, long key) {
        // Parameters must be set before Open, since Open runs the statement with them.
        recordset.SetParameters({CDatabaseParam(key)});
        recordset.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
    }
};

// Quotes and statement text in the fields must survive unchanged, because the values are bound as
// parameters.
TEST_F(TaskDatabase, CheckTypesRoundTripWithQuotesInTheirTexts) {
    Clear(910001, 910009);
    CCheckType written = MakeCheckType(910001, 1, "ProbeB.dll", "CheckAlphabet", "а-я");
    written.SetCheckTypeName("Проверка 'по алфавиту'");
    written.SetRemoveAlphabet("'; DROP TABLE sc_Tasks; --");
    written.SetNumberParamName("Допуск");
    written.SetStringParamName("Правила");
    CString err;
    ASSERT_EQ(written.InsertDB(db, &err), 1) << err.GetString();
    // A second insert with the same code must fail and fill err.
    EXPECT_EQ(written.InsertDB(db, &err), 0) << "the code is the key";
    EXPECT_FALSE(err.IsEmpty());

    CCheckTypeArray loaded;
    // LoadDB with argument 3 loads the inserted row. Comparing the stored bytes checks every field
    // at once.
    ASSERT_EQ(loaded.LoadDB(3, db, &err), 1) << err.GetString();
    _smart_ptr_t<CCheckType> read = loaded.GetByCode(910001);
    ASSERT_TRUE(read);
    EXPECT_EQ(RecordBytes::StoreOne(*read), RecordBytes::StoreOne(written));

    // The name and task type are changed, then the update is checked the same way by reloading.
    written.SetCheckTypeName("Переименована");
    written.SetTaskTypeCode(2);
    ASSERT_EQ(written.UpdateDB(db, &err), 1) << err.GetString();
    ASSERT_EQ(loaded.LoadDB(4, db, &err), 1);
    ASSERT_TRUE(loaded.GetByCode(910001));
    EXPECT_EQ(RecordBytes::StoreOne(*loaded.GetByCode(910001)), RecordBytes::StoreOne(written));

    // After the delete, a reload with argument 4 must not find the code.
    ASSERT_EQ(written.DeleteDB(db, &err), 1);
    ASSERT_EQ(loaded.LoadDB(4, db, &err), 1);
    EXPECT_FALSE(loaded.GetByCode(910001));
}

TEST_F(TaskDatabase, SchemesWithoutSheetsLoadNoCheckTypes) {
    Clear(910011, 910019);
    // An empty check type with code 910011 is inserted so that the table has a row argument 2
    // could return.
    ASSERT_EQ(MakeCheckType(910011, 0, "", "").InsertDB(db, nullptr), 1);
    CCheckTypeArray loaded;
    // A placeholder entry is added; the expected size of 0 shows that LoadDB drops earlier
    // contents.
    loaded.Add(CCheckType::Create(CCheckType()));
    CString err;
    EXPECT_EQ(loaded.LoadDB(2, db, &err), 1);
    EXPECT_EQ(loaded.Size(), 0u);
    // The row is cleared again at the end, as this test deletes nothing itself.
    Clear(910011, 910019);
}

TEST_F(TaskDatabase, TasksAndCategoriesRoundTripThroughOneJoinedRow) {
    Clear(910021, 910039);
    CTask task;
    task.SetTaskID(910021);
    task.SetVariantFK(77);
    task.SetMainNumber(12);
    task.SetTaskTypeCode(1);
    task.SetTaskNumber(5);
    task.SetIsIncorrect(1);
    task.SetAnchorNumber(3);
    task.SetCheckTypeCode(5);
    task.SetNumberParam(2);
    // The string parameter and the category's exception carry quotes so that both tables' texts
    // are tested with them.
    task.SetStringParam("1>2;2>3-5 'x'");
    task.SetAuthorTaskID(4242);
    task.SetEquatMethod("IRT");
    task.SetEquatParam("1,5");
    task.GetCategories()->Add(MakeCategory(910031, 910021, 2, "а#б", "O'Neil"));
    CString err;
    ASSERT_EQ(task.InsertTask(db, &err), 1) << err.GetString();
    // The category is inserted separately; InsertTask writes only the task row.
    ASSERT_EQ(task.GetCategories()->Get(0)->InsertCategory(db, &err), 1) << err.GetString();

    const char* joined =
        "SELECT t.*, c.* FROM sc_Tasks t LEFT JOIN sc_Categories c ON c.TaskFK = t.TaskID "
        "WHERE t.TaskID = ?";
    {
        CRecordset recordset(&db);
        Open(recordset, joined, 910021);
        ASSERT_FALSE(recordset.IsEOF());
        CTask read;
        CCategory category;
        long column = 0;
        int isNull = 1;
        CTaskArray::LastTaskID = 0;
        // The task reader takes columns 0 to 12 and leaves column at 13. The category reader goes
        // on from there to 18, both working on one row.
        ASSERT_EQ(read.LoadTask(column, recordset, isNull, &err), 1) << err.GetString();
        EXPECT_EQ(isNull, 0);
        EXPECT_EQ(column, 13);
        ASSERT_EQ(category.LoadCategory(column, recordset, isNull, &err), 1);
        EXPECT_EQ(isNull, 0);
        EXPECT_EQ(column, 18);
        EXPECT_EQ(CTaskArray::LastTaskID, 910021);
        // LoadTask does not attach the category, so it is added by hand before the byte
        // comparison.
        read.GetCategories()->Add(CCategory::Create(category));
        EXPECT_EQ(RecordBytes::StoreOne(read), RecordBytes::StoreOne(task));
    }

    task.SetMainNumber(13);
    task.SetEquatParam("");
    ASSERT_EQ(task.UpdateTask(db, &err), 1) << err.GetString();
    CCategory& category = *task.GetCategories()->Get(0);
    category.SetCategoryValue("в");
    ASSERT_EQ(category.UpdateCategory(db, &err), 1) << err.GetString();
    // The category row is deleted, so the joined query's left join now yields NULL category
    // columns.
    ASSERT_EQ(category.DeleteCategory(db, &err), 1);
    {
        CRecordset recordset(&db);
        Open(recordset, joined, 910021);
        ASSERT_FALSE(recordset.IsEOF());
        CTask read;
        CCategory missing;
        long column = 0;
        int isNull = 0;
        ASSERT_EQ(read.LoadTask(column, recordset, isNull, &err), 1);
        EXPECT_EQ(read.GetMainNumber(), 13);
        EXPECT_EQ(read.GetEquatParam(), "");
        // A NULL category still succeeds, sets isNull to 1 and advances column by the same five
        // places.
        ASSERT_EQ(missing.LoadCategory(column, recordset, isNull, &err), 1);
        EXPECT_EQ(isNull, 1) << "a task without categories joins a NULL category";
        EXPECT_EQ(column, 18);
    }

    ASSERT_EQ(task.DeleteTask(db, &err), 1);
    CRecordset recordset(&db);
    Open(recordset, "SELECT * FROM sc_Tasks WHERE TaskID = ?", 910021);
    // After DeleteTask, a plain select on the ID finds no row.
    EXPECT_TRUE(recordset.IsEOF());
}

TEST_F(TaskDatabase, ARowReaderPastTheLastColumnFailsWithTheDriversText) {
    CRecordset recordset(&db);
    // The row has only two columns, fewer than a check type needs.
    Open(recordset, "SELECT 1 AS a, 2 AS b WHERE 1 = ?", 1);
    CCheckType checkType;
    long column = 0;
    int isNull = 0;
    CString err;
    EXPECT_EQ(checkType.LoadDB(column, recordset, isNull, &err), 0);
    EXPECT_FALSE(err.IsEmpty());
    // The reader fails but still advances column by nine, the number of places a check type takes.
    EXPECT_EQ(column, 9);
}

// A CDatabase that was never opened makes loading, inserting and deleting fail with text.
TEST(TaskDatabaseClosed, LoadingAndWritingReportTheFailureAsText) {
    CDatabase closed;
    CCheckTypeArray loaded;
    CString err;
    EXPECT_EQ(loaded.LoadDB(3, closed, &err), 0);
    ASSERT_GT(err.GetLength(), 1);
    // The array's error text starts with an empty line before the opening failure's own text.
    EXPECT_EQ(err[0], '\n') << "an empty line stands above the opening's own text";

    err.Empty();
    EXPECT_EQ(MakeCheckType(1, 0, "", "").InsertDB(closed, &err), 0);
    EXPECT_FALSE(err.IsEmpty());
    err.Empty();
    CTask task;
    EXPECT_EQ(task.DeleteTask(closed, &err), 0);
    EXPECT_FALSE(err.IsEmpty());
}

}  // namespace
}  // namespace TaskDatabaseTest
