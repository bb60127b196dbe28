/*
 * Loads a region's scaling data from the database into `m_scales` (subject code → scaler) and
 * hands it to the scheme, or takes the scheme's scales and writes them back. Loading reads border
 * rows first, creating a scaler per subject as needed, then `ReadGroupRows` adds groups, group
 * borders and group tasks to those same scalers. Saving copies the scheme's scales into `m_scales`
 * and runs `SaveAll` inside a transaction. `SaveAll` clears the region's rows, writes each
 * subject's borders and groups, then asks `FindGroup` for each group's stored ID before writing
 * that group's borders and tasks.
 */
#include "CSubjectScalingLoader.h"

#include <vector>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CScheme.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "results/ScalingStatements.h"

namespace SCHEME {

namespace {

namespace ScalingSql = QorDat::Internal::ScalingSql;
using QorDat::Internal::Statement;
using QorDat::Internal::StatementBatch;

// Only the first messages are kept; every error is counted.
const int kKeptMessages = 20;

/// Opens the statement's rows as a forward-only, read-only recordset.
int Open(CRecordset& rs, const Statement& statement, const char* table, CString* error) {
    // The parameters are bound before the open, because the statement's SQL carries placeholders
    // for them.
    rs.SetParameters(statement.params);
    return UTIL::OpenTable(&rs, table, CRecordset::forwardOnly, statement.sql, CRecordset::readOnly,
                           error);
}

/// A group's test type as it is stored: 6 where none is set.
long StoredTestType(long testType) {
    // Example: 0 or any negative value is stored as 6; 3 stays 3.
    return testType < 1 ? 6 : testType;
}

CString GuidText(const CGuid& guid) {
    // A null GUID is written as empty text.
    return guid.IsNull() ? CString() : guid.AsText();
}

void PrependLineBreak(CString* error) {
    // Puts the error text on its own line; does nothing when no error string is given.
    if (error)
        *error = "\n" + *error;
}

}  // namespace

// Each row is one group/border/task combination. Groups and their borders are created only from
// rows whose first column reads as 1; other rows can still add tasks. Every failure is counted in
// `errors`, but only the first `kKeptMessages` texts go into `messages`. A failed open counts as
// one error and adds no message.
void CSubjectScalingLoader::ReadGroupRows(CDatabase& database, int& errors, CString& messages,
                                          CString* error) {
    CRecordset rs(&database);
    if (!Open(rs, ScalingSql::LoadGroups(m_regionCode), "[dats_Groups]x[dats_Borders]", error)) {
        PrependLineBreak(error);
        ++errors;
        return;
    }
    int kept = 0;
    auto fail = [&](const CString& message) {
        ++errors;
        if (kept < kKeptMessages) {
            messages += message;
            ++kept;
        }
    };
    while (!rs.IsEOF()) {
        long rowNumber = 0;
        // A row whose first column cannot be read is skipped entirely, but the loop still advances
        // past it.
        if (Recordset::GetFieldValue(rs, short(0), rowNumber)) {
            long groupType = 0, testType = 0, subjectCode = 0, minimum = 0, groupMinimum = 0;
            long primaryMark = 0, scaleMark = 0;
            CString name;
            CGuid groupID(CGuid::NullGuid), taskID(CGuid::NullGuid);
            Recordset::GetFieldValue(rs, "ScalingGroupID", groupID);
            Recordset::GetFieldValue(rs, "GroupTypeCode", groupType);
            Recordset::GetFieldValue(rs, "GroupName", name);
            Recordset::GetFieldValue(rs, "TestTypeCode", testType);
            Recordset::GetFieldValue(rs, "SubjectCode", subjectCode);
            Recordset::GetFieldValue(rs, "ScaleMarkMinimum", minimum);
            Recordset::GetFieldValue(rs, "GroupMarkMinimum", groupMinimum);
            // These flags record whether each optional column was read, and they decide below
            // whether a border or task is applied.
            const int hasPrimary = Recordset::GetFieldValue(rs, "PrimaryMark", primaryMark);
            const int hasScale = Recordset::GetFieldValue(rs, "ScaleMark", scaleMark);
            const int hasTask = Recordset::GetFieldValue(rs, "ScalingGroupTaskID", taskID);

            auto found = m_scales.find(subjectCode);
            // A subject first met here gets a scaler with this row's test type; one already made
            // from the border rows keeps its own.
            if (found == m_scales.end())
                found = m_scales.emplace(subjectCode, scaler_type(testType, subjectCode)).first;
            scaler_type& scaler = found->second;
            const auto* same = scaler.FindGroup(minimum, groupID, name, groupType);
            // When `FindGroup` returns a group with a different ID than this row's, `UpdateGroup`
            // is called with the row's values.
            if (same && !(same->GroupID == groupID))
                scaler.UpdateGroup(minimum, groupID, name, groupType);
            // A group is added only when selecting it fails on a row numbered 1; it is then
            // selected again so the lookup below can find it.
            if (!scaler.SelectGroup(groupID, minimum) && rowNumber == 1) {
                scaler_type::scaling_group group;
                group.GroupID = groupID;
                group.GroupTypeCode = groupType;
                group.GroupName = name;
                group.TestTypeCode = testType;
                group.GroupMarkMinimum = groupMinimum;
                scaler.AddGroup(minimum, group);
                scaler.SelectGroup(groupID, minimum);
            }
            long key = -1;
            // On failure `key` stays -1, and the border and task calls below still run with that
            // key.
            if (!scaler.GetCurrentGroup(key)) {
                key = -1;
                CString message;
                message.Format("Ошибка установки текущей группы '%s' оценка '%d'!\n",
                               groupID.GetString(), int(minimum));
                fail(message);
            }
            // A group border is set only when both marks were read and the row is numbered 1.
            if (hasPrimary && hasScale && rowNumber == 1 &&
                !scaler.SetGroupBorder(key, groupID, primaryMark, scaleMark)) {
                CString message;
                message.Format(
                    "Невозможно установить границу группы id(%s) оценка(%d) sm(%d) pm(%d)!",
                    groupID.GetString(), int(key), int(scaleMark), int(primaryMark));
                fail(message);
            }
            // The trailing 0 is passed unchanged to every task added.
            if (hasTask) {
                long taskType = 0, taskNumber = 0;
                Recordset::GetFieldValue(rs, "TaskTypeCode", taskType);
                Recordset::GetFieldValue(rs, "TaskNumber", taskNumber);
                scaler.AddGroupTask(key, groupID, taskID, taskType, taskNumber, 0);
            }
        }
        rs.MoveNext();
    }
    rs.Close();
}

// If the border rows cannot be opened, returns 0 with a zero error count and `m_scales` is not
// handed over. Group-row errors do not stop the load: the scales still reach the scheme, but the
// result is 1 only when `errors` is 0. An exception returns 0 without setting the scales.
int CSubjectScalingLoader::LoadSubjectScalingLoader(CDatabase& database, CScheme& scheme,
                                                    CString* error) {
    CCommentCreater comment(error, "CSubjectScalingLoader::LoadDB");
    int errors = 0;
    CString messages;
    try {
        CRecordset rs(&database);
        if (!Open(rs, ScalingSql::LoadBorders(m_regionCode), "[dats_Borders]", error)) {
            PrependLineBreak(error);
            comment.CreateComment("Всего ошибок(0).\n");
            return 0;
        }
        while (!rs.IsEOF()) {
            long subjectCode = 0, primaryMark = 0, scaleMark = 0;
            Recordset::GetFieldValue(rs, "SubjectCode", subjectCode);
            Recordset::GetFieldValue(rs, "PrimaryMark", primaryMark);
            Recordset::GetFieldValue(rs, "ScaleMark", scaleMark);
            auto found = m_scales.find(subjectCode);
            if (found == m_scales.end())
                found = m_scales.emplace(subjectCode, scaler_type(6, subjectCode)).first;
            found->second.SetBorder(primaryMark, scaleMark);
            rs.MoveNext();
        }
        rs.Close();
        // Groups are read after the borders, so group rows attach to scalers the border pass
        // already made.
        ReadGroupRows(database, errors, messages, error);
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    scheme.SetScales(m_scales);
    CString summary;
    summary.Format("Всего ошибок(%d).\n", errors);
    comment.CreateComment(messages + summary);
    return errors == 0 ? 1 : 0;
}

// Counts the stored groups matching the region, type, test type, subject and name. It fails when
// there are none. When there is more than one, the scale mark minimum is added to the ID query to
// narrow it, e.g. amount 2 passes `&scaleMarkMinimum` and amount 1 passes nullptr. `group.GroupID`
// becomes the first returned ID. If no row comes back, the group is left unchanged and the result
// is still 1.
int CSubjectScalingLoader::FindGroup(CDatabase& database, long& subjectCode, long& scaleMarkMinimum,
                                     scaler_type::scaling_group& group, CString* error) {
    CCommentCreater comment(error, "CSubjectScalingLoader::FindGroup");
    // Matching uses the stored form of the test type, the same one `SaveAll` writes.
    const long testType = StoredTestType(group.TestTypeCode);
    try {
        // -1 remains when no row comes back or the column cannot be read, and that fails the check
        // below.
        long amount = -1;
        {
            CRecordset rs(&database);
            if (!Open(rs,
                      ScalingSql::CountGroups(m_regionCode, group.GroupTypeCode, testType,
                                              subjectCode, group.GroupName),
                      "[dats_Groups]", error)) {
                comment.AddError("Ошибка получения количества групп");
                return 0;
            }
            if (!rs.IsEOF())
                Recordset::GetFieldValue(rs, "Amount", amount);
            rs.Close();
        }
        // A group that is not stored has no ID to read.
        if (amount < 1) {
            comment.AddError("Ошибка получения перечня групп");
            return 0;
        }
        CRecordset rs(&database);
        if (!Open(rs,
                  ScalingSql::GroupIDs(m_regionCode, group.GroupTypeCode, testType, subjectCode,
                                       group.GroupName, amount > 1 ? &scaleMarkMinimum : nullptr),
                  "[dats_Groups]", error)) {
            comment.AddError("Ошибка получения перечня групп");
            return 0;
        }
        if (!rs.IsEOF()) {
            CGuid id(CGuid::NullGuid);
            Recordset::GetFieldValue(rs, "ScalingGroupID", id);
            group.GroupID = id;
        }
        rs.Close();
        return 1;
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
}

// Cleans up the region's rows for all subject codes first, then handles each subject. A subject
// with no groups has its groups deleted and nothing more written. After a subject's group rows are
// written, each group's ID is read back through `FindGroup`, which may replace the ID held in
// memory. The group's borders and tasks are then written under that ID. Returns 0 at the first
// failed lookup and leaves the rollback to the caller.
int CSubjectScalingLoader::SaveAll(CDatabase& database, CString* error) {
    const CDbDialect& dialect = database.GetDialect();
    auto run = [&](const ScalingSql::Forms& forms) {
        // Each write comes in two SQL forms, and the dialect's `AsWrittenOr` picks which one runs.
        dialect.AsWrittenOr(forms.sqlServer, forms.portable).Run(database);
    };
    std::vector<long> codes;
    for (const auto& [code, scaler] : m_scales)
        codes.push_back(code);
    ScalingSql::CleanUp(m_regionCode, codes).Run(database);
    for (auto& [code, scaler] : m_scales) {
        if (!scaler.Borders.empty())
            run(ScalingSql::Borders(m_regionCode, code, CString(), scaler.Borders));
        if (scaler.Groups.empty()) {
            StatementBatch batch;
            batch.Add(ScalingSql::DeleteGroups(m_regionCode, code));
            batch.Run(database);
            continue;
        }
        std::vector<ScalingSql::GroupRow> rows;
        for (const auto& [key, group] : scaler.Groups)
            rows.push_back(ScalingSql::GroupRow{GuidText(group.GroupID), group.GroupTypeCode,
                                                group.GroupName, StoredTestType(group.TestTypeCode),
                                                key, group.GroupMarkMinimum});
        run(ScalingSql::Groups(m_regionCode, code, rows));
        for (auto& [key, group] : scaler.Groups) {
            long subject = code;
            long minimum = key;
            if (!FindGroup(database, subject, minimum, group, error))
                return 0;
            const CString id = group.GroupID.AsText();
            // Group borders are written even when empty, while the tasks statement below is
            // skipped for an empty list.
            run(ScalingSql::Borders(m_regionCode, code, id, group.Borders));
            std::vector<ScalingSql::TaskRow> tasks;
            for (const auto& task : group.Tasks)
                tasks.push_back(
                    ScalingSql::TaskRow{GuidText(task.TaskID), task.TaskTypeCode, task.TaskNumber});
            if (!tasks.empty())
                run(ScalingSql::Tasks(m_regionCode, id, tasks));
        }
    }
    return 1;
}

// Returns 0 with no message when the scheme has no scales. If `BeginTrans` returns false the
// writes still run, but with no rollback or commit. A failed save rolls back. A failed commit
// reports the transaction error and rolls back too.
int CSubjectScalingLoader::SaveSubjectScalingLoader(CDatabase& database, CScheme& scheme,
                                                    CString* error) {
    CCommentCreater comment(error, "CSubjectScalingLoader::SaveDB");
    m_scales = scheme.GetScales();
    if (m_scales.empty())
        return 0;
    bool transaction = false;
    int saved = 0;
    try {
        transaction = database.BeginTrans();
        saved = SaveAll(database, error);
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        saved = 0;
    }
    if (!saved) {
        if (transaction)
            database.Rollback();
        return 0;
    }
    if (transaction && !database.CommitTrans()) {
        comment.CreateComment(database.GetTransactionError(), 0);
        database.Rollback();
        return 0;
    }
    return 1;
}

}  // namespace SCHEME
