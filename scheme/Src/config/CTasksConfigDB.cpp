// The tasks configuration's rows in the scheme database.
#include <utility>
#include <vector>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CDbDialect.h"
#include "CException.h"
#include "CRecordset.h"
#include "CRecordsetEx.h"
#include "CTasksConfig.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "config/CriteriaStatements.h"

namespace QorDat::Internal {

namespace {

// Order of the seven values in each row MergeDB builds: subject, parent ID, exercise number, type
// code, task number, display text, description.
const char* const MergeColumns =
    "SubjectFK, ParentID, ExerciseNumber, TaskTypeCode, TaskNumber, DisplayValue, Description";
// The same seven columns with the type code before the exercise number, given as the insert column
// list.
const char* const InsertColumns =
    "SubjectFK, ParentID, TaskTypeCode, ExerciseNumber, TaskNumber, DisplayValue, Description";
// RunMerge reads output positions 0, 2 and 4 as ID, exercise number and task number; this order
// must stay in step with it.
const char* const OutputColumns =
    "ConfigurationID, SubjectFK, ExerciseNumber, TaskTypeCode, TaskNumber";

}  // namespace

// Exercise rows match stored rows of the same subject and exercise number that have no parent. The
// final filter has one '?', bound to the subject ID MergeDB appends after all row values.
CString TasksConfigExerciseMerge(const CDbDialect& dialect, const CString& rows) {
    return dialect.MergeOutput(
        {"dbo.sc_TasksConfiguration", MergeColumns, rows,
         "src.SubjectFK = tgt.SubjectFK AND src.ExerciseNumber = tgt.ExerciseNumber AND "
         "tgt.ParentID IS NULL",
         InsertColumns, "TaskTypeCode, TaskNumber, DisplayValue, Description", "",
         "TaskTypeCode, TaskNumber, Description, DisplayValue",
         "tgt.SubjectFK = ? AND tgt.ParentID IS NULL", OutputColumns});
}

// Criterion rows match on subject, parent row and TaskNumber, which MergeDB fills from the
// criterion's Number.
CString TasksConfigCriterionMerge(const CDbDialect& dialect, const CString& rows) {
    // A criterion belongs to its exercise's row: criteria of different exercises share task
    // types and numbers.
    return dialect.MergeOutput({"dbo.sc_TasksConfiguration", MergeColumns, rows,
                                "src.SubjectFK = tgt.SubjectFK AND src.ParentID = tgt.ParentID AND "
                                "src.TaskNumber = tgt.TaskNumber AND tgt.ParentID IS NOT NULL",
                                InsertColumns,
                                "ExerciseNumber, TaskTypeCode, DisplayValue, Description", "",
                                "ExerciseNumber, TaskTypeCode, Description, DisplayValue",
                                "tgt.SubjectFK = ? AND tgt.ParentID IS NOT NULL", OutputColumns});
}

}  // namespace QorDat::Internal

namespace SCHEME {

namespace {

const char* const NoSubject =
    "Ошибка синхронизации конфигурации критериев! Не инициализирован предмет!";
// Table name passed to OpenTableEx for the save statements.
const char* const MergeTable = "dbo.sc_TasksConfig";

/// A column as a number; NULL gives `null`.
long Number(CRecordset& rs, short column, long null) {
    // Gives the default when GetFieldValue reports no value; Number(rs, 4, 0) gives 0 for a NULL
    // type code.
    long value = 0;
    return Recordset::GetFieldValue(rs, column, value) ? value : null;
}

CString Text(CRecordset& rs, short column) {
    CString value;
    Recordset::GetFieldValue(rs, column, value);
    return value;
}

// Reads the column as a variant only to test its type for NULL.
bool IsNull(CRecordset& rs, short column) {
    CDBVariant value;
    rs.GetFieldValue(column, value);
    return value.m_dwType == DBVT_NULL;
}

/// One output row of a save: the row ID and the keys it answers to.
struct Written {
    // Output column 0.
    long configurationID;
    // Output column 2, matched against exercise keys.
    long exerciseNumber;
    // Output column 4, matched against criterion keys.
    long taskNumber;
};

/// Runs one save statement and collects the rows it reports; 0 with the error text when it
/// cannot be opened.
int RunMerge(CDatabase& database, const CString& sql, std::vector<CDatabaseParam> params,
             std::vector<Written>& written, CString* error) {
    Database::CRecordsetEx rs(&database);
    // The parameters are moved in; the caller's vector is spent.
    rs.SetParameters(std::move(params));
    // An empty statement fails here, giving 0 with the error text.
    if (!UTIL::OpenTableEx(&rs, MergeTable, CRecordset::forwardOnly, sql, CRecordset::readOnly,
                           error))
        return 0;
    while (!rs.IsEOF()) {
        // Deleted rows come back without an ID.
        if (!IsNull(rs, 0) && !IsNull(rs, 2))
            written.push_back({Number(rs, 0, -1), Number(rs, 2, -1), Number(rs, 4, -1)});
        rs.MoveNext();
    }
    rs.Close();
    return 1;
}

}  // namespace

// Needs hasSubject and a view; the subject ID comes from the view. Exercises already held are not
// cleared, so loaded rows are merged into them.
int CTasksConfig::LoadRows(CDatabase& database, bool hasSubject, CString* error) {
    CCommentCreater comment(error, "CTasksConfig::LoadDB");
    if (!hasSubject || !m_view) {
        comment.CreateComment(NoSubject, 0);
        return 0;
    }
    const long subjectID = m_view->subjectID(m_parent);
    try {
        CRecordset rs(&database);
        rs.SetParameters({CDatabaseParam(subjectID)});
        if (!UTIL::OpenTable(&rs, "[sc_TasksConfiguration]", CRecordset::forwardOnly,
                             "SELECT ConfigurationID, SubjectFK, ParentID, ExerciseNumber, "
                             "TaskTypeCode, TaskNumber, DisplayValue, Description\r\n"
                             "  FROM dbo.sc_TasksConfiguration\r\n"
                             " WHERE SubjectFK = ?\r\n"
                             " ORDER BY SubjectFK, ExerciseNumber",
                             CRecordset::readOnly, error))
            return 0;
        // Criterion rows sort among their exercise's row in no fixed order: they are attached
        // once every exercise row is in, so none is lost for coming first.
        struct CriterionRow {
            long configurationID, exerciseNumber, taskNumber;
            CString displayValue, description;
        };
        std::vector<CriterionRow> criteria;
        while (!rs.IsEOF()) {
            if (!IsNull(rs, 0)) {
                const long configurationID = Number(rs, 0, -1);
                // Set from each row, so the last row's value stands; with no rows it keeps its old
                // value.
                m_subjectID = Number(rs, 1, -1);
                const long parentID = Number(rs, 2, -1);
                const long exerciseNumber = Number(rs, 3, -1);
                const long taskTypeCode = Number(rs, 4, 0);
                const long taskNumber = Number(rs, 5, -1);
                CString displayValue = Text(rs, 6);
                CString description = Text(rs, 7);
                // A NULL ParentID reads as -1 and marks an exercise row; any other value is a
                // criterion row.
                if (parentID == -1) {
                    auto [it, added] = m_exercises.try_emplace(exerciseNumber);
                    exercise_t& exercise = it->second;
                    // The key is ExerciseNumber; a new entry takes Number from TaskNumber unless
                    // that is -1. Example: ExerciseNumber 4, TaskNumber 7 gives key 4 and Number
                    // 7; an entry already under 4 gets Number 4.
                    exercise.Number = added && taskNumber != -1 ? taskNumber : exerciseNumber;
                    exercise.TaskNumber = taskNumber;
                    exercise.TaskTypeCode = taskTypeCode;
                    exercise.ConfigurationID = configurationID;
                    exercise.DisplayValue = displayValue;
                    exercise.Description = description;
                    // An existing entry may already hold criteria, so they are relinked to it.
                    LinkCriteria(exercise);
                } else {
                    criteria.push_back(
                        {configurationID, exerciseNumber, taskNumber, displayValue, description});
                }
            }
            rs.MoveNext();
        }
        rs.Close();
        for (const CriterionRow& row : criteria) {
            auto it = m_exercises.find(row.exerciseNumber);
            // A criterion whose exercise number has no exercise row is dropped.
            if (it == m_exercises.end())
                continue;
            exercise_t& exercise = it->second;
            criterion_t criterion;
            criterion.Number = row.taskNumber;
            criterion.TaskNumber = row.taskNumber;
            criterion.DisplayValue = row.displayValue;
            criterion.Description = row.description;
            criterion.ConfigurationID = row.configurationID;
            // The parent ID is taken from the exercise found, not from the row's ParentID column.
            criterion.ParentID = exercise.ConfigurationID;
            criterion.Parent = &exercise;
            // Keyed by TaskNumber; a second row with the same TaskNumber in one exercise is
            // ignored.
            exercise.Criteria.try_emplace(row.taskNumber, criterion);
        }
    } catch (CException* e) {
        // Database errors arrive as CException pointers; the text goes into the comment and the
        // exception is deleted here.
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

// Rows of the versioned settings table: a row with ParentTask -1 is an exercise keyed by its
// SettingID; any other row is a criterion of the exercise whose SettingID equals ParentTask, so
// both meet on one key whichever comes first.
void CTasksConfig::AddTaskOrCriterion(long settingID, long parentTask, long taskTypeCode,
                                      long taskNumber, CString displayValue, CString criteriaName) {
    auto setExercise = [&](exercise_t& exercise, const CString& display,
                           const CString& description) {
        exercise.Number = taskNumber;
        exercise.TaskNumber = taskNumber;
        exercise.TaskTypeCode = taskTypeCode;
        exercise.ConfigurationID = settingID;
        exercise.DisplayValue = display;
        exercise.Description = description;
    };
    if (parentTask == -1) {
        exercise_t& exercise = m_exercises[settingID];
        setExercise(exercise, displayValue, criteriaName);
        LinkCriteria(exercise);
        return;
    }
    auto [it, added] = m_exercises.try_emplace(parentTask);
    exercise_t& exercise = it->second;
    if (added) {
        // Stands in until the exercise's own row comes.
        setExercise(exercise, "xxx", "---");
        exercise.ConfigurationID = parentTask;
    }
    criterion_t criterion;
    criterion.Number = taskNumber;
    criterion.TaskNumber = taskNumber;
    criterion.ConfigurationID = settingID;
    criterion.DisplayValue = displayValue;
    criterion.Description = criteriaName;
    criterion.Parent = &exercise;
    // Keyed by TaskNumber; a duplicate in one exercise keeps the first.
    exercise.Criteria.try_emplace(taskNumber, criterion);
}

// Loads by the subject code from the view, not the subject ID used by LoadRows; rows go through
// AddTaskOrCriterion one by one.
int CTasksConfig::LoadVersionRows(CDatabase& database, bool hasSubject, CString* error) {
    CCommentCreater comment(error, "CTasksConfig::LoadDB");
    if (!hasSubject || !m_view) {
        comment.CreateComment(NoSubject, 0);
        return 0;
    }
    const long subjectCode = m_view->subjectCode(m_parent);
    try {
        CRecordset rs(&database);
        rs.SetParameters({CDatabaseParam(subjectCode)});
        if (!UTIL::OpenTable(
                &rs, "[dat_TaskSettings]", CRecordset::forwardOnly,
                "SELECT ts.SettingID, ts.ParentTask, ts.SchemeVersionID, ts.TestTypeCode, "
                "s.SubjectGlobalID, s.SubjectCode, ts.TaskTypeCode, ts.TaskNumber, "
                "ts.CriteriaName, ts.DisplayValue\r\n"
                "  FROM dbo.dat_TaskSettings AS ts\r\n"
                "  JOIN dbo.dat_Subjects AS s ON s.TestTypeCode = ts.TestTypeCode AND "
                "s.SubjectCode = ts.SubjectCode WHERE ts.SubjectCode = ?",
                CRecordset::readOnly, error))
            return 0;
        while (!rs.IsEOF()) {
            if (!IsNull(rs, 0)) {
                // The subject ID comes from the joined subject row; NULL gives 0.
                m_subjectID = Number(rs, 4, 0);
                // Columns: 0 SettingID, 1 ParentTask, 6 TaskTypeCode, 7 TaskNumber; 9 DisplayValue
                // is the display text and 8 CriteriaName the description.
                AddTaskOrCriterion(Number(rs, 0, -1), Number(rs, 1, -1), Number(rs, 6, 0),
                                   Number(rs, 7, -1), Text(rs, 9), Text(rs, 8));
            }
            rs.MoveNext();
        }
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

// Saves exercises first, maps their returned IDs to each exercise key, saves criteria under those
// parent IDs, commits, and only then copies IDs into the objects, so a rollback leaves in-memory
// IDs unchanged.
int CTasksConfig::MergeDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CTasksConfig::MergeDB");
    // Needs both parent and view; the subject ID comes from the view.
    if (!m_parent || !m_view) {
        comment.CreateComment(NoSubject, 0);
        return 0;
    }
    const long subjectID = m_view->subjectID(m_parent);
    const CDbDialect& dialect = database.GetDialect();

    CString exerciseRows;
    std::vector<CDatabaseParam> exerciseParams;
    for (const auto& [key, exercise] : m_exercises) {
        if (!exerciseRows.IsEmpty())
            exerciseRows += ",\r\n";
        // One row of seven placeholders per exercise, in MergeColumns order; ParentID is NULL for
        // exercise rows.
        exerciseRows += "(?, CAST(NULL AS int), ?, ?, ?, ?, ?)";
        // The row is keyed by the exercise's key, which loading reads back as the key (its
        // Number then comes from TaskNumber): saving a loaded configuration meets its own rows.
        for (CDatabaseParam value :
             {CDatabaseParam(subjectID), CDatabaseParam(key), CDatabaseParam(exercise.TaskTypeCode),
              CDatabaseParam(exercise.TaskNumber), CDatabaseParam(exercise.DisplayValue),
              CDatabaseParam(exercise.Description)})
            exerciseParams.push_back(value);
    }
    // Without exercises the statement stays empty and its open fails ("Пустая строка
    // запроса!"): the stored rows are kept rather than wiped by a configuration never filled.
    CString exerciseSql;
    if (!exerciseRows.IsEmpty()) {
        exerciseSql = QorDat::Internal::TasksConfigExerciseMerge(dialect, exerciseRows);
        // The filter's subject ID must come after every row value, matching the placeholder order
        // of the statement.
        exerciseParams.emplace_back(subjectID);
    }

    // When no transaction starts the saves run without one, and fail has nothing to roll back.
    const bool transaction = database.BeginTrans();
    auto fail = [&]() {
        if (transaction)
            database.Rollback();
        return 0;
    };
    std::vector<Written> exercisesWritten, criteriaWritten;
    try {
        if (!RunMerge(database, exerciseSql, std::move(exerciseParams), exercisesWritten, error))
            return fail();
        // The exercises' new IDs are the criteria's parents.
        std::map<long, long> exerciseIDs;
        // Starts from the stored IDs, so an exercise the save did not report keeps its old ID as
        // parent.
        for (const auto& [key, exercise] : m_exercises)
            exerciseIDs[key] = exercise.ConfigurationID;
        // Reported rows replace the ID only for keys this object holds.
        for (const Written& row : exercisesWritten)
            if (exerciseIDs.count(row.exerciseNumber))
                exerciseIDs[row.exerciseNumber] = row.configurationID;

        CString criterionRows;
        std::vector<CDatabaseParam> criterionParams;
        for (const auto& [key, exercise] : m_exercises)
            for (const auto& [number, criterion] : exercise.Criteria) {
                if (!criterionRows.IsEmpty())
                    criterionRows += ",\r\n";
                // The exercise key fills ExerciseNumber, the exercise's type code the
                // TaskTypeCode, and the criterion's Number the TaskNumber column.
                criterionRows += "(?, ?, ?, ?, ?, ?, ?)";
                for (CDatabaseParam value :
                     {CDatabaseParam(subjectID), CDatabaseParam(exerciseIDs[key]),
                      CDatabaseParam(key), CDatabaseParam(exercise.TaskTypeCode),
                      CDatabaseParam(criterion.Number), CDatabaseParam(criterion.DisplayValue),
                      CDatabaseParam(criterion.Description)})
                    criterionParams.push_back(value);
            }
        if (criterionRows.IsEmpty()) {
            // No criteria left: the stored ones go, as a save with criteria would drop them.
            database.ExecuteSQL(
                "DELETE FROM dbo.sc_TasksConfiguration WHERE SubjectFK = ? AND ParentID IS "
                "NOT NULL",
                {CDatabaseParam(subjectID)});
        } else {
            // The subject ID for the statement's filter, again after all row values.
            criterionParams.emplace_back(subjectID);
            const CString criterionSql =
                QorDat::Internal::TasksConfigCriterionMerge(dialect, criterionRows);
            if (!RunMerge(database, criterionSql, std::move(criterionParams), criteriaWritten,
                          error))
                return fail();
        }
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return fail();
    }
    // A failed commit records the transaction error and returns 0 through fail.
    if (transaction && !database.CommitTrans()) {
        comment.CreateComment(database.GetTransactionError(), 0);
        return fail();
    }

    // An output row for an unknown exercise number adds a warning but does not fail the save.
    for (const Written& row : exercisesWritten) {
        auto it = m_exercises.find(row.exerciseNumber);
        if (it == m_exercises.end()) {
            CString text;
            text.Format("ВНИМАНИЕ!!! Не найдено задание №%ld!", row.exerciseNumber);
            comment.AddError(text);
            continue;
        }
        it->second.ConfigurationID = row.configurationID;
    }
    // Every criterion's ParentID follows its exercise's ID, new or kept.
    for (auto& [key, exercise] : m_exercises)
        for (auto& [number, criterion] : exercise.Criteria)
            criterion.ParentID = exercise.ConfigurationID;
    // Each criterion ID is matched by exercise key and by the criteria key equal to the written
    // TaskNumber; unmatched rows are skipped.
    for (const Written& row : criteriaWritten) {
        auto it = m_exercises.find(row.exerciseNumber);
        if (it == m_exercises.end())
            continue;
        auto criterion = it->second.Criteria.find(row.taskNumber);
        if (criterion != it->second.Criteria.end())
            criterion->second.ConfigurationID = row.configurationID;
    }
    return 1;
}

}  // namespace SCHEME
