// Tasks configurations and third-check rules against the test server: loading merges rows,
// saving writes back the server's IDs, and the save statements' SQL Server text.
#include <gtest/gtest.h>

#include "CDbDialect.h"
#include "CTaskGroup.h"
#include "CTasksConfig.h"
#include "CThirdCheck.h"
#include "Recordset.h"
#include "SchemeDbTest.h"
#include "config/CriteriaStatements.h"

namespace CriteriaDbTest {
namespace {

using SCHEME::CTasksConfig;

/// What the configuration reads of its subject.
struct TestSubject {
    long id = 0;
    long code = 0;
    long GetSubjectID() const { return id; }
    long GetSubjectCode() const { return code; }
    long GetTaskAmountC() const { return 3; }
    long GetTaskAmountD() const { return 0; }
};

class CriteriaDbTest : public SchemeDbTest {
protected:
    // Every subject, subject code and setting ID in these tests lies in base..base+99, so one
    // range clears each table.
    void Cleanup() override {
        const std::vector<CDatabaseParam> range = {base, base + 99};
        Exec("DELETE FROM dbo.sc_TasksConfiguration WHERE SubjectFK BETWEEN ? AND ?", range);
        Exec("DELETE FROM dbo.sc_ThirdChecks WHERE SubjectFK BETWEEN ? AND ?", range);
        Exec("DELETE FROM dbo.dat_TaskSettings WHERE SettingID BETWEEN ? AND ?", range);
        Exec("DELETE FROM dbo.dat_Subjects WHERE SubjectGlobalID BETWEEN ? AND ?", range);
    }

    /// A stored row: the configuration row's ID.
    long AddRow(long subject, const char* parent, long exercise, long type, const char* number,
                const char* display, const char* description) {
        // Parent and task number are pasted in as SQL text so that NULL can be passed, while the
        // other values are bound. The largest ConfigurationID of the subject is taken as the row
        // just inserted.
        CString sql;
        sql.Format(
            "INSERT INTO dbo.sc_TasksConfiguration (SubjectFK, ParentID, ExerciseNumber, "
            "TaskTypeCode, TaskNumber, DisplayValue, Description) VALUES (?, %s, ?, ?, %s, ?, ?)",
            parent, number);
        Exec(sql, {subject, exercise, type, display, description});
        CRecordset rs(&db);
        Open(rs, "SELECT MAX(ConfigurationID) FROM dbo.sc_TasksConfiguration WHERE SubjectFK = ?",
             {subject});
        long id = 0;
        Recordset::GetFieldValue(rs, short(0), id);
        return id;
    }

    // Runs a scalar query with the subject as its one parameter and reads the first column of the
    // first row.
    long Count(const char* sql, long subject) {
        CRecordset rs(&db);
        Open(rs, sql, {subject});
        long count = 0;
        Recordset::GetFieldValue(rs, short(0), count);
        return count;
    }
};

/// Every exercise and criterion as "key:TaskNumber:display:description" lines.
std::string Dump(const CTasksConfig& config) {
    // A criterion line is indented two spaces under its exercise line. Both keys and texts are
    // included so that two loads can be compared as strings.
    std::string out;
    for (const auto& [key, exercise] : config.GetExercises()) {
        CString line;
        line.Format("%ld:%ld:%s:%s\n", key, exercise.TaskNumber, exercise.DisplayValue.GetString(),
                    exercise.Description.GetString());
        out += line.GetString();
        for (const auto& [number, criterion] : exercise.Criteria) {
            line.Format("  %ld:%s:%s\n", number, criterion.DisplayValue.GetString(),
                        criterion.Description.GetString());
            out += line.GetString();
        }
    }
    return out;
}

// The criterion's stored parent is the literal 1, not e5, yet after loading its ParentID is e5, so
// criteria are attached through the exercise number. The row for exercise 9 has no exercise row
// and is dropped. A NULL task number reads as -1.
TEST_F(CriteriaDbTest, TasksConfigLoadMergesRowsIntoTheConfiguration) {
    const TestSubject subject{base + 1, 1};
    const long e5 = AddRow(subject.id, "NULL", 5, 2, "12", "5", "Задание 5");
    AddRow(subject.id, "NULL", 6, 2, "NULL", "6", "Задание 6");
    const long k1 = AddRow(subject.id, "1", 5, 2, "1", "К1", "Критерий 'один'");
    AddRow(subject.id, "1", 9, 2, "1", "К1", "без задания");  // its exercise is missing

    CTasksConfig config;
    CString error;
    ASSERT_EQ(config.LoadDB(db, &subject, &error), 1) << error.GetString();
    EXPECT_EQ(Dump(config),
              "5:12:5:Задание 5\n"
              "  1:К1:Критерий 'один'\n"
              "6:-1:6:Задание 6\n");
    // On the first load, Number takes the task number (12) when there is one and the exercise
    // number (6) when it is NULL.
    EXPECT_EQ(config.GetExercises().at(5).Number, 12);
    EXPECT_EQ(config.GetExercises().at(6).Number, 6);
    EXPECT_EQ(config.GetSubjectID(), subject.id);
    const auto& exercise = config.GetExercises().at(5);
    EXPECT_EQ(exercise.ConfigurationID, e5);
    EXPECT_EQ(exercise.Criteria.at(1).ConfigurationID, k1);
    EXPECT_EQ(exercise.Criteria.at(1).ParentID, e5);
    EXPECT_EQ(exercise.Criteria.at(1).Parent, &exercise);

    // Loading again keeps one exercise per number; the second exercise row takes the number.
    ASSERT_EQ(config.LoadDB(db, &subject, &error), 1) << error.GetString();
    EXPECT_EQ(Dump(config),
              "5:12:5:Задание 5\n"
              "  1:К1:Критерий 'один'\n"
              "6:-1:6:Задание 6\n");
    // After the second load over the same object, exercise 5's Number is its exercise number, 5,
    // not its task number 12.
    EXPECT_EQ(config.GetExercises().at(5).Number, 5);
}

// After the merge, every exercise and criterion carries a positive server ID and each criterion's
// ParentID is its exercise's ID. A fresh load must then match the merged configuration line for
// line and ID for ID.
TEST_F(CriteriaDbTest, TasksConfigMergeWritesBackTheServersIDs) {
    const TestSubject subject{base + 2, 2};
    CTasksConfig config;
    config.SetParent(&subject);
    CString text = "1|#2|К1#2|К2#3|К1";
    config.FromString(text);
    CString error;
    ASSERT_EQ(config.MergeDB(db, &error), 1) << error.GetString();
    EXPECT_TRUE(error.IsEmpty()) << error.GetString();
    for (const auto& [key, exercise] : config.GetExercises()) {
        EXPECT_GT(exercise.ConfigurationID, 0) << key;
        for (const auto& [number, criterion] : exercise.Criteria) {
            EXPECT_GT(criterion.ConfigurationID, 0) << key << "/" << number;
            EXPECT_EQ(criterion.ParentID, exercise.ConfigurationID);
        }
    }

    CTasksConfig loaded;
    ASSERT_EQ(loaded.LoadDB(db, &subject, &error), 1) << error.GetString();
    EXPECT_EQ(Dump(loaded), Dump(config));
    EXPECT_EQ(loaded.GetExercises().at(3).Criteria.at(1).ConfigurationID,
              config.GetExercises().at(3).Criteria.at(1).ConfigurationID);
}

// Criteria of different exercises share task type and number ("2|К1", "3|К1"): matched on them
// alone, a save swapped their rows or failed.
TEST_F(CriteriaDbTest, CriteriaOfDifferentExercisesKeepTheirRows) {
    // The criterion statement matches on subject, ParentID and TaskNumber, so the two К1 criteria
    // under exercises 2 and 3 stay on separate rows.
    const TestSubject subject{base + 3, 3};
    CTasksConfig config;
    config.SetParent(&subject);
    CString text = "1|#2|К1#3|К1";
    config.FromString(text);
    CString error;
    ASSERT_EQ(config.MergeDB(db, &error), 1) << error.GetString();
    const long id2 = config.GetExercises().at(2).Criteria.at(1).ConfigurationID;
    const long id3 = config.GetExercises().at(3).Criteria.at(1).ConfigurationID;
    const long exercise3 = config.GetExercises().at(3).ConfigurationID;

    // Loaded again, the exercises' Number comes from their task number, yet the save still
    // lands on their own rows.
    CTasksConfig edited;
    ASSERT_EQ(edited.LoadDB(db, &subject, &error), 1) << error.GetString();
    // Replaces exercise 3's criterion 1, keeping its row ID id3 but with a new display value.
    edited.AddCriterion(3, "К1*", "изменён", 1, id3, 1);
    ASSERT_EQ(edited.MergeDB(db, &error), 1) << error.GetString();
    EXPECT_EQ(edited.GetExercises().at(2).Criteria.at(1).ConfigurationID, id2);
    EXPECT_EQ(edited.GetExercises().at(3).Criteria.at(1).ConfigurationID, id3);
    EXPECT_EQ(edited.GetExercises().at(3).ConfigurationID, exercise3);
    EXPECT_TRUE(error.IsEmpty()) << error.GetString();

    CTasksConfig loaded;
    ASSERT_EQ(loaded.LoadDB(db, &subject, &error), 1) << error.GetString();
    EXPECT_EQ(loaded.GetExercises().at(2).Criteria.at(1).DisplayValue, "К1");
    EXPECT_EQ(loaded.GetExercises().at(3).Criteria.at(1).DisplayValue, "К1*");
    // The count shows the edit updated a row in place rather than adding one.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM dbo.sc_TasksConfiguration WHERE SubjectFK = ?", subject.id),
        6);  // three exercises, each with one criterion
}

// With no criterion left the criteria statement had an empty list: the save failed after the
// exercises were written and the stored criteria stayed.
TEST_F(CriteriaDbTest, SaveWithoutCriteriaDropsTheStoredCriteria) {
    // All three criteria are removed while both exercises stay. The merge must still succeed, and
    // it must delete the subject's stored criterion rows.
    const TestSubject subject{base + 4, 4};
    CTasksConfig config;
    config.SetParent(&subject);
    CString text = "1|#2|К1#2|К2";
    config.FromString(text);
    CString error;
    ASSERT_EQ(config.MergeDB(db, &error), 1) << error.GetString();
    ASSERT_EQ(config.RemoveCriterion(1, 1), 1);
    ASSERT_EQ(config.RemoveCriterion(2, 1), 1);
    ASSERT_EQ(config.RemoveCriterion(2, 2), 1);
    ASSERT_EQ(config.MergeDB(db, &error), 1) << error.GetString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM dbo.sc_TasksConfiguration WHERE SubjectFK = ? AND "
                    "ParentID IS NOT NULL",
                    subject.id),
              0);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM dbo.sc_TasksConfiguration WHERE SubjectFK = ?", subject.id), 2);
}

// Without a subject, the merge returns 0 and the error is set to the whole message, discarding the
// earlier text.
TEST_F(CriteriaDbTest, TasksConfigMergeRefusesWithoutSubjectOrExercises) {
    CTasksConfig config;
    CString error = "старое";
    EXPECT_EQ(config.MergeDB(db, &error), 0);
    EXPECT_EQ(error, "Ошибка синхронизации конфигурации критериев! Не инициализирован предмет!");

    // An empty configuration leaves the stored rows alone.
    const TestSubject subject{base + 5, 5};
    AddRow(subject.id, "NULL", 1, 2, "1", "1", "");
    config.SetParent(&subject);
    error.Empty();
    // A subject with no exercises is refused with an empty-query message, and the existing row is
    // not deleted.
    EXPECT_EQ(config.MergeDB(db, &error), 0);
    EXPECT_NE(error.Find("Пустая строка запроса!"), -1) << error.GetString();
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM dbo.sc_TasksConfiguration WHERE SubjectFK = ?", subject.id), 1);
}

// Here exercises are keyed by setting ID. Criterion base+11 names parent base+10 before that
// setting exists, so the load creates an exercise under that key with display "xxx" and
// description "---".
TEST_F(CriteriaDbTest, LoadFromVersionMakesAStandInForAnExerciseSeenLater) {
    const TestSubject subject{base + 6, base + 6};
    Exec(
        "INSERT INTO dbo.dat_Subjects (SubjectGlobalID, SchemeVersionID, TestTypeCode, "
        "SubjectCode, SubjectName) VALUES (?, 1, 1, ?, 'Предмет')",
        {base + 6, base + 6});
    Exec(
        "INSERT INTO dbo.dat_TaskSettings (SettingID, ParentTask, SchemeVersionID, TestTypeCode, "
        "SubjectCode, TaskTypeCode, TaskNumber, CriteriaName, DisplayValue) VALUES "
        "(?, ?, 1, 1, ?, 2, 1, 'Критерий', 'К1')",
        {base + 11, base + 10, base + 6});

    CTasksConfig config;
    CString error;
    ASSERT_EQ(config.LoadFromVersion(db, &subject, &error), 1) << error.GetString();
    EXPECT_EQ(config.GetExercises().at(base + 10).DisplayValue, "xxx");
    EXPECT_EQ(config.GetExercises().at(base + 10).Description, "---");
    EXPECT_EQ(config.GetSubjectID(), base + 6);

    Exec(
        "INSERT INTO dbo.dat_TaskSettings (SettingID, ParentTask, SchemeVersionID, TestTypeCode, "
        "SubjectCode, TaskTypeCode, TaskNumber, CriteriaName, DisplayValue) VALUES "
        "(?, NULL, 1, 1, ?, 2, 4, 'Задание', '4')",
        {base + 10, base + 6});
    // Once the exercise setting exists, a reload into the same object fills in its display, its
    // description (from CriteriaName) and Number from task number 4. The criterion stays keyed by
    // its task number, 1.
    ASSERT_EQ(config.LoadFromVersion(db, &subject, &error), 1) << error.GetString();
    const auto& exercise = config.GetExercises().at(base + 10);
    EXPECT_EQ(exercise.DisplayValue, "4");
    EXPECT_EQ(exercise.Description, "Задание");
    EXPECT_EQ(exercise.Number, 4);
    ASSERT_EQ(exercise.Criteria.size(), 1u);
    EXPECT_EQ(exercise.Criteria.at(1).Description, "Критерий");
}

// Two options, keyed 0 and 1, are saved for task type 2. The save must give each option the
// server's CheckOptionID, and loading fills a task group with the same keys, lists and IDs.
TEST_F(CriteriaDbTest, ThirdCheckRulesRoundTripWithTheServersIDs) {
    const long subjectID = base + 7;
    CThirdCheck check(99, subjectID);
    CThirdCheck::OptionMap options;
    SCHEME::position_options_s option;
    option.OptionName = "Правило 'первое'";
    option.OptionType = SCHEME::OptionType::Difference;
    option.OptionBorder = 2;
    option.Base = {0, 1};
    option.Dependencies = {2};
    options[0] = option;
    option.OptionName = "второе";
    option.TaskConfigFK = 41;
    option.Base = {3};
    option.Dependencies = {4, 5};
    options[1] = option;

    CString error;
    ASSERT_EQ(check.MergeDB(db, 2, &options, &error), 1) << error.GetString();
    ASSERT_GT(options[0].CheckOptionID, 0);
    ASSERT_GT(options[1].CheckOptionID, 0);
    EXPECT_EQ(options[0].TaskConfigFK, 0);  // written as NULL, which reads back as 0
    EXPECT_EQ(options[1].TaskConfigFK, 41);

    SCHEME::CTaskGroup group;
    ASSERT_EQ(check.LoadDB(db, &group, &error), 1) << error.GetString();
    EXPECT_EQ(group.GetTaskTypeCode(), 2);
    EXPECT_EQ(group.IsLoaded(), 1);
    EXPECT_EQ(group.IsEmpty(), 0);
    ASSERT_EQ(group.GetSize(), 2u);
    const auto& first = group.GetOptions().at(0);
    EXPECT_EQ(first.OptionName, "Правило 'первое'");
    EXPECT_EQ(first.CheckOptionID, options[0].CheckOptionID);
    EXPECT_EQ(first.Base, (std::vector<long>{0, 1}));
    EXPECT_EQ(first.Dependencies, (std::vector<long>{2}));
    EXPECT_EQ(group.GetOptions().at(1).Dependencies, (std::vector<long>{4, 5}));

    // An edit that keeps the XML's length (3 -> 4) is saved; a dropped option is deleted.
    options[1].Base = {4};
    options.erase(0);
    ASSERT_EQ(check.MergeDB(db, 2, &options, &error), 1) << error.GetString();
    SCHEME::CTaskGroup reloaded;
    ASSERT_EQ(check.LoadDB(db, &reloaded, &error), 1) << error.GetString();
    ASSERT_EQ(reloaded.GetSize(), 1u);
    EXPECT_EQ(reloaded.GetOptions().at(1).Base, (std::vector<long>{4}));

    // Nothing to save sends nothing: the stored row stays.
    CThirdCheck::OptionMap none;
    ASSERT_EQ(check.MergeDB(db, 2, &none, &error), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM dbo.sc_ThirdChecks WHERE SubjectFK = ?", subjectID), 1);
}

// With no stored rows, the load still returns 1 but leaves the group empty and not loaded.
TEST_F(CriteriaDbTest, ThirdCheckLoadOfASubjectWithoutRows) {
    CThirdCheck check(99, base + 8);
    SCHEME::CTaskGroup group;
    CString error;
    ASSERT_EQ(check.LoadDB(db, &group, &error), 1) << error.GetString();
    EXPECT_EQ(group.IsEmpty(), 1);
    EXPECT_EQ(group.IsLoaded(), 0);

    // A default-constructed check has no subject and refuses to merge, with the same message as
    // the tasks configuration.
    CThirdCheck unbound;
    CThirdCheck::OptionMap options{{0, {}}};
    EXPECT_EQ(unbound.MergeDB(db, 2, &options, &error), 0);
    EXPECT_EQ(error, "Ошибка синхронизации конфигурации критериев! Не инициализирован предмет!");
}

TEST(CriteriaStatementsTest, CriteriesXmlText) {
    SCHEME::position_options_s option;
    option.Base = {1, 2};
    option.Dependencies = {3};
    // Only the base and dependency lists appear in the XML. Lines end in CRLF with two-space
    // indentation, and there is no trailing line break.
    EXPECT_EQ(CThirdCheck::CriteriesXml(option),
              "<?xml version=\"1.0\"?>\r\n<criteries>\r\n  <base>\r\n"
              "    <task number=\"1\" />\r\n    <task number=\"2\" />\r\n  </base>\r\n"
              "  <dependencies>\r\n    <task number=\"3\" />\r\n  </dependencies>\r\n"
              "</criteries>");
}

TEST(CriteriaStatementsTest, SqlServerTexts) {
    const CDbDialect sqlServer(CDbDialect::SqlServer);
    // The second argument becomes the VALUES list. The trailing ? binds the subject so that NOT
    // MATCHED BY SOURCE deletes only that subject's exercise rows. The EXCEPT test skips rows
    // whose values are unchanged and compares NULLs as equal. OUTPUT returns the ConfigurationID
    // with the keys of each inserted or updated row.
    EXPECT_EQ(QorDat::Internal::TasksConfigExerciseMerge(sqlServer, "(?)"),
              "MERGE dbo.sc_TasksConfiguration AS tgt\r\n"
              "USING (SELECT SubjectFK, ParentID, ExerciseNumber, TaskTypeCode, TaskNumber, "
              "DisplayValue, Description\r\n"
              "         FROM (VALUES\r\n(?)) AS a(SubjectFK, ParentID, ExerciseNumber, "
              "TaskTypeCode, TaskNumber, DisplayValue, Description)) AS src\r\n"
              "   ON src.SubjectFK = tgt.SubjectFK AND src.ExerciseNumber = tgt.ExerciseNumber "
              "AND tgt.ParentID IS NULL\r\n"
              " WHEN NOT MATCHED THEN\r\n"
              "      INSERT (SubjectFK, ParentID, TaskTypeCode, ExerciseNumber, TaskNumber, "
              "DisplayValue, Description)\r\n"
              "      VALUES (src.SubjectFK, src.ParentID, src.TaskTypeCode, src.ExerciseNumber, "
              "src.TaskNumber, src.DisplayValue, src.Description)\r\n"
              " WHEN MATCHED AND EXISTS (SELECT tgt.TaskTypeCode, tgt.TaskNumber, "
              "tgt.DisplayValue, tgt.Description\r\n"
              "                         EXCEPT SELECT src.TaskTypeCode, src.TaskNumber, "
              "src.DisplayValue, src.Description) THEN\r\n"
              "      UPDATE SET TaskTypeCode = src.TaskTypeCode, TaskNumber = src.TaskNumber, "
              "Description = src.Description, DisplayValue = src.DisplayValue\r\n"
              " WHEN NOT MATCHED BY SOURCE AND tgt.SubjectFK = ? AND tgt.ParentID IS NULL THEN\r\n"
              "      DELETE\r\n"
              "OUTPUT INSERTED.ConfigurationID, INSERTED.SubjectFK, INSERTED.ExerciseNumber, "
              "INSERTED.TaskTypeCode, INSERTED.TaskNumber;");
    const CString criteria = QorDat::Internal::TasksConfigCriterionMerge(sqlServer, "(?)");
    // Unlike the exercise statement, criteria are matched on their parent and task number and
    // restricted to rows that have a parent.
    EXPECT_NE(criteria.Find("   ON src.SubjectFK = tgt.SubjectFK AND src.ParentID = tgt.ParentID "
                            "AND src.TaskNumber = tgt.TaskNumber AND tgt.ParentID IS NOT NULL\r\n"),
              -1)
        << criteria.GetString();
    EXPECT_NE(criteria.Find(" WHEN NOT MATCHED BY SOURCE AND tgt.SubjectFK = ? AND tgt.ParentID "
                            "IS NOT NULL THEN\r\n"),
              -1);
    const CString third = QorDat::Internal::ThirdCheckMerge(sqlServer, "(?)");
    // Left(34) covers the first line plus the first letter of the next, so the statement must
    // start on its MERGE line.
    EXPECT_EQ(third.Left(34), "MERGE dbo.sc_ThirdChecks AS tgt\r\nU");
    EXPECT_NE(third.Find("   ON src.CheckOptionID = tgt.CheckOptionID\r\n"), -1);
    // OptionPositions is compared as text through the cast, so the unchanged-row test can include
    // it.
    EXPECT_NE(third.Find("tgt.OptionLimit, CAST(tgt.OptionPositions AS NVARCHAR(MAX))\r\n"), -1)
        << third.GetString();
    EXPECT_NE(third.Find(" WHEN NOT MATCHED BY SOURCE AND tgt.SubjectFK = ? THEN\r\n"), -1);
    // The last 163 characters are exactly the OUTPUT clause, so the statement must end with it.
    EXPECT_EQ(third.Right(163),
              "OUTPUT INSERTED.CheckOptionID, INSERTED.SubjectFK, INSERTED.TaskTypeCode, "
              "INSERTED.TaskConfigFK, INSERTED.OptionPosition, INSERTED.OptionName, "
              "INSERTED.OptionType;");
}

}  // namespace
}  // namespace CriteriaDbTest
