// The short answers of an answer sheet in the database, one row per part and task.
#include "CDatabase.h"
#include "CRecordset.h"
#include "CSheet_AB.h"
#include "RecordLoading.h"
#include "UtilErrors.h"

using QorUseLoad::CRowReader;

// Loads and saves a sheet's short answers in dbo.sht_ShortAnswers. LoadAnswers reads the rows in
// part and task order into two arrays: part "A" goes to the first array and every other part to
// the second. It sets m_Answers only when the whole read succeeds. SaveAnswers, inside a
// transaction it begins itself, deletes the sheet's rows and inserts both lists again, numbering
// tasks by their position.
int CSheet_AB::LoadAnswers(CDatabase& database, CString* error) {
    _smart_ptr_t<CAnswersData_AB> answers(new CAnswersData_AB(*this));
    answers->SetAnswersA(_smart_ptr_t<CAnswerArray_AB>(new CAnswerArray_AB));
    answers->SetAnswersB(_smart_ptr_t<CAnswerArray_AB>(new CAnswerArray_AB));
    const int ok = QorUseLoad::ForEachRow(
        database,
        "SELECT Part, AnswerValue, ReplaceValue FROM dbo.sht_ShortAnswers WHERE SheetFK = ? "
        "ORDER BY Part, TaskNumber",
        {CDatabaseParam(m_SheetID.AsText())},
        [&](CRecordset& rs) {
            // Each Text call advances this offset, so the reads take Part, AnswerValue and
            // ReplaceValue in the SELECT's order.
            long column = 0;
            CRowReader row(rs, column);
            const CString part = row.Text();
            _smart_ptr_t<CAnswer_AB> answer(new CAnswer_AB);
            // AnswerValue is read into its own variable first because a call's arguments may be
            // evaluated in any order, which could swap the two columns.
            const CString value = row.Text();
            answer->SetData(value, row.Text());
            (part == "A" ? answers->GetAnswersA() : answers->GetAnswersB())->Add(answer);
            return true;
        },
        error);
    // On failure the answers already read are dropped and m_Answers keeps its previous value.
    if (!ok)
        return 0;
    m_Answers = answers;
    return 1;
}

int CSheet_AB::SaveAnswers(CDatabase& database, CString* error) const {
    if (!database.BeginTrans()) {
        if (error)
            *error = "Не удалось начать транзакцию";
        return 0;
    }
    try {
        database.ExecuteSQL("DELETE FROM dbo.sht_ShortAnswers WHERE SheetFK = ?",
                            {CDatabaseParam(m_SheetID.AsText())});
        if (m_Answers) {
            const std::pair<const char*, _smart_ptr_t<CAnswerArray_AB>> parts[] = {
                {"A", m_Answers->GetAnswersA()}, {"B", m_Answers->GetAnswersB()}};
            for (const auto& [part, list] : parts) {
                long number = 0;
                // A null list iterates an empty temporary, so that part writes no rows.
                for (const _smart_ptr_t<CAnswer_AB>& answer : list ? *list : CAnswerArray_AB()) {
                    // The number rises before the null check, so a null entry still uses up its
                    // task number: [a, null, c] is stored as tasks 1 and 3.
                    ++number;
                    if (!answer)
                        continue;
                    database.ExecuteSQL(
                        "INSERT INTO dbo.sht_ShortAnswers (SheetFK, Part, TaskNumber, "
                        "AnswerValue, ReplaceValue) VALUES (?, ?, ?, ?, ?)",
                        {CDatabaseParam(m_SheetID.AsText()), CDatabaseParam(part),
                         CDatabaseParam(number), CDatabaseParam(answer->GetAnswerValue()),
                         CDatabaseParam(answer->GetReplaceValue())});
                }
            }
        }
        // The commit comes only after every insert; an exception from the DELETE or any INSERT
        // rolls back, leaving the old rows.
        database.CommitTrans();
    } catch (CException* e) {
        database.Rollback();
        if (error)
            *error = UTIL::GetExceptionMessage(e);
        e->Delete();
        return 0;
    }
    return 1;
}
