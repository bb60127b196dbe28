// Personal-data corrections: clearing, the condition table and the stored action.
#include "AppealRows.h"
#include "CCorrection.h"
#include "CRecordset.h"
#include "RecordLoading.h"

// Built once, on the first call; only codes 10, 12 and 100 to 103 have texts.
const CEnum& CorrectionConditionTexts() {
    static const CEnum table = [] {
        CEnum t =
            CEnum::CItem(10, "Коррекция создана") | CEnum::CItem(12, "Введены данные коррекции");
        t.Add(CEnum::CItem(100, "Коррекция удовлетворена"));
        t.Add(CEnum::CItem(101, "Коррекция отклонена"));
        t.Add(CEnum::CItem(102, "Коррекция применена (удовлетворена)"));
        t.Add(CEnum::CItem(103, "Коррекция заблокирована"));
        return t;
    }();
    return table;
}

// Resets every field to its empty state, except m_Identity, which becomes -1 rather than 0. The
// appendix holder is replaced by a new one bound to this correction rather than emptied, so
// holders shared elsewhere keep their contents. All resolved pointers are dropped, so
// InitCorrection has to run again before they are used.
void CCorrection::ClearData() {
    m_REGIONCODE = 0;
    m_CorrectionID = CString();
    m_ParticipantFK = CString();
    m_OldSurname.Empty();
    m_OldName.Empty();
    m_OldSecondName.Empty();
    m_OldDocumentSeries.Empty();
    m_OldDocumentNumber.Empty();
    m_OldDocumentTypeCode = 0;
    m_OldSexCode = 0;
    m_OldClass.Empty();
    m_OldBirthDay.Empty();
    m_OldSchoolFK = CString();
    m_NewSurname.Empty();
    m_NewName.Empty();
    m_NewSecondName.Empty();
    m_NewDocumentSeries.Empty();
    m_NewDocumentNumber.Empty();
    m_NewDocumentTypeCode = 0;
    m_NewSexCode = 0;
    m_NewClass.Empty();
    m_NewBirthDay.Empty();
    m_NewSchoolFK = CString();
    m_ConditionCode = 0;
    m_CorrectionComment.Empty();
    m_Identity = -1;
    m_Appendixes = _smart_ptr_t<CCorrectionAppendixData>(new CCorrectionAppendixData(*this));
    m_Participant = _smart_ptr_t<CParticipant>();
    m_REGION = m_OldRegion = m_NewRegion = nullptr;
    m_OldSex = m_NewSex = m_Condition = nullptr;
    m_OldSchool = m_NewSchool = nullptr;
    m_OldArea = m_NewArea = nullptr;
}

// Stores the new condition and comment and stamps UpdateDate. The members change only after the
// database update succeeds, so a failure leaves the object as it was.
int CCorrection::DoAction(const CORRECTIONRESULT& result, CDatabase& database, CString* error) {
    // A correction that is gone must not look stored.
    if (!QorUseLoad::ExecuteChange(
            database,
            "UPDATE dbo.ac_Corrections SET CorrectionCondition = ?,"
            " CorrectionComment = ?, UpdateDate = LOCALTIMESTAMP(0)"
            " WHERE CorrectionID = CAST(? AS uuid)",
            {CDatabaseParam(result.ConditionCode), CDatabaseParam(result.Comment),
             CDatabaseParam(m_CorrectionID.AsText())},
            "Коррекция не найдена.", error))
        return 0;
    m_ConditionCode = result.ConditionCode;
    m_CorrectionComment = result.Comment;
    // The condition pointer is resolved again from the new code; an unknown code leaves it null.
    const CEnum& table = CorrectionConditionTexts();
    m_Condition = table.Exists(m_ConditionCode) ? table.ByCode(m_ConditionCode) : nullptr;
    return 1;
}

// Resets every filter code to 0 and every text filter to empty.
void CCorrectionSelector::ClearData() {
    m_RegionCode = m_AreaCode = m_SchoolCode = m_ConditionCode = 0;
    m_Surname.Empty();
    m_Name.Empty();
    m_SecondName.Empty();
    m_DocumentSeries.Empty();
    m_DocumentNumber.Empty();
    m_CorrectionID.Empty();
}

// Clears the base part first, then its own fields and the region and owning-correction pointers.
void CCorrectionAppendix::ClearData() {
    CObjectAppendix::ClearData();
    m_REGIONCODE = 0;
    m_CorrectionAppendixID = CString();
    m_CorrectionFK = CString();
    m_FileName.Empty();
    m_AppendixComment.Empty();
    m_REGION = nullptr;
    m_Correction = nullptr;
}

void CCorrectionAppendixData::ClearData() {
    Clear();
}
