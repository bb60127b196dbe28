// Unstickings and results offered for annulment: clearing.
#include "CResultAnnihilator.h"
#include "CUnsticker.h"

// Resets the unsticking to empty: region code 0, each identifier an empty string, the participant
// and human-test pointers replaced by empty ones, region pointer null.
void CUnsticker::ClearData() {
    m_REGIONCODE = 0;
    m_UnstickerID = CString();
    m_HumanTestFK = CString();
    m_OldParticipantFK = CString();
    m_NewParticipantFK = CString();
    m_Participant = _smart_ptr_t<CParticipant>();
    m_HumanTest = _smart_ptr_t<CHumanTest>();
    m_OldParticipant = _smart_ptr_t<CParticipant>();
    m_NewParticipant = _smart_ptr_t<CParticipant>();
    m_REGION = nullptr;
}

// Resets the result to empty: identifier an empty string, the personal, document and subject texts
// emptied, subject code and mark 0, region pointer null.
void CResultAnnihilator::ClearData() {
    m_ID = CString();
    m_REGIONCODE = 0;
    m_Surname.Empty();
    m_Name.Empty();
    m_SecondName.Empty();
    m_DocumentSeries.Empty();
    m_DocumentNumber.Empty();
    m_Description.Empty();
    m_SubjectName.Empty();
    m_ExamDate.Empty();
    m_SubjectCode = 0;
    m_Mark100 = 0;
    m_REGION = nullptr;
}
