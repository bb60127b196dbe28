// A subject's rows in the scheme database.
#include <memory>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectProperties.h"
#include "CTaskGroup.h"
#include "CTasksConfig.h"
#include "CThirdCheck.h"
#include "Recordset.h"
#include "element/ElementRecord.h"
#include "element/TableProbe.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using QorDat::Internal::Execute;
using QorDat::Internal::HasTable;

// Reads the eleven subject columns starting at `column`, in the order the INSERT below lists them,
// with `c` as the first one. Only the SubjectID read decides the lambda's outcome; the other ten
// reads are not checked.
int CSubject::LoadSubject(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CSubject::LoadSubject");
    const int result = QorDat::Internal::ReadRowColumns(column, 11, isNull, comment, [&](short c) {
        if (!Recordset::GetFieldValue(recordset, c, m_subjectID))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 1), m_testTypeFK);
        Recordset::GetFieldValue(recordset, short(c + 2), m_subjectCode);
        Recordset::GetFieldValue(recordset, short(c + 3), m_subjectName);
        Recordset::GetFieldValue(recordset, short(c + 4), m_shortName);
        Recordset::GetFieldValue(recordset, short(c + 5), m_dativeName);
        Recordset::GetFieldValue(recordset, short(c + 6), m_taskAmountA);
        Recordset::GetFieldValue(recordset, short(c + 7), m_taskAmountB);
        Recordset::GetFieldValue(recordset, short(c + 8), m_taskAmountC);
        Recordset::GetFieldValue(recordset, short(c + 9), m_taskAmountD);
        Recordset::GetFieldValue(recordset, short(c + 10), m_description);
        return true;
    });
    // A row whose subject part is null is kept out of LastSubjectID, so only IDs that were really
    // read reach the shared counter.
    if (!isNull)
        QorDat::Internal::RaiseLastID(CSubjectArray::LastSubjectID, m_subjectID);
    return result;
}

// Binds the eleven fields in the column order of the statement; the result is Execute's own.
int CSubject::InsertSubject(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CSubject::InsertDB");
    return Execute(
        database,
        "INSERT INTO sc_Subjects\n"
        "  (SubjectID, TestTypeFK, SubjectCode, SubjectName, ShortName, DativeName,\n"
        "   TaskAmountA, TaskAmountB, TaskAmountC, TaskAmountD, Description)\n"
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m_subjectID, m_testTypeFK, m_subjectCode, m_subjectName, m_shortName, m_dativeName,
         m_taskAmountA, m_taskAmountB, m_taskAmountC, m_taskAmountD, m_description},
        comment);
}

// SubjectID is bound twice, once in SET and once in WHERE, so the row is matched by the current
// ID. The properties are merged only after the row update succeeds.
int CSubject::UpdateSubject(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CSubject::UpdateDB");
    if (!Execute(database,
                 "UPDATE sc_Subjects\nSET SubjectID = ?,\n    TestTypeFK = ?,\n"
                 "    SubjectCode = ?,\n    SubjectName = ?,\n    ShortName = ?,\n"
                 "    DativeName = ?,\n    TaskAmountA = ?,\n    TaskAmountB = ?,\n"
                 "    TaskAmountC = ?,\n    TaskAmountD = ?,\n    Description = ?\n"
                 "WHERE (SubjectID = ?)",
                 {m_subjectID, m_testTypeFK, m_subjectCode, m_subjectName, m_shortName,
                  m_dativeName, m_taskAmountA, m_taskAmountB, m_taskAmountC, m_taskAmountD,
                  m_description, m_subjectID},
                 comment))
        return 0;
    // A failed properties merge adds an error text but does not fail the update, which still
    // returns 1.
    if (m_subjectProperties && !m_subjectProperties->MergeDB(database, err))
        comment.AddError("Ошибка сохранения свойств предмета!");
    return 1;
}

// Removes only the sc_Subjects row with this ID.
int CSubject::DeleteSubject(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CSubject::DeleteDB");
    return Execute(database, "DELETE FROM sc_Subjects WHERE (SubjectID = ?)", {m_subjectID},
                   comment);
}

// Returns 0 only when the table check itself fails. A missing table or a subject with no tasks
// configuration counts as success and loads nothing.
int CSubject::LoadConfiguration(CDatabase& database, CString* err) {
    int exists = 0;
    if (!HasTable(database, "dbo.sc_TasksConfiguration", exists, err))
        return 0;
    if (!exists || !m_tasksConfig)
        return 1;
    return m_tasksConfig->LoadDB(database, this, err);
}

int CSubject::LoadProperties(CDatabase& database, CString* err) {
    int exists = 0;
    if (!HasTable(database, "dbo.sc_SubjectProperties", exists, err))
        return 0;
    if (!exists || !m_subjectProperties)
        return 1;
    return m_subjectProperties->LoadDB(database, err);
}

// Unlike the other two loaders, this one creates the task group on demand, but only when the table
// exists. The group is marked loaded only when CThirdCheck, keyed by the subject's code and ID,
// succeeds.
int CSubject::LoadThirdCheckRules(CDatabase& database, CString* err) {
    int exists = 0;
    if (!HasTable(database, "dbo.sc_ThirdChecks", exists, err))
        return 0;
    if (!exists)
        return 1;
    if (!m_thirdCheck)
        m_thirdCheck = std::make_shared<CTaskGroup>();
    CThirdCheck check(m_subjectCode, m_subjectID);
    const int result = check.LoadDB(database, m_thirdCheck.get(), err);
    if (result)
        m_thirdCheck->SetLoaded(1);
    return result;
}

// With no properties object this returns 0, whereas UpdateSubject simply skips the merge in that
// case.
int CSubject::SaveProperties(CDatabase& database, CString* err) {
    return m_subjectProperties ? m_subjectProperties->MergeDB(database, err) : 0;
}

}  // namespace SCHEME
